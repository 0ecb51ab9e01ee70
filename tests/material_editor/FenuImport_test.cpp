/*
 * Drives CFenuHandler::ImportObject with an Objekt element from a separate project document,
 * checking what reaches the user database, what the message boxes say, and how the answers steer
 * it. The fixture writes that project document and keeps its handle for TearDown. It also lists
 * the Objekt names under a norm element and asks xmllint whether the saved user file holds an
 * object. Each case sets up the two database files, looks up S235 once and imports with a recorded
 * answer. It then compares the box texts, the user norm's objects in memory, the foreign object's
 * name and the file on disk.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/base/messagebox.h"
#include "tests/material_editor/fenu_fixture.h"
#include "tests/support/message_box_recorder.h"

namespace {

// Exact box texts, compared byte for byte with what the recorder captured; the first two are the
// questions, the last two the confirmations shown after Yes.
const char kNotFound[] =
    "Der Eintrag in der Materialdatei\n\nStahl / Baustahl / EC3 / S235\n\nwurde nicht gefunden! "
    "Soll dieser\nin der Benutzerdatenbank angelegt werden?";
const char kDifferent[] =
    "Der Eintrag in der Materialdatei\n\nStahl / Baustahl / EC3 / S235\n\nwurde "
    "mitunterschiedlichen Werten gefunden.\nSoll eine Kopie in der Benutzerdatenbank angelegt "
    "werden?";
const char kCreated[] = "'Stahl / Baustahl / EC3 /S235' übertragen.";
const char kCopied[] = "'Stahl / Baustahl / EC3 /S235(Lager)' übertragen.";

using Strings = std::vector<std::string>;

class FenuImportTest : public FenuTest {
 protected:
  void TearDown() override {
    // Closes the project document only if ForeignObject opened one in this test.
    if (m_foreign != 0) RUDAV_CloseDoc(m_foreign);
    FenuTest::TearDown();
  }

  // The Objekt element of a project document "Lager.xml" that refers to S235 with fy 240.
  int ForeignObject() {
    WriteBytes(LinuxPath("Lager.xml"),
               "<Projekt><Material>" + Object("S235", "", "fy", "240") + "</Material></Projekt>");
    // The handle is kept in m_foreign so TearDown can close it; the returned element belongs to
    // that document.
    m_foreign = RUDAV_OpenDoc(InsidePath("Lager.xml"));
    return RUDAV_FindFirstChild(RUDAV_FindFirstChild(RUDAV_GetRootElement(m_foreign), "Material"),
                                "Objekt");
  }

  static Strings ObjectNames(int norm) {
    Strings names;
    // Walks sibling Objekt children until FindNextChild returns 0, keeping their file order.
    for (int object = RUDAV_FindFirstChild(norm, "Objekt"); object != 0;
         object = RUDAV_FindNextChild(object, "Objekt"))
      names.push_back(RUDAV_GetString(object, "Name"));
    return names;
  }

  // Whether the user database file on disk holds the object.
  bool SavedWithObject(const std::string& name) const {
    if (!FileExists(LinuxPath("userMaterial.xml"))) return false;
    // Counts the object as saved only when xmllint exits with 0 for the XPath under Stahl /
    // Baustahl / EC3 of the file on disk.
    return RunCommand({"xmllint", "--xpath",
                       "//Kategorie[@Name='Stahl']/Unterkategorie[@Name='Baustahl']/"
                       "Norm[@Name='EC3']/Objekt[@Name='" +
                           name + "']",
                       LinuxPath("userMaterial.xml")})
               .exitCode == 0;
  }

 private:
  int m_foreign = 0;
};

TEST_F(FenuImportTest, ImportsWhatTheDatabasesLack) {
  // An S235 without properties differs from the foreign S235 with fy 240, while the identical one
  // carries the same fy value.
  const std::string inUser = NormPath("Stahl", "Baustahl", "EC3", Object("S235"));
  const std::string identical =
      NormPath("Stahl", "Baustahl", "EC3", Object("S235", "", "fy", "240"));
  // Read a row as: given these files, a quiet flag and an answer, which boxes appear, which
  // objects the user norm then holds, which name the foreign object ends with, and what the file
  // on disk does or does not hold. For "different, Yes copies", the user's S235 lacks fy, so the
  // import asks, gets Yes, adds S235(Lager) and gives the foreign object that name. With No or
  // quiet, nothing is added.
  const struct {
    const char* label;
    std::string standard;
    std::string user;  // "" leaves the user file missing
    int quiet;
    int answer;
    Strings boxes;
    Strings userObjects;
    const char* foreignName;
    const char* saved;    // an object the file on disk holds afterwards, "" for none
    const char* unsaved;  // one it does not hold, "" for none
  } cases[] = {
      {"missing, Yes saves", "", "", 0, IDYES, {kNotFound, kCreated}, {"S235"}, "S235", "S235", ""},
      {"missing, No keeps it in memory",
       "",
       "",
       0,
       IDNO,
       {kNotFound},
       {"S235"},
       "S235",
       "",
       "S235"},
      {"missing, quiet", "", "", 1, IDYES, {}, {"S235"}, "S235", "", "S235"},
      {"in the standard database", inUser, "", 0, IDYES, {}, {}, "S235", "", ""},
      {"identical in the user database", "", identical, 0, IDYES, {}, {"S235"}, "S235", "", ""},
      {"different, Yes copies",
       "",
       inUser,
       0,
       IDYES,
       {kDifferent, kCopied},
       {"S235", "S235(Lager)"},
       "S235(Lager)",
       "S235(Lager)",
       ""},
      {"different, No", "", inUser, 0, IDNO, {kDifferent}, {"S235"}, "S235", "", "S235(Lager)"},
      {"different, quiet", "", inUser, 1, IDYES, {}, {"S235"}, "S235", "", "S235(Lager)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    WriteStandard(c.standard);
    if (c.user.empty()) {
      // Removing the file makes the import run with no user database on disk.
      std::remove(LinuxPath("userMaterial.xml").c_str());
    } else {
      WriteUser(c.user);
    }
    CFenuHandler& handler = Handler();
    const int foreign = ForeignObject();
    handler.FindObject("Stahl", "Baustahl", "EC3", "S235");
    MessageBoxRecorder boxes;
    // Every box the import shows gets this answer.
    boxes.answer(c.answer);
    handler.ImportObject("Stahl", "Baustahl", "EC3", foreign, c.quiet);

    Strings texts;
    for (const auto& box : boxes.boxes()) texts.push_back(box.text.GetString());
    EXPECT_EQ(texts, c.boxes);
    if (!boxes.boxes().empty()) {
      // Only the first box's type is checked; in every case with boxes, that box is the question.
      EXPECT_EQ(boxes.boxes()[0].type, MB_YESNO | MB_ICONQUESTION);
    }
    // The trailing 1 selects the user database, which is why the case with S235 only in the
    // standard database expects an empty list.
    EXPECT_EQ(ObjectNames(handler.FindNormElement("Stahl", "Baustahl", "EC3", 1)), c.userObjects);
    EXPECT_STREQ(NameOf(foreign), c.foreignName);
    if (*c.saved != '\0') {
      EXPECT_TRUE(SavedWithObject(c.saved));
    }
    if (*c.unsaved != '\0') {
      EXPECT_FALSE(SavedWithObject(c.unsaved));
    }
  }
}

TEST_F(FenuImportTest, ACreatedObjectIsFoundAtOnce) {
  WriteStandard("");
  CFenuHandler& handler = Handler();
  const int foreign = ForeignObject();
  // The first lookup misses with element 0; after a quiet import, the same lookup returns the new
  // user object carrying the foreign fy.
  EXPECT_EQ(handler.FindObject("Stahl", "Baustahl", "EC3", "S235").m_element, 0);
  handler.ImportObject("Stahl", "Baustahl", "EC3", foreign, 1);
  const CFenuObj object = handler.FindObject("Stahl", "Baustahl", "EC3", "S235");
  EXPECT_EQ(object.m_isUser, 1);
  EXPECT_STREQ(object.GetValue("fy"), "240");
}

}  // namespace
