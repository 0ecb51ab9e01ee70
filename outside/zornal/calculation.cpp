// Area values, shear centre, parts and outline of a profile.
#include "outside/zornal/calculation.h"

#include <cmath>

#include "outside/zornal/outline.h"
#include "outside/zornal/section_values.h"
#include "outside/zornal/shape.h"
#include "outside/zornal/shear_centre.h"
#include "outside/zornal/wall_graph.h"

namespace zornal {

namespace {

ZRN_TQE PartOf(const WLine& l) {
  ZRN_TQE part{};
  part.x1 = l.x1;
  part.y1 = l.y1;
  part.x2 = l.x2;
  part.y2 = l.y2;
  if (!l.excenter) {
    part.d1 = l.d1;
    part.d2 = l.d2;
    part.A = Length(Vec2{l.x2 - l.x1, l.y2 - l.y1}) * (l.d1 + l.d2) / 2;
  }
  part.r11 = l.r11;
  part.r21 = l.r21;
  part.r12 = l.r12;
  part.r22 = l.r22;
  return part;
}

bool Finite(const ZRN_GQS& g) {
  for (double v : {g.A, g.xS, g.yS, g.Ix, g.Iy, g.Ixy, g.I1, g.I2, g.alpha, g.xM, g.yM}) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

bool Finite(const std::vector<ZRN_DRAWPOINT>& outline) {
  for (const ZRN_DRAWPOINT& p : outline) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  }
  return true;
}

// Coordinates near the end of the double range give infinite or undefined values; a caller
// that reads only the status must not take them for a section.
Results Checked(Results r) {
  if (Finite(r.gqs) && Finite(r.outline)) return r;
  const int kind = r.gqs.kind;
  r.gqs = {};
  r.sqs = {};
  r.gqs.kind = r.sqs.kind = kind;
  r.gqs.status = r.sqs.status = ZRN_STATUS_NOT_FINITE;
  r.outline.clear();
  for (ZRN_TQE& part : r.tqe) part.A = std::isfinite(part.A) ? part.A : 0;
  return r;
}

// A fillet that does not fit would be drawn beyond its corner and counted as material there: no
// values and no outline. Plates whose values overflow without any fillet are reported as that.
Results WithoutFillets(std::vector<WLine> records, Results r) {
  for (WLine& l : records) l.r11 = l.r21 = l.r12 = l.r22 = 0;
  const AreaValues sharp = OutlineAreaValues(BuildOutline(BuildWallGraph(records)).points);
  if (std::isfinite(sharp.A) && std::isfinite(sharp.I1)) {
    r.gqs.status = ZRN_STATUS_FILLET_TOO_LARGE;
  } else {
    r.gqs.A = sharp.A;
    r.gqs.I1 = sharp.I1;
  }
  return r;
}

Results CalculateWallLines(const std::vector<WallLine>& lines) {
  Results r;
  const int kind = ZRN_KIND_WLINES;
  r.gqs.kind = r.sqs.kind = kind;
  r.gqs.status = r.sqs.status = ZRN_STATUS_NO_AREA;

  std::vector<WLine> records;
  for (const WallLine& line : lines) {
    records.push_back(line.record);
    r.tqe.push_back(PartOf(line.record));
  }
  const WallGraph graph = BuildWallGraph(records);
  const Outline outline = BuildOutline(graph);
  if (!outline.filletsFit) return WithoutFillets(records, r);
  r.outline = outline.points;

  // The values of the section that is drawn: the region inside its outline, where plates
  // overlapping at a joint or beyond it count once and fillets count as material.
  const AreaValues values = OutlineAreaValues(r.outline);
  if (!(values.A > 0)) return r;
  CopyAreaValues(values, r.gqs);
  const ShearCentre centre = ComputeShearCentre(graph);
  r.gqs.status = centre.outcome == ShearCentre::Outcome::Undetermined ? ZRN_STATUS_NO_CENTRE
                                                                      : ZRN_STATUS_VALID;
  const bool found = centre.outcome == ShearCentre::Outcome::Found;
  r.gqs.xM = found ? centre.point.x : values.xS;
  r.gqs.yM = found ? centre.point.y : values.yS;
  return r;
}

}  // namespace

Results Calculate(int kind, const std::vector<WallLine>& lines, const ShapeDims& shape) {
  return Checked(kind == ZRN_KIND_WLINES ? CalculateWallLines(lines) : CalculateShape(kind, shape));
}

}  // namespace zornal
