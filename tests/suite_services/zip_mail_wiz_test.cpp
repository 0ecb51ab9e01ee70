// The support request wizard, started through its export and driven through the sheet.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "common/Registry.h"
#include "platform/gdi/gdi.h"
#include "suite_services/zip_mail_resource.h"
#include "zip_mail_fixture.h"

using namespace vex::ui::test;

namespace {

// The box every run that reaches sending records first, before any packing or sender message;
// boxes are compared as whole texts, so its line breaks must match the wizard's wording exactly.
constexpr char kHint[] =
    "Hinweis: Bei einigen Outlook-Versionen wird die nun generierte eMail\n"
    "zunächst im Ordner 'Postausgang' gespeichert, bis Sie die Funktion\n"
    "'Senden und Empfangen' aufrufen.";
// Expected as the last box when the mail could not be handed over, after the sender's own message
// from kSendFailed or kLoadFailed.
constexpr char kMailProgramFailed[] =
    "Fehler beim Aufruf des Mailprogramms!\n\n"
    "Stellen Sie sicher, dass Ihr Mailprogramm die\n"
    "Schnittstelle MAPI ('Messaging Application Programming Interface')\n"
    "unterstützt. Andernfalls können Sie die e-mail manuell erstellen und\n"
    "die Datei 'archiv.zip' als Anlage einfügen.";
// The sender's message when the mail library loads but its send call returns a failure.
constexpr char kSendFailed[] = "Die E-Mail konnte nicht gesendet werden.";
// The sender's message when the library named in VEX_MAPI_LIBRARY cannot be loaded at all.
constexpr char kLoadFailed[] = "Die Unterstützung für das Mailsystem konnte nicht geladen werden.";

// Back, Next and Finish as enabled and shown.
struct Buttons {
  // Each is true only when the button is both visible and enabled, so a hidden but enabled Finish
  // counts as off.
  bool back, next, finish;
  // The defaulted equality lets EXPECT_EQ compare whole vectors of Buttons page by page.
  bool operator==(const Buttons&) const = default;
};

// The buttons are looked up on the sheet's window, not the active page, because the wizard buttons
// belong to the sheet.
Buttons ButtonsOf(CDialog& sheet) {
  auto on = [&](int id) {
    const HWND button = FindControl(sheet.m_hWnd, id);
    return IsVisible(button) && IsEnabled(button);
  };
  return {on(ID_WIZBACK), on(ID_WIZNEXT), on(ID_WIZFINISH)};
}

// Lets gtest print a mismatching Buttons value as readable flags rather than raw bytes.
std::ostream& operator<<(std::ostream& out, const Buttons& b) {
  return out << "back " << b.back << ", next " << b.next << ", finish " << b.finish;
}

class ZipMailWizTest : public ZipMailFixture {
 protected:
  // The title's weight and whether the picture holds a bitmap of its own size, on the page shown.
  void ExpectTitleAndPicture(CDialog& sheet) {
    // The title's font comes from WM_GETFONT; a weight of 700 is the bold weight in LOGFONT.
    const HWND title = wizard::Control(sheet, IDC_ZIPMAIL_TITLE);
    LOGFONT font{};
    GetObject(reinterpret_cast<HGDIOBJ>(SendMessage(title, WM_GETFONT, 0, 0)), sizeof font, &font);
    EXPECT_EQ(font.lfWeight, 700) << wizard::PageTitle(sheet);
    const HWND picture = wizard::Control(sheet, IDC_ZIPMAIL_PICTURE);
    CRect place;
    GetWindowRect(picture, &place);
    BITMAP bitmap{};
    // STM_GETIMAGE yields the bitmap currently set on the picture; GetObject returns 0 when there
    // is none, so the assertion stops before any sizes are compared.
    const auto image =
        reinterpret_cast<HGDIOBJ>(SendMessage(picture, STM_GETIMAGE, IMAGE_BITMAP, 0));
    ASSERT_NE(GetObject(image, sizeof bitmap, &bitmap), 0) << wizard::PageTitle(sheet);
    // The bitmap must match the control's window rectangle exactly in both width and height.
    EXPECT_EQ(bitmap.bmWidth, place.Width());
    EXPECT_EQ(bitmap.bmHeight, place.Height());
  }

