/*
 * Checks how the handler launches the external material editor and what it reads back afterwards.
 * An ArgvRecording under the fixture root captures the arguments the launched editor received.
 * EditorSaves sets two environment variables that make the stub editor copy a prepared file over
 * the user database, so a test can see what the handler finds once the editor returns. SetUp
 * leaves a standard database holding Stahl/Betonstahl/EC2/B500B and an empty user database.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "tests/material_editor/fenu_fixture.h"
#include "tests/support/argv_record.h"

namespace {

using Strings = std::vector<std::string>;

class FenuEditTest : public FenuTest {
 protected:
  void SetUp() override {
    FenuTest::SetUp();
    WriteStandard(NormPath("Stahl", "Betonstahl", "EC2", Object("B500B")));
    WriteUser("");
  }
  void TearDown() override {
    // The copy variables are cleared so that an editor launch in a later test copies nothing.
    unsetenv("VEX_STUB_COPY_FROM");
    unsetenv("VEX_STUB_COPY_TO");
    FenuTest::TearDown();
  }

  // The stub editor saves this content over the user database file it is given.
  void EditorSaves(const std::string& userFile, const std::string& body) {
    WriteDatabase("edited.xml", body);
    setenv("VEX_STUB_COPY_FROM", LinuxPath("edited.xml").c_str(), 1);
    setenv("VEX_STUB_COPY_TO", LinuxPath(userFile).c_str(), 1);
  }
};

TEST_F(FenuEditTest, TheEditorGetsThePathOfTheObject) {
  const struct {
    const char* label;
    const char* kat;
    const char* ukat;
    const char* norm;
    const char* objekt;
    int makerMode;
    // Each argument is one key=value string; maker mode adds a bare vexMode after them.
    Strings expected;
  } cases[] = {
      {"an old name in maker mode",
       "Stahl",
       "Betonstahl",
       "EC2",
       "BSt 500 MB",
       1,
       {"kat=Stahl", "ukat=Betonstahl", "norm=EC2", "objekt=B500B", "vexMode"}},
      {"the old norm spelling",
       "Beton",
       "Normalbeton",
       "DIN 1045-I",
       "C20/25",
       0,
       {"kat=Beton", "ukat=Normalbeton", "norm=DIN 1045-1", "objekt=C20/25"}},
      {"a quote cannot end the value",
       "Stahl",
       "Baustahl",
       "EC3",
       "x\" vexmode",
       0,
       {"kat=Stahl", "ukat=Baustahl", "norm=EC3", "objekt=x\" vexmode"}},
      {"backslashes stay as they are",
       "Stahl",
       "Baustahl",
       "EC3",
       "a\\\"b\\",
       0,
       {"kat=Stahl", "ukat=Baustahl", "norm=EC3", "objekt=a\\\"b\\"}},
      {"German letters arrive as the system's text",
       "Holz",
       "Nadelholz",
       "EC5",
       "Lärche",
       0,
       {"kat=Holz", "ukat=Nadelholz", "norm=EC5", "objekt=L\xc3\xa4rche"}},
  };
  // Old names reach the editor already translated, BSt 500 MB as B500B and DIN 1045-I as DIN
  // 1045-1. A quote inside the object name stays within the objekt argument, so no separate
  // vexmode argument appears. Backslashes pass unchanged, and Lärche arrives with its umlaut as
  // UTF-8 bytes.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // A fresh recording for each case, so each case compares only its own launch.
    ArgvRecording recording(root());
    Handler().EditMaterial(c.kat, c.ukat, c.norm, c.objekt, c.makerMode);
    EXPECT_EQ(recording.Arguments(), c.expected);
  }
}

TEST_F(FenuEditTest, WhatTheEditorSavedIsFoundAfterwards) {
  const struct {
    const char* label;
    int editionFlag;
    const char* userFile;
  } cases[] = {
      {"user database", 0, "userMaterial.xml"},
      {"edition's user database", 1, "userMaterial_Kestrel64.xml"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // The user file is written empty for each case, and the flag then picks which file
    // OpenUserDatabase(TRUE) reads: userMaterial.xml for 0, userMaterial_Kestrel64.xml for 1.
    WriteDatabase(c.userFile, "");
    CFenuHandler& handler = Handler();
    handler.SetEditionFlag(c.editionFlag);
    handler.OpenUserDatabase(TRUE);
    // Before the edit S355 exists nowhere, so a later hit can only come from the file the editor
    // saved.
    EXPECT_EQ(handler.FindObject("Stahl", "Baustahl", "EC3", "S355").m_element, 0);

    EditorSaves(c.userFile, NormPath("Stahl", "Baustahl", "EC3", Object("S355", "", "fy", "355")));
    ArgvRecording recording(root());
    handler.EditMaterial("Stahl", "Baustahl", "EC3", "S355", 0);
    // Written() is true once the editor was launched; without a launch the checks below would be
    // meaningless, so the case stops here.
    ASSERT_TRUE(recording.Written());

    // After the editor returns, the handler rereads the user database: S355 is found as a user
    // object with the saved fy of 355, and the standard B500B is still reachable.
    const CFenuObj object = handler.FindObject("Stahl", "Baustahl", "EC3", "S355");
    EXPECT_EQ(object.m_isUser, 1);
    EXPECT_STREQ(object.GetValue("fy"), "355");
    EXPECT_NE(handler.FindObject("Stahl", "Betonstahl", "EC2", "B500B").m_element, 0);
  }
}

TEST_F(FenuEditTest, ClosedDatabasesStayClosed) {
  CFenuHandler& handler = Handler();
  handler.OpenUserDatabase(FALSE);
  handler.OpenStandardDatabase(FALSE);
  ArgvRecording recording(root());
  // The editor is launched even with both databases closed, and afterwards neither root has been
  // reopened.
  handler.EditMaterial("Stahl", "Betonstahl", "EC2", "B500B", 0);
  EXPECT_TRUE(recording.Written());
  EXPECT_EQ(handler.m_roots[0], 0);
  EXPECT_EQ(handler.m_roots[1], 0);
}

}  // namespace
