// The copy of a material object: CCopyDlg driven as a person would, the refusals, and what the
// saved databases hold afterwards, read back with python's xml.etree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "material_editor/CopyDlg.h"
#include "material_editor/ObjectCopy.h"
#include "platform/ui/control_test_api.h"
#include "tests/material_editor/fenu_fixture.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/xml_check.h"

using namespace vex::ui::test;

namespace {

// Directory that UseShippedStandard reads the shipped material.xml from; "/material.xml" is
// appended to it.
const std::string kShipped = VEX_ROOT_DIR;
// Text a message box must show when the typed new name is already among the listed names, as the
// refusal test below checks.
const char kExists[] = "Der angegebene Name existiert schon!";
// Text a message box must show when the user database could not be loaded and its root is 0.
const char kNoUserDatabase[] = "Fehler beim Öffnen der Benutzer-Materialdatei!";

// A steel norm whose objects carry priorities (the highest 3) and one that has none; the norm
// holds a property of its own.
const std::string kSteel =
    NormPath("Stahl", "Baustahl", "EC3",
             "<Eigenschaft Kurzname=\"E\" Wert01=\"210000\"/>" +
                 Object("S235", "Prioritaet=\"3\" default=\"1\"", "fy", "235") +
                 Object("S355", "Prioritaet=\"0\"", "fy", "355")) +
    NormPath("Stahl", "Baustahl", "EC3 alt", Object("St 37") + Object("St 52", "", "fy", "360"));

// Reads the 16-byte digest of an element's content, so a database root can be compared before and
// after a call; equal strings mean the copy left that database as it was.
std::string FingerPrintOf(int element) {
  BYTE digest[16] = {};
  RUDAV_GetFingerPrint(element, digest);
  // Built from the byte range, not from a C string, so zero bytes inside the digest are kept and
  // all 16 bytes take part in the comparison.
  return std::string(digest, digest + sizeof digest);
}

// Clears the edit and types text, as a person selecting everything and typing over it.
void TypeOver(HWND edit, LPCTSTR text) {
  // The click gives the edit the focus, so the keys that follow reach it and not another control.
  Click(edit);
  PressKey('A', {VK_CONTROL});
  PressKey(VK_DELETE);
  TypeText(text);
}

// Child control of the dialog with this id, for reading, typing into or clicking it.
HWND Control(CDialog& dialog, int id) {
  return FindControl(dialog.m_hWnd, id);
}

// ResetDesktop runs after FenuTest's setup and before its teardown, so each test starts and ends
// with the desktop reset while the fixture's files still exist.
class ObjectCopyTest : public FenuTest {
 protected:
  void SetUp() override {
    FenuTest::SetUp();
    ResetDesktop();
  }
  void TearDown() override {
    ResetDesktop();
    FenuTest::TearDown();
  }

  // Replaces the working material.xml with the shipped one, byte for byte, for tests that need the
  // real standard database rather than one written by WriteStandard.
  void UseShippedStandard() const {
    WriteBytes(LinuxPath("material.xml"), ReadBytes(kShipped + "/material.xml"));
  }

  // The names the handler lists for a norm; the copy receives this same list to decide whether a
  // typed name is taken, and the tests compare it before and after.
  static void Listed(CFenuHandler& handler, LPCTSTR kat, LPCTSTR ukat, LPCTSTR norm,
                     CStringArray& names) {
    handler.ListObjectsByPriority(kat, ukat, norm, names);
  }

  // Copies the array into a vector so whole lists can be compared with one EXPECT_EQ and printed
  // on failure.
  static std::vector<CString> AsVector(const CStringArray& names) {
    std::vector<CString> out;
    for (int i = 0; i < names.GetSize(); ++i) out.push_back(names[i]);
    return out;
  }

