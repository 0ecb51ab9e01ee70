// MD5 texts of strings and files, checked against the published test suite and md5sum.
#include "suite_services/md5_digest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "platform/base/codepage.h"
#include "tests/support/temp_env.h"

namespace {

// MD5FromString and MD5FromFile hand back text that is released with std::free; Taken owns it for
// that and turns a null result into "<null>", so it compares like any string.
struct FreeText {
  void operator()(char* text) const { std::free(text); }
};
using Text = std::unique_ptr<char, FreeText>;

std::string Taken(char* text) {
  Text owned(text);
  return owned ? std::string(owned.get()) : std::string("<null>");
}

TEST(Md5Test, StringsGiveThePublishedDigests) {
  struct Case {
    const char* text;
    const char* digest;
  };
  const Case cases[] = {
      {"", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
       "57edf4a22be3c955ac49da2e2107b67a"},
      // Windows-1252 bytes, as the literal is compiled: "ü" is the one byte 0xFC.
      {"Prüfung", "4d5747e342f12e1ce1e8503c1cb97d51"},
  };
  for (const Case& c : cases) EXPECT_EQ(Taken(MD5FromString(c.text)), c.digest) << c.text;
  // A null input gives a null result, while the empty string gives the digest of zero bytes.
  EXPECT_EQ(Taken(MD5FromString(nullptr)), "<null>");
}

class Md5FileTest : public TempEnvTest {
 protected:
  // The generator is seeded with the size, so a file's content is the same on every run; each byte
  // is the low eight bits of one draw.
  std::string MakeFile(const std::string& name, size_t bytes) {
    const std::string path = root() + "/" + name;
    std::mt19937 random(static_cast<unsigned>(bytes));
    std::string data(bytes, '\0');
    for (char& ch : data) ch = static_cast<char>(random());
    std::ofstream(path, std::ios::binary) << data;
    return path;
  }

  // md5sum prints the 32 hex digits first on its line; the path is wrapped in single quotes for
  // the shell.
  static std::string Md5sum(const std::string& path) {
    const std::string command = "md5sum '" + path + "'";
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return "<md5sum failed>";
    char line[128] = {};
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    pclose(pipe);
    return read ? std::string(line, 32) : "<md5sum failed>";
  }
};

TEST_F(Md5FileTest, FilesOfEverySizeMatchMd5sum) {
  // Around the block size, where a lost or repeated block would show, and a large file.
  for (size_t bytes : {size_t{0}, size_t{1023}, size_t{1024}, size_t{1025}, size_t{3} << 20}) {
    const std::string path = MakeFile("file" + std::to_string(bytes), bytes);
    // 3 << 20 is 3,145,728 bytes; PathFromLinux gives the path in the form MD5FromFile takes.
    EXPECT_EQ(Taken(MD5FromFile(PathFromLinux(path))), Md5sum(path)) << bytes;
  }
}

TEST_F(Md5FileTest, EmptyFileIsTheEmptyText) {
  const CString path = PathFromLinux(MakeFile("leer", 0));
  // An empty file gives the same text as the empty string, d41d8cd98f00b204e9800998ecf8427e.
  EXPECT_EQ(Taken(MD5FromFile(path)), Taken(MD5FromString("")));
}

// A missing file, a directory and a null path each give null.
TEST_F(Md5FileTest, WhatCannotBeReadGivesNull) {
  std::filesystem::create_directory(root() + "/ordner");
  EXPECT_EQ(Taken(MD5FromFile(PathFromLinux(root() + "/fehlt.dat"))), "<null>");
  EXPECT_EQ(Taken(MD5FromFile(PathFromLinux(root() + "/ordner"))), "<null>");
  EXPECT_EQ(Taken(MD5FromFile(nullptr)), "<null>");
}

}  // namespace
