// A temporary folder for XML files, and the documents a test opened, closed at its end.
#pragma once

#include <string>
#include <vector>

#include "outside/rudav/rudav.h"
#include "platform/base/codepage.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

class RudavTest : public TempEnvTest {
 protected:
  void TearDown() override {
    for (int doc : m_docs) RUDAV_CloseDoc(doc);
  }

  // Linux path of a file in the test's folder.
  std::string LinuxPath(const std::string& name) const { return root() + "/" + name; }
  // The same in inside form, as the components pass it.
  CString InsidePath(const std::string& name) const { return PathFromLinux(LinuxPath(name)); }

  void WriteFile(const std::string& name, const std::string& bytes) const {
    WriteBytes(LinuxPath(name), bytes);
  }
  static std::string ReadFile(const std::string& linuxPath) { return ReadBytes(linuxPath); }

  int Open(const std::string& name) { return Keep(RUDAV_OpenDoc(InsidePath(name))); }
  int Create(const std::string& name) { return Keep(RUDAV_CreateDoc(InsidePath(name))); }
  // Writes the text (UTF-8 unless it declares otherwise) and opens it.
  int OpenText(const std::string& name, const std::string& xml) {
    WriteFile(name, xml);
    return Open(name);
  }
  // Adds elements "e" one inside the other below top until the chain from top holds levels
  // elements; gives the innermost.
  static int AddChain(int top, int levels) {
    int element = top;
    for (int level = 1; level < levels; ++level) element = RUDAV_AddChildElement(element, "e");
    return element;
  }
  // The elements of the chain from top, top included.
  static int ChainLength(int top) {
    int length = 0;
    for (int element = top; element != 0; element = RUDAV_FindFirstChild(element, "e")) ++length;
    return length;
  }
  int Keep(int doc) {
    if (doc != 0) m_docs.push_back(doc);
    return doc;
  }

 private:
  std::vector<int> m_docs;
};
