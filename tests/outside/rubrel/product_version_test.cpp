// vx_query: version notes read from libraries beside the program and beside Rubrel.
#include "outside/rubrel/product_version.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

std::string Query(const char* key, int size = 256) {
  char buffer[300];
  memset(buffer, 0x5A, sizeof buffer);
  const int length = vx_query(key, buffer, size);
  if (length == 0) return "<none>";
  EXPECT_EQ(buffer[length], '\0');
  EXPECT_EQ(static_cast<int>(strlen(buffer)), length);
  return std::string(buffer, static_cast<size_t>(length));
}

TEST(ProductVersionTest, ReadsTheNoteOfALibraryBesideTheProgram) {
  EXPECT_EQ(Query("ProductVersion/libversion_note_2023_1.so"), "2023.1");
  EXPECT_EQ(Query("ProductVersion/libversion_note_23_10.so"), "23.10");
  EXPECT_EQ(Query("ProductVersion/libversion_note_23.so"), "23");
}

TEST(ProductVersionTest, FallsBackToTheFolderOfRubrel) {
  // The suite services library lies beside Rubrel, not beside the test program.
  EXPECT_EQ(Query("ProductVersion/libKamsel.so"), VEX_PRODUCT_VERSION);
}

TEST(ProductVersionTest, NothingWithoutFileNoteOrKnownKey) {
  for (const char* key : {
           "ProductVersion/libmissing.so",
           "ProductVersion/libplatform_base.so",  // a library without our note
           "ProductVersion/outside_rubrel_tests",  // the program itself, without a note
           "ProductVersion/",
           "ProductVersion/../bin/libKamsel.so",
           "productversion/libKamsel.so",
           "FileVersion/libKamsel.so",
           "",
       }) {
    SCOPED_TRACE(key);
    EXPECT_EQ(Query(key), "<none>");
  }
}

TEST(ProductVersionTest, TextIsCutToTheBuffer) {
  EXPECT_EQ(Query("ProductVersion/libversion_note_2023_1.so", 4), "202");
  EXPECT_EQ(Query("ProductVersion/libversion_note_2023_1.so", 1), "<none>");
  char buffer[8];
  EXPECT_EQ(vx_query(nullptr, buffer, sizeof buffer), 0);
  EXPECT_EQ(vx_query("ProductVersion/libKamsel.so", nullptr, 256), 0);
  EXPECT_EQ(vx_query("ProductVersion/libKamsel.so", buffer, 0), 0);
}

}  // namespace
