// Profile handles, wall lines with their parameters and groups, and the result records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "outside/zornal/zornal.h"
#include "outside/zornal/zornal_testing.h"
#include "tests/outside/zornal/sections.h"

namespace {

using namespace zornal_test;

// These asserts pin the size and field offsets of each record passed to the ZRN_ calls, so any
// change to a record's layout fails to compile here. WLine is eleven 8-byte slots, and excenter
// alone takes the first one.
static_assert(sizeof(WLine) == 88);
static_assert(offsetof(WLine, excenter) == 0 && offsetof(WLine, x1) == 8 &&
              offsetof(WLine, y1) == 16 && offsetof(WLine, x2) == 24 && offsetof(WLine, y2) == 32 &&
              offsetof(WLine, d1) == 40 && offsetof(WLine, d2) == 48 &&
              offsetof(WLine, r11) == 56 && offsetof(WLine, r21) == 64 &&
              offsetof(WLine, r12) == 72 && offsetof(WLine, r22) == 80);
// Only the fields these tests read are pinned; the 8 bytes at 16 (between A and xS) and at 88
// (between alpha and xM) are not named here.
static_assert(sizeof(ZRN_GQS) == 112);
static_assert(offsetof(ZRN_GQS, status) == 0 && offsetof(ZRN_GQS, kind) == 4 &&
              offsetof(ZRN_GQS, A) == 8 && offsetof(ZRN_GQS, xS) == 24 &&
              offsetof(ZRN_GQS, yS) == 32 && offsetof(ZRN_GQS, Ix) == 40 &&
              offsetof(ZRN_GQS, Iy) == 48 && offsetof(ZRN_GQS, Ixy) == 56 &&
              offsetof(ZRN_GQS, I1) == 64 && offsetof(ZRN_GQS, I2) == 72 &&
              offsetof(ZRN_GQS, alpha) == 80 && offsetof(ZRN_GQS, xM) == 96 &&
              offsetof(ZRN_GQS, yM) == 104);
// The bytes from 24 up to flange1Width at 88 are not pinned here.
static_assert(sizeof(ZRN_SQS) == 152);
static_assert(offsetof(ZRN_SQS, status) == 0 && offsetof(ZRN_SQS, kind) == 4 &&
              offsetof(ZRN_SQS, webHeight) == 8 && offsetof(ZRN_SQS, webThickness) == 16 &&
              offsetof(ZRN_SQS, flange1Width) == 88 && offsetof(ZRN_SQS, flange1Thickness) == 112 &&
              offsetof(ZRN_SQS, flange2Width) == 120 && offsetof(ZRN_SQS, flange2Thickness) == 144);
// The four radii fill the last 32 bytes of the 192-byte part record.
static_assert(sizeof(ZRN_TQE) == 192);
static_assert(offsetof(ZRN_TQE, r11) == 160 && offsetof(ZRN_TQE, r21) == 168 &&
              offsetof(ZRN_TQE, r12) == 176 && offsetof(ZRN_TQE, r22) == 184);
// A drawing point is two doubles followed by the kind at offset 16.
static_assert(sizeof(ZRN_DRAWPOINT) == 24);
static_assert(offsetof(ZRN_DRAWPOINT, x) == 0 && offsetof(ZRN_DRAWPOINT, y) == 8 &&
              offsetof(ZRN_DRAWPOINT, kind) == 16);

// Checks every byte of the record, padding included, so a failed call can be shown to clear the
// whole output and not just its named fields.
template <typename Record>
bool AllZero(const Record& record) {
  const unsigned char* bytes = reinterpret_cast<const unsigned char*>(&record);
  for (size_t i = 0; i < sizeof record; ++i) {
    if (bytes[i] != 0) return false;
  }
  return true;
}

// Gives each of the ten numeric fields its own value, base + 1 up to base + 10, so a swapped or
// dropped field shows up. For base 10, x1 is 11 and the last radius is 20.
WLine Distinct(double base) {
  WLine l = Rounded(Plate(base + 1, base + 2, base + 3, base + 4, base + 5, base + 6), base + 7,
                    base + 8, base + 9, base + 10);
  return l;
}

// Reads x1 of each line in index order. Because Distinct sets x1 to base + 1, this tells which
// lines remain and in what order.
std::vector<double> Xs(int profile) {
  std::vector<double> xs;
  for (int i = 0; i < ZRN_PRO_GetnWLine(profile); ++i) {
    WLine l;
    ZRN_PRO_GetWLine(profile, i, &l);
    xs.push_back(l.x1);
  }
  return xs;
}

std::vector<int> Params(int profile) {
  std::vector<int> params;
  for (int i = 0; i < ZRN_PRO_GetnWLine(profile); ++i) {
    int param = -1;
    ZRN_PRO_GetWLineParam(profile, i, &param);
    params.push_back(param);
  }
  return params;
}

// Lines with excenter 0 and 1 (bases 0 and 100) must read back identical over all 88 bytes. The
// 0xb0 fill shows any byte the read leaves untouched.
TEST(ZornalProfile, AddedLineReadsBackByteForByte) {
  const int profile = MakeProfile({});
  for (unsigned char excenter : {0, 1}) {
    WLine line = Distinct(excenter * 100);
    line.excenter = excenter;
    ASSERT_EQ(ZRN_PRO_AddWLine(profile, line), 1);
    const int index = ZRN_PRO_GetnWLine(profile) - 1;
    WLine back;
    std::memset(&back, 0xb0, sizeof back);
    ASSERT_EQ(ZRN_PRO_GetWLine(profile, index, &back), 1);
    EXPECT_EQ(0, std::memcmp(&back, &line, sizeof line));
  }
}

TEST(ZornalProfile, UnknownHandlesFailWithTheFailureValueAndZeroedRecords) {
  const int never = ZRN_PRO_Create() + 1000;
  // Handles 0, -1 and one 1000 above a fresh handle are all unknown. Every call returns 0, GetType
  // returns -1, GetnWLine returns 0, and each getter clears its output record entirely.
  for (int handle : {0, -1, never}) {
    SCOPED_TRACE(handle);
    EXPECT_EQ(ZRN_PRO_Init(handle, 0), 0);
    EXPECT_EQ(ZRN_PRO_GetType(handle), -1);
    EXPECT_EQ(ZRN_PRO_GetnWLine(handle), 0);
    EXPECT_EQ(ZRN_PRO_AddWLine(handle, Distinct(0)), 0);
    EXPECT_EQ(ZRN_PRO_DeleteWLine(handle, 0), 0);
    EXPECT_EQ(ZRN_PRO_SetWLineParam(handle, 0, 0, 5), 0);
    EXPECT_EQ(ZRN_PRO_SetWLineGroup(handle, 0, 0, "x"), 0);
    EXPECT_EQ(ZRN_PRO_Calculate(handle), 0);
    EXPECT_EQ(ZRN_PRO_GetnTqe(handle, 0), 0);
    EXPECT_EQ(ZRN_PRO_Move(handle, 1, 1), 0);

    WLine line;
    std::memset(&line, 0xb0, sizeof line);
    EXPECT_EQ(ZRN_PRO_GetWLine(handle, 0, &line), 0);
    EXPECT_TRUE(AllZero(line));
    // The nonzero start value shows that the failed read writes 0.
    int param = 0xb0;
    EXPECT_EQ(ZRN_PRO_GetWLineParam(handle, 0, &param), 0);
    EXPECT_EQ(param, 0);
    ZRN_GQS gqs;
    std::memset(&gqs, 0xb0, sizeof gqs);
    EXPECT_EQ(ZRN_PRO_GetResultGqs(handle, &gqs), 0);
    EXPECT_TRUE(AllZero(gqs));
    ZRN_SQS sqs;
    std::memset(&sqs, 0xb0, sizeof sqs);
    EXPECT_EQ(ZRN_PRO_GetResultSqs(handle, &sqs), 0);
    EXPECT_TRUE(AllZero(sqs));
    ZRN_TQE tqe;
    std::memset(&tqe, 0xb0, sizeof tqe);
    EXPECT_EQ(ZRN_PRO_GetResultTqe(handle, 0, 0, &tqe), 0);
    EXPECT_TRUE(AllZero(tqe));
  }
}

// With two lines, 2 is one past the end. No refused call may change the line count.
TEST(ZornalProfile, IndexOutsideTheLinesFails) {
  const int profile = MakeProfile({Distinct(0), Distinct(10)});
  for (int index : {-1, 2, 1000}) {
    SCOPED_TRACE(index);
    WLine line;
    int param;
    EXPECT_EQ(ZRN_PRO_GetWLine(profile, index, &line), 0);
    EXPECT_EQ(ZRN_PRO_GetWLineParam(profile, index, &param), 0);
    EXPECT_EQ(ZRN_PRO_DeleteWLine(profile, index), 0);
  }
  EXPECT_EQ(ZRN_PRO_GetnWLine(profile), 2);
}

// A NaN or infinite coordinate refuses the whole line, and a NaN offset refuses the move.
TEST(ZornalProfile, LineWithoutAFiniteValueIsRefused) {
  const int profile = MakeProfile({});
  WLine line = Distinct(0);
  line.y2 = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(ZRN_PRO_AddWLine(profile, line), 0);
  line.y2 = std::numeric_limits<double>::infinity();
  EXPECT_EQ(ZRN_PRO_AddWLine(profile, line), 0);
  EXPECT_EQ(ZRN_PRO_GetnWLine(profile), 0);
  EXPECT_EQ(ZRN_PRO_Move(profile, std::numeric_limits<double>::quiet_NaN(), 0), 0);
}

// Ranges are inclusive. Setting 0..3 gives all four lines param 7, then 1..2 overwrites the middle
// two, so the result is 7, 258, 258, 7. The value 258 does not fit in one byte.
TEST(ZornalProfile, ParamAndGroupTouchOnlyTheirRange) {
  const int profile = MakeProfile({Distinct(0), Distinct(10), Distinct(20), Distinct(30)});
  ASSERT_EQ(ZRN_PRO_SetWLineParam(profile, 0, 3, 7), 1);
  ASSERT_EQ(ZRN_PRO_SetWLineGroup(profile, 0, 3, "Steg"), 1);
  ASSERT_EQ(ZRN_PRO_SetWLineParam(profile, 1, 2, 258), 1);
  // The group name carries byte 0xFC. The literal is split so that "ber" is not read as more hex
  // digits of the escape.
  ASSERT_EQ(ZRN_PRO_SetWLineGroup(profile, 1, 2,
                                  "Flansch \xFC"
                                  "ber"),
            1);
  EXPECT_EQ(Params(profile), (std::vector<int>{7, 258, 258, 7}));
  const std::vector<std::string> groups = {"Steg",
                                           "Flansch \xFC"
                                           "ber",
                                           "Flansch \xFC"
                                           "ber",
                                           "Steg"};
  for (int i = 0; i < 4; ++i) {
    std::string group;
    ASSERT_TRUE(zornal::GetWLineGroupForTest(profile, i, group));
    EXPECT_EQ(group, groups[i]) << i;
  }

  struct Refused {
    int first, last;
  };
  // The refused ranges are reversed (2..1), starting below zero (-1..2), and ending past the last
  // line (2..4 with four lines). A null group is refused too, and none of them may change params
  // or groups.
  for (const Refused r : {Refused{2, 1}, Refused{-1, 2}, Refused{2, 4}}) {
    SCOPED_TRACE(testing::Message() << r.first << ".." << r.last);
    EXPECT_EQ(ZRN_PRO_SetWLineParam(profile, r.first, r.last, 99), 0);
    EXPECT_EQ(ZRN_PRO_SetWLineGroup(profile, r.first, r.last, "neu"), 0);
  }
  EXPECT_EQ(ZRN_PRO_SetWLineGroup(profile, 0, 0, nullptr), 0);
  EXPECT_EQ(Params(profile), (std::vector<int>{7, 258, 258, 7}));
  for (int i = 0; i < 4; ++i) {
    std::string group;
    zornal::GetWLineGroupForTest(profile, i, group);
    EXPECT_EQ(group, groups[i]) << i;
  }
}

// Deleting index 1 removes the line with x1 = 11. The later lines move down one index and keep
// their own params, giving 100, 102, 103.
TEST(ZornalProfile, DeleteShiftsTheLaterLinesDown) {
  const int profile = MakeProfile({Distinct(0), Distinct(10), Distinct(20), Distinct(30)});
  for (int i = 0; i < 4; ++i) ZRN_PRO_SetWLineParam(profile, i, i, 100 + i);
  ASSERT_EQ(ZRN_PRO_DeleteWLine(profile, 1), 1);
  EXPECT_EQ(Xs(profile), (std::vector<double>{1, 21, 31}));
  EXPECT_EQ(Params(profile), (std::vector<int>{100, 102, 103}));
}

// Moving by (-xS, 3) shifts every end point. The next GetResultGqs recalculates without an
// explicit Calculate: xS becomes 0, the shear centre shifts by the same offset, and Ix stays the
// same because it is taken about the centroid.
TEST(ZornalProfile, MoveTranslatesEveryLineAndTheNextReadShowsIt) {
  const int profile = MakeProfile(Channel(8, 1, 20, 0.5));
  ZRN_GQS before;
  ASSERT_EQ(ZRN_PRO_GetResultGqs(profile, &before), 1);
  ASSERT_EQ(ZRN_PRO_Move(profile, -before.xS, 3), 1);
  for (int i = 0; i < ZRN_PRO_GetnWLine(profile); ++i) {
    WLine moved;
    ZRN_PRO_GetWLine(profile, i, &moved);
    const WLine original = Channel(8, 1, 20, 0.5)[i];
    EXPECT_DOUBLE_EQ(moved.x1, original.x1 - before.xS);
    EXPECT_DOUBLE_EQ(moved.y2, original.y2 + 3);
  }
  ZRN_GQS after;
  ASSERT_EQ(ZRN_PRO_GetResultGqs(profile, &after), 1);
  EXPECT_NEAR(after.xS, 0, 1e-12);
  EXPECT_NEAR(after.yS, before.yS + 3, 1e-12);
  EXPECT_NEAR(after.xM, before.xM - before.xS, 1e-12);
  EXPECT_NEAR(after.Ix, before.Ix, 1e-9 * before.Ix);
}

// Adding a 5 x 1 plate to the 10 x 1 one raises A from 10 to 15 on the next read, and the part
// count becomes 2. Init with the wall-line kind drops every line, so the next read reports
// NO_AREA.
TEST(ZornalProfile, ChangeAfterAReadIsCalculatedOnTheNextRead) {
  const int profile = MakeProfile({Plate(0, 0, 0, 10, 1)});
  ZRN_GQS gqs;
  ZRN_PRO_GetResultGqs(profile, &gqs);
  EXPECT_DOUBLE_EQ(gqs.A, 10);
  ZRN_PRO_AddWLine(profile, Plate(0, 10, 5, 10, 1));
  EXPECT_EQ(ZRN_PRO_GetnTqe(profile, 0), 2);
  ZRN_PRO_GetResultGqs(profile, &gqs);
  EXPECT_DOUBLE_EQ(gqs.A, 15);
  ZRN_PRO_Init(profile, ZRN_KIND_WLINES);
  EXPECT_EQ(ZRN_PRO_GetnWLine(profile), 0);
  ZRN_PRO_GetResultGqs(profile, &gqs);
  EXPECT_EQ(gqs.status, ZRN_STATUS_NO_AREA);
}

// Part i of group 0 copies line i's ends, thicknesses and radii, with A = length × mean thickness.
// Distinct(0) runs from (1, 2) to (3, 4) with thicknesses 5 and 6, so A = √8 · 5.5. The link is
// part 1 with zero area, index 2 fails, and the wall-line summary reports NO_AREA.
TEST(ZornalProfile, WallLinePartsCarryTheLineAndItsArea) {
  WLine link = Link(0, 0, 4, 3);
  const int profile = MakeProfile({Distinct(0), link});
  ZRN_SQS sqs;
  ASSERT_EQ(ZRN_PRO_GetResultSqs(profile, &sqs), 1);
  EXPECT_EQ(sqs.status, ZRN_STATUS_NO_AREA);
  EXPECT_EQ(sqs.kind, ZRN_KIND_WLINES);
  ASSERT_EQ(ZRN_PRO_GetnTqe(profile, 0), 2);
  ZRN_TQE part;
  ASSERT_EQ(ZRN_PRO_GetResultTqe(profile, 0, 0, &part), 1);
  const WLine l = Distinct(0);
  const double expected[] = {
      l.x1, l.y1, l.x2, l.y2, l.d1, l.d2, std::hypot(2.0, 2.0) * (l.d1 + l.d2) / 2};
  const double got[] = {part.x1, part.y1, part.x2, part.y2, part.d1, part.d2, part.A};
  for (int i = 0; i < 7; ++i) EXPECT_DOUBLE_EQ(got[i], expected[i]) << i;
  EXPECT_EQ(part.r11, l.r11);
  EXPECT_EQ(part.r21, l.r21);
  EXPECT_EQ(part.r12, l.r12);
  EXPECT_EQ(part.r22, l.r22);
  ASSERT_EQ(ZRN_PRO_GetResultTqe(profile, 0, 1, &part), 1);
  EXPECT_EQ(part.A, 0);
  EXPECT_EQ(part.x2, 4);
  EXPECT_EQ(ZRN_PRO_GetResultTqe(profile, 0, 2, &part), 0);
}

// Rolled and hollow kinds have no shape dimensions yet and take no wall lines.
TEST(ZornalProfile, KindsWithoutWallLines) {
  // Init to each kind from ROLLED_I to CIRC_HOLLOW drops the plate and refuses new lines and
  // moves. Calculate still succeeds, both summaries report NO_AREA with the kind echoed, and the
  // outline is empty.
  for (int kind = ZRN_KIND_ROLLED_I; kind <= ZRN_KIND_CIRC_HOLLOW; ++kind) {
    SCOPED_TRACE(kind);
    const int profile = MakeProfile({Plate(0, 0, 0, 10, 1)});
    ASSERT_EQ(ZRN_PRO_Init(profile, kind), 1);
    EXPECT_EQ(ZRN_PRO_GetType(profile), kind);
    EXPECT_EQ(ZRN_PRO_GetnWLine(profile), 0);
    EXPECT_EQ(ZRN_PRO_AddWLine(profile, Plate(0, 0, 0, 10, 1)), 0);
    EXPECT_EQ(ZRN_PRO_Move(profile, 1, 1), 0);
    EXPECT_EQ(ZRN_PRO_Calculate(profile), 1);
    ZRN_GQS gqs;
    ZRN_SQS sqs;
    ASSERT_EQ(ZRN_PRO_GetResultGqs(profile, &gqs), 1);
    ASSERT_EQ(ZRN_PRO_GetResultSqs(profile, &sqs), 1);
    EXPECT_EQ(gqs.status, ZRN_STATUS_NO_AREA);
    EXPECT_EQ(gqs.kind, kind);
    EXPECT_EQ(gqs.A, 0);
    EXPECT_EQ(sqs.status, ZRN_STATUS_NO_AREA);
    EXPECT_EQ(sqs.kind, kind);
    EXPECT_EQ(ZRN_PRO_GetnTqe(profile, 0), 0);
    EXPECT_TRUE(Outline(profile).empty());
  }
  // A fresh profile is of the wall-line kind. Kinds 7 and -1 are refused and leave the kind as it
  // was.
  const int profile = ZRN_PRO_Create();
  EXPECT_EQ(ZRN_PRO_GetType(profile), ZRN_KIND_WLINES);
  EXPECT_EQ(ZRN_PRO_Init(profile, 7), 0);
  EXPECT_EQ(ZRN_PRO_Init(profile, -1), 0);
  EXPECT_EQ(ZRN_PRO_GetType(profile), ZRN_KIND_WLINES);
}

}  // namespace
