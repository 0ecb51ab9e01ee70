// CCellID and CCellRange: a cell of the grid by row and column, and a rectangular block of
// cells. Invalid ids and ranges (-1) mean "none".
#pragma once

#include "platform/base/types.h"

// The default (-1, -1) is invalid. IsValid needs both the row and the column to be at least 0.
class CCellID {
 public:
  explicit CCellID(int row = -1, int col = -1) : row(row), col(col) {}

  BOOL IsValid() const { return row >= 0 && col >= 0; }
  // Compares the raw fields, so (-1, -1) and (-2, 5) are unequal even though both are invalid.
  bool operator==(const CCellID& other) const { return row == other.row && col == other.col; }
  bool operator!=(const CCellID& other) const { return !(*this == other); }

  int row;
  int col;
};

// The bounds are inclusive on both ends; a single cell is the range (r, c, r, c).
class CCellRange {
 public:
  explicit CCellRange(int minRow = -1, int minCol = -1, int maxRow = -1, int maxCol = -1)
      : m_nMinRow(minRow), m_nMinCol(minCol), m_nMaxRow(maxRow), m_nMaxCol(maxCol) {}

  // Needs non-negative minimums and maximums no smaller than them. (2, 3, 2, 3) is valid; (2, 3,
  // 1, 3) is not.
  BOOL IsValid() const {
    return m_nMinRow >= 0 && m_nMinCol >= 0 && m_nMaxRow >= m_nMinRow && m_nMaxCol >= m_nMinCol;
  }
  // Example: (1, 1, 3, 3) contains (3, 1) but not (4, 1). Any cell lies outside an invalid range.
  BOOL InRange(int row, int col) const {
    return IsValid() && row >= m_nMinRow && row <= m_nMaxRow && col >= m_nMinCol &&
           col <= m_nMaxCol;
  }
  int GetMinRow() const { return m_nMinRow; }
  int GetMinCol() const { return m_nMinCol; }
  int GetMaxRow() const { return m_nMaxRow; }
  int GetMaxCol() const { return m_nMaxCol; }
  // Like CCellID, compares the raw fields, so differently invalid ranges are unequal.
  bool operator==(const CCellRange& o) const {
    return m_nMinRow == o.m_nMinRow && m_nMinCol == o.m_nMinCol && m_nMaxRow == o.m_nMaxRow &&
           m_nMaxCol == o.m_nMaxCol;
  }

 private:
  int m_nMinRow;
  int m_nMinCol;
  int m_nMaxRow;
  int m_nMaxCol;
};
