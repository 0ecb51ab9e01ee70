// The main of every test program; each links the support library instead of gtest_main.
#include <gtest/gtest.h>

#include <cstdlib>

// fontconfig 2.14 loses a few bytes while it parses its configuration on first use, and Mesa's
// EGL driver and LLVM keep theirs until the process ends; those are the libraries' own, not the
// code under test's. LeakSanitizer asks the program for this list.
extern "C" __attribute__((visibility("default"), used)) const char* __lsan_default_suppressions() {
  return "leak:libfontconfig.so\n"
         "leak:libEGL_mesa.so\n"
         "leak:libgallium\n"
         "leak:swrast_dri.so\n"
         "leak:libLLVM\n"
         "leak:libglapi.so\n";
}

int main(int argc, char** argv) {
  // Fixtures under tests/data are found the same way whether ctest or a person starts the program.
  setenv("VEX_TEST_DATA", VEX_TEST_DATA_DIR, 0);
  // Tests never show windows on the person's desktop; the display tests choose one themselves.
  setenv("VEX_PRESENTER", "headless", 1);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
