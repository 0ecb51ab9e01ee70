// The main of every test program; each links the support library instead of gtest_main.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
  // Fixtures under tests/data are found the same way whether ctest or a person starts the program.
  setenv("VEX_TEST_DATA", VEX_TEST_DATA_DIR, 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