  // Runs the wizard through Next and Next to the file page, where finish takes over.
  void RunToFiles(const char* title, std::function<void(CDialog&)> onFiles,
                  std::function<void(CDialog&)> onArchive = nullptr) {
    // Each Then step receives the next modal dialog opened, in order, so later callers can chain
    // steps for dialogs that finishing opens.
    ModalScript script;
    script.Then([&](CDialog& sheet) {
      // Pumps first, so the first page has finished setting up before Next is pressed.
      PumpWaitingMessages();
      wizard::Next(sheet);
      // onArchive runs on the middle page, where the path and the delete tick box live; callers
      // use it to set that box.
      if (onArchive) onArchive(sheet);
      wizard::Next(sheet);
      // Every caller passes a callback that ends the sheet, such as wizard::Finish; WIZARD_ZIPMAIL
      // below runs the sheet and the script runs inside it.
      onFiles(sheet);
    });
    WIZARD_ZIPMAIL("Archiv.zip", title);
  }
};

TEST_F(ZipMailWizTest, StartShowsPathQueuedFilesAndThePagesInTheirOrder) {
  const std::filesystem::path linuxRoot("/");
  struct Row {
    std::string folder;  // "" for T
    const char* zipName;
    CString shown;
  };
  // Expected text of the path page: in T the name becomes the full inside path, in the Linux root
  // a backslash followed by the name, and a name that carries a folder is shown as given.
  const Row rows[] = {{"", "Archiv.zip", Inside("Archiv.zip")},
                      {"/", "Archiv.zip", "\\Archiv.zip"},
                      {"", "sub\\x.zip", "sub\\x.zip"}};
  const CString a = Queue("a.txt");
  const CString b = Queue("b.txt");
  // The queued files go to the first wizard only, so later rows expect an empty file list.
  bool first = true;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.zipName + std::string(" in ") + row.folder);
    const std::string folder = row.folder.empty() ? Folder() : row.folder;
    // The current folder is switched per row; the check after the wizard returns proves the wizard
    // leaves it where it was.
    std::filesystem::current_path(folder);
    CString caption, path;
    std::vector<CString> titles, files;
    std::vector<Buttons> buttons;
    ModalScript script;
    script.Then([&](CDialog& sheet) {
      caption = ControlText(sheet.m_hWnd);
      // Records title and buttons on each of the three pages; Next is pressed only on the first
      // two, so the file page stays active for the Back below.
      for (int page = 0; page < 3; ++page) {
        PumpWaitingMessages();
        titles.push_back(wizard::PageTitle(sheet));
        buttons.push_back(ButtonsOf(sheet));
        ExpectTitleAndPicture(sheet);
        if (page == 1) path = ControlText(wizard::Control(sheet, IDC_ZIPMAIL_PATH));
        if (page == 2) files = Items(wizard::Control(sheet, IDC_ZIPMAIL_FILES));
        if (page < 2) wizard::Next(sheet);
      }
      // Back and Next once more: the buttons follow the page again.
      wizard::Back(sheet);
      PumpWaitingMessages();
      // Recorded after Back, so this fourth entry must equal the middle page's buttons again.
      buttons.push_back(ButtonsOf(sheet));
      wizard::Cancel(sheet);
    });
    WIZARD_ZIPMAIL(row.zipName, "test");
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::path(folder));
    EXPECT_EQ(caption, "Zip & Mail Assistent");
    EXPECT_EQ(path, row.shown);
    const std::vector<CString> expectedTitles = {"Nachricht eingeben", "Willkommen",
                                                 "Auswahl der Dateien"};
    EXPECT_EQ(titles, expectedTitles);
    // First page: Next only; middle page: Back and Next; file page: Back and Finish; then the
    // middle page again after Back.
    const std::vector<Buttons> expectedButtons = {
        {false, true, false}, {true, true, false}, {true, false, true}, {true, true, false}};
    EXPECT_EQ(buttons, expectedButtons);
    // The queue goes to the first wizard only.
    const std::vector<CString> expectedFiles =
        first ? std::vector<CString>{a, b} : std::vector<CString>{};
    EXPECT_EQ(files, expectedFiles);
    first = false;
  }
  // Every row ends with Cancel, so the mail library is never called.
  EXPECT_EQ(CallCount(), 0);
}

