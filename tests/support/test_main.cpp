// The main of every test program; each links the support library instead of gtest_main.
#include <gtest/gtest.h>

#include <cstdlib>

// fontconfig 2.14 loses a few bytes while it parses its configuration on first use; that is
// the library's own, not the code under test's. LeakSanitizer asks the program for this list.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

int main(int argc, char** argv) {
  // Fixtures under tests/data are found the same way whether ctest or a person starts the program.
  setenv("VEX_TEST_DATA", VEX_TEST_DATA_DIR, 0);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
