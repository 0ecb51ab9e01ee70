// Overlapping face loops: split where they cross, keep the pieces with material on their left
// and none on their right, and join them into loops again.
#include "outside/zornal/outline_union.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <utility>

#include "outside/zornal/vec2.h"

namespace zornal {

namespace {

using Loop = std::vector<ZRN_DRAWPOINT>;
constexpr double kTwoPi = 2 * std::numbers::pi;

// A straight edge or an arc of a loop, parameterised by t from 0 (a) to 1 (b).
struct Piece {
  Vec2 a, b;
  bool arc = false;
  Vec2 c;
  double r = 0, a0 = 0, sweep = 0;

  Vec2 At(double t) const {
    if (!arc) return a + (b - a) * t;
    const double angle = a0 + sweep * t;
    return c + Vec2{r * std::cos(angle), r * std::sin(angle)};
  }
  Vec2 Direction(double t) const {
    if (!arc) return b - a;
    const double angle = a0 + sweep * t;
    const Vec2 radial{std::cos(angle), std::sin(angle)};
    return sweep > 0 ? LeftNormal(radial) : LeftNormal(radial) * -1.0;
  }
  // The parameter of a point on the arc's circle; outside [0, 1] when it is not on the arc.
  double ArcParameter(Vec2 p) const {
    double delta = std::atan2(p.y - c.y, p.x - c.x) - a0;
    if (sweep > 0) {
      while (delta < 0) delta += kTwoPi;
      while (delta >= kTwoPi) delta -= kTwoPi;
    } else {
      while (delta > 0) delta -= kTwoPi;
      while (delta <= -kTwoPi) delta += kTwoPi;
    }
    return delta / sweep;
  }
  double Length() const { return arc ? std::abs(sweep) * r : zornal::Length(b - a); }
};

Vec2 PointOf(const ZRN_DRAWPOINT& p) { return {p.x, p.y}; }

// Squares, not hypot: every pair of pieces asks this of several points.
bool Near(Vec2 a, Vec2 b, double tolerance) {
  const Vec2 d = a - b;
  return Dot(d, d) <= tolerance * tolerance;
}

bool IsCentre(const ZRN_DRAWPOINT& p) {
  return p.kind == ZRN_POINT_ARC_CCW || p.kind == ZRN_POINT_ARC_CW;
}

std::vector<Piece> PiecesOf(const Loop& loop) {
  std::vector<Piece> pieces;
  const size_t n = loop.size();
  for (size_t i = 0; i < n; ++i) {
    if (IsCentre(loop[i])) continue;
    Piece piece;
    piece.a = PointOf(loop[i]);
    const size_t next = (i + 1) % n;
    if (IsCentre(loop[next])) {
      piece.arc = true;
      piece.c = PointOf(loop[next]);
      piece.b = PointOf(loop[(i + 2) % n]);
      const Vec2 from = piece.a - piece.c, to = piece.b - piece.c;
      piece.r = zornal::Length(from);
      piece.a0 = std::atan2(from.y, from.x);
      double sweep = std::atan2(Cross(from, to), Dot(from, to));
      if (loop[next].kind == ZRN_POINT_ARC_CCW && sweep < 0) sweep += kTwoPi;
      if (loop[next].kind == ZRN_POINT_ARC_CW && sweep > 0) sweep -= kTwoPi;
      piece.sweep = sweep;
    } else {
      piece.b = PointOf(loop[next]);
    }
    pieces.push_back(piece);
  }
  return pieces;
}

struct Hit {
  double t;
  Vec2 p;
};

// Where two pieces meet inside one of them: a crossing, a touch, or the end of a stretch they
// share. A point within tolerance of a piece's end is that end, so joined pieces do not meet.
class Crossings {
 public:
  explicit Crossings(double tolerance) : m_tolerance(tolerance) {}

  void Meet(const Piece& p, const Piece& q, std::vector<Hit>& onP, std::vector<Hit>& onQ) const {
    Points points;
    if (!p.arc && !q.arc) {
      SegmentSegment(p, q, points);
    } else if (!p.arc || !q.arc) {
      const Piece& line = p.arc ? q : p;
      const Piece& arc = p.arc ? p : q;
      LineCircle(line, arc, points);
    } else {
      CircleCircle(p, q, points);
    }
    for (int k = 0; k < points.count; ++k) {
      Vec2 x = points.at[k];
      for (Vec2 end : {p.a, p.b, q.a, q.b}) {
        if (Near(x, end, m_tolerance)) x = end;
      }
      // A point of the lines or circles through the pieces that lies on both of them.
      double tP = 0, tQ = 0;
      const Place onPiece = Where(p, x, tP), onOther = Where(q, x, tQ);
      if (onPiece == Place::Off || onOther == Place::Off) continue;
      if (onPiece == Place::Inside) onP.push_back({tP, x});
      if (onOther == Place::Inside) onQ.push_back({tQ, x});
    }
  }

