// The about box as the host shows it: the names and pictures it derives from the program
// name, its layout, its four buttons and F1 with the installation data and the clipboard.
#include "suite_services/dlg_info2.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "common/Registry.h"
#include "platform/base/codepage.h"
#include "platform/gdi/surface.h"
#include "platform/ui/control_test_api.h"
#include "platform/ui/test_api.h"
#include "suite_services/Kamsel.h"
#include "suite_services/about_resource.h"
#include "suite_services/root_folder.h"
#include "suite_services/setup_info.h"
#include "suite_services/zip_mail_resource.h"
#include "suite_services/zip_mail_wiz.h"
#include "tests/support/argv_record.h"
#include "tests/support/loopback_server.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

namespace {

namespace fs = std::filesystem;
using namespace vex::ui::test;

// File name of the document the button tests place below R\txt and fetch from the server.
constexpr char kStatikDocument[] = "Statik Versionsbeschreibung.doc";
// As sent, and as the server reads it.
constexpr char kNewestTarget[] = "/ftp2023/onlineupdate/Statik%20Versionsbeschreibung.doc";
constexpr char kNewestPath[] = "/ftp2023/onlineupdate/Statik Versionsbeschreibung.doc";
// Message box text for a fetch that fails; the catalogue test also translates it.
constexpr char kNotLoaded[] = "Die neueste Versionsbeschreibung konnte nicht geladen werden.";

// Creates the key if needed; the ASSERTs only return from this helper.
void SetUserString(LPCTSTR key, LPCTSTR name, LPCTSTR value) {
  CRegistry registry;
  ASSERT_TRUE(registry.Connect(HKEY_CURRENT_USER));
  ASSERT_TRUE(registry.Create(key));
  ASSERT_TRUE(registry.SetStringValue(name, value));
}

// False both when the control is hidden and when it does not exist.
bool Visible(CDialog& dialog, int id) {
  CWnd* control = dialog.GetDlgItem(id);
  return control != nullptr && control->IsWindowVisible();
}

// Returns the window's caption text.
CString Caption(CWnd& window) {
  CString text;
  window.GetWindowText(text);
  return text;
}

// Converts the control's screen rectangle to dialog client coordinates, so it compares with
// positions the layout computes.
CRect PlaceOf(CDialog& dialog, int id) {
  CRect rect;
  dialog.GetDlgItem(id)->GetWindowRect(&rect);
  dialog.ScreenToClient(&rect);
  return rect;
}

// Sizes the window so that its client area gets size.
void SetClientSize(CWnd& window, CSize size) {
  CRect outer, client;
  window.GetWindowRect(&outer);
  window.GetClientRect(&client);
  // Adds the frame (outer size minus client size) to the wanted size, so the client area gets
  // exactly size. Position and z-order are kept.
  window.SetWindowPos(nullptr, 0, 0, size.cx + outer.Width() - client.Width(),
                      size.cy + outer.Height() - client.Height(), SWP_NOMOVE | SWP_NOZORDER);
}

// SetUp makes R with its txt folder, points Kamsel at R and loads GDI resources from the build's
// resource folder. TearDown undoes each of these and drops the catalogue variable.
class DlgInfo2Test : public TempEnvTest {
 protected:
  void SetUp() override {
    ResetDesktop();
    fs::create_directories(Root() + "/txt");
    KamselSetRootFolderForTest(PathFromLinux(Root()));
    GdiSetResourceFolderLocator([](HINSTANCE) { return std::string(KAMSEL_RESOURCES); });
  }
  void TearDown() override {
    GdiSetResourceFolderLocator(nullptr);
    KamselSetRootFolderForTest("");
    unsetenv("VEX_PARLANCE_CATALOGUE");
    ResetDesktop();
  }

  // R, the installation's root (a Linux path).
  std::string Root() const { return root() + "/VEX Programme"; }
  // Where the about box looks for a document of this name, as the expectations show.
  std::string Document(const std::string& name) const { return Root() + "/txt/" + name; }

