/*
 * Checks that GetComputerName gives the host name cut at its first dot and at
 * MAX_COMPUTERNAME_LENGTH. On success it gives the length without the terminator. With a buffer
 * one byte short it fails, sets ERROR_BUFFER_OVERFLOW and reports the size needed.
 */
#include "platform/base/computer_name.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <string>

TEST(GetComputerName, GivesTheHostNameAndTheSizeItNeeds) {
  char host[256] = {};
  // The buffer is zeroed and one byte is held back, so host stays terminated.
  ASSERT_EQ(0, gethostname(host, sizeof host - 1));
  std::string expected(host, std::strcspn(host, "."));
  if (expected.size() > MAX_COMPUTERNAME_LENGTH) expected.resize(MAX_COMPUTERNAME_LENGTH);

  char name[MAX_COMPUTERNAME_LENGTH + 1];
  DWORD size = sizeof name;
  ASSERT_TRUE(GetComputerName(name, &size));
  EXPECT_EQ(expected, name);
  EXPECT_EQ(expected.size(), size);

  // One byte short of the terminating zero.
  size = static_cast<DWORD>(expected.size());
  // Clearing the error first shows that the failing call set it.
  SetLastError(0);
  EXPECT_FALSE(GetComputerName(name, &size));
  EXPECT_EQ(static_cast<DWORD>(ERROR_BUFFER_OVERFLOW), GetLastError());
  EXPECT_EQ(expected.size() + 1, size);
}
