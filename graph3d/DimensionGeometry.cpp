#include "graph3d/DimensionGeometry.h"

#include <cmath>

#include "graph3d/contour/FormatValuePattern.h"
#include "outside/orvgeometry/orvGeomLine3d.h"
#include "outside/orvgeometry/orvGeomPlane.h"

namespace {

orvGeomPoint3d Along(const orvGeomPoint3d& p, const orvGeomVector3d& v, double t) {
  return orvGeomPoint3d(p.x + v.x * t, p.y + v.y * t, p.z + v.z * t);
}

orvGeomVector3d Between(const orvGeomPoint3d& from, const orvGeomPoint3d& to) {
  return orvGeomVector3d(to.x - from.x, to.y - from.y, to.z - from.z);
}

// The foot of the dimension line on the plane through the object point; false when parallel.
bool Foot(const orvGeomPoint3d& object, const orvGeomPoint3d& Q, const orvGeomVector3d& D,
          orvGeomPoint3d& foot) {
  const orvGeomPlane plane(object, D);
  orvGeomLine3d line;
  line.set(Q, D);
  return plane.intersectWith(line, foot);
}

// A stroke s beyond P1 on the far side from the object point, to the object point less s with
// object lines, otherwise s towards it. An object point on the dimension line shrinks it to P1.
void ExtensionLine(const orvGeomPoint3d& object, const orvGeomPoint3d& P, double s, BOOL bObjLines,
                   orvGeomPoint3d* segment) {
  orvGeomVector3d u = Between(P, object);
  const double length = u.length();
  u.normalize();
  segment[0] = Along(P, u, -s);
  segment[1] = Along(P, u, bObjLines ? length - s : s);
}

void Tick(const orvGeomVector3d& line, const orvGeomPoint3d& object, const orvGeomPoint3d& P,
          double s, orvGeomPoint3d* segment) {
  orvGeomVector3d n = line.crossProduct(Between(object, P));
  n.normalize();
  segment[0] = Along(P, n, -s);
  segment[1] = Along(P, n, s);
}

}  // namespace

CString DimensionLabel(double value, const CString& text, short digits) {
  if (!text.IsEmpty()) return FormatValuePattern(text, value);
  CString label;
  switch (digits) {
    case -1:
      label.Format("%.1f", value);
      if (label.Right(2) == ".0") label = label.Left(label.GetLength() - 2);
      break;
    case 0:
      // Rounds as a cast to int would, without its overflow; adding 0 turns -0 into 0.
      label.Format("%.0f", std::trunc(value + 0.5) + 0.0);
      break;
    case 1:
    case 2:
    case 3:
      label.Format("%.*f", static_cast<int>(digits), value);
      break;
    default:
      break;
  }
  return label;
}

bool LayOutDimension(const orvGeomPoint3d& A, const orvGeomPoint3d& B, const orvGeomPoint3d& Q,
                     const orvGeomVector3d& V, const CString& text,
                     const DimensionSettings& settings, double s,
                     const std::function<double(const CString&)>& labelWidth,
                     DimensionLayout& layout) {
  orvGeomVector3d D = V;
  D.normalize();
  if (!Foot(A, Q, D, layout.P1) || !Foot(B, Q, D, layout.P2)) return false;
  const orvGeomVector3d line = Between(layout.P1, layout.P2);
  // With B behind A the direction turns round, so that M and both parts lie between the feet.
  if (line.dotProduct(D) < 0.0) D = orvGeomVector3d(-D.x, -D.y, -D.z);
  const double d = layout.P1.distanceTo(layout.P2);
  layout.M = Along(layout.P1, D, d / 2.0);
  layout.value = d * static_cast<double>(settings.fFactor);
  layout.label = DimensionLabel(layout.value, text, settings.nDigits);
  const double w = labelWidth ? labelWidth(layout.label) * s : 0.0;

  ExtensionLine(A, layout.P1, s, settings.bObjLines, layout.segments[0]);
  ExtensionLine(B, layout.P2, s, settings.bObjLines, layout.segments[1]);
  const double g = (d - w - s) / 2.0;
  layout.segments[2][0] = Along(layout.P1, D, -s);
  layout.segments[2][1] = Along(layout.P1, D, g);
  layout.segments[3][0] = Along(layout.P2, D, s);
  layout.segments[3][1] = Along(layout.P2, D, -g);
  Tick(line, A, layout.P1, s, layout.segments[4]);
  Tick(line, B, layout.P2, s, layout.segments[5]);
  return true;
}
