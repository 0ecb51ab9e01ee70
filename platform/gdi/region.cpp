// Regions: CreateRectRgn, CreateRectRgnIndirect, SetRectRgn, CombineRgn, OffsetRgn, GetRgnBox,
// PtInRegion, RectInRegion, EqualRgn.
#include <algorithm>

#include "platform/gdi/gdi_private.h"

namespace gdi {

namespace {

// A point is inside when it lies in any one rectangle. Left and top are inclusive and right and
// bottom exclusive, so a point on a right or bottom edge falls outside that rectangle.
bool Inside(const std::vector<RECT>& rects, LONG x, LONG y) {
  for (const RECT& r : rects)
    if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  return false;
}

// Decides whether a grid cell belongs in the result from its membership in each operand; for
// example, RGN_XOR keeps a cell that lies in exactly one of them.
bool Keep(bool inA, bool inB, int mode) {
  switch (mode) {
    case RGN_AND: return inA && inB;
    case RGN_OR: return inA || inB;
    case RGN_XOR: return inA != inB;
    case RGN_DIFF: return inA && !inB;
    default: return inA;
  }
}

}  // namespace

Region::Region(const RECT& rect) {
  // An empty or inverted rectangle gives an empty region, so no stored rectangle is ever without
  // area.
  if (rect.right > rect.left && rect.bottom > rect.top) m_rects.push_back(rect);
}

RECT Region::Box() const {
  // Starting from an all-zero rectangle, UnionRect grows the box over each stored rectangle; an
  // empty region yields {0,0,0,0}.
  RECT box{0, 0, 0, 0};
  for (const RECT& r : m_rects) ::UnionRect(&box, &box, &r);
  return box;
}

int Region::Complexity() const {
  return m_rects.empty() ? NULLREGION : m_rects.size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

bool Region::Contains(int x, int y) const { return Inside(m_rects, x, y); }

bool Region::Overlaps(const RECT& rect) const {
  RECT scratch;
  // One overlapping rectangle is enough. IntersectRect reports false when the intersection has no
  // area, so rectangles that only touch at an edge do not count.
  for (const RECT& r : m_rects)
    if (::IntersectRect(&scratch, &r, &rect)) return true;
  return false;
}

void Region::Offset(int dx, int dy) {
  for (RECT& r : m_rects) ::OffsetRect(&r, dx, dy);
}

bool Region::operator==(const Region& other) const {
  // Rectangles are compared pairwise in stored order, so equality depends on both regions being in
  // the banded form that the constructor and Combine produce; different counts are unequal at
  // once.
  if (m_rects.size() != other.m_rects.size()) return false;
  for (size_t i = 0; i < m_rects.size(); ++i)
    if (!::EqualRect(&m_rects[i], &other.m_rects[i])) return false;
  return true;
}

// Cuts the plane at every edge of both regions and decides each cell by its centre; the cells
// kept are merged into runs per band and bands of equal runs into one. Regions here hold a
// handful of rectangles, so the quadratic grid costs nothing.
Region Region::Combine(const Region& a, const Region& b, int mode) {
  if (mode == RGN_COPY) return a;
  // An empty operand makes the intersection empty without building the grid.
  if (mode == RGN_AND && (a.IsEmpty() || b.IsEmpty())) return Region();
  // Two single rectangles are intersected directly; when they do not meet, r is left empty, the
  // constructor drops it, and the result is NULLREGION.
  if (mode == RGN_AND && a.m_rects.size() == 1 && b.m_rects.size() == 1) {
    RECT r;
    ::IntersectRect(&r, &a.m_rects[0], &b.m_rects[0]);
    return Region(r);
  }
  // Every left and right goes into xs and every top and bottom into ys; once sorted and
  // deduplicated, consecutive values bound the grid cells.
  std::vector<LONG> xs, ys;
  for (const auto* source : {&a.m_rects, &b.m_rects})
    for (const RECT& r : *source) {
      xs.insert(xs.end(), {r.left, r.right});
      ys.insert(ys.end(), {r.top, r.bottom});
    }
  std::sort(xs.begin(), xs.end());
  xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());

  // Example: a {0,0,10,10} OR b {5,5,15,15} gives xs and ys of 0,5,10,15. The three bands yield
  // {0,0,10,5}, {0,5,15,10} and {5,10,15,15}, none of which merge, so the result is three
  // rectangles.
  Region result;
  std::vector<RECT> previousBand;
  // Each j is the band between ys[j] and ys[j+1]; the last value in ys only closes the last band.
  for (size_t j = 0; j + 1 < ys.size(); ++j) {
    std::vector<RECT> band;
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
      // Testing the cell's top-left corner is enough. Every operand edge is a grid line, so each
      // half-open rectangle covers a cell entirely or not at all.
      bool inA = Inside(a.m_rects, xs[i], ys[j]);
      bool inB = Inside(b.m_rects, xs[i], ys[j]);
      if (!Keep(inA, inB, mode)) continue;
      // A kept cell that starts where the last run ends widens that run, so the runs in a band are
      // maximal and ordered left to right.
      if (!band.empty() && band.back().right == xs[i])
        band.back().right = xs[i + 1];
      else
        band.push_back(RECT{xs[i], ys[j], xs[i + 1], ys[j + 1]});
    }
    // A band joins the previous one only if that band ends exactly at this band's top, has the
    // same number of runs, and each run has the same left and right.
    bool sameRuns = !band.empty() && band.size() == previousBand.size() &&
                    previousBand.back().bottom == ys[j];
    for (size_t k = 0; sameRuns && k < band.size(); ++k)
      sameRuns = band[k].left == previousBand[k].left && band[k].right == previousBand[k].right;
    if (sameRuns) {
      // The previous band is the last previousBand.size() entries of the result, so their bottoms
      // are extended in place. previousBand is extended too, so the next band compares against the
      // new bottom.
      size_t first = result.m_rects.size() - previousBand.size();
      for (size_t k = 0; k < band.size(); ++k) result.m_rects[first + k].bottom = ys[j + 1];
      for (RECT& r : previousBand) r.bottom = ys[j + 1];
    } else {
      result.m_rects.insert(result.m_rects.end(), band.begin(), band.end());
      // An empty band also resets previousBand, so a vertical gap stops merging across it.
      previousBand = band;
    }
  }
  return result;
}

}  // namespace gdi

