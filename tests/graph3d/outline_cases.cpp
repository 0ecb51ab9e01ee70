/*
 * Builds closed polygon outlines as flat x,y double lists (filleted I, T and L sections, stairs,
 * combs, a rectangle whose hole is joined by a bridge edge, random stars) and turns them into 3D
 * float point lists with Placed, which scales, rotates and offsets each point. RandomOutlineCases
 * draws a seeded mix of these shapes and lists each from a random start and direction through
 * Relisted. It scales each to unit extent, inserts edge points and repeated points, places it at a
 * random scale, turn and offset, and records how many triangles a triangulation may yield.
 * HostOutlines lists fixed outlines from many starting vertices in both directions, each expecting
 * exactly n - 2 triangles. Rotations are 3x3 matrices built by TurnAbout and chained by Then.
 */
#include "tests/graph3d/outline_cases.h"

#include <algorithm>
#include <cmath>
#include <random>

// Turns a closed ring of corners into x,y pairs; the first corner's predecessor is the last. A
// corner with r <= 0 is kept as it is, and any other is replaced by an arc of radius r tangent to
// both edges. Example: a 90-degree left turn with r = 1 backs off about 1·tan(45°) = 1 along the
// incoming edge, and with maxDegrees = 20 gives ceil(4.5) = 5 steps, six arc points.
std::vector<double> RoundedOutlineXY(const std::vector<RoundedCorner>& corners, double maxDegrees) {
  std::vector<double> xy;
  const size_t n = corners.size();
  for (size_t i = 0; i < n; ++i) {
    const RoundedCorner& c = corners[i];
    const RoundedCorner& prev = corners[(i + n - 1) % n];
    const RoundedCorner& next = corners[(i + 1) % n];
    if (c.r <= 0) {
      xy.insert(xy.end(), {c.x, c.y});
      continue;
    }
    const double inX = c.x - prev.x, inY = c.y - prev.y, outX = next.x - c.x, outY = next.y - c.y;
    const double inL = std::hypot(inX, inY), outL = std::hypot(outX, outY);
    const double u1x = inX / inL, u1y = inY / inL, u2x = outX / outL, u2y = outY / outL;
    // The cross product of the unit directions is positive at a left turn.
    const double turn = u1x * u2y - u1y * u2x;
    // atan2 of |cross| and dot gives the unsigned turning angle in [0, π].
    const double angle = std::atan2(std::fabs(turn), u1x * u2x + u1y * u2y);
    const double back = c.r * std::tan(angle / 2);
    const double t1x = c.x - u1x * back, t1y = c.y - u1y * back;
    // The centre lies to the left of the incoming edge at a left turn, to its right otherwise.
    const double side = turn > 0 ? 1.0 : -1.0;
    const double cx = t1x - side * u1y * c.r, cy = t1y + side * u1x * c.r;
    const double start = std::atan2(t1y - cy, t1x - cx);
    const double sweep = side * angle;
    // There is at least one step, so each arc keeps both tangent points (k runs to steps
    // inclusive); a larger maxDegrees gives fewer, coarser chords.
    const int steps = std::max(1, static_cast<int>(std::ceil(angle * 180 / M_PI / maxDegrees)));
    for (int k = 0; k <= steps; ++k) {
      const double a = start + sweep * k / steps;
      xy.insert(xy.end(), {cx + c.r * std::cos(a), cy + c.r * std::sin(a)});
    }
  }
  return xy;
}

std::vector<double> ISectionXY(double h, double b, double tw, double tf, double r,
                               double maxDegrees) {
  // x1 and y1 are the half width and half depth, x0 the half web and y0 the inner flange faces.
  // Only the four web-to-flange corners are rounded, and the list runs counter-clockwise.
  const double x1 = b / 2, x0 = tw / 2, y1 = h / 2, y0 = h / 2 - tf;
  return RoundedOutlineXY({{-x1, -y1, 0},
                           {x1, -y1, 0},
                           {x1, -y0, 0},
                           {x0, -y0, r},
                           {x0, y0, r},
                           {x1, y0, 0},
                           {x1, y1, 0},
                           {-x1, y1, 0},
                           {-x1, y0, 0},
                           {-x0, y0, r},
                           {-x0, -y0, r},
                           {-x1, -y0, 0}},
                          maxDegrees);
}

std::vector<double> Ipe300XY(double maxDegrees) {
  return ISectionXY(0.3, 0.15, 0.0071, 0.0107, 0.015, maxDegrees);
}