  // "attr=value;..." sorted by name, "|", then the short names of the Eigenschaft children.
  std::string SavedObject(const std::string& file, const std::string& normPath,
                          const std::string& name) const {
    // The Python expression yields one string per matching Objekt, so one match prints as
    // "['...']" and none as "[]". Attributes sort in Python's string order, where capitals come
    // first, so a clone gives "Name=S235 neu;Prioritaet=4;default=1|fy": Name, Prioritaet, then
    // default, and after the bar only the Kurzname of direct Eigenschaft children.
    return PythonEtree(LinuxPath(file),
                       "[';'.join(k + '=' + v for k, v in sorted(o.attrib.items())) + '|' + "
                       "','.join(p.get('Kurzname') for p in o.findall('Eigenschaft')) for o in "
                       "root.findall(\"" +
                           normPath + "/Objekt[@Name='" + name + "']\")]");
  }
};

TEST_F(ObjectCopyTest, StandardObjectCopiedIntoAnEmptyUserDatabaseStandsOnItsOwn) {
  // The source is an object of the shipped database, copied into a user database that holds
  // nothing yet.
  UseShippedStandard();
  CFenuHandler& handler = Handler();
  CStringArray before;
  Listed(handler, "Beton", "Normalbeton", "EC2 NA (DE)", before);
  // The norm must list several objects, so the check after the copy shows the new name appended
  // after all of them.
  ASSERT_GT(before.GetSize(), 1);

  MessageBoxRecorder boxes;
  ModalScript script;
  // Each flag starts at the opposite of what is expected, and the priority text at a marker, so a
  // dialog step that never ran fails the checks.
  bool checkHidden = false;
  bool priorityHidden = false;
  CString priorityText = "unread";
  std::vector<CString> sourceShown;
  // Each Then step handles one showing of the modal copy dialog, in order; this one reads the
  // controls, then enters the name and confirms.
  script.Then([&](CDialog& dialog) {
    checkHidden = !IsVisible(Control(dialog, CCopyDlg::IDC_COPY_USERDB));
    priorityHidden = !IsVisible(Control(dialog, CCopyDlg::IDC_COPY_PRIORITY));
    priorityText = ControlText(Control(dialog, CCopyDlg::IDC_COPY_PRIORITY));
    // Walks the ids from IDC_COPY_KAT to IDC_COPY_SOURCE as consecutive numbers; the expectation
    // below holds exactly four texts: category, subcategory, norm and source object.
    for (int id = CCopyDlg::IDC_COPY_KAT; id <= CCopyDlg::IDC_COPY_SOURCE; ++id)
      sourceShown.push_back(ControlText(Control(dialog, id)));
    EXPECT_EQ(ControlText(dialog.m_hWnd), "Neuer Eintrag");
    TypeInto(Control(dialog, CCopyDlg::IDC_COPY_NEWNAME), "C30/37 Werk");
    Click(Control(dialog, IDOK));
  });
  CString newName;
  // With the flag FALSE the check box and the priority field must be hidden and the copy must land
  // in the user database; the last argument receives the name the dialog accepted.
  ASSERT_TRUE(RunObjectCopy(handler, nullptr, "Beton", "Normalbeton", "EC2 NA (DE)", "C30/37",
                            before, FALSE, &newName));
  EXPECT_EQ(newName, "C30/37 Werk");
  EXPECT_EQ(boxes.count(), 0u);
  EXPECT_TRUE(checkHidden);
  EXPECT_TRUE(priorityHidden);
  EXPECT_EQ(priorityText, "");
  const std::vector<CString> expectedSource = {"Beton", "Normalbeton", "EC2 NA (DE)", "C30/37"};
  EXPECT_EQ(sourceShown, expectedSource);

  // Every property element of the source, own ones and those of the levels above, in order.
  const CFenuObj source = handler.FindObject("Beton", "Normalbeton", "EC2 NA (DE)", "C30/37");
  std::string kurznamen;
  for (int i = 0; i < source.m_propertyElements.GetSize(); ++i) {
    // A separator only before the second and later names, giving "a,b,c" with no trailing comma.
    kurznamen += (i > 0 ? "," : "");
    kurznamen += RUDAV_GetString(source.m_propertyElements[i], "Kurzname");
  }
  // The comma after gamma means it is in the list and not its last entry, so the expected saved
  // properties below include the norm's own property.
  ASSERT_NE(kurznamen.find("gamma,"), std::string::npos) << "the norm's own property";

  // The same norm listed again must equal the old list with the new name appended at the end.
  CStringArray after;
  Listed(handler, "Beton", "Normalbeton", "EC2 NA (DE)", after);
  std::vector<CString> expectedList = AsVector(before);
  expectedList.push_back("C30/37 Werk");
  EXPECT_EQ(AsVector(after), expectedList);

  // Writes the user database to userMaterial.xml so its saved form can be read with Python.
  handler.SaveDocument(handler.GetUserRoot());
  // The user file must hold exactly one category, subcategory and norm chain for the source's
  // path, none of them with a Prioritaet attribute.
  EXPECT_EQ(PythonEtree(LinuxPath("userMaterial.xml"),
                        "[(e.tag, e.get('Name'), e.get('Prioritaet')) for e in root.iter() "
                        "if e.tag in ('Kategorie', 'Unterkategorie', 'Norm')]"),
            "[('Kategorie', 'Beton', None), ('Unterkategorie', 'Normalbeton', None), "
            "('Norm', 'EC2 NA (DE)', None)]");
  // The saved clone carries only its Name, and as its own Eigenschaft children every property of
  // the source's list in the same order, the norm's included.
  EXPECT_EQ(SavedObject("userMaterial.xml", "Kategorie/Unterkategorie/Norm", "C30/37 Werk"),
            "['Name=C30/37 Werk|" + kurznamen + "']");

  // Read back from the files: a user object with the values of its source.
  CFenuHandler& reopened = Handler();
  // A handler opened from the saved files, so the values come from userMaterial.xml and not from
  // memory.
  const CFenuObj copy = reopened.FindObject("Beton", "Normalbeton", "EC2 NA (DE)", "C30/37 Werk");
  EXPECT_EQ(copy.m_isUser, 1);
  // No priority is stored for the clone; it reads back as -1.
  EXPECT_EQ(copy.m_priority, -1);
  EXPECT_EQ(copy.m_values, source.m_values);
}

TEST_F(ObjectCopyTest, MakerCloneInTheStandardDatabaseTakesThePriorityAsEntered) {
  // EC3's proposal "4" is one above its highest priority, 3; in "EC3 alt" no object has a priority
  // and the proposal is "0". A typed 7 replaces the proposal, an emptied field leaves Prioritaet
  // out, and the clone keeps the source's other attributes, such as S235's default="1", which St
  // 52 lacks.
  const struct {
    const char* norm;
    const char* source;
    const char* typedPriority;  // NULL leaves the proposal
    const char* proposal;
    const char* saved;  // the clone's attributes and properties
  } cases[] = {
      {"EC3", "S235", nullptr, "4", "Name=S235 neu;Prioritaet=4;default=1|fy"},
      {"EC3", "S235", "7", "4", "Name=S235 neu;Prioritaet=7;default=1|fy"},
      {"EC3", "S235", "", "4", "Name=S235 neu;default=1|fy"},
      {"EC3 alt", "St 52", nullptr, "0", "Name=S235 neu;Prioritaet=0|fy"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.norm) + " / " + (c.typedPriority ? c.typedPriority : "kept"));
    // Both files are written anew for each case, so no clone from an earlier case is present.
    WriteStandard(kSteel);
    WriteUser("");
    CFenuHandler& handler = Handler();
    CStringArray listed;
    Listed(handler, "Stahl", "Baustahl", c.norm, listed);
    // The user database's fingerprint, checked after the copy to show that with the box unticked
    // the clone goes into the standard database only.
    const std::string userBefore = FingerPrintOf(handler.GetUserRoot());

    MessageBoxRecorder boxes;
    ModalScript script;
    CString proposal;
    bool checkShown = false;
    int checkState = -1;
    script.Then([&](CDialog& dialog) {
      checkShown = IsVisible(Control(dialog, CCopyDlg::IDC_COPY_USERDB));
      checkState = CheckState(Control(dialog, CCopyDlg::IDC_COPY_USERDB));
      proposal = ControlText(Control(dialog, CCopyDlg::IDC_COPY_PRIORITY));
      TypeInto(Control(dialog, CCopyDlg::IDC_COPY_NEWNAME), "S235 neu");
      // Only cases with a typed priority replace the proposal; the others confirm it as shown.
      if (c.typedPriority != nullptr)
        TypeOver(Control(dialog, CCopyDlg::IDC_COPY_PRIORITY), c.typedPriority);
      Click(Control(dialog, IDOK));
    });
    // With the flag TRUE the check box must be shown and unticked; no name pointer is passed.
    ASSERT_TRUE(RunObjectCopy(handler, nullptr, "Stahl", "Baustahl", c.norm, c.source, listed,
                              TRUE, nullptr));
    EXPECT_TRUE(checkShown);
    EXPECT_EQ(checkState, BST_UNCHECKED);
    EXPECT_EQ(proposal, c.proposal);
    EXPECT_EQ(boxes.count(), 0u);
    EXPECT_EQ(FingerPrintOf(handler.GetUserRoot()), userBefore);

    // Saves the standard database, which received the clone, to material.xml.
    handler.SaveDocument(handler.GetStandardRoot());
    // The Name predicate keeps the query to the case's norm, as both norms lie under the same
    // category and subcategory.
    EXPECT_EQ(SavedObject("material.xml", "Kategorie/Unterkategorie/Norm[@Name='" +
                                              std::string(c.norm) + "']",
                          "S235 neu"),
              "['" + std::string(c.saved) + "']");
  }
}