using namespace gdi;

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  auto object = std::make_unique<RegionObject>();
  // Swapped corners are normalised, so (10,0,0,5) becomes {0,0,10,5}; a zero width or height still
  // returns a handle, to an empty region.
  RECT r{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  object->region = Region(r);
  return static_cast<HRGN>(AddObject(std::move(object)));
}

HRGN CreateRectRgnIndirect(const RECT* rect) {
  if (!rect) return nullptr;
  return CreateRectRgn(rect->left, rect->top, rect->right, rect->bottom);
}

BOOL SetRectRgn(HRGN region, int left, int top, int right, int bottom) {
  RegionObject* object = FindRegion(region);
  if (!object) return FALSE;
  RECT r{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
  object->region = Region(r);
  return TRUE;
}

int CombineRgn(HRGN dest, HRGN source1, HRGN source2, int mode) {
  RegionObject* target = FindRegion(dest);
  RegionObject* a = FindRegion(source1);
  // With RGN_COPY, source2 is never looked up and may be any value; b then points to a only so
  // that it passes the null check.
  RegionObject* b = mode == RGN_COPY ? a : FindRegion(source2);
  // On any failure, including a mode outside RGN_AND..RGN_COPY, dest is left unchanged.
  if (!target || !a || !b || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  target->region = Region::Combine(a->region, b->region, mode);
  return target->region.Complexity();
}

int OffsetRgn(HRGN region, int dx, int dy) {
  RegionObject* object = FindRegion(region);
  if (!object) return ERROR;
  object->region.Offset(dx, dy);
  return object->region.Complexity();
}

int GetRgnBox(HRGN region, LPRECT box) {
  RegionObject* object = FindRegion(region);
  if (!object || !box) return ERROR;
  *box = object->region.Box();
  return object->region.Complexity();
}

BOOL PtInRegion(HRGN region, int x, int y) {
  RegionObject* object = FindRegion(region);
  return object && object->region.Contains(x, y);
}

BOOL RectInRegion(HRGN region, const RECT* rect) {
  RegionObject* object = FindRegion(region);
  return object && rect && object->region.Overlaps(*rect);
}

BOOL EqualRgn(HRGN a, HRGN b) {
  RegionObject* first = FindRegion(a);
  RegionObject* second = FindRegion(b);
  if (!first || !second) return ERROR;
  return first->region == second->region;
}