// The support address in the machine's settings, the sales address in the user's, and a
// catalogue that shows the support address S as S'.
TEST_F(ZipMailWizTest, RecipientFollowsTheProgramTitle) {
  // Support is set in the machine's settings only, sales in both the machine's and the user's, and
  // service in the user's only.
  const CString support = "hilfe@orvane.example", shown = "hilfe-en@orvane.example",
                sales = "verkauf@orvane.example", service = "dienst@orvane.example";
  {
    CRegistry machine;
    ASSERT_TRUE(machine.Connect(HKEY_LOCAL_MACHINE));
    ASSERT_TRUE(machine.Create("Software\\VEX\\Kamsel"));
    ASSERT_TRUE(machine.SetStringValue("SupportAddress", support));
    ASSERT_TRUE(machine.SetStringValue("SalesAddress", "vom-rechner@orvane.example"));
    CRegistry user;
    ASSERT_TRUE(user.Connect(HKEY_CURRENT_USER));
    ASSERT_TRUE(user.Create("Software\\VEX\\Kamsel"));
    ASSERT_TRUE(user.SetStringValue("SalesAddress", sales));
    ASSERT_TRUE(user.SetStringValue("ServiceAddress", service));
  }
  // A tab-separated catalogue line that maps the support address to the one in shown.
  WriteBytes(root() + "/katalog.txt",
             "# the support address, shown otherwise\n"
             "vex eingabe\tKAMSEL\tzipmail\t" +
                 support.str() + "\t" + shown.str() + "\n");
  setenv("VEX_PARLANCE_CATALOGUE", (root() + "/katalog.txt").c_str(), 1);

  const struct {
    const char* title;
    CString recipient;
  } rows[] = {{"PYLON 2005", support},
              {"Kestrel Gantry 2023", support},
              {"xx Kestrel Gantry Expert", sales},
              {"Statik", shown}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.title);
    CString recipient;
    std::vector<CString> listed;
    ModalScript script;
    script.Then([&](CDialog& sheet) {
      recipient = ControlText(wizard::Control(sheet, IDC_ZIPMAIL_RECIPIENT));
      listed = Items(wizard::Control(sheet, IDC_ZIPMAIL_RECIPIENT));
      wizard::Cancel(sheet);
    });
    WIZARD_ZIPMAIL("Archiv.zip", row.title);
    EXPECT_EQ(recipient, row.recipient);
    // Whatever the title, the recipient list holds only the user's service address.
    EXPECT_EQ(listed, std::vector<CString>{service});
  }
}

TEST_F(ZipMailWizTest, SubjectCarriesTheCustomerNumber) {
  const struct {
    // The value is written under BaseDesk in the user's settings; for 0 it is deleted instead, so
    // the subject loses its ", WAWI=" suffix.
    DWORD customer;  // 0: no value
    const char* subject;
  } rows[] = {{4711, "Serviceanfrage test, WAWI=4711"}, {0, "Serviceanfrage test"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.subject);
    CRegistry user;
    ASSERT_TRUE(user.Connect(HKEY_CURRENT_USER));
    ASSERT_TRUE(user.Create("Software\\VEX\\BaseDesk"));
    if (row.customer != 0)
      ASSERT_TRUE(user.SetDoubleWordValue("WAWI", row.customer));
    else
      user.DeleteValue("WAWI");
    // No onArchive step, so the delete flag keeps its default.
    RunToFiles("test", wizard::Finish);
    ASSERT_NE(LastCall(), nullptr);
    EXPECT_EQ(LastCall()->subject, row.subject);
    // Without a setting the recipient is the default under the reserved domain.
    ASSERT_EQ(LastCall()->recipients.size(), 1u);
    // No address is set in this test's settings, so the default recipient is expected.
    EXPECT_EQ(LastCall()->recipients[0].name, "support@orvane.example");
  }
}