TEST_F(ObjectCopyTest, ListedNameIsRefusedAndTheDialogComesBackWithTheEntries) {
  WriteStandard(kSteel);
  WriteUser("");
  CFenuHandler& handler = Handler();
  CStringArray listed;
  Listed(handler, "Stahl", "Baustahl", "EC3", listed);
  // Fingerprints of both databases, which must be unchanged after the refusal and the cancel.
  const std::string standardBefore = FingerPrintOf(handler.GetStandardRoot());
  const std::string userBefore = FingerPrintOf(handler.GetUserRoot());

  MessageBoxRecorder boxes;
  ModalScript script;
  CString nameAgain;
  CString priorityAgain;
  int checkAgain = -1;
  script.Then([&](CDialog& dialog) {
    // S355 is already listed in EC3, so OK must be refused; the priority and the tick are set to
    // check that the dialog keeps them.
    TypeInto(Control(dialog, CCopyDlg::IDC_COPY_NEWNAME), "S355");
    TypeOver(Control(dialog, CCopyDlg::IDC_COPY_PRIORITY), "9");
    Tick(Control(dialog, CCopyDlg::IDC_COPY_USERDB));
    Click(Control(dialog, IDOK));
  });
  // This second step runs only if the dialog is shown again after the refusal; it reads what the
  // dialog holds and cancels.
  script.Then([&](CDialog& dialog) {
    nameAgain = ControlText(Control(dialog, CCopyDlg::IDC_COPY_NEWNAME));
    priorityAgain = ControlText(Control(dialog, CCopyDlg::IDC_COPY_PRIORITY));
    checkAgain = CheckState(Control(dialog, CCopyDlg::IDC_COPY_USERDB));
    Click(Control(dialog, IDCANCEL));
  });
  // Cancelling the second showing makes the copy report failure.
  EXPECT_FALSE(
      RunObjectCopy(handler, nullptr, "Stahl", "Baustahl", "EC3", "S235", listed, TRUE, nullptr));
  // Two runs prove the dialog came back once after the message box.
  EXPECT_EQ(script.Runs(), 2);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().text, kExists);
  EXPECT_EQ(nameAgain, "S355");
  EXPECT_EQ(priorityAgain, "9");
  EXPECT_EQ(checkAgain, BST_CHECKED);
  EXPECT_EQ(FingerPrintOf(handler.GetStandardRoot()), standardBefore);
  EXPECT_EQ(FingerPrintOf(handler.GetUserRoot()), userBefore);
}