 private:
  enum class Place { Off, AtAnEnd, Inside };

  // The candidates of one pair: two crossings and the four ends at most.
  struct Points {
    Vec2 at[6];
    int count = 0;
    void push_back(Vec2 p) { at[count++] = p; }
  };

  Place Where(const Piece& piece, Vec2 x, double& t) const {
    if (Near(x, piece.a, m_tolerance) || Near(x, piece.b, m_tolerance)) return Place::AtAnEnd;
    if (piece.arc) {
      if (std::abs(zornal::Length(x - piece.c) - piece.r) > m_tolerance) return Place::Off;
      t = piece.ArcParameter(x);
    } else {
      const Vec2 d = piece.b - piece.a;
      const double squared = Dot(d, d);
      if (!(squared > 0)) return Place::Off;
      const double off = Cross(d, x - piece.a);
      if (off * off > m_tolerance * m_tolerance * squared) return Place::Off;
      t = Dot(x - piece.a, d) / squared;
    }
    return t > 0 && t < 1 ? Place::Inside : Place::Off;
  }

  void SegmentSegment(const Piece& p, const Piece& q, Points& points) const {
    const Vec2 d1 = p.b - p.a, d2 = q.b - q.a;
    const double den = Cross(d1, d2);
    const double l1 = zornal::Length(d1), l2 = zornal::Length(d2);
    if (std::abs(den) > 1e-12 * l1 * l2) {
      const double t = Cross(q.a - p.a, d2) / den;
      points.push_back(p.a + d1 * t);
    }
    // Ends of one on the other: the ends of a shared stretch, or a touch.
    for (Vec2 end : {p.a, p.b, q.a, q.b}) points.push_back(end);
  }

  void LineCircle(const Piece& line, const Piece& arc, Points& points) const {
    const Vec2 d = line.b - line.a;
    const double length = zornal::Length(d);
    if (length > 0) {
      const Vec2 u = d * (1.0 / length);
      const double along = Dot(arc.c - line.a, u);
      const Vec2 foot = line.a + u * along;
      const double off = zornal::Length(arc.c - foot);
      // A line that touches the circle meets it once, at the foot: the square root would make
      // two points of a fillet's tangent point, apart by the root of the rounding.
      if (std::abs(arc.r - off) <= m_tolerance) {
        points.push_back(foot);
      } else if (off < arc.r) {
        const double half = std::sqrt(arc.r * arc.r - off * off);
        points.push_back(foot - u * half);
        points.push_back(foot + u * half);
      }
    }
    for (Vec2 end : {line.a, line.b, arc.a, arc.b}) points.push_back(end);
  }

  void CircleCircle(const Piece& p, const Piece& q, Points& points) const {
    const Vec2 between = q.c - p.c;
    const double d = zornal::Length(between);
    if (d > m_tolerance && d <= p.r + q.r + m_tolerance && d >= std::abs(p.r - q.r) - m_tolerance) {
      const double along = (d * d + p.r * p.r - q.r * q.r) / (2 * d);
      const Vec2 u = between * (1.0 / d);
      const Vec2 foot = p.c + u * along;
      // Circles that touch meet once (see LineCircle).
      if (std::abs(d - (p.r + q.r)) <= m_tolerance || std::abs(d - std::abs(p.r - q.r)) <= m_tolerance) {
        points.push_back(foot);
      } else {
        const double half = std::sqrt(std::max(0.0, p.r * p.r - along * along));
        points.push_back(foot + LeftNormal(u) * half);
        points.push_back(foot - LeftNormal(u) * half);
      }
    }
    for (Vec2 end : {p.a, p.b, q.a, q.b}) points.push_back(end);
  }

