// GlobalAlloc and its siblings: zero-filled blocks, lock counts, and stale handles.
#include "platform/base/global_memory.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

TEST(GlobalMemory, MovableBlocksAreLockedBeforeUse) {
  // The live-block count is read first so the checks below only measure this test's own block,
  // whatever other tests left allocated.
  const int live = vex::base::test::LiveGlobalBlocks();
  HGLOBAL block = GlobalAlloc(GHND, 64);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalSize(block), 64u);
  auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
  ASSERT_NE(bytes, nullptr);
  // The locked pointer differs from the handle, so callers must lock a movable block before
  // touching its bytes.
  EXPECT_NE(static_cast<void*>(bytes), block);
  for (int i = 0; i < 64; ++i) EXPECT_EQ(bytes[i], 0) << i;
  std::memset(bytes, 0xAB, 64);
  // A second lock returns the same address and raises the lock count to two. The first unlock then
  // returns TRUE because one lock remains, and the second returns FALSE.
  EXPECT_EQ(GlobalLock(block), bytes);
  EXPECT_TRUE(GlobalUnlock(block)) << "still locked once";
  EXPECT_FALSE(GlobalUnlock(block));
  EXPECT_EQ(static_cast<unsigned char*>(GlobalLock(block))[63], 0xAB);
  GlobalUnlock(block);
  EXPECT_EQ(vex::base::test::LiveGlobalBlocks(), live + 1);
  EXPECT_EQ(GlobalFree(block), nullptr);
  EXPECT_EQ(vex::base::test::LiveGlobalBlocks(), live);
}

TEST(GlobalMemory, AFreedHandleIsNoLongerABlock) {
  // A zero-byte movable block is still a valid handle until freed.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 0);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(GlobalFree(block), nullptr);
  SetLastError(0);
  EXPECT_EQ(GlobalLock(block), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
  EXPECT_EQ(GlobalSize(block), 0u);
  const int failed = vex::base::test::FailedGlobalFrees();
  // Freeing a stale handle fails by returning the handle itself, and each such failure is counted.
  EXPECT_EQ(GlobalFree(block), block);
  EXPECT_EQ(vex::base::test::FailedGlobalFrees(), failed + 1);
}

}  // namespace