TEST_F(ObjectCopyTest, EmptyNameIsRefusedOnlyWhenTheListHasAnEmptySlot) {
  // With priorities 0 and 2 the listing is expected to hold an empty entry, which the empty name
  // matches, so the copy is refused; without priorities there is no such entry, and an object with
  // an empty name is made.
  const struct {
    const char* objects;
    bool refused;
  } cases[] = {
      {"<Objekt Name=\"A\" Prioritaet=\"0\"/><Objekt Name=\"B\" Prioritaet=\"2\"/>", true},
      {"<Objekt Name=\"A\"/><Objekt Name=\"B\"/>", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.objects);
    WriteStandard(NormPath("Holz", "Nadelholz", "EC5", c.objects));
    WriteUser("");
    CFenuHandler& handler = Handler();
    CStringArray listed;
    Listed(handler, "Holz", "Nadelholz", "EC5", listed);

    MessageBoxRecorder boxes;
    ModalScript script;
    // Confirms without typing, so the new name is empty.
    script.Then([](CDialog& dialog) { Click(Control(dialog, IDOK)); });
    const BOOL made =
        RunObjectCopy(handler, nullptr, "Holz", "Nadelholz", "EC5", "A", listed, FALSE, nullptr);
    EXPECT_EQ(made, !c.refused);
    EXPECT_EQ(boxes.count(), c.refused ? 1u : 0u);
    // The norm element looked up here must hold a child with an empty Name exactly when the copy
    // was accepted.
    const int norm = handler.FindNormElement("Holz", "Nadelholz", "EC5", 1);
    EXPECT_EQ(RUDAV_FindFirstChildWithAttr(norm, "Name", "") != 0, !c.refused);
  }
}

