// Area values, shear centre, parts and outline of a profile.
#include "outside/zornal/calculation.h"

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

}  // namespace

Results Calculate(int kind, const std::vector<WallLine>& lines, const ShapeDims& shape) {
  if (kind != ZRN_KIND_WLINES) return CalculateShape(kind, shape);
  Results r;
  r.gqs.kind = r.sqs.kind = kind;
  r.gqs.status = r.sqs.status = ZRN_STATUS_NO_AREA;

  std::vector<WLine> records;
  for (const WallLine& line : lines) {
    records.push_back(line.record);
    r.tqe.push_back(PartOf(line.record));
  }
  const WallGraph graph = BuildWallGraph(records);
  r.outline = BuildOutline(graph);

  const AreaValues values = ComputeAreaValues(records);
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

}  // namespace zornal