TEST_F(ZipMailWizTest, ExplanationTypedAndConfirmedBecomesTheNote) {
  ModalScript script;
  script.Then([&](CDialog& sheet) {
    // Each click opens the explanation dialog: the first meets the second script step, and the
    // second meets the third, so the note must survive a reopening that ends in Cancel.
    Click(wizard::Control(sheet, IDC_ZIPMAIL_EXPLAIN));
    Click(wizard::Control(sheet, IDC_ZIPMAIL_EXPLAIN));
    wizard::Next(sheet);
    wizard::Next(sheet);
    wizard::Finish(sheet);
  });
  CString shownAgain;
  script.Then([&](CDialog& dialog) {
    EXPECT_EQ(ControlText(dialog.m_hWnd), "Bitte geben Sie Ihre Erläuterung hier ein");
    char className[32] = {};
    GetClassName(FindControl(dialog.m_hWnd, IDC_MSG_TEXT), className, sizeof className);
    // The explanation control must be a rich edit of this class.
    EXPECT_STREQ(className, "RichEdit20A") << "the explanation is a rich edit";
    TypeInto(FindControl(dialog.m_hWnd, IDC_MSG_TEXT), "Der Träger");
    // Return inside the rich edit starts a new line, which comes back as CR LF, as the check below
    // shows.
    PressKey(VK_RETURN);
    TypeText("biegt sich.");
    Click(FindControl(dialog.m_hWnd, IDOK));
  });
  script.Then([&](CDialog& dialog) {
    shownAgain = ControlText(FindControl(dialog.m_hWnd, IDC_MSG_TEXT));
    // Text typed in the reopened dialog and then cancelled must leave the note as first confirmed.
    TypeInto(FindControl(dialog.m_hWnd, IDC_MSG_TEXT), " Verworfen.");
    Click(FindControl(dialog.m_hWnd, IDCANCEL));
  });
  WIZARD_ZIPMAIL("Archiv.zip", "test");
  EXPECT_EQ(shownAgain, "Der Träger\r\nbiegt sich.");
  ASSERT_NE(LastCall(), nullptr);
  // No files: no archive, and nothing added behind the text.
  EXPECT_EQ(LastCall()->note, "Der Träger\r\nbiegt sich.");
  EXPECT_TRUE(LastCall()->files.empty());
  EXPECT_FALSE(FileExists(Path("Archiv.zip")));
}

TEST_F(ZipMailWizTest, FinishPacksTheListedFilesAndMailsTheArchive) {
  const struct {
    bool deleteAfterSending;
    bool zipStays;
  } rows[] = {{false, true}, {true, false}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.deleteAfterSending);
    m_boxes.clear();
    std::filesystem::remove(Path("Archiv.zip"));
    // Four files are queued; items 1 and 3 (b.txt and d.txt) are removed by a click and a
    // Ctrl-click, so only a.txt and c.txt are packed.
    for (const char* name : {"a.txt", "b.txt", "c.txt", "d.txt"}) Queue(name);
    ModalScript script;
    script.Then([&](CDialog& sheet) {
      Click(wizard::Control(sheet, IDC_ZIPMAIL_EXPLAIN));
      wizard::Next(sheet);
      EXPECT_TRUE(Tick(wizard::Control(sheet, IDC_ZIPMAIL_DELETE),
                       row.deleteAfterSending ? BST_CHECKED : BST_UNCHECKED));
      wizard::Next(sheet);
      const HWND list = wizard::Control(sheet, IDC_ZIPMAIL_FILES);
      ClickListItem(list, 1);
      ClickListItem(list, 3, {VK_CONTROL});
      Click(wizard::Control(sheet, IDC_ZIPMAIL_REMOVE));
      wizard::Finish(sheet);
    });
    script.Then([&](CDialog& dialog) {
      TypeInto(FindControl(dialog.m_hWnd, IDC_MSG_TEXT), "Bitte prüfen.");
      Click(FindControl(dialog.m_hWnd, IDOK));
    });
    WIZARD_ZIPMAIL("Archiv.zip", "test");

    ASSERT_GE(m_boxes.count(), 1u);
    // Only the hint appears; a second box would mean a file failed to pack.
    EXPECT_EQ(m_boxes.boxes()[0].text, kHint);
    EXPECT_EQ(m_boxes.count(), 1u);
    // With the delete flag ticked the archive is gone after sending; unticked it stays to be read
    // back.
    EXPECT_EQ(FileExists(Path("Archiv.zip")), row.zipStays);
    if (row.zipStays) {
      EXPECT_EQ(ZipEntries(Path("Archiv.zip")), "a.txt=Inhalt von a.txt\nc.txt=Inhalt von c.txt\n");
    }
    const FakeMapiCall* call = LastCall();
    ASSERT_NE(call, nullptr);
    ASSERT_EQ(call->recipients.size(), 1u);
    EXPECT_EQ(call->recipients[0].recipientClass, 1u);
    EXPECT_EQ(call->subject, "Serviceanfrage test");
    const std::string body = "Bitte prüfen.";
    // The note is the typed body plus one space, and the attachment position equals the body's
    // length, so it points at that appended space.
    EXPECT_EQ(call->note, body + " ");
    ASSERT_EQ(call->files.size(), 1u);
    EXPECT_EQ(call->files[0].path, Inside("Archiv.zip").str());
    EXPECT_EQ(call->files[0].position, body.size());
    // The attachment is handed over without a display name of its own.
    EXPECT_FALSE(call->files[0].hasName);
    EXPECT_EQ(call->flags, MAPI_LOGON_UI);
  }
}