  double m_tolerance;
};

// The angle a piece spans seen from x, counter-clockwise positive; an arc spans its chord's angle
// and a full turn more when x lies between the arc and its chord.
double SpannedAngle(const Piece& piece, Vec2 x) {
  const Vec2 a = piece.a - x, b = piece.b - x;
  double angle = std::atan2(Cross(a, b), Dot(a, b));
  if (piece.arc && zornal::Length(x - piece.c) < piece.r) {
    const Vec2 chord = piece.b - piece.a;
    const double side = Cross(chord, x - piece.a);
    const double arcSide = Cross(chord, piece.At(0.5) - piece.a);
    if ((side > 0) == (arcSide > 0)) angle += piece.sweep > 0 ? kTwoPi : -kTwoPi;
  }
  return angle;
}

int Winding(const std::vector<Piece>& pieces, Vec2 x) {
  double sum = 0;
  for (const Piece& piece : pieces) sum += SpannedAngle(piece, x);
  return static_cast<int>(std::lround(sum / kTwoPi));
}

// The windings just left and right of a piece's middle.
std::pair<int, int> Sides(const Piece& piece, const std::vector<Piece>& pieces, double size) {
  const Vec2 at = piece.At(0.5), along = piece.Direction(0.5);
  const double length = zornal::Length(along);
  if (!(length > 0)) return {0, 0};
  const double offset = std::max(1e-6 * piece.Length(), 1e-12 * size);
  const Vec2 left = LeftNormal(along) * (offset / length);
  return {Winding(pieces, at + left), Winding(pieces, at - left)};
}

// A piece with one side covered and the other not is boundary, run so that the material is on
// its left. A plate's face walked backwards covers its region -1 times: that is material too.
enum class Boundary { None, AsRun, Reversed };

Boundary AsBoundary(Piece& piece, const std::vector<Piece>& pieces, double size) {
  const auto [left, right] = Sides(piece, pieces, size);
  if ((left == 0) == (right == 0)) return Boundary::None;
  if (left != 0) return Boundary::AsRun;
  const Piece forward = piece;
  piece.a = forward.b;
  piece.b = forward.a;
  if (forward.arc) {
    piece.a0 = forward.a0 + forward.sweep;
    piece.sweep = -forward.sweep;
  }
  return Boundary::Reversed;
}

// Loops that do not cross bound their region once each when every one has material, covered
// once, on its left and none on its right. A cell whose walls overlap turns its loop round, and
// the region inside it is covered twice.
bool EachBoundsOnce(const std::vector<Loop>& loops, const std::vector<Piece>& pieces,
                    double size) {
  for (const Loop& loop : loops) {
    const std::vector<Piece> own = PiecesOf(loop);
    if (!own.empty() && Sides(own.front(), pieces, size) != std::pair<int, int>{1, 0}) return false;
  }
  return true;
}

// The piece between parameters t0 and t1, from point a to point b.
Piece Part(const Piece& piece, double t0, double t1, Vec2 a, Vec2 b) {
  Piece part = piece;
  part.a = a;
  part.b = b;
  if (piece.arc) {
    part.a0 = piece.a0 + piece.sweep * t0;
    part.sweep = piece.sweep * (t1 - t0);
  }
  return part;
}

// Points within tolerance of each other become one, so pieces that end and start there join.
class PointIds {
 public:
  explicit PointIds(double tolerance) : m_tolerance(tolerance) {}
  int Of(Vec2 p) {
    for (size_t i = 0; i < m_points.size(); ++i) {
      if (Near(m_points[i], p, m_tolerance)) return static_cast<int>(i);
    }
    m_points.push_back(p);
    return static_cast<int>(m_points.size() - 1);
  }
  Vec2 At(int id) const { return m_points[static_cast<size_t>(id)]; }

