// A region as a set of non-overlapping rectangles, kept in rows of equal height with the
// rectangles of a row sorted left to right, so two equal areas have one form.
#pragma once

#include <vector>

#include "platform/base/geometry.h"

namespace gdi {

class Region {
 public:
  Region() = default;
  explicit Region(const RECT& rect);

  const std::vector<RECT>& Rects() const { return m_rects; }
  bool IsEmpty() const { return m_rects.empty(); }
  RECT Box() const;
  // NULLREGION, SIMPLEREGION or COMPLEXREGION.
  int Complexity() const;
  bool Contains(int x, int y) const;
  bool Overlaps(const RECT& rect) const;
  void Offset(int dx, int dy);
  bool operator==(const Region& other) const;

  // mode: RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF, RGN_COPY (a).
  static Region Combine(const Region& a, const Region& b, int mode);
  Region Intersect(const Region& other) const { return Combine(*this, other, 1); }

 private:
  std::vector<RECT> m_rects;
};

}  // namespace gdi