// Two chosen files of one name both go in, under the folders that tell them apart; a file listed
// twice goes in once; a file deleted meanwhile is named to the user, in the wizard's language,
// before the mail goes.
TEST_F(ZipMailWizTest, FilesThatCannotGoInAreNamedBeforeTheMailAndTwinsKeepTheirFolders) {
  const std::string german =
      "Folgende Dateien konnten nicht in das Zip-Archiv aufgenommen werden:\n\n%s\n\n"
      "Stellen Sie sicher, dass die Dateien vorhanden und lesbar sind,\n"
      "und fügen Sie sie gegebenenfalls manuell als Anlage ein.";
  std::string escaped;
  // Each newline becomes a literal backslash-n so the whole message fits on a single catalogue
  // line.
  for (char ch : german) escaped += ch == '\n' ? std::string("\\n") : std::string(1, ch);
  WriteBytes(root() + "/katalog.txt",
             "VEX Eingabe\tkamsel\tZipMail\t" + Cp1252ToUtf8(escaped) + "\tNot packed:\\n%s\n");
  const struct {
    bool catalogue;
    const char* format;
  } rows[] = {{false, german.c_str()}, {true, "Not packed:\n%s"}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.catalogue ? "translated" : "German");
    // The catalogue is set only for the second row; TearDown unsets it.
    if (row.catalogue) setenv("VEX_PARLANCE_CATALOGUE", (root() + "/katalog.txt").c_str(), 1);
    m_boxes.clear();
    const int callsBefore = CallCount();
    // Two files named Pos1.rtf in different folders, a.txt queued twice, and weg.txt, which is
    // deleted before Finish.
    Queue("d1/Pos1.rtf");
    Queue("d2/Pos1.rtf");
    Queue("a.txt");
    const CString gone = Queue("weg.txt");
    Queue("a.txt");
    // How many boxes were shown when the mail program was called.
    struct Seen {
      MessageBoxRecorder* boxes;
      size_t atSending = 0;
    } seen{&m_boxes};
    Fake<FakeMapiSetCallbackFn>("FakeMapiSetCallback")(
        [](void* context) {
          auto* state = static_cast<Seen*>(context);
          // Records how many boxes had appeared when the mail call came; the expected 2 proves the
          // warning precedes sending.
          state->atSending = state->boxes->count();
        },
        &seen);
    // The delete flag unticked, so the archive stays to be looked at.
    RunToFiles(
        "test",
        [&](CDialog& sheet) {
          // Deleted only after the file page lists it, so packing finds it missing.
          std::filesystem::remove(Path("weg.txt"));
          wizard::Finish(sheet);
        },
        [](CDialog& sheet) { Tick(wizard::Control(sheet, IDC_ZIPMAIL_DELETE), BST_UNCHECKED); });
    Fake<FakeMapiSetCallbackFn>("FakeMapiSetCallback")(nullptr, nullptr);

    CString named;
    // The expected warning: the row's format with the missing file's inside path filled in.
    named.Format(row.format, gone.GetString());
    std::vector<CString> texts;
    for (const auto& box : m_boxes.boxes()) texts.push_back(box.text);
    EXPECT_EQ(texts, (std::vector<CString>{kHint, named}));
    ASSERT_EQ(m_boxes.count(), 2u);
    // The last box is the missing-file warning, shown as a warning with only OK.
    EXPECT_EQ(m_boxes.last().type, static_cast<UINT>(MB_OK | MB_ICONWARNING));
    EXPECT_EQ(seen.atSending, 2u);
    // Both Pos1.rtf files keep their folder names, and a.txt appears once although it was queued
    // twice.
    EXPECT_EQ(ZipEntries(Path("Archiv.zip")),
              "d1/Pos1.rtf=Inhalt von d1/Pos1.rtf\nd2/Pos1.rtf=Inhalt von d2/Pos1.rtf\n"
              "a.txt=Inhalt von a.txt\n");
    // Exactly one mail call per run despite the missing file.
    EXPECT_EQ(CallCount() - callsBefore, 1);
    ASSERT_NE(LastCall(), nullptr);
    EXPECT_EQ(LastCall()->files.size(), 1u);
  }
}

