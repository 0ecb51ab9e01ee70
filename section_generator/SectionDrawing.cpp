// Tovrinerator::DrawSection: a profile drawn into a 2D graphics control, with the dimension
// chains of its section type around it.
#include <algorithm>
#include <cmath>
#include <vector>

#include "outside/parlance/parlance.h"
#include "outside/zornal/zornal.h"
#include "section_generator/SectionOutline.h"
#include "section_generator/Tovrinerator.h"
#include "section_generator/Vistral2D.h"

namespace {

constexpr LONG kAreaColour = 0xFFD0C0;
constexpr LONG kOutlineColour = 0x800000;
constexpr LONG kCentroidColour = 0x8000;
constexpr LONG kShearCentreColour = 0x80;

// The polygon in drawing coordinates (y up on the screen), with its bounds; all 0 without points.
struct DrawingOutline {
  std::vector<double> x;
  std::vector<double> y;
  double minX = 0.0, minY = 0.0, maxX = 0.0, maxY = 0.0;
  double Extent() const { return std::max(maxX - minX, maxY - minY); }
};

DrawingOutline OutlineOf(int profile) {
  int count = 0;
  ZRN_PRO_GetDrawingPoints(profile, nullptr, &count);
  std::vector<ZRN_DRAWPOINT> points(static_cast<size_t>(std::max(count, 0)));
  count = static_cast<int>(points.size());
  if (count > 0) ZRN_PRO_GetDrawingPoints(profile, points.data(), &count);
  DrawingOutline outline;
  for (const OutlinePoint& point : ExpandOutline(points.data(), count)) {
    outline.x.push_back(point.x);
    outline.y.push_back(-point.y);
  }
  if (!outline.x.empty()) {
    const auto [minX, maxX] = std::minmax_element(outline.x.begin(), outline.x.end());
    const auto [minY, maxY] = std::minmax_element(outline.y.begin(), outline.y.end());
    outline.minX = *minX;
    outline.maxX = *maxX;
    outline.minY = *minY;
    outline.maxY = *maxY;
  }
  return outline;
}

void DrawPolygon(CVistral2D& control, DrawingOutline& outline) {
  // An empty polygon still hands the control valid array pointers.
  double none = 0.0;
  const bool empty = outline.x.empty();
  control.DrawPolygonPtr(static_cast<LONG>(outline.x.size()), empty ? &none : outline.x.data(),
                         empty ? &none : outline.y.data());
}

void DrawMarker(CVistral2D& control, LONG colour, double x, double y, double radius,
                double textHeight, LPCTSTR text) {
  control.SetAttributes(colour, 0, 3, FALSE);
  control.DrawArc(x, y, x + radius, y, x + radius, y);
  control.DrawTextWH(x, y, 0.0, textHeight, PRL_Translate("VEX Eingabe", "Tovrin", "DlgEdit", text));
}

}  // namespace

int Tovrinerator::DrawSection(int profile, CVistral2D* control, double scale) {
  if (control == nullptr) return 0;
  DrawingOutline outline = OutlineOf(profile);
  const double extent = outline.Extent();
  const double s = extent * scale / 20.0;

  control->SetAttributes(kAreaColour, 4, 0, FALSE);
  DrawPolygon(*control, outline);
  control->SetAttributes(kOutlineColour, 0, 3, FALSE);
  DrawPolygon(*control, outline);
  control->SilentRedraw();

  // Both markers where the values put them: a picked or host-made profile is not centred, as a
  // generated one is.
  const double radius = extent / 150.0;
  const double textHeight = extent * scale / 40.0;
  ZRN_PRO_Calculate(profile);
  ZRN_GQS gqs{};
  ZRN_PRO_GetResultGqs(profile, &gqs);
  DrawMarker(*control, kCentroidColour, gqs.xS, -gqs.yS, radius, textHeight, "S");
  DrawMarker(*control, kShearCentreColour, gqs.xM, -gqs.yM, radius, textHeight, "M");

  CTV* registered = FindType(GetSectionType(profile));
  if (registered == nullptr) return 0;
  // The chains follow this profile's values; the registered record keeps those of the last
  // operation, which the host reads back.
  CTV type(*registered);
  type.ReadFromProfile(profile);
  type.ComputeFromSection();
  type.PrepareDimensions();
  const double x0 = type.x0.GetValue();
  const double y0 = type.y0.GetValue();

  // Per orientation, the chain defined last first: it lies nearest to the section.
  std::vector<CDim*> lists[4];
  for (INT_PTR i = type.dims.GetSize() - 1; i >= 0; --i) {
    CDim& dim = type.dims[i];
    if (std::fabs(dim.exist.GetValue() - 1.0) >= 1e-4) continue;
    if (dim.orientation < 0 || dim.orientation > 3) continue;
    lists[dim.orientation].push_back(&dim);
  }
  control->SetAttributes(0, 0, 3, FALSE);
  const double chainTextHeight = extent * scale / 30.0;
  const double lineHeight = extent * scale / 80.0;
  for (const int orientation : {0, 1, 3, 2}) {
    const std::vector<CDim*>& list = lists[orientation];
    for (size_t k = 0; k < list.size(); ++k) {
      CArray<double> v;
      int digits = 1;
      GetDimensionValues(list[k]->v, list[k]->e, v, digits);
      const double out = static_cast<double>(k + 1) * s;
      for (INT_PTR i = 0; i + 1 < v.GetSize(); ++i) {
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0, vx = 0, vy = 0;
        if (orientation == 0 || orientation == 1) {
          const double y = orientation == 0 ? outline.maxY + extent / 10.0 + out
                                            : outline.minY - s - out;
          x1 = x0 + v[i];
          x2 = x0 + v[i + 1];
          y1 = y2 = y;
          vy = -s;
        } else {
          const double x = orientation == 3 ? outline.maxX + extent / 20.0 + out
                                            : outline.minX - extent * scale / 10.0 - out;
          y1 = -v[i] - y0;
          y2 = -v[i + 1] - y0;
          x1 = x2 = x;
          vx = s;
        }
        control->DrawDimensioningWH(x1, y1, x2, y2, vx, vy, chainTextHeight, lineHeight, nullptr,
                                    static_cast<short>(digits), FALSE, 0);
      }
    }
  }
  return 0;
}
