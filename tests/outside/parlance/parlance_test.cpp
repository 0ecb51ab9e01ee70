// The localisation stand-in: texts from a catalogue file, and windows translated in place.
#include "outside/parlance/parlance.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "platform/base/codepage.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/control_test_api.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

using namespace vex::ui::test;

namespace {

// Fixture on a temporary root; TearDown unsets VEX_PARLANCE_CATALOGUE so that no later test sees a
// catalogue chosen here.
class ParlanceTest : public TempEnvTest {
 protected:
  void TearDown() override { unsetenv("VEX_PARLANCE_CATALOGUE"); }

  // A catalogue file of the given lines (UTF-8), made the one in use.
  void UseCatalogue(const std::string& name, const std::string& lines) {
    // The file goes under the fixture's root, and setenv with overwrite 1 replaces any catalogue
    // an earlier call in the same test chose.
    const std::string path = root() + "/" + name;
    WriteBytes(path, lines);
    setenv("VEX_PARLANCE_CATALOGUE", path.c_str(), 1);
  }
};

TEST_F(ParlanceTest, CatalogueTextsByGroupModuleAndSection) {
  UseCatalogue("de.txt", Cp1252ToUtf8("# Katalog\n"
                                      "\n"
                                      "VEX Eingabe\tkamsel\tZipMail\tWillkommen\tWelcome\r\n"
                                      "VEX Eingabe\tkamsel\tZipMail\tZeile\\nzwei\tline\\ttab\\\\\n"
                                      "VEX Eingabe\tkamsel\tDlgInfo\tÄndern\tÜbersetzt\n"
                                      "VEX Eingabe\tkamsel\tSetupInfo\tKopf\\r\\n\tHead\\r\\n\n"
                                      "kaputt\tnur drei Felder\n"));
  const struct {
    const char* module;
    const char* section;
    const char* text;
    const char* shown;
  } rows[] = {
      {"kamsel", "ZipMail", "Willkommen", "Welcome"},
      {"KAMSEL", "zipmail", "Willkommen", "Welcome"},     // module and section ignore case
      {"kamsel", "ZipMail", "willkommen", "willkommen"},  // the text does not
      {"kamsel", "DlgInfo", "Willkommen", "Willkommen"},  // another section
      {"kamsel", "ZipMail", "Zeile\nzwei", "line\ttab\\"},
      {"kamsel", "DlgInfo", "Ändern", "Übersetzt"},
      {"kamsel", "SetupInfo", "Kopf\r\n", "Head\r\n"},  // the Windows line end of the texts
      {"kaputt", "nur drei Felder", "", ""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(std::string(row.section) + " " + row.text);
    // Module and section match without regard to case, the text with it, and the group must match
    // too, as the "Andere Gruppe" call below shows; any miss returns the text passed in.
    EXPECT_STREQ(PRL_Translate("VEX Eingabe", row.module, row.section, row.text), row.shown);
  }
  EXPECT_STREQ(PRL_Translate("Andere Gruppe", "kamsel", "ZipMail", "Willkommen"), "Willkommen");
  // A null text gives null back instead of a lookup.
  EXPECT_EQ(PRL_Translate("VEX Eingabe", "kamsel", "ZipMail", nullptr), nullptr);
}

TEST_F(ParlanceTest, AnotherCatalogueIsReadAndEarlierTextsStayValid) {
  const char* text = "Willkommen";
  // With no catalogue set, the very pointer passed in comes back, so pointer equality is checked.
  EXPECT_EQ(PRL_Translate("g", "m", "s", text), text);
  UseCatalogue("erste.txt", "g\tm\ts\tWillkommen\teins\n");
  // first is read again after the switch to another catalogue, so a text returned earlier must
  // stay valid while new lookups use the new file.
  const LPCTSTR first = PRL_Translate("g", "m", "s", text);
  UseCatalogue("zweite.txt", "g\tm\ts\tWillkommen\tzwei\n");
  EXPECT_STREQ(PRL_Translate("g", "m", "s", text), "zwei");
  EXPECT_STREQ(first, "eins");
  UseCatalogue("fehlt.txt", "");
  // The variable now names a file that does not exist, so lookups fall back to the untranslated
  // text.
  std::remove((root() + "/fehlt.txt").c_str());
  EXPECT_STREQ(PRL_Translate("g", "m", "s", text), "Willkommen");
}

TEST_F(ParlanceTest, WindowCaptionAndChildTextsAreTranslated) {
  ResetDesktop();
  UseCatalogue("de.txt", Cp1252ToUtf8("VEX Eingabe\tkamsel\tZipMail\tAssistent\tWizard\n"
                                      "VEX Eingabe\tkamsel\tZipMail\tÄndern\tChange\n"
                                      "VEX Eingabe\tkamsel\tZipMail\tEnkel\tGrandchild\n"));
  const HWND window = CreateWindowEx(0, "STATIC", "Assistent", WS_POPUP | WS_VISIBLE, 0, 0, 200,
                                     100, nullptr, nullptr, nullptr, nullptr);
  const HWND button = CreateWindowEx(0, "BUTTON", "Ändern", WS_CHILD | WS_VISIBLE, 0, 0, 50, 20,
                                     window, nullptr, nullptr, nullptr);
  const HWND other = CreateWindowEx(0, "STATIC", "Bleibt", WS_CHILD | WS_VISIBLE, 0, 30, 50, 20,
                                    window, nullptr, nullptr, nullptr);
  const HWND grandchild = CreateWindowEx(0, "STATIC", "Enkel", WS_CHILD | WS_VISIBLE, 0, 0, 20, 10,
                                         other, nullptr, nullptr, nullptr);
  // The user's data in an edit or a list stays as it is, even when it matches a catalogue text.
  const HWND edit = CreateWindowEx(0, "EDIT", "Ändern", WS_CHILD | WS_VISIBLE, 0, 60, 50, 20,
                                   window, nullptr, nullptr, nullptr);
  const HWND list = CreateWindowEx(0, "LISTBOX", "Ändern", WS_CHILD | WS_VISIBLE, 60, 60, 50, 20,
                                   window, nullptr, nullptr, nullptr);
  // Translates the caption of window and the texts of its direct children; a child without a
  // catalogue entry, such as "Bleibt", keeps its text.
  PRL_HWNDTranslate("VEX Eingabe", "kamsel", "ZipMail", window);
  EXPECT_EQ(ControlText(edit), "Ändern");
  EXPECT_EQ(ControlText(list), "Ändern");
  EXPECT_EQ(ControlText(window), "Wizard");
  EXPECT_EQ(ControlText(button), "Change");
  EXPECT_EQ(ControlText(other), "Bleibt");
  // Only the window's own children: a page is translated by its own initialisation.
  EXPECT_EQ(ControlText(grandchild), "Enkel");
  // The call must also accept a null window.
  PRL_HWNDTranslate("VEX Eingabe", "kamsel", "ZipMail", nullptr);
  ResetDesktop();
}

}  // namespace