 private:
  double m_tolerance;
  std::vector<Vec2> m_points;
};

struct Kept {
  Piece piece;
  int from = 0, to = 0;
};

// The angle from the reverse of the arriving direction clockwise to the leaving one: the
// smallest keeps the walk round the region on its left where two regions touch at a point.
double ClockwiseFromBack(Vec2 arriving, Vec2 leaving) {
  const Vec2 back = arriving * -1.0;
  double angle = std::atan2(Cross(leaving, back), Dot(leaving, back));
  if (angle <= 0) angle += kTwoPi;
  return angle;
}

bool Link(const std::vector<Kept>& kept, const PointIds& ids, std::vector<Loop>& loops) {
  std::multimap<int, size_t> leaving;
  for (size_t k = 0; k < kept.size(); ++k) leaving.insert({kept[k].from, k});
  std::vector<bool> used(kept.size(), false);
  for (size_t start = 0; start < kept.size(); ++start) {
    if (used[start]) continue;
    Loop loop;
    size_t k = start;
    for (size_t steps = 0;; ++steps) {
      if (steps > kept.size()) return false;
      used[k] = true;
      const Kept& piece = kept[k];
      const Vec2 from = ids.At(piece.from);
      loop.push_back({from.x, from.y, ZRN_POINT_PLAIN, 0});
      if (piece.piece.arc) {
        loop.push_back({piece.piece.c.x, piece.piece.c.y,
                        piece.piece.sweep > 0 ? ZRN_POINT_ARC_CCW : ZRN_POINT_ARC_CW, 0});
      }
      if (piece.to == kept[start].from) break;
      const Vec2 arriving = piece.piece.Direction(1);
      size_t best = kept.size();
      double bestAngle = 0;
      const auto [first, last] = leaving.equal_range(piece.to);
      for (auto it = first; it != last; ++it) {
        if (used[it->second]) continue;
        const double angle = ClockwiseFromBack(arriving, kept[it->second].piece.Direction(0));
        if (best == kept.size() || angle < bestAngle) {
          best = it->second;
          bestAngle = angle;
        }
      }
      if (best == kept.size()) return false;
      k = best;
    }
    loops.push_back(std::move(loop));
  }
  return true;
}

}  // namespace

std::vector<Loop> JoinOverlaps(std::vector<Loop> loops) {
  std::vector<Piece> pieces;
  double size = 0;
  for (const Loop& loop : loops) {
    for (const ZRN_DRAWPOINT& p : loop) size = std::max({size, std::abs(p.x), std::abs(p.y)});
    const std::vector<Piece> own = PiecesOf(loop);
    pieces.insert(pieces.end(), own.begin(), own.end());
  }
  // Beyond the square root of the double range the windings overflow, as the section's values
  // will: those report it.
  if (!std::isfinite(16 * size * size) || !(size > 0)) return loops;
  const double tolerance = 1e-9 * size;

  // Pieces far apart cannot meet: sorted by their left ends, each is tried against those that
  // start before it ends.
  struct Box {
    double left, right, bottom, top;
  };
  std::vector<Box> boxes;
  for (const Piece& p : pieces) {
    Box box{std::min(p.a.x, p.b.x), std::max(p.a.x, p.b.x), std::min(p.a.y, p.b.y),
            std::max(p.a.y, p.b.y)};
    if (p.arc) box = {p.c.x - p.r, p.c.x + p.r, p.c.y - p.r, p.c.y + p.r};
    boxes.push_back({box.left - tolerance, box.right + tolerance, box.bottom - tolerance,
                     box.top + tolerance});
  }
  std::vector<size_t> order(pieces.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::sort(order.begin(), order.end(),
            [&](size_t i, size_t j) { return boxes[i].left < boxes[j].left; });
  const Crossings crossings(tolerance);
  std::vector<std::vector<Hit>> hits(pieces.size());
  bool crossed = false;
  for (size_t m = 0; m < order.size(); ++m) {
    const size_t i = order[m];
    for (size_t n = m + 1; n < order.size() && boxes[order[n]].left <= boxes[i].right; ++n) {
      const size_t j = order[n];
      if (boxes[j].bottom > boxes[i].top || boxes[j].top < boxes[i].bottom) continue;
      crossings.Meet(pieces[i], pieces[j], hits[i], hits[j]);
    }
  }
  for (const std::vector<Hit>& h : hits) crossed = crossed || !h.empty();
  if (!crossed && EachBoundsOnce(loops, pieces, size)) return loops;

  PointIds ids(tolerance);
  std::vector<Kept> kept;
  for (size_t i = 0; i < pieces.size(); ++i) {
    std::vector<Hit> cuts = hits[i];
    std::sort(cuts.begin(), cuts.end(), [](const Hit& x, const Hit& y) { return x.t < y.t; });
    cuts.insert(cuts.begin(), {0.0, pieces[i].a});
    cuts.push_back({1.0, pieces[i].b});
    for (size_t k = 0; k + 1 < cuts.size(); ++k) {
      int from = ids.Of(cuts[k].p), to = ids.Of(cuts[k + 1].p);
      if (from == to) continue;
      Piece part = Part(pieces[i], cuts[k].t, cuts[k + 1].t, ids.At(from), ids.At(to));
      const Boundary boundary = AsBoundary(part, pieces, size);
      if (boundary == Boundary::None) continue;
      if (boundary == Boundary::Reversed) std::swap(from, to);
      // A stretch two loops share in the same direction bounds the region once.
      const bool twice = std::any_of(kept.begin(), kept.end(), [&](const Kept& other) {
        return other.from == from && other.to == to && other.piece.arc == part.arc;
      });
      if (!twice) kept.push_back({part, from, to});
    }
  }
  std::vector<Loop> joined;
  if (!Link(kept, ids, joined)) return loops;
  return joined;
}

}  // namespace zornal
