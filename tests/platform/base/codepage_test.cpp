/*
 * Checks the conversions between Windows-1252 byte strings and UTF-8, and the path helpers built
 * on them. Cp1252ToUtf8 and Utf8ToCp1252 are tested as a pair. Every byte must survive the round
 * trip, and defined bytes must match what iconv produces. UTF-8 that Windows-1252 cannot hold, or
 * that is malformed, must come back as question marks. PathToLinux and PathFromLinux add separator
 * swapping on top of the same conversion. A fixture-backed test checks that a converted path
 * reaches the file system with a UTF-8 name.
 */
#include "platform/base/codepage.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "tests/support/temp_env.h"

namespace {

// u8 literals are UTF-8 whatever the execution character set, so they give the expected side.
std::string Utf8(std::u8string_view text) {
  return std::string(text.begin(), text.end());
}

// The cast keeps the low eight bits, so each value from 0 to 255 gives a distinct one-byte string.
std::string Byte(int value) {
  return std::string(1, static_cast<char>(value));
}

}  // namespace

TEST(Codepage, EveryByteRoundTrips) {
  // Each byte alone, including NUL and the five undefined ones, must come back unchanged.
  for (int value = 0; value < 256; ++value) {
    const std::string utf8 = Cp1252ToUtf8(Byte(value));
    EXPECT_EQ(Utf8ToCp1252(utf8), Byte(value)) << "byte " << value;
  }
  std::string all;
  // All 256 bytes in one string, from 255 down, so the string ends in a NUL byte that the round
  // trip must keep in the length.
  for (int value = 255; value >= 0; --value) all += static_cast<char>(value);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

// glibc's converter knows the real characters; it leaves the five undefined bytes out.
TEST(Codepage, DefinedBytesAgreeWithIconv) {
  iconv_t converter = iconv_open("UTF-8", "CP1252");
  // iconv_open returns (iconv_t)-1 when it lacks the conversion pair, so the test is skipped
  // instead of failed.
  if (converter == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "iconv has no CP1252";
  // Starting at 0x20 leaves the control bytes out of the comparison.
  for (int value = 0x20; value < 256; ++value) {
    if (value == 0x81 || value == 0x8D || value == 0x8F || value == 0x90 || value == 0x9D) continue;
    char in = static_cast<char>(value);
    // Eight bytes is more than one Windows-1252 character needs in UTF-8, and iconv moves outPtr
    // past what it wrote, so out up to outPtr is exactly the converted text.
    char out[8] = {};
    char* inPtr = &in;
    char* outPtr = out;
    size_t inLeft = 1;
    size_t outLeft = sizeof out;
    ASSERT_NE(iconv(converter, &inPtr, &inLeft, &outPtr, &outLeft), static_cast<size_t>(-1))
        << "byte " << value;
    EXPECT_EQ(Cp1252ToUtf8(Byte(value)), std::string(out, outPtr)) << "byte " << value;
  }
  iconv_close(converter);
}

TEST(Codepage, KnownCharacters) {
  EXPECT_EQ(Cp1252ToUtf8("€"), "\xE2\x82\xAC");
  // The plain literal reaches the program as Windows-1252 bytes, while the u8 literal gives the
  // same characters in UTF-8, so the two sides spell the same text.
  EXPECT_EQ(Cp1252ToUtf8("Grüße, Œuvre – „Zitat“ ™"), Utf8(u8"Grüße, Œuvre – „Zitat“ ™"));
  EXPECT_EQ(Utf8ToCp1252(Utf8(u8"Maß in €, Ÿ")), "Maß in €, Ÿ");
  // The undefined bytes travel as the C1 controls of the same number.
  EXPECT_EQ(Cp1252ToUtf8(Byte(0x81) + Byte(0x9D)), "\xC2\x81\xC2\x9D");
  // Embedded NULs are characters like any other.
  EXPECT_EQ(Cp1252ToUtf8(std::string("a\0b", 3)), std::string("a\0b", 3));
}

TEST(Codepage, WhatWindows1252LacksBecomesQuestionMark) {
  // A character Windows-1252 lacks gives one '?' however many bytes it takes, as the three-byte 日
  // shows, while malformed input gives one '?' per byte it cannot use, as the overlong, surrogate
  // and cut-off rows show. U+0080 is valid UTF-8 but still gives '?', so only the five undefined
  // byte values pass through as C1 controls.
  const struct {
    const char* name;
    std::string utf8;
    std::string expected;
  } cases[] = {
      {"CJK", Utf8(u8"a日b"), "a?b"},
      {"outside the BMP", Utf8(u8"x😀y"), "x?y"},
      {"U+0080 (0x80 is the euro sign)", "\xC2\x80", "?"},
      {"stray continuation byte", "a\x80z", "a?z"},
      {"Latin-1 byte, not UTF-8", "gr\xFC\xDF", "gr??"},
      {"overlong slash", "\xC0\xAF", "??"},
      {"overlong three-byte", "\xE0\x80\xAF", "???"},
      {"surrogate", "\xED\xA0\x80", "???"},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", "????"},
      {"cut off at the end", "ok\xE2\x82", "ok??"},
      {"cut off by a letter",
       "\xE2\x82"
       "A",
       "??A"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToCp1252(c.utf8), c.expected) << c.name;
}

TEST(Codepage, PathsConvertBothWays) {
  const CString inside = "\\tmp\\Grüße mit Leerzeichen\\a.txt";
  // Backslashes become slashes and the Windows-1252 letters become UTF-8, and PathFromLinux must
  // undo both steps exactly.
  const std::string linuxPath = PathToLinux(inside);
  EXPECT_EQ(linuxPath, Utf8(u8"/tmp/Grüße mit Leerzeichen/a.txt"));
  EXPECT_EQ(PathFromLinux(linuxPath), inside);

  // A null path gives an empty string, and a relative path stays relative with only its separators
  // changed.
  EXPECT_EQ(PathToLinux(nullptr), "");
  EXPECT_EQ(PathToLinux("relativ\\Datei"), "relativ/Datei");
  // Kept out of the macro: its text is turned into a Windows-1252 string, which has no 日本.
  const std::string notIn1252 = Utf8(u8"/home/日本/x");
  // Each of the two characters Windows-1252 lacks becomes one '?', and the slashes turn back into
  // backslashes.
  EXPECT_EQ(PathFromLinux(notIn1252), CString("\\home\\??\\x"));
}

using CodepageOnDisk = TempEnvTest;

TEST_F(CodepageOnDisk, FileCreatedThroughInsidePathHasUtf8Name) {
  // root() is a UTF-8 Linux path from the fixture; converted to an inside path, it gets a
  // Windows-1252 file name appended after a backslash.
  const CString inside = PathFromLinux(root()) + "\\Datei ü.txt";
  const std::string linuxPath = PathToLinux(inside);
  // Creating the file through the converted path is what puts the name on disk, so its bytes show
  // which encoding the conversion produced.
  FILE* file = std::fopen(linuxPath.c_str(), "w");
  ASSERT_NE(file, nullptr) << linuxPath;
  std::fputs("x", file);
  std::fclose(file);

  int found = 0;
  // The file name is compared as UTF-8, so a name left in Windows-1252 bytes would not be counted.
  for (const auto& entry : std::filesystem::directory_iterator(root())) {
    if (entry.path().filename().u8string() == u8"Datei ü.txt") ++found;
  }
  EXPECT_EQ(found, 1);
}