  // Shows the about box as the host does and runs step inside it.
  static void Show(const char* name, double version, const std::function<void(CDlgInfo2&)>& step,
                   const char* description = "Statik für Stahlbau") {
    // The step runs inside the open about box. Runs() being 1 afterwards checks that the box
    // really opened and the step ran.
    ModalScript script;
    script.Then([&](CDialog& dialog) {
      auto* about = dynamic_cast<CDlgInfo2*>(&dialog);
      ASSERT_NE(about, nullptr);
      step(*about);
    });
    // Opens the box the way the host program does.
    SHOW_INFO(name, description, version);
    EXPECT_EQ(script.Runs(), 1);
  }
};

// The picture's colour at the top-left corner, by picture.
const std::map<UINT, COLORREF> kPictureCorner = {
    {1139, RGB(206, 222, 240)}, {1144, RGB(214, 232, 214)}, {1149, RGB(222, 222, 236)}};

// For each name and language the test checks the document path the box holds, whether the title
// shows, the caption and title text, the description, and which picture is drawn. No document file
// exists, so both document buttons stay hidden in every row.
TEST_F(DlgInfo2Test, PictureTitleAndDocumentFollowTheName) {
  struct Case {
    const char* name;
    double version;
    const char* language;  // nullptr: no value
    UINT picture;
    const char* caption;
    bool titleShown;
    const char* document;  // below R, "" for none
  };
  const std::vector<Case> cases = {
      {"Statik", 8.5, nullptr, 1149, "Statik  8.50", true, "txt\\Statik Versionsbeschreibung.doc"},
      {"RS/EC", 8.5, nullptr, 1149, "RS/EC  8.50", true, "txt\\RS_EC Versionsbeschreibung.doc"},
      {"Kestrel Gantry", 8.5, "deutsch", 1139, "Kestrel Gantry  8.50", true,
       "txt\\Kestrel Gantry Versionsbeschreibung.doc"},
      {"Kestrel Gantry 3", 8.5, "englisch", 1139, "Kestrel Gantry 3  8.50", true,
       "txt\\Kestrel Gantry 3 Versionsbeschreibung_Eng.doc"},
      {"Kestrel Gantry", 8.5, "französisch", 1139, "Kestrel Gantry  8.50", true,
       "txt\\Kestrel Gantry Versionsbeschreibung_Fra.doc"},
      {"Kestrel Gantry", 8.5, nullptr, 1139, "Kestrel Gantry  8.50", true, ""},
      {"Lifter Track 2", 8.5, nullptr, 1144, "Lifter Track 2  8.50", false,
       "txt\\Lifter Track 2 Versionsbeschreibung.doc"},
      {"p|DOC=p neu.doc|", 2023.01, nullptr, 1149, "p  2023 (SP 01)", true, "txt\\p neu.doc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + std::string(" ") + (c.language != nullptr ? c.language : "-"));
    CRegistry user;
    ASSERT_TRUE(user.Connect(HKEY_CURRENT_USER));
    user.DeleteKey("Software\\Orvane\\Kestrel Gantry\\PRL");
    if (c.language != nullptr)
      SetUserString("Software\\Orvane\\Kestrel Gantry\\PRL", "VEX Eingabe", c.language);
    // The Windows path below R, or empty when the row expects no document.
    const CString expected =
        *c.document != '\0' ? PathFromLinux(Root()) + "\\" + c.document : CString();
    Show(c.name, c.version, [&](CDlgInfo2& about) {
      EXPECT_EQ(about.m_strDocument, expected);
      EXPECT_EQ(Visible(about, IDC_INFO_TITLE), c.titleShown);
      EXPECT_EQ(Caption(about), c.caption);
      EXPECT_EQ(ControlText(about.GetDlgItem(IDC_INFO_TITLE)->m_hWnd), c.caption);
      EXPECT_EQ(ControlText(about.GetDlgItem(IDC_INFO_DESCRIPTION)->m_hWnd),
                "Statik für Stahlbau");
      // The pixel at (4, 4) tells the pictures apart through kPictureCorner.
      EXPECT_EQ(PixelAt(about.m_hWnd, CPoint(4, 4)), kPictureCorner.at(c.picture));
      // No document lies there.
      EXPECT_FALSE(Visible(about, IDC_INFO_DOCUMENT));
      EXPECT_FALSE(Visible(about, IDC_INFO_NEWEST));
    });
  }
}

// Only an actual file at the document path shows the two document buttons. Nothing there, or a
// folder of that name, hides them, while the web and mail buttons always show.
TEST_F(DlgInfo2Test, DocumentButtonsOnlyForARegularFile) {
  const struct {
    const char* what;
    std::function<void(const std::string&)> make;
    bool shown;
  } rows[] = {
      {"nothing", [](const std::string&) {}, false},
      {"a folder", [](const std::string& path) { fs::create_directories(path); }, false},
      {"a file", [](const std::string& path) { WriteBytes(path, "Neuerungen"); }, true},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    // remove_all clears both a file and a folder left by the previous row.
    fs::remove_all(Document(kStatikDocument));
    row.make(Document(kStatikDocument));
    Show("Statik", 8.5, [&](CDlgInfo2& about) {
      EXPECT_EQ(Visible(about, IDC_INFO_DOCUMENT), row.shown);
      EXPECT_EQ(Visible(about, IDC_INFO_NEWEST), row.shown);
      EXPECT_TRUE(Visible(about, IDC_INFO_WEB));
      EXPECT_TRUE(Visible(about, IDC_INFO_MAIL));
    });
  }
}

// ---- Layout --------------------------------------------------------------------------------

struct Layout {
  // The eight values in the order m_resize.Get fills them. The defaulted == compares all eight.
  int lp, tp, rp, bp, lo, to, ro, bo;
  bool operator==(const Layout&) const = default;
};

// Prints a Layout in gtest failure messages.
std::ostream& operator<<(std::ostream& out, const Layout& l) {
  return out << l.lp << "," << l.tp << "," << l.rp << "," << l.bp << " / " << l.lo << ","
             << l.to << "," << l.ro << "," << l.bo;
}

// The buttons stack in steps of 41.25 pixels, cut to whole pixels: 0, 41 (41.25), 82 (82.5) and
// 123 (123.75).
TEST_F(DlgInfo2Test, ControlsAreRegisteredOnceWithTheirTemplateSizes) {
  Show("Statik", 8.5, [](CDlgInfo2& about) {
    // The sizes the template gives, independent of where the layout put the controls since.
    const DialogTemplate* info = FindDialogTemplate(nullptr, IDD_DLGINFO2);
    ASSERT_NE(info, nullptr);
    std::map<int, CSize> size;
    for (const DialogItemTemplate& item : info->items) {
      CRect rect(item.rect.x, item.rect.y, item.rect.x + item.rect.cx, item.rect.y + item.rect.cy);
      about.MapDialogRect(&rect);
      size[item.id] = rect.Size();
    }
    // All four buttons get the width of the widest of them.
    int widest = 0;
    for (const int id : {IDC_INFO_WEB, IDC_INFO_MAIL, IDC_INFO_DOCUMENT, IDC_INFO_NEWEST})
      widest = std::max(widest, static_cast<int>(size[id].cx));
    // Each button is 33 pixels high, so t grows by 41.25 and is cut to whole pixels each time.
    for (const int id : {IDC_INFO_WEB, IDC_INFO_MAIL, IDC_INFO_DOCUMENT, IDC_INFO_NEWEST})
      ASSERT_EQ(size[id].cy, 33) << id;
    auto w = [&](int id) { return static_cast<int>(size[id].cx); };
    auto h = [&](int id) { return static_cast<int>(size[id].cy); };
    // In each row the first four values are percentages of the client size and the last four are
    // pixel offsets. The contact block, for example, has its top and bottom at 97% of the height,
    // and its top is moved up by its own height.
    const std::map<int, Layout> expected = {
        {IDC_INFO_CONTACT, {75, 97, 85, 97, 0, -h(IDC_INFO_CONTACT), w(IDC_INFO_CONTACT), 0}},
        {IDC_INFO_ADDRESS, {75, 50, 75, 50, 0, -h(IDC_INFO_ADDRESS), w(IDC_INFO_ADDRESS), 0}},
        {IDC_INFO_COPYRIGHT,
         {75, 50, 75, 50, 0, -h(IDC_INFO_ADDRESS) - h(IDC_INFO_COPYRIGHT), w(IDC_INFO_COPYRIGHT),
          -h(IDC_INFO_ADDRESS)}},
        {IDC_INFO_TITLE, {75, 2, 70, 2, 0, 0, w(IDC_INFO_TITLE), h(IDC_INFO_TITLE)}},
        {IDC_INFO_DESCRIPTION,
         {75, 2, 70, 2, 0, h(IDC_INFO_TITLE), w(IDC_INFO_DESCRIPTION),
          h(IDC_INFO_TITLE) + h(IDC_INFO_DESCRIPTION)}},
        {IDC_INFO_WEB, {75, 50, 75, 50, 0, 0, widest, 33}},
        {IDC_INFO_MAIL, {75, 50, 75, 50, 0, 41, widest, 41 + 33}},
        {IDC_INFO_DOCUMENT, {75, 50, 75, 50, 0, 82, widest, 82 + 33}},
        {IDC_INFO_NEWEST, {75, 50, 75, 50, 0, 123, widest, 123 + 33}},
    };
    for (const auto& [id, layout] : expected) {
      // Starting at -1 makes any field Get leaves unfilled show up as a mismatch.
      Layout got{-1, -1, -1, -1, -1, -1, -1, -1};
      about.m_resize.Get(about.GetDlgItem(id)->m_hWnd, got.lp, got.tp, got.rp, got.bp, got.lo,
                         got.to, got.ro, got.bo);
      EXPECT_EQ(got, layout) << id;
    }

    // A larger window: the buttons move with the middle, the contact data with the bottom.
    SetClientSize(about, CSize(800, 600));
    CRect client;
    about.GetClientRect(&client);
    ASSERT_EQ(client.Size(), CSize(800, 600));
    // 75% of 800 is 600 and 50% of 600 is 300. The web button has offsets 0, so it spans widest by
    // 33 from there.
    EXPECT_EQ(PlaceOf(about, IDC_INFO_WEB), CRect(600, 300, 600 + widest, 333));
    // 97% of 600 is 582.
    EXPECT_EQ(PlaceOf(about, IDC_INFO_CONTACT).bottom, 582);
    // Registered once: a second size leaves one entry per control behind.
    Layout web{};
    // Resizing must not register the controls again, so the web button keeps its first entry.
    about.m_resize.Get(about.GetDlgItem(IDC_INFO_WEB)->m_hWnd, web.lp, web.tp, web.rp, web.bp,
                       web.lo, web.to, web.ro, web.bo);
    EXPECT_EQ(web, expected.at(IDC_INFO_WEB));
  });
}

// ---- Buttons -------------------------------------------------------------------------------

class DlgInfo2ButtonTest : public DlgInfo2Test {
 protected:
  // Adds a recorder for started programs, a loopback server stored as UpdateServer, and an
  // existing document.
  void SetUp() override {
    DlgInfo2Test::SetUp();
    // Stands in for the desktop's program starter; Opened reads back what it was given.
    m_opener = std::make_unique<RecordingOpener>(root());
    SetUserString("Software\\VEX\\Kamsel", "UpdateServer", m_server.base().c_str());
    WriteBytes(Document(kStatikDocument), "alte Neuerungen");
  }
  void TearDown() override {
    m_opener.reset();
    DlgInfo2Test::TearDown();
  }

  // Clicks the button in the about box of "Statik".
  void Click(int id) {
    // Each click opens a fresh about box.
    Show("Statik", 8.5, [id](CDlgInfo2& about) { ClickControl(about.m_hWnd, id); });
  }
  std::vector<std::string> Opened() const {
    std::vector<std::string> arguments;
    // An EXPECT rather than an ASSERT, so a missing record fails the test but an empty list is
    // still returned.
    EXPECT_TRUE(m_opener->recording().ReadFromFifo(arguments));
    return arguments;
  }

  LoopbackServer m_server;
  std::unique_ptr<RecordingOpener> m_opener;
};

// The web button passes the configured address unchanged, query included. The document button
// passes the document's Linux path.
TEST_F(DlgInfo2ButtonTest, WebPageAndDocumentOpenInTheDesktopsPrograms) {
  const char address[] = "https://www.orvane.example/produkte?p=statik&x=1";
  SetUserString("Software\\VEX\\Kamsel", "WebPage", address);
  Click(IDC_INFO_WEB);
  EXPECT_EQ(Opened(), std::vector<std::string>{address});
  Click(IDC_INFO_DOCUMENT);
  EXPECT_EQ(Opened(), std::vector<std::string>{Document(kStatikDocument)});
}

// The page may be set in any form Windows opens.
TEST_F(DlgInfo2ButtonTest, WebPageInAnyAddressFormOpens) {
  const struct {
    const char* setting;
    const char* opened;
  } cases[] = {
      {"www.orvane.example/statik", "http://www.orvane.example/statik"},
      {"ftp://ftp.orvane.example/statik/", "ftp://ftp.orvane.example/statik/"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.setting);
    SetUserString("Software\\VEX\\Kamsel", "WebPage", c.setting);
    Click(IDC_INFO_WEB);
    EXPECT_EQ(Opened(), std::vector<std::string>{c.opened});
  }
}

// Mail opens the zip wizard, whose archive is Archiv.zip in the current working folder and whose
// subject is built from the name. The working folder is restored before the checks run.
TEST_F(DlgInfo2ButtonTest, MailStartsTheWizardWithTheArchiveInTheCurrentFolder) {
  const fs::path saved = fs::current_path();
  fs::create_directories(root() + "/arbeit");
  fs::current_path(root() + "/arbeit");
  CString subject, zipPath;
  ModalScript script;
  script.Then([](CDialog& about) { ClickControl(about.m_hWnd, IDC_INFO_MAIL); });
  script.Then([&](CDialog& sheet) {
    auto* wizard = dynamic_cast<CZipMailWiz*>(&sheet);
    ASSERT_NE(wizard, nullptr);
    zipPath = wizard->m_strZipPath;
    subject = ControlText(FindControl(wizard->GetActivePage()->m_hWnd, IDC_ZIPMAIL_SUBJECT));
  });
  SHOW_INFO("Statik", "", 8.5);
  fs::current_path(saved);
  EXPECT_EQ(script.Runs(), 2);
  EXPECT_EQ(subject, "Serviceanfrage Statik");
  EXPECT_EQ(zipPath, PathFromLinux(root() + "/arbeit") + "\\Archiv.zip");
}

// The newest description is fetched from UpdateServer with its name escaped (%20). It is stored in
// a new subfolder of the temporary folder with mode 0700, not as the file planted under the plain
// name.
TEST_F(DlgInfo2ButtonTest, NewestDescriptionIsLoadedIntoAFolderOfItsOwn) {
  m_server.serve(kNewestPath, "neueste Neuerungen");
  // A file under the plain name in the shared temporary folder is not the one opened.
  WriteBytes(env().tempDir() + "/" + kStatikDocument, "untergeschoben");
  Click(IDC_INFO_NEWEST);
  EXPECT_EQ(m_server.targets(), std::vector<std::string>{kNewestTarget});
  const std::vector<std::string> opened = Opened();
  ASSERT_EQ(opened.size(), 1u);
  const fs::path file = opened[0];
  EXPECT_EQ(file.filename(), kStatikDocument);
  // The parent's parent is the temporary folder, so the file lies exactly one folder deeper.
  EXPECT_EQ(file.parent_path().parent_path(), fs::path(env().tempDir()));
  EXPECT_EQ(ReadBytes(file), "neueste Neuerungen");
  struct stat status{};
  ASSERT_EQ(stat(file.parent_path().c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
}

// On a 404 one message box appears and nothing is opened. The check that follows shows this: the
// next start the opener records is the web page.
TEST_F(DlgInfo2ButtonTest, NewestDescriptionThatDoesNotArriveOpensNothing) {
  m_server.status(kNewestPath, 404);
  WriteBytes(env().tempDir() + "/" + kStatikDocument, "untergeschoben");
  MessageBoxRecorder boxes;
  Click(IDC_INFO_NEWEST);
  ASSERT_EQ(boxes.count(), 1u);
  EXPECT_EQ(boxes.last().text, kNotLoaded);
  // Nothing of the failed call is left in the temporary folder.
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(env().tempDir()))
    left.push_back(entry.path().filename());
  // Only the planted file remains.
  EXPECT_EQ(left, std::vector<std::string>{kStatikDocument});
  // The next program the about box starts is the first the opener sees.
  Click(IDC_INFO_WEB);
  EXPECT_EQ(Opened(), std::vector<std::string>{"https://www.orvane.example/"});
}

// ---- F1 and the installation data -----------------------------------------------------------

TEST_F(DlgInfo2Test, F1ShowsTheInstallationDataAndCopyTakesItAll) {
  // F1 opens the installation data dialog. Copy puts the edit's whole text on the clipboard and
  // leaves an empty selection. Another edit's paste shows what the clipboard holds.
  SetUserString("software\\vex\\BaseDesk", "VEXInstallDir", PathFromLinux(Root()));
  CString shown, pasted;
  // The two start values differ, so equal values afterwards must come from EM_GETSEL.
  DWORD start = 1, end = 2;
  ModalScript script;
  script.Then([](CDialog&) { PressKey(VK_F1); });
  script.Then([&](CDialog& dialog) {
    ASSERT_NE(dynamic_cast<CSetupInfo*>(&dialog), nullptr);
    const HWND edit = FindControl(dialog.m_hWnd, IDC_SETUPINFO_TEXT);
    shown = ControlText(edit);
    ClickControl(dialog.m_hWnd, IDC_SETUPINFO_COPY);
    SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    // What another edit pastes is what the clipboard holds.
    const HWND other = CreateWindowEx(0, "EDIT", "", WS_CHILD | ES_MULTILINE, 0, 0, 100, 100,
                                      dialog.m_hWnd, nullptr, nullptr, nullptr);
    SendMessage(other, WM_PASTE, 0, 0);
    pasted = ControlText(other);
  });
  SHOW_INFO("Statik", "", 8.5);
  EXPECT_EQ(script.Runs(), 2);
  // 23 characters: "Systeminformationen" (19) plus two CRLF (4).
  EXPECT_EQ(shown.Left(23), "Systeminformationen\r\n\r\n");
  EXPECT_NE(shown.Find("Schreibzugriff auf 'VEXInstallDir' =\tOk\r\n"), -1);
  EXPECT_EQ(pasted, shown);
  EXPECT_EQ(start, end);
}

// The catalogue named by VEX_PARLANCE_CATALOGUE translates texts in both dialogs.
TEST_F(DlgInfo2Test, CatalogueTranslatesBothDialogs) {
  // Fields are separated by tabs and end with the original text and its translation. Line breaks
  // inside a text are written as two-character escapes.
  WriteBytes(root() + "/katalog.txt",
             "VEX Eingabe\tkamsel\tSetupInfo\tSysteminformationen\\r\\n\\r\\n\t"
             "System information\\r\\n\\r\\n\n"
             "VEX Eingabe\tkamsel\tDlgInfo\tORVANE im Web\tORVANE on the web\n"
             "VEX Eingabe\tkamsel\tDlgInfo\t" + std::string(kNotLoaded) + "\tNot loaded.\n");
  // Overwrite flag 1; TearDown unsets the variable.
  setenv("VEX_PARLANCE_CATALOGUE", (root() + "/katalog.txt").c_str(), 1);
  CString web, text;
  ModalScript script;
  script.Then([&](CDialog& about) {
    web = ControlText(FindControl(about.m_hWnd, IDC_INFO_WEB));
    PressKey(VK_F1);
  });
  script.Then([&](CDialog& info) { text = ControlText(FindControl(info.m_hWnd, IDC_SETUPINFO_TEXT)); });
  SHOW_INFO("Statik", "", 8.5);
  EXPECT_EQ(web, "ORVANE on the web");
  // 22 characters: "System information" (18) plus two CRLF (4).
  EXPECT_EQ(text.Left(22), "System information\r\n\r\n");
}

// Pictures to look at: the about box at its template size and larger, and the installation
// data.
TEST_F(DlgInfo2Test, SavesPictures) {
  // Writes PNGs for inspection only. The checks are just that each save succeeds and that both
  // steps ran.
  fs::create_directories(WIZARD_PICTURES);
  WriteBytes(Document(kStatikDocument), "Neuerungen");
  SetUserString("software\\vex\\BaseDesk", "VEXInstallDir", PathFromLinux(Root()));
  const std::string folder = WIZARD_PICTURES;
  ModalScript script;
  script.Then([&](CDialog& about) {
    EXPECT_TRUE(SaveWindowAsPng(about.m_hWnd, PathFromLinux(folder + "/about_statik.png")));
    SetClientSize(about, CSize(800, 600));
    EXPECT_TRUE(SaveWindowAsPng(about.m_hWnd, PathFromLinux(folder + "/about_statik_800x600.png")));
    PressKey(VK_F1);
  });
  script.Then([&](CDialog& info) {
    EXPECT_TRUE(SaveWindowAsPng(info.m_hWnd, PathFromLinux(folder + "/setup_info.png")));
  });
  // 2023.01 gives the service pack caption, as in the title tests.
  SHOW_INFO("Statik", "Statik für Stahlbau und Holzbau", 2023.01);
  EXPECT_EQ(script.Runs(), 2);
}

}  // namespace
