// Members as solids: a stored profile extruded between two points, or swept along a polyline
// with mitred joints. Every cap and side becomes a face (or, in wire frame, a polyline) through
// the control's own drawing methods, so the user coordinate system is applied there, once.
#include <algorithm>
#include <cstdlib>
#include <initializer_list>
#include <vector>

#include "graph3d/PathFrame.h"
#include "graph3d/Profile.h"
#include "graph3d/Vistral3DCtrl.h"
#include "outside/orvgeometry/orvGeomLine3d.h"
#include "outside/orvgeometry/orvGeomPlane.h"

namespace {

using CProfile = CVistral3DCtrl::CProfile;
using Section = std::vector<orvGeomPoint3d>;

// Path points closer than this are one point.
const double kSamePoint = 0.0001;

enum class Sides { Quads, Triangles, SplitQuads };

orvGeomPoint3d PointAt(const float* p) {
  return orvGeomPoint3d(p[0], p[1], p[2]);
}

orvGeomVector3d Between(const orvGeomPoint3d& from, const orvGeomPoint3d& to) {
  return orvGeomVector3d(to.x - from.x, to.y - from.y, to.z - from.z);
}

orvGeomVector3d Unit(orvGeomVector3d v) {
  return v.normalize();
}

void PutFloats(const orvGeomPoint3d& p, float* out) {
  out[0] = static_cast<float>(p.x);
  out[1] = static_cast<float>(p.y);
  out[2] = static_cast<float>(p.z);
}

std::vector<float> Floats(const Section& section) {
  std::vector<float> values(3 * section.size());
  for (size_t k = 0; k < section.size(); ++k) PutFloats(section[k], &values[3 * k]);
  return values;
}

// The profile's points in its own plane, z = 0.
std::vector<float> LocalPoints(const CProfile& profile) {
  std::vector<float> values(3 * profile.GetPointCount(), 0.0f);
  for (LONG k = 0; k < profile.GetPointCount(); ++k) {
    values[3 * k] = profile.m_Points[2 * k];
    values[3 * k + 1] = profile.m_Points[2 * k + 1];
  }
  return values;
}

Section Placed(const CProfile& profile, const orvGeomMatrix3d& frame) {
  Section section(profile.GetPointCount());
  for (LONG k = 0; k < profile.GetPointCount(); ++k) {
    section[k] = orvGeomPoint3d(profile.m_Points[2 * k], profile.m_Points[2 * k + 1], 0.0);
    section[k].transformBy(frame);
  }
  return section;
}

// The profile number a caller's signed number names, without overflow for the most negative.
LONG ProfileNumber(LONG signedNumber) {
  const long long number = std::llabs(static_cast<long long>(signedNumber));
  return number > 0x7FFFFFFF ? 0 : static_cast<LONG>(number);
}

// A cap gets its own copy of the points: with one contour the face routine removes collinear
// points from the array it is handed, and the sides still need every point. Empty contours have
// nothing to fill, and the face routine refuses them.
void AddCap(CVistral3DCtrl& ctrl, const CProfile& profile, std::vector<float> points, bool wire) {
  if (wire) {
    ctrl.DrawPolylinePtr(static_cast<short>(points.size() / 3), points.data());
    return;
  }
  std::vector<LONG> sizes;
  for (int c = 0; c < profile.m_ContourSizes.GetSize(); ++c)
    if (profile.m_ContourSizes[c] > 0) sizes.push_back(profile.m_ContourSizes[c]);
  if (sizes.empty()) return;
  ctrl.DrawPolygon2Ptr(static_cast<LONG>(sizes.size()), sizes.data(), points.data(), TRUE);
}

void AddSide(CVistral3DCtrl& ctrl, std::initializer_list<const orvGeomPoint3d*> corners,
             bool wire) {
  float points[12];
  int n = 0;
  for (const orvGeomPoint3d* corner : corners) PutFloats(*corner, points + 3 * n++);
  if (wire)
    ctrl.DrawPolylinePtr(static_cast<short>(n), points);
  else
    ctrl.DrawPolygonPtr(static_cast<short>(n), points, TRUE);
}

// The sides between two sections, contour by contour of the profile.
void AddSides(CVistral3DCtrl& ctrl, const CProfile& profile, const Section& s, const Section& e,
              Sides kind, bool wire) {
  size_t o = 0;
  for (int c = 0; c < profile.m_ContourSizes.GetSize(); ++c) {
    const size_t m = static_cast<size_t>(profile.m_ContourSizes[c]);
    for (size_t j = 0; j < m; ++j) {
      const size_t a = o + j, b = o + (j + 1) % m;
      switch (kind) {
        case Sides::Quads:
          AddSide(ctrl, {&s[a], &s[b], &e[b], &e[a]}, wire);
          break;
        case Sides::Triangles:
          AddSide(ctrl, {&s[a], &s[b], &e[b]}, wire);
          break;
        case Sides::SplitQuads:
          AddSide(ctrl, {&s[a], &s[b], &e[a]}, wire);
          AddSide(ctrl, {&s[b], &e[a], &e[b]}, wire);
          break;
      }
    }
    o += m;
  }
}

// Where the lines through the section's points along direction meet the plane; false when one
// of them runs parallel to it.
bool Project(const Section& section, const orvGeomVector3d& direction, const orvGeomPlane& plane,
             Section& out) {
  out.resize(section.size());
  orvGeomLine3d line;
  for (size_t k = 0; k < section.size(); ++k) {
    line.set(section[k], direction);
    if (!plane.intersectWith(line, out[k])) return false;
  }
  return true;
}

// One segment of a sweep: path points from and to, the profile that gives its contours, and
// for the sweep with twists the twist at its end.
struct Segment {
  int from;
  int to;
  const CProfile* profile;
  double endTwist;
};

// Carries the start section along the path. Each joint's plane halves the angle between the unit
// segment directions, so a section keeps its size across segments of different lengths; a
// joint without such a plane (a turn straight back, or a section line parallel to it) takes the
// plane square to the incoming segment, as the path's end does. A joint twist turns the section
// about the path by the change of twist, in the plane square to the incoming segment, and carries
// it back along the segment into the joint plane: seen along either segment the section keeps its
// shape, where turning it within the slanted joint plane would shear it.
void Sweep(CVistral3DCtrl& ctrl, const float* poly, const std::vector<Segment>& segments,
           const CProfile& startProfile, double startTwist, bool jointTwists, Sides kind,
           bool wire) {
  const orvGeomPoint3d start = PointAt(poly + 3 * segments[0].from);
  const orvGeomVector3d firstDirection = Between(start, PointAt(poly + 3 * segments[0].to));
  orvGeomMatrix3d frame = PathFrame(start, firstDirection);
  if (startTwist != 0.0) frame = TwistedFrame(frame, startTwist);
  Section s = Placed(startProfile, frame), e;
  double twist = startTwist;

  for (size_t q = 0; q < segments.size(); ++q) {
    const Segment& segment = segments[q];
    const orvGeomPoint3d a = PointAt(poly + 3 * segment.from);
    const orvGeomPoint3d b = PointAt(poly + 3 * segment.to);
    const orvGeomVector3d d = Between(a, b);
    const bool last = q + 1 == segments.size();
    orvGeomVector3d normal = d;
    if (!last) {
      const Segment& next = segments[q + 1];
      const orvGeomVector3d dNext =
          Between(PointAt(poly + 3 * next.from), PointAt(poly + 3 * next.to));
      const orvGeomVector3d ud = Unit(d), un = Unit(dNext);
      const orvGeomVector3d bisector(ud.x + un.x, ud.y + un.y, ud.z + un.z);
      if (bisector.length() > 1e-9) normal = bisector;
    }
    if (!Project(s, d, orvGeomPlane(b, normal), e)) {
      normal = d;
      Project(s, d, orvGeomPlane(b, normal), e);
    }
    if (jointTwists && segment.endTwist != 0.0) {
      const orvGeomMatrix3d section = PathFrame(b, d);
      orvGeomMatrix3d toSection;
      section.inverse(toSection);
      const orvGeomMatrix3d turn = TwistedFrame(section, segment.endTwist - twist) * toSection;
      for (orvGeomPoint3d& point : e) point.transformBy(turn);
      Project(Section(e), d, orvGeomPlane(b, normal), e);
      twist = segment.endTwist;
    }

    if (q == 0) AddCap(ctrl, startProfile, Floats(s), wire);
    if (last) AddCap(ctrl, *segment.profile, Floats(e), wire);
    AddSides(ctrl, *segment.profile, s, e, kind, wire);
    s.swap(e);
  }
}

// Restores the user coordinate system on every way out.
class UCSRestorer {
 public:
  explicit UCSRestorer(orvGeomMatrix3d& ucs) : m_ucs(ucs), m_saved(ucs) {}
  ~UCSRestorer() { m_ucs = m_saved; }
  UCSRestorer(const UCSRestorer&) = delete;
  UCSRestorer& operator=(const UCSRestorer&) = delete;
  const orvGeomMatrix3d& Saved() const { return m_saved; }

