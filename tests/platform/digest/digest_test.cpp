/*
 * Checks DigestBuffer against known MD5 and SHA-256 results, and checks that DigestFile gives the
 * same bytes as DigestBuffer over a file's content. Hex writes a digest as lowercase two-digit
 * hexadecimal so it can be compared with the expected strings. DigestFile takes an inside path
 * built with PathFromLinux under TempEnvTest's temporary root. Paths it cannot read give an empty
 * vector.
 */
#include "platform/digest/digest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <string>

#include "platform/base/codepage.h"
#include "tests/support/temp_env.h"

namespace {

std::string Hex(const std::vector<BYTE>& bytes) {
  std::string text;
  // Two hex digits plus the terminating null that snprintf writes.
  char digits[3];
  for (BYTE b : bytes) {
    std::snprintf(digits, sizeof digits, "%02x", b);
    text += digits;
  }
  return text;
}

struct KnownDigest {
  DigestAlgorithm algorithm;
  std::string input;
  const char* hex;
};

TEST(DigestBuffer, MatchesPublishedVectors) {
  const KnownDigest cases[] = {
      {DigestAlgorithm::Md5, "", "d41d8cd98f00b204e9800998ecf8427e"},
      {DigestAlgorithm::Md5, "abc", "900150983cd24fb0d6963f7d28e17f72"},
      {DigestAlgorithm::Md5, "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {DigestAlgorithm::Sha256, "",
       "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {DigestAlgorithm::Sha256, "abc",
       "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
  };
  for (const KnownDigest& c : cases) {
    SCOPED_TRACE(c.input);
    const std::vector<BYTE> digest = DigestBuffer(c.algorithm, c.input.data(), c.input.size());
    // The digest length must match DigestSize: 16 bytes for MD5 and 32 for SHA-256 here.
    EXPECT_EQ(digest.size(), DigestSize(c.algorithm));
    EXPECT_EQ(Hex(digest), c.hex);
  }
}

class DigestFileTest : public TempEnvTest {};

// Larger than one read block, under a name with a Windows-1252 umlaut, given in inside form.
TEST_F(DigestFileTest, EqualsTheBufferDigestOfItsContent) {
  std::string content;
  // The byte pattern varies with position, so a misordered or repeated read block would change the
  // digest.
  for (int i = 0; i < 200000; ++i) content += static_cast<char>(i * 7 + i / 251);
  const CString insidePath = PathFromLinux(root()) + "\\Stütze.bin";
  // The file is written through PathToLinux of the same inside path, so the umlaut name must
  // convert the same way in both directions.
  std::ofstream(PathToLinux(insidePath), std::ios::binary) << content;

  for (DigestAlgorithm algorithm : {DigestAlgorithm::Md5, DigestAlgorithm::Sha256}) {
    EXPECT_EQ(DigestFile(algorithm, insidePath),
              DigestBuffer(algorithm, content.data(), content.size()));
  }
}

TEST_F(DigestFileTest, UnreadablePathsGiveNoDigest) {
  const CString missing = PathFromLinux(root() + "/missing.bin");
  const CString folder = PathFromLinux(root());
  // A missing file, a folder, an empty string and a null pointer each give an empty digest.
  for (LPCTSTR path : std::initializer_list<LPCTSTR>{missing, folder, "", nullptr}) {
    SCOPED_TRACE(path != nullptr ? path : "(null)");
    EXPECT_TRUE(DigestFile(DigestAlgorithm::Md5, path).empty());
  }
}

}  // namespace