TEST_F(ObjectCopyTest, UserDatabaseThatCouldNotBeOpenedGetsNothing) {
  WriteStandard(kSteel);
  // Cut-off XML, so the user database cannot be loaded and its root is 0, as the assert below
  // requires.
  WriteBytes(LinuxPath("userMaterial.xml"), "<Materialdatenbank><Kategorie");
  CFenuHandler& handler = Handler();
  ASSERT_EQ(handler.GetUserRoot(), 0);
  CStringArray listed;
  Listed(handler, "Stahl", "Baustahl", "EC3", listed);
  const std::string standardBefore = FingerPrintOf(handler.GetStandardRoot());

  MessageBoxRecorder boxes;
  ModalScript script;
  // A valid new name, so the only reason left for the refusal is the missing user database.
  script.Then([](CDialog& dialog) {
    TypeInto(Control(dialog, CCopyDlg::IDC_COPY_NEWNAME), "S235 Kopie");
    Click(Control(dialog, IDOK));
  });
  EXPECT_FALSE(
      RunObjectCopy(handler, nullptr, "Stahl", "Baustahl", "EC3", "S235", listed, FALSE, nullptr));
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().text, kNoUserDatabase);
  EXPECT_EQ(FingerPrintOf(handler.GetStandardRoot()), standardBefore);
  // No object with the typed name can be found afterwards.
  EXPECT_EQ(handler.FindObject("Stahl", "Baustahl", "EC3", "S235 Kopie").m_element, 0);
}

TEST_F(ObjectCopyTest, CopyPropertiesToAddsEveryPropertyAsTheTargetsOwn) {
  WriteStandard(kSteel);
  WriteUser("");
  CFenuHandler& handler = Handler();
  const CFenuObj source = handler.FindObject("Stahl", "Baustahl", "EC3", "S355");
  // A bare Objekt under the user root serves as the target, so every Eigenschaft found on it comes
  // from the copy.
  const int target = RUDAV_AddChildElement(handler.GetUserRoot(), "Objekt");
  source.CopyPropertiesTo(target);
  std::vector<CString> copied;
  for (int p = RUDAV_FindFirstChild(target, "Eigenschaft"); p != 0;
       p = RUDAV_FindNextChild(p, "Eigenschaft")) {
    // Each text lives until the next call.
    const CString kurzname = RUDAV_GetString(p, "Kurzname");
    copied.push_back(kurzname + "=" + RUDAV_GetString(p, "Wert01"));
  }
  // The object's own fy comes first and the norm's E second, so the copy follows the source's own
  // properties with those of the level above.
  const std::vector<CString> expected = {"fy=355", "E=210000"};
  EXPECT_EQ(copied, expected);
}

}  // namespace