TEST_F(ZipMailWizTest, BackFromTheFilePageBuildsTheArchiveThatCancelLeaves) {
  Queue("a.txt");
  ModalScript script;
  script.Then([&](CDialog& sheet) {
    wizard::Next(sheet);
    wizard::Next(sheet);
    // Back from the file page already writes the archive; the Cancel that follows must leave it in
    // place.
    wizard::Back(sheet);
    wizard::Cancel(sheet);
  });
  WIZARD_ZIPMAIL("Archiv.zip", "test");
  EXPECT_EQ(ZipEntries(Path("Archiv.zip")), "a.txt=Inhalt von a.txt\n");
  EXPECT_EQ(CallCount(), 0);
}

TEST_F(ZipMailWizTest, MailNotHandedOverKeepsTheArchiveAndSaysSo) {
  const struct {
    const char* name;
    std::string library;
    const char* senderMessage;
  } rows[] = {{"send fails", MAPI_FAKE_LIBRARY, kSendFailed},
              {"no mail library", root() + "/fehlt.so", kLoadFailed}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    m_boxes.clear();
    setenv("VEX_MAPI_LIBRARY", row.library.c_str(), 1);
    // Scripted on the fake loaded in SetUp; in the second row that fake is never reached.
    ScriptResult(MAPI_E_FAILURE);
    const int callsBefore = CallCount();
    Queue("a.txt");
    RunToFiles("test", wizard::Finish,
               [](CDialog& sheet) { Tick(wizard::Control(sheet, IDC_ZIPMAIL_DELETE)); });
    std::vector<CString> texts;
    for (const auto& box : m_boxes.boxes()) texts.push_back(box.text);
    const std::vector<CString> expected = {kHint, row.senderMessage, kMailProgramFailed};
    EXPECT_EQ(texts, expected);
    EXPECT_TRUE(FileExists(Path("Archiv.zip")));
    // One fake call when the library loaded, none when it could not.
    EXPECT_EQ(CallCount() - callsBefore, row.library == MAPI_FAKE_LIBRARY ? 1 : 0);
  }
}

TEST_F(ZipMailWizTest, ChangingThePathAsksBeforeAnExistingFile) {
  WriteBytes(Path("vorhanden.zip"), "alt");
  // The recorder answers the overwrite question with No.
  m_boxes.answer(IDNO);
  CString afterNo, afterNew;
  ModalScript script;
  script.Then([&](CDialog& sheet) {
    wizard::Next(sheet);
    // The first click opens the file dialog of the second step; the second click opens the one of
    // the third step.
    Click(wizard::Control(sheet, IDC_ZIPMAIL_CHANGE));
    afterNo = ControlText(wizard::Control(sheet, IDC_ZIPMAIL_PATH));
    Click(wizard::Control(sheet, IDC_ZIPMAIL_CHANGE));
    afterNew = ControlText(wizard::Control(sheet, IDC_ZIPMAIL_PATH));
    wizard::Cancel(sheet);
  });
  bool stillOpen = false;
  script.Then([&](CDialog& dialog) {
    const HWND name = FindControl(dialog.m_hWnd, IDC_FILE_NAME);
    // The dialog starts with the archive's name; it is replaced.
    EXPECT_EQ(ControlText(name), "Archiv.zip");
    SetWindowText(name, "");
    TypeInto(name, "vorhanden.zip");
    PressKey(VK_RETURN);
    // After No, the file dialog must still be open, so the user can choose again.
    stillOpen = IsVisible(dialog.m_hWnd);
    Click(FindControl(dialog.m_hWnd, IDCANCEL));
  });
  script.Then([&](CDialog& dialog) {
    const HWND name = FindControl(dialog.m_hWnd, IDC_FILE_NAME);
    SetWindowText(name, "");
    TypeInto(name, "neu.zip");
    PressKey(VK_RETURN);
  });
  WIZARD_ZIPMAIL("Archiv.zip", "test");
  ASSERT_EQ(m_boxes.count(), 1u);
  EXPECT_EQ(m_boxes.last().type, static_cast<UINT>(MB_YESNO | MB_ICONWARNING));
  EXPECT_TRUE(stillOpen);
  // Cancelling after No leaves the path as it was; choosing a new name replaces it.
  EXPECT_EQ(afterNo, Inside("Archiv.zip"));
  EXPECT_EQ(afterNew, Inside("neu.zip"));
  // The existing file is never overwritten by the question alone.
  EXPECT_EQ(ReadBytes(Path("vorhanden.zip")), "alt");
}

