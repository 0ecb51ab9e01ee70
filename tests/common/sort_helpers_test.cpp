/*
 * Tests the sort helpers. The string sort orders by unsigned byte values and its flag means
 * ascending. The double and int sorts take a flag that means descending. Two helpers fill an
 * MFC-style array from a vector, run one sort and copy the result back, so each case is a single
 * comparison of vectors. A longer array mixes NaNs into the doubles to check that NaN stays above
 * every number in both directions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "common/SortHelpers.h"

namespace {

// Builds a CStringArray in input order, sorts it in place and reads each element back through
// str(); an empty input gives an empty vector.
std::vector<std::string> SortedStrings(std::vector<const char*> texts, BOOL ascending) {
  CStringArray array;
  for (const char* text : texts) array.Add(text);
  SortStringArray(array, ascending);
  std::vector<std::string> result;
  for (int i = 0; i < array.GetSize(); ++i) result.push_back(array[i].str());
  return result;
}

// Generic over the array type so one helper serves every overload; the function pointer fixes
// which overload runs, and the flag is passed through unchanged.
template <class Array, class Value>
std::vector<Value> Sorted(std::vector<Value> values, BOOL descending, void (*sort)(Array&, BOOL)) {
  Array array;
  for (Value value : values) array.Add(value);
  sort(array, descending);
  std::vector<Value> result;
  for (int i = 0; i < array.GetSize(); ++i) result.push_back(array[i]);
  return result;
}

const double kNaN = std::numeric_limits<double>::quiet_NaN();

}  // namespace

TEST(SortHelpersTest, StringsByUnsignedBytes) {
  const struct {
    std::vector<const char*> input;
    BOOL ascending;
    std::vector<std::string> expected;
  } cases[] = {
      {{"b", "B", "a"}, TRUE, {"B", "a", "b"}}, {{"b", "B", "a"}, FALSE, {"b", "a", "B"}},
      {{"ab", "a"}, TRUE, {"a", "ab"}},         {{"a", "ab"}, FALSE, {"ab", "a"}},
      {{"ä", "z"}, TRUE, {"z", "ä"}},  // 0xE4 counts as a high byte, not a negative char
      {{"x", "x", "w"}, TRUE, {"w", "x", "x"}}, {{}, TRUE, {}},
  };
  // The ä case only tests a high byte if this source literal is the single byte 0xE4.
  ASSERT_EQ(std::string("ä"), "\xE4");
  for (const auto& c : cases) EXPECT_EQ(SortedStrings(c.input, c.ascending), c.expected);
}

// The numeric sorts read the flag the other way round from the string sort.
TEST(SortHelpersTest, NumbersWithNonZeroFlagDescending) {
  using Doubles = std::vector<double>;
  using Ints = std::vector<int>;
  // Explicit pointer types pick between the overloads for CArray<T> and CArray<T, T>, so both
  // signatures are exercised.
  void (*sortDoubles)(CArray<double>&, BOOL) = SortDoubleArray;
  void (*sortDoublesByValue)(CArray<double, double>&, BOOL) = SortDoubleArray;
  void (*sortInts)(CArray<int, int>&, BOOL) = SortIntArray;
  void (*sortIntsByReference)(CArray<int>&, BOOL) = SortIntArray;

  EXPECT_EQ(Sorted(Doubles{1, 3, 2}, TRUE, sortDoubles), (Doubles{3, 2, 1}));
  EXPECT_EQ(Sorted(Doubles{1, 3, 2}, FALSE, sortDoubles), (Doubles{1, 2, 3}));
  // Any non-zero flag counts as descending, here 5, giving 2, -0.5, -7.
  EXPECT_EQ(Sorted(Doubles{-0.5, 2, -7}, 5, sortDoublesByValue), (Doubles{2, -0.5, -7}));
  EXPECT_EQ(Sorted(Ints{1, 3, 2}, TRUE, sortInts), (Ints{3, 2, 1}));
  EXPECT_EQ(Sorted(Ints{1, 3, 2}, FALSE, sortInts), (Ints{1, 2, 3}));
  EXPECT_EQ(Sorted(Ints{INT32_MIN, 0, INT32_MAX}, TRUE, sortIntsByReference),
            (Ints{INT32_MAX, 0, INT32_MIN}));
  EXPECT_EQ(Sorted(Ints{}, FALSE, sortInts), Ints{});
}

// Long enough to leave the insertion-sort range of std::sort, where a comparison without a strict
// weak order can run past the array.
TEST(SortHelpersTest, NaNSortsAboveEveryNumber) {
  CArray<double> array;
  // Indices 0, 3, ..., 198 are NaN, 67 in all, leaving 133 numbers from (i * 37) % 101.
  for (int i = 0; i < 200; ++i) array.Add(i % 3 == 0 ? kNaN : static_cast<double>((i * 37) % 101));
  const int count = array.GetSize();

  SortDoubleArray(array, FALSE);
  int numbers = 0;
  while (numbers < count && !std::isnan(array[numbers])) ++numbers;
  EXPECT_EQ(numbers, 133);
  for (int i = 1; i < numbers; ++i) EXPECT_LE(array[i - 1], array[i]) << i;
  for (int i = numbers; i < count; ++i) EXPECT_TRUE(std::isnan(array[i])) << i;

  SortDoubleArray(array, TRUE);
  for (int i = 0; i < count - numbers; ++i) EXPECT_TRUE(std::isnan(array[i])) << i;
  // Descending puts the 67 NaNs first, so the numbers start at index 67 and each pair after that
  // must be non-increasing.
  for (int i = count - numbers + 1; i < count; ++i) EXPECT_GE(array[i - 1], array[i]) << i;
}