 private:
  orvGeomMatrix3d& m_ucs;
  orvGeomMatrix3d m_saved;
};

}  // namespace

// The caps are placed by composing their frames into the user coordinate system, so each is
// triangulated in its own plane; the sides are mapped here and pass the system once.
void CVistral3DCtrl::ExtrudePtr(float* point1, float* point2, LONG profNum1, LONG profNum2,
                                float w) {
  if (point1 == nullptr || point2 == nullptr) return;
  const bool wire = profNum1 < 0 || profNum2 < 0;
  const CProfile* first = GetProfile(ProfileNumber(profNum1));
  const CProfile* second = profNum2 == 0 ? nullptr : GetProfile(ProfileNumber(profNum2));
  if (first == nullptr || (profNum2 != 0 && second == nullptr)) return;
  if (second != nullptr && second->GetPointCount() != first->GetPointCount()) return;
  if (first->GetPointCount() == 0) return;
  const orvGeomPoint3d from = PointAt(point1);
  const orvGeomVector3d v = Between(from, PointAt(point2));
  if (v.length() < kSamePoint) return;

  orvGeomMatrix3d startFrame = PathFrame(from, v);
  if (w != 0.0f) startFrame = TwistedFrame(startFrame, w);
  const orvGeomMatrix3d endFrame = orvGeomMatrix3d::translation(v) * startFrame;

  Section a = Placed(*first, startFrame);
  Section b(a.size(), PointAt(point2));
  {
    UCSRestorer restorer(m_UCS);
    m_UCS = restorer.Saved() * startFrame;
    AddCap(*this, *first, LocalPoints(*first), wire);
    m_UCS = restorer.Saved() * endFrame;
    if (second != nullptr) {
      AddCap(*this, *second, LocalPoints(*second), wire);
      b = Placed(*second, endFrame);
    }
  }
  AddSides(*this, *first, a, b, second != nullptr ? Sides::Quads : Sides::Triangles, wire);
}