std::vector<double> TSectionXY(double h, double b, double tw, double tf, double r,
                               double maxDegrees) {
  // The stem stands on y = 0 and the flange top is at y = h; only the two stem-to-flange corners
  // take radius r.
  const double x1 = b / 2, x0 = tw / 2, y0 = h - tf;
  return RoundedOutlineXY({{-x0, 0, 0},
                           {x0, 0, 0},
                           {x0, y0, r},
                           {x1, y0, 0},
                           {x1, h, 0},
                           {-x1, h, 0},
                           {-x1, y0, 0},
                           {-x0, y0, r}},
                          maxDegrees);
}

std::vector<double> LSectionXY(double h, double b, double t, double r, double r2,
                               double maxDegrees) {
  // r rounds the inner corner at (t, t), and r2 rounds the two leg tips at (b, t) and (t, h).
  return RoundedOutlineXY({{0, 0, 0}, {b, 0, 0}, {b, t, r2}, {t, t, r}, {t, h, r2}, {0, h, 0}},
                          maxDegrees);
}

std::vector<double> StairXY(int steps) {
  // Produces 2 + 2·steps points; with steps = 2 the list is (0,0), (2,0), (2,1), (1,1), (1,2),
  // (0,2), closing down the line x = 0.
  std::vector<double> xy = {0, 0, double(steps), 0};
  for (int j = 1; j <= steps; ++j)
    xy.insert(xy.end(), {double(steps - j + 1), double(j), double(steps - j), double(j)});
  return xy;
}

std::vector<double> CombXY(int teeth) {
  // A base strip of height 1 with teeth of width 1 rising to y = 5, giving 2 + 4·teeth points;
  // teeth = 2 starts with (0,0), (4,0), (4,5), (3,5), (3,1).
  std::vector<double> xy = {0, 0, 2.0 * teeth, 0};
  for (int k = teeth - 1; k >= 0; --k)
    xy.insert(xy.end(), {2.0 * k + 2, 5, 2.0 * k + 1, 5, 2.0 * k + 1, 1, 2.0 * k, 1});
  return xy;
}

std::vector<double> BridgedHoleXY(double w, double h, double holeW, double holeH) {
  const double x = w / 2, y = h / 2, hx = holeW / 2, hy = holeH / 2;
  // The outer rectangle runs counter-clockwise back to its first corner, and the hole is then
  // walked clockwise from (-hx, -hy) and closed, so the two repeated corners form the bridge edge.
  return {-x, -y, x, -y, x, y, -x, y, -x, -y, -hx, -hy, -hx, hy, hx, hy, hx, -hy, -hx, -hy};
}

std::vector<double> RandomStarXY(int n, std::uint32_t seed) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> radius(0.5, 1.0);
  std::vector<double> xy;
  xy.reserve(2 * n);
  for (int i = 0; i < n; ++i) {
    // Angles rise in equal steps and the radius is drawn from [0.5, 1), so every outline is
    // star-shaped about the origin and runs counter-clockwise.
    const double angle = 2 * M_PI * i / n, r = radius(random);
    xy.insert(xy.end(), {r * std::cos(angle), r * std::sin(angle)});
  }
  return xy;
}

Rotation TurnAbout(int axis, double degrees) {
  const double a = degrees * M_PI / 180, c = std::cos(a), s = std::sin(a);
  Rotation r{};
  // i and j are the two other axes in cyclic order, which gives a right-handed turn; TurnAbout(2,
  // 0) is the identity.
  const int i = (axis + 1) % 3, j = (axis + 2) % 3;
  r.m[axis][axis] = 1;
  r.m[i][i] = c;
  r.m[i][j] = -s;
  r.m[j][i] = s;
  r.m[j][j] = c;
  return r;
}