TEST_F(ZipMailWizTest, AddingFilesTakesEveryChosenOne) {
  // 300 names of 40 characters, together far beyond the dialog's 4096-character buffer.
  std::filesystem::create_directories(Path("viele"));
  std::vector<CString> expected;
  for (int i = 0; i < 300; ++i) {
    char name[64];
    // Each name is 6 + 3 + 1 + 26 + 4 = 40 characters; 300 of them make 12000, about three times
    // the buffer.
    std::snprintf(name, sizeof name, "datei_%03d_%s.txt", i, std::string(26, 'x').c_str());
    ASSERT_EQ(std::strlen(name), 40u);
    WriteBytes(Path("viele/") + name, "x");
    expected.push_back(Inside("viele\\") + name);
  }
  // The file dialog opens in the current folder, so it lists the 300 files.
  std::filesystem::current_path(Path("viele"));
  std::vector<CString> listed;
  ModalScript script;
  script.Then([&](CDialog& sheet) {
    wizard::Next(sheet);
    wizard::Next(sheet);
    Click(wizard::Control(sheet, IDC_ZIPMAIL_ADD));
    listed = Items(wizard::Control(sheet, IDC_ZIPMAIL_FILES));
    wizard::Cancel(sheet);
  });
  script.Then([&](CDialog& dialog) {
    const HWND list = FindControl(dialog.m_hWnd, IDC_FILE_LIST);
    // Item 0 is the parent entry; Shift+End then extends the selection to the last file.
    ClickListItem(list, 1);  // the first file, below "[..]"
    PressKey(VK_END, {VK_SHIFT});
    Click(FindControl(dialog.m_hWnd, IDOK));
  });
  WIZARD_ZIPMAIL("Archiv.zip", "test");
  // All 300 files must reach the list, in the same order as created.
  EXPECT_EQ(listed, expected);
}

// The desktop mail library with a stub xdg-email first on PATH that records its arguments.
TEST_F(ZipMailWizTest, DesktopMailProgramGetsACopyThatOutlivesTheArchive) {
  // Without this variable the wizard takes the desktop mail route that calls xdg-email.
  unsetenv("VEX_MAPI_LIBRARY");
  const std::string savedPath = getenv("PATH") != nullptr ? getenv("PATH") : "";
  const std::string stub = root() + "/stub/xdg-email";
  // The stub writes each argument followed by a NUL, so arguments holding spaces still split
  // unambiguously.
  WriteBytes(stub, "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\0' \"$a\"; done > '" + root() +
                       "/xdg-args'\n");
  // owner_all includes execute, so PATH lookup can run the stub.
  std::filesystem::permissions(stub, std::filesystem::perms::owner_all);
  // The stub's folder goes ahead of the saved PATH; it is restored right after the run.
  setenv("PATH", (root() + "/stub:" + savedPath).c_str(), 1);
  Queue("a.txt");
  Queue("c.txt");
  RunToFiles("test", wizard::Finish);
  setenv("PATH", savedPath.c_str(), 1);

  // The delete flag was left set: the wizard's archive is gone once the mail was handed over.
  EXPECT_FALSE(FileExists(Path("Archiv.zip")));
  const std::string log = ReadBytes(root() + "/xdg-args");
  std::vector<std::string> arguments;
  // Splits the log at each NUL; since the stub ends every argument with one, nothing is dropped.
  for (size_t start = 0, end; (end = log.find('\0', start)) != std::string::npos; start = end + 1)
    arguments.push_back(log.substr(start, end - start));
  std::string attached;
  // Takes the value after the last --attach.
  for (size_t i = 0; i + 1 < arguments.size(); ++i)
    if (arguments[i] == "--attach") attached = arguments[i + 1];
  ASSERT_FALSE(attached.empty()) << log;
  const std::filesystem::path copy(attached);
  EXPECT_EQ(copy.filename(), "Archiv.zip");
  // The copy lies in a folder of its own, beside a mail.eml.
  EXPECT_TRUE(FileExists((copy.parent_path() / "mail.eml").string()));
  // The copy still reads back whole after the wizard deleted its own archive.
  EXPECT_EQ(ZipEntries(attached), "a.txt=Inhalt von a.txt\nc.txt=Inhalt von c.txt\n");
}