// Coincident path points are removed from the caller's array itself, and containers rely on
// reading the cleaned path back.
void CVistral3DCtrl::ExtrudeAlongPolyPtr(LONG num, float* poly, LONG profNr, float w) {
  if (poly == nullptr || num < 2) return;
  int n = num;
  for (int i = 0; i < n - 1; ++i) {
    while (i < n - 1 && PointAt(poly + 3 * i).distanceTo(PointAt(poly + 3 * (i + 1))) < kSamePoint) {
      std::copy(poly + 3 * (i + 1), poly + 3 * n, poly + 3 * i);
      --n;
    }
  }
  if (n < 2) return;
  const CProfile* profile = GetProfile(ProfileNumber(profNr));
  if (profile == nullptr) AfxThrowInvalidArgException();
  if (profile->GetPointCount() == 0) return;

  std::vector<Segment> segments;
  for (int i = 0; i + 1 < n; ++i) segments.push_back({i, i + 1, profile, 0.0});
  Sweep(*this, poly, segments, *profile, w, false, Sides::Quads, profNr < 0);
}

// The caller's profile numbers become |n| - 1 in place, as containers expect to read them back.
// A segment shorter than the path tolerance is left out and the path array stays as given; the
// sweep then runs over the segments that remain, the first of them starting with the first
// profile and twist.
void CVistral3DCtrl::ExtrudeAlongPolyExPtr(LONG num, float* poly, LONG* profNr, float* w) {
  if (poly == nullptr || profNr == nullptr || w == nullptr || num < 1) return;
  bool wire = false;
  for (LONG i = 0; i < num; ++i) {
    wire = wire || profNr[i] < 0;
    profNr[i] = ProfileNumber(profNr[i]) - 1;
  }

  std::vector<Segment> segments;
  for (LONG i = 0; i + 1 < num; ++i) {
    if (PointAt(poly + 3 * i).distanceTo(PointAt(poly + 3 * (i + 1))) < kSamePoint) continue;
    segments.push_back({static_cast<int>(i), static_cast<int>(i + 1), nullptr, w[i + 1]});
  }
  if (segments.empty()) return;
  // Every number the path names is checked before anything is added.
  for (LONG i = 0; i + 1 < num; ++i)
    if (GetProfile(profNr[i] + 1) == nullptr) AfxThrowInvalidArgException();
  const CProfile* startProfile = GetProfile(profNr[0] + 1);
  for (Segment& segment : segments) {
    segment.profile = GetProfile(profNr[segment.from] + 1);
    if (segment.profile->GetPointCount() != startProfile->GetPointCount()) return;
  }
  if (startProfile->GetPointCount() == 0) return;
  Sweep(*this, poly, segments, *startProfile, w[0], true, Sides::SplitQuads, wire);
}