// Returns b·a; since Placed multiplies the matrix by each point, a is applied first and b second.
Rotation Then(const Rotation& a, const Rotation& b) {
  Rotation r{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      for (int k = 0; k < 3; ++k) r.m[i][j] += b.m[i][k] * a.m[k][j];
  return r;
}

std::vector<float> Placed(const std::vector<double>& xy, double scale, const Rotation& turn,
                          const double offset[3]) {
  std::vector<float> points;
  points.reserve(xy.size() / 2 * 3);
  // The loop condition k + 1 < size drops a trailing odd value; z is 0, so only the first two
  // columns of the rotation matter.
  for (size_t k = 0; k + 1 < xy.size(); k += 2) {
    const double p[3] = {xy[k] * scale, xy[k + 1] * scale, 0};
    for (int i = 0; i < 3; ++i)
      points.push_back(static_cast<float>(turn.m[i][0] * p[0] + turn.m[i][1] * p[1] +
                                          turn.m[i][2] * p[2] + offset[i]));
  }
  return points;
}

namespace {

// The shape scaled so that its larger extent is 1.
std::vector<double> UnitSized(std::vector<double> xy) {
  // Even indices are x and odd indices are y; dividing every value by the larger extent keeps the
  // aspect ratio and does not move the shape.
  double lo[2] = {1e300, 1e300}, hi[2] = {-1e300, -1e300};
  for (size_t k = 0; k < xy.size(); ++k) {
    lo[k % 2] = std::min(lo[k % 2], xy[k]);
    hi[k % 2] = std::max(hi[k % 2], xy[k]);
  }
  const double extent = std::max(hi[0] - lo[0], hi[1] - lo[1]);
  for (double& v : xy) v /= extent;
  return xy;
}

Rotation RandomRotation(std::mt19937& random) {
  // A uniformly random unit quaternion.
  std::normal_distribution<double> normal;
  double q[4];
  double length = 0;
  for (double& c : q) {
    c = normal(random);
    length += c * c;
  }
  length = std::sqrt(length);
  for (double& c : q) c /= length;
  // This is the standard conversion of the unit quaternion (w, x, y, z) to a rotation matrix.
  const double w = q[0], x = q[1], y = q[2], z = q[3];
  return {{{1 - 2 * (y * y + z * z), 2 * (x * y - w * z), 2 * (x * z + w * y)},
           {2 * (x * y + w * z), 1 - 2 * (x * x + z * z), 2 * (y * z - w * x)},
           {2 * (x * z - w * y), 2 * (y * z + w * x), 1 - 2 * (x * x + y * y)}}};
}

}  // namespace

std::vector<OutlineCase> RandomOutlineCases(std::uint32_t seed, int count) {
  std::mt19937 random(seed);
  auto uniform = [&](double lo, double hi) {
    return std::uniform_real_distribution<double>(lo, hi)(random);
  };
  // Returns an integer in [0, n) taken from the raw generator output.
  auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const double arcSteps[] = {1, 5, 15, 30, 90};
  const char* kinds[] = {"IPE 300", "T", "L", "stairs", "comb", "star", "bridged hole", "L6"};

  std::vector<OutlineCase> cases;
  for (int c = 0; c < count; ++c) {
    // Values 0 to 6 pick the named shapes, and 7 falls to the default six-point L.
    const int kind = below(8);
    std::vector<double> xy;
    switch (kind) {
      case 0:
        xy = Ipe300XY(arcSteps[below(5)]);
        break;
      case 1:
        xy = TSectionXY(100, 100, 11, 11, 11, arcSteps[below(5)]);
        break;
      case 2:
        xy = LSectionXY(100, 100 - 50 * below(2), 10, 12, 6, arcSteps[below(5)]);
        break;
      case 3:
        xy = StairXY(2 + below(11));
        break;
      case 4:
        xy = CombXY(2 + below(11));
        break;
      case 5:
        // The star gets its seed from this generator, so each case is reproducible from the outer
        // seed alone.
        xy = RandomStarXY(20 + below(280), random());
        break;
      case 6:
        xy = BridgedHoleXY(uniform(1, 3), uniform(1, 3), uniform(0.2, 0.9), uniform(0.2, 0.9));
        break;
      default:
        xy = {0, 2, 0, 0, 2, 0, 2, 1, 1, 1, 1, 2};
        break;
    }
    xy = UnitSized(Relisted(xy, 2, below(static_cast<int>(xy.size() / 2)), below(2) == 1));

    // Points on edges, then repeated points: each a copy of its predecessor, or the first point
    // again at the end.
    int collinear = below(3) == 0 ? 1 + below(3) : 0;
    // With probability 1/3, one to three points are inserted inside edge i to i+1 at t in [0.1,
    // 0.9]; j wraps to 0 for the closing edge.
    for (int k = 0; k < collinear; ++k) {
      const int n = static_cast<int>(xy.size() / 2), i = below(n), j = (i + 1) % n;
      const double t = uniform(0.1, 0.9);
      const double p[2] = {xy[2 * i] + t * (xy[2 * j] - xy[2 * i]),
                           xy[2 * i + 1] + t * (xy[2 * j + 1] - xy[2 * i + 1])};
      xy.insert(xy.begin() + 2 * (i + 1), p, p + 2);
    }
    // With probability 1/4, one or two points are duplicated in place; with probability 1/8 the
    // first point is also appended, counted as one more repeat.
    int repeated = below(4) == 0 ? 1 + below(2) : 0;
    for (int k = 0; k < repeated; ++k) {
      const int i = below(static_cast<int>(xy.size() / 2));
      const double p[2] = {xy[2 * i], xy[2 * i + 1]};
      xy.insert(xy.begin() + 2 * i, p, p + 2);
    }
    if (below(8) == 0) {
      xy.insert(xy.end(), {xy[0], xy[1]});
      ++repeated;
    }

    const double scale = std::pow(10.0, uniform(-3, 4));
    // Kind 0 leaves the outline unturned at the origin, kinds 1-2 turn it about z, kinds 3-4 tilt
    // it about x and then y by up to 90 degrees each way, and kinds 5-7 use a random rotation.
    const int turnKind = below(8);
    Rotation turn = TurnAbout(2, 0);
    if (turnKind >= 1 && turnKind <= 2) turn = TurnAbout(2, uniform(0, 360));
    if (turnKind >= 3 && turnKind <= 4)
      turn = Then(TurnAbout(0, uniform(-90, 90)), TurnAbout(1, uniform(-90, 90)));
    if (turnKind >= 5) turn = RandomRotation(random);
    // Each offset coordinate reaches up to the scale times a factor between 1 and 100.
    const double away = turnKind == 0 ? 0 : scale * std::pow(10.0, uniform(0, 2));
    const double offset[3] = {uniform(-away, away), uniform(-away, away), uniform(-away, away)};

    OutlineCase outline;
    outline.points = Placed(xy, scale, turn, offset);
    const int n = static_cast<int>(outline.points.size() / 3);
    // Duplicates add no triangle, while each edge point may or may not add one. Example: the
    // six-point L with one edge point and one repeat has n = 8, so it allows at most 8 - 2 - 1 = 5
    // triangles and at least 4, the L's own count.
    outline.mostTriangles = n - 2 - repeated;
    outline.fewestTriangles = outline.mostTriangles - collinear;
    outline.name = "case " + std::to_string(c) + ": " + kinds[kind] + ", " + std::to_string(n) +
                   " points, scale " + std::to_string(scale) + ", turn " +
                   std::to_string(turnKind) + ", " + std::to_string(collinear) + " collinear, " +
                   std::to_string(repeated) + " repeated";
    cases.push_back(outline);
  }
  return cases;
}

namespace {

// Holds one fixed outline together with the scale, rotation and offset that Placed applies to it.
struct HostOutline {
  const char* name;
  std::vector<double> xy;
  double scale;
  Rotation turn;
  int startStep;  // every startStep-th vertex starts a listing
  double offset[3];
};

}  // namespace

std::vector<OutlineCase> HostOutlines() {
  const std::vector<double> l = {0, 2, 0, 0, 2, 0, 2, 1, 1, 1, 1, 2};
  const Rotation tilt = Then(TurnAbout(0, 30), TurnAbout(1, 50));
  // A startStep of 1 relists the outline from every vertex. For the 1,000-point star, 250 gives
  // starts at 0, 250, 500 and 750, which makes eight cases with both directions.
  const HostOutline outlines[] = {
      {"IPE 300 in metres turned 35 degrees about z", Ipe300XY(15), 1, TurnAbout(2, 35), 1, {}},
      {"IPE 300 in metres, fillets as single chords, turned 35 degrees about z",
       Ipe300XY(90),
       1,
       TurnAbout(2, 35),
       1,
       {}},
      {"L turned 60 degrees about x, then 10 degrees about y",
       l,
       1,
       Then(TurnAbout(0, 60), TurnAbout(1, 10)),
       1,
       {}},
      {"IPE 300 tilted 30 degrees about x, then 50 degrees about y", Ipe300XY(15), 1, tilt, 1, {}},
      {"IPE 300 in millimetres tilted and far from the origin",
       Ipe300XY(15),
       1000,
       tilt,
       1,
       {5000, 3000, 2000}},
      {"stairs of 12 steps turned 35 degrees about z", StairXY(12), 1, TurnAbout(2, 35), 1, {}},
      {"random star of 1,000 vertices", RandomStarXY(1000, 2026), 1, TurnAbout(2, 0), 250, {}},
  };
  std::vector<OutlineCase> cases;
  for (const HostOutline& o : outlines) {
    const int n = static_cast<int>(o.xy.size() / 2);
    for (int start = 0; start < n; start += o.startStep) {
      for (bool reversed : {false, true}) {
        OutlineCase c;
        c.name = std::string(o.name) + ", listed from " + std::to_string(start) +
                 (reversed ? " backwards" : "");
        c.points = Placed(Relisted(o.xy, 2, start, reversed), o.scale, o.turn, o.offset);
        // No points are inserted here, so each listing expects exactly n - 2 triangles.
        c.fewestTriangles = c.mostTriangles = n - 2;
        cases.push_back(c);
      }
    }
  }
  return cases;
}