// Pictures of the three pages and the explanation dialog, to look at.
TEST_F(ZipMailWizTest, PicturesOfThePagesAndTheDialog) {
  std::filesystem::create_directories(WIZARD_PICTURES);
  const CString folder = PathFromLinux(WIZARD_PICTURES);
  Queue("Statik.pos");
  Queue("Bericht.rtf");
  ModalScript script;
  script.Then([&](CDialog& sheet) {
    PumpWaitingMessages();
    // Taken after pumping, so the first page is fully drawn.
    EXPECT_TRUE(SaveWindowAsPng(sheet.m_hWnd, folder + "\\zipmail_message.png"));
    Click(wizard::Control(sheet, IDC_ZIPMAIL_EXPLAIN));
    wizard::Next(sheet);
    EXPECT_TRUE(SaveWindowAsPng(sheet.m_hWnd, folder + "\\zipmail_archive.png"));
    wizard::Next(sheet);
    EXPECT_TRUE(SaveWindowAsPng(sheet.m_hWnd, folder + "\\zipmail_files.png"));
    wizard::Cancel(sheet);
  });
  script.Then([&](CDialog& dialog) {
    // The explanation dialog opened by the click above, filled with two lines before its picture
    // is taken.
    TypeInto(FindControl(dialog.m_hWnd, IDC_MSG_TEXT), "Die Bemessung des Trägers");
    PressKey(VK_RETURN);
    TypeText("weicht ab.");
    EXPECT_TRUE(SaveWindowAsPng(dialog.m_hWnd, folder + "\\zipmail_explanation.png"));
    Click(FindControl(dialog.m_hWnd, IDCANCEL));
  });
  WIZARD_ZIPMAIL("Archiv.zip", "Kestrel Gantry 2023");
  for (const char* name : {"message", "archive", "files", "explanation"})
    EXPECT_TRUE(FileExists(std::string(WIZARD_PICTURES) + "/zipmail_" + name + ".png")) << name;
}

// As the host loads it: the library's own templates and the picture beside the library.
TEST_F(ZipMailWizTest, LibraryShowsTheWizardWithThePictureBesideIt) {
  // Cleared so the library locates its picture beside itself, as it would in the host.
  GdiSetResourceFolderLocator(nullptr);
  // RTLD_LOCAL keeps the library's symbols out of the global namespace, so its exports stay
  // distinct from the ones linked into the test.
  void* library = dlopen(KAMSEL_LIBRARY, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(library, nullptr) << dlerror();
  using AddFile = void (*)(const char*);
  using ZipMail = void (*)(const char*, const char*);
  const auto addFile = reinterpret_cast<AddFile>(dlsym(library, "WIZARD_ADDFILE"));
  const auto zipMail = reinterpret_cast<ZipMail>(dlsym(library, "WIZARD_ZIPMAIL"));
  ASSERT_NE(addFile, nullptr);
  ASSERT_NE(zipMail, nullptr);
  WriteBytes(Path("a.txt"), "a");
  // Queued through the library's own export, so it reaches the library's queue, not the test
  // program's.
  addFile(Inside("a.txt"));
  std::vector<CString> files;
  ModalScript script;
  script.Then([&](CDialog& sheet) {
    for (int page = 0; page < 3; ++page) {
      ExpectTitleAndPicture(sheet);
      if (page < 2) wizard::Next(sheet);
    }
    files = Items(wizard::Control(sheet, IDC_ZIPMAIL_FILES));
    wizard::Cancel(sheet);
  });
  zipMail("Archiv.zip", "test");
  // The library keeps its own queue: the one of the test program is untouched.
  EXPECT_EQ(files, std::vector<CString>{Inside("a.txt")});
  // Unloaded only after the sheet has closed and its results were read.
  dlclose(library);
}

}  // namespace
