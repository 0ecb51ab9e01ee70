// The direction travels inside each comparison, so no sort depends on a process-wide flag.
#include "common/SortHelpers.h"

#include <algorithm>
#include <cmath>

namespace {

// A strict weak order with NaN above every number; a plain "<" would leave NaN incomparable to
// everything, which std::sort does not allow.
bool DoubleLess(double a, double b) {
  if (std::isnan(a)) return false;
  if (std::isnan(b)) return true;
  return a < b;
}

void SortDoubles(double* first, int count, BOOL descending) {
  if (count <= 0) return;
  if (descending)
    std::sort(first, first + count, [](double a, double b) { return DoubleLess(b, a); });
  else
    std::sort(first, first + count, DoubleLess);
}

void SortInts(int* first, int count, BOOL descending) {
  if (count <= 0) return;
  if (descending)
    std::sort(first, first + count, [](int a, int b) { return b < a; });
  else
    std::sort(first, first + count);
}

}  // namespace

void SortStringArray(CStringArray& array, BOOL ascending) {
  if (array.GetSize() == 0) return;
  CString* first = array.GetData();
  CString* last = first + array.GetSize();
  // CString::Compare is strcmp, which compares unsigned bytes.
  if (ascending)
    std::sort(first, last, [](const CString& a, const CString& b) { return a.Compare(b) < 0; });
  else
    std::sort(first, last, [](const CString& a, const CString& b) { return a.Compare(b) > 0; });
}

void SortDoubleArray(CArray<double>& array, BOOL descending) {
  SortDoubles(array.GetData(), array.GetSize(), descending);
}

void SortDoubleArray(CArray<double, double>& array, BOOL descending) {
  SortDoubles(array.GetData(), array.GetSize(), descending);
}

void SortIntArray(CArray<int>& array, BOOL descending) {
  SortInts(array.GetData(), array.GetSize(), descending);
}

void SortIntArray(CArray<int, int>& array, BOOL descending) {
  SortInts(array.GetData(), array.GetSize(), descending);
}
