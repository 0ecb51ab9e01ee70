// CVistral2DCtrl: result fields on triangles, shown as coloured triangles and as contour lines,
// and the contour calculator that keeps contour lines for the container to read back.
#include <cmath>
#include <memory>
#include <vector>

#include "graph2d/DTriangles.h"
#include "graph2d/LevelCurve2D.h"
#include "graph2d/LevelCurveCalculator.h"

namespace {

// The triangles (nine doubles each) whose numbers are all finite: the contour computation
// cannot place a line through any other.
std::vector<double> FiniteTriangles(LONG nTriangles, const double* pTri) {
  // Triangles are copied whole and in order, nine doubles each, so the kept array always holds a
  // whole number of triangles.
  std::vector<double> kept;
  for (LONG t = 0; t < nTriangles; ++t) {
    const double* triangle = pTri + 9 * static_cast<size_t>(t);
    BOOL finite = TRUE;
    // One NaN or infinity among the nine values drops the whole triangle; for example, three
    // triangles with a NaN in the second leave 18 doubles.
    for (int i = 0; i < 9; ++i) finite = finite && std::isfinite(triangle[i]);
    if (finite) kept.insert(kept.end(), triangle, triangle + 9);
  }
  return kept;
}

void ComputeFinite(CLevelCurve& curves, LONG nTriangles, const double* pTri, double minR, double maxR, LONG nRes,
                   double labelSpacing) {
  // A null array or a non-positive count computes nothing, so the curves keep whatever they
  // already held.
  if (nTriangles <= 0 || pTri == nullptr) return;
  const std::vector<double> triangles = FiniteTriangles(nTriangles, pTri);
  // The count passed on is of kept triangles only, so 18 doubles give 2.
  curves.ComputeLevelCurves(static_cast<int>(triangles.size() / 9), triangles.data(), minR, maxR, nRes, labelSpacing);
}

}  // namespace

void CVistral2DCtrl::DrawTriangles(LONG nTriangles, double* pTri, double minR, double maxR, LONG nResult,
                                   LONG nColorType) {
  // The unique_ptr owns the entry until AddDrawable takes the raw pointer, so a throw while
  // reading points frees it.
  auto entry = std::make_unique<CDTriangles>();
  entry->m_min = minR;
  entry->m_max = maxR;
  entry->m_nRes = nResult;
  entry->m_ColorType = nColorType;
  // No array counts as no triangles, as a polygon of no points is still an entry.
  const LONG count = pTri != nullptr && nTriangles > 0 ? nTriangles : 0;
  // k runs over points, three per triangle and three doubles (x, y, value) per point, so 2
  // triangles read pTri[0..17].
  for (LONG k = 0; k < 3 * count; ++k) {
    double x = pTri[3 * k], y = pTri[3 * k + 1];
    // Only x and y pass through the user coordinate system; the value is stored as given, and the
    // data box grows by world coordinates.
    UserToWorld(x, y);
    entry->m_x.Add(x);
    entry->m_y.Add(y);
    entry->m_v.Add(pTri[3 * k + 2]);
    GrowDataBox(x, y);
  }
  AddDrawable(entry.release());
}

void CVistral2DCtrl::DrawLevelCurve(LONG nTriangles, double* pTri, double minR, double maxR, LONG nRes,
                                    LONG colorType, LPCTSTR formatStr, double txtDist, double txtHeight) {
  CLevelCurve2D curves(this, colorType, txtHeight, formatStr);
  // txtDist is passed on as the spacing between labels.
  ComputeFinite(curves, nTriangles, pTri, minR, maxR, nRes, txtDist);
}

// ---- Contour calculator ------------------------------------------------------------------

void CVistral2DCtrl::LCCSet(LONG nTriangles, double* pTri, double minR, double maxR, LONG nRes) {
  CLevelCurveCalculator& calculator = CreateLevelCurveCalculator();
  // Clearing first leaves the calculator with only this call's result, or empty when the input has
  // no triangles.
  calculator.RemoveAll();
  // One label per polyline at most; the calculator ignores labels anyway.
  ComputeFinite(calculator, nTriangles, pTri, minR, maxR, nRes, 1e10);
}

LONG CVistral2DCtrl::LCCGetNumOfPolys(double rValue) {
  // Before LCCSet or after LCCReset there is no calculator, so the getters return 0 or write
  // nothing.
  const CLevelCurveCalculator* calculator = GetLevelCurveCalculator();
  const std::vector<int>* sizes = calculator != nullptr ? calculator->GetSizes(rValue) : nullptr;
  return sizes != nullptr ? static_cast<LONG>(sizes->size()) : 0;
}

void CVistral2DCtrl::LCCGetPolySizes(double rValue, LONG* pSizes) {
  const CLevelCurveCalculator* calculator = GetLevelCurveCalculator();
  const std::vector<int>* sizes = calculator != nullptr ? calculator->GetSizes(rValue) : nullptr;
  if (sizes == nullptr || pSizes == nullptr) return;
  // One LONG per polyline, its point count; pSizes needs at least LCCGetNumOfPolys(rValue)
  // entries.
  for (size_t i = 0; i < sizes->size(); ++i) pSizes[i] = (*sizes)[i];
}

void CVistral2DCtrl::LCCReset() { DeleteLevelCurveCalculator(); }

void CVistral2DCtrl::LCCGetPolyPoints(double rValue, LONG iPoly, double* px, double* py) {
  const CLevelCurveCalculator* calculator = GetLevelCurveCalculator();
  if (calculator == nullptr) return;
  const std::vector<double>* points = calculator->GetCoordinates(rValue);
  const std::vector<int>* sizes = calculator->GetSizes(rValue);
  if (points == nullptr || sizes == nullptr) return;
  // An index out of range throws, while a missing calculator or value returns silently.
  if (iPoly < 0 || static_cast<size_t>(iPoly) >= sizes->size()) AfxThrowInvalidArgException();
  size_t first = 0;
  // The polylines for one value share one packed array, so this one starts after the sum of the
  // earlier sizes; with sizes {4, 3}, iPoly 1 starts at point 4 and reads (*points)[8..13].
  for (LONG i = 0; i < iPoly; ++i) first += static_cast<size_t>((*sizes)[static_cast<size_t>(i)]);
  const size_t count = static_cast<size_t>((*sizes)[static_cast<size_t>(iPoly)]);
  for (size_t k = 0; k < count; ++k) {
    // Coordinates are interleaved x, y, and either output may be null to fetch only the other.
    if (px != nullptr) px[k] = (*points)[2 * (first + k)];
    if (py != nullptr) py[k] = (*points)[2 * (first + k) + 1];
  }
}
