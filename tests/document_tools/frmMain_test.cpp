// The tools' start sequence and their automation calls against the recording fake.
#include "document_tools/frmMain.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "outside/word/recording_word.h"
#include "platform/base/codepage.h"
#include "platform/registry/registry.h"
#include "platform/ui/test_api.h"
#include "tests/support/argv_record.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

namespace {

using Log = std::vector<std::string>;

// What the window showed when it was unloaded.
struct WindowSnapshot {
  // The form's own title; ToolCaption(kind) is the expected value.
  CString caption;
  // Text of lblMoment, the line saying what the tool is doing.
  CString moment;
  // Text of lblStarte, which holds the usage text or what is being started.
  CString starte;
  bool visible = false;
  // Only ObservedForm::DestroyWindow sets this, so it tells whether the form unloaded itself.
  bool unloaded = false;
};

CString TextOf(const CWnd& window) {
  CString text;
  window.GetWindowText(text);
  return text;
}

// unloaded is always false here; the caller sets it when the snapshot is taken on the way out.
WindowSnapshot Snapshot(const frmMain& form) {
  return {TextOf(form), TextOf(form.lblMoment), TextOf(form.lblStarte),
          IsWindowVisible(form) != FALSE, false};
}

// Keeps what the window showed at the moment it goes away.
class ObservedForm : public frmMain {
 public:
  // The snapshot belongs to the fixture and must outlive the form, which writes into it when it is
  // destroyed.
  ObservedForm(ToolStart start, word::Automation& automation, WindowSnapshot& snapshot)
      : frmMain(std::move(start), automation), m_snapshot(snapshot) {}
  // The snapshot is taken before the base class destroys the window, while the labels can still be
  // read. Afterwards the handle is null, as Run checks.
  BOOL DestroyWindow() override {
    m_snapshot = Snapshot(*this);
    m_snapshot.unloaded = true;
    return frmMain::DestroyWindow();
  }

 private:
  WindowSnapshot& m_snapshot;
};

// Fixture that runs one tool against the recording fake. Message boxes are caught by m_boxes, and
// the desktop fake is reset before and after each test so no window state carries over.
class DocumentToolTest : public TempEnvTest {
 protected:
  void SetUp() override { vex::ui::test::ResetDesktop(); }
  void TearDown() override { vex::ui::test::ResetDesktop(); }

  // An empty file below the test's folder; the fake never reads it.
  std::string MakeFile(const std::string& relative) const {
    const std::string path = root() + "/" + relative;
    WriteBytes(path, "{\\rtf1 }");
    return path;
  }
  // The inside form of a path below the test's folder.
  std::string Inside(const std::string& relative) const {
    // Gives the backslash form that the tools pass to the office, and so the form the recorded
    // calls contain.
    return PathFromLinux(root() + "/" + relative).str();
  }

  // Runs the tool's start sequence against automation (the test's fake when none is given).
  void Run(ToolKind kind, std::vector<std::string> arguments,
           word::RecordingWord* automation = nullptr) {
    // Cleared first so that a snapshot from an earlier run in the same test cannot pass for this
    // one.
    m_window = WindowSnapshot();
    // The current folder handed to the tool is the test's own folder, in the inside form.
    ToolStart start{kind, ToolName(kind), std::move(arguments), PathFromLinux(root())};
    ObservedForm form(start, automation != nullptr ? *automation : m_word, m_window);
    // Form_Load runs the whole start sequence, and the form may unload itself before it returns.
    form.Form_Load();
    EXPECT_EQ(form.Unloaded(), m_window.unloaded);
    // The window handle is null exactly when the form has unloaded, so both ways of asking must
    // agree.
    EXPECT_EQ(form.GetSafeHwnd() == nullptr, form.Unloaded());
    // A form still open is captured here, since DestroyWindow never captured it.
    if (!form.Unloaded()) m_window = Snapshot(form);
  }

  // The per-file calls of Tessel, with Quiver's SaveAs2 when docx is given.
  Log WordToolCalls(const std::string& rtf, long tablesOfContents,
                    const std::string& docx = {}) const {
    // Expected calls for one file: open, update the fields, one UpdatePageNumbers per table of
    // contents numbered from 1, shading off, save, an optional SaveAs2, then show and activate the
    // window. With tablesOfContents 2 this gives TablesOfContents(1) and TablesOfContents(2).
    Log calls{"Documents.Open(\"" + rtf + "\")", "Fields.Update"};
    for (long i = 1; i <= tablesOfContents; ++i)
      calls.push_back("TablesOfContents(" + std::to_string(i) + ").UpdatePageNumbers");
    calls.insert(calls.end(), {"FieldShading = 0", "Save"});
    if (!docx.empty()) calls.push_back("SaveAs2(\"" + docx + "\", 16)");
    calls.insert(calls.end(), {"Visible = True", "WindowState = 0", "Activate"});
    return calls;
  }

  // Marrow shows each document while it updates the fields, hides it again before saving, exports
  // it to the PDF beside it and closes it.
  static Log MarrowCalls(const std::string& rtf, const std::string& pdf) {
    return {"Documents.Open(\"" + rtf + "\", Revert:=True, NoEncodingDialog:=True)",
            "Visible = True",
            "WindowState = 0",
            "Activate",
            "Fields.Update",
            "FieldShading = 0",
            "Visible = False",
            "Save",
            "ExportAsFixedFormat(\"" + pdf +
                "\", 17, False, 0, 0, 1, 1, 0, False, True, 0, True, True, False)",
            "Close"};
  }

  static Log Join(std::initializer_list<Log> parts) {
    Log joined;
    for (const Log& part : parts) joined.insert(joined.end(), part.begin(), part.end());
    return joined;
  }

  // The default fake, shared by every Run in a test unless another is passed. Tests that loop over
  // cases clear its log between runs.
  word::RecordingWord m_word;
  WindowSnapshot m_window;
  MessageBoxRecorder m_boxes;
};

// With no arguments, both tools show the usage in the status window and stay open. They make no
// office calls and show no message box.
TEST_F(DocumentToolTest, WithoutArgumentsTheWindowShowsTheUsageAndStaysOpen) {
  for (ToolKind kind : {ToolKind::Tessel, ToolKind::Marrow}) {
    Run(kind, {});
    EXPECT_STREQ(m_window.caption, ToolCaption(kind));
    EXPECT_STREQ(m_window.moment, "Es wurden keine Startparameter angegeben.");
    EXPECT_STREQ(m_window.starte, CString("Aufrufkonvention:\n") + ToolName(kind) +
                                      " [Pfad]\\RTFDatei1.rtf [[Pfad]\\RTFDatei2.rtf] [/NoVText]");
    EXPECT_FALSE(m_window.unloaded);
    EXPECT_TRUE(m_window.visible);
    EXPECT_TRUE(m_word.Log().empty());
    EXPECT_EQ(m_boxes.count(), 0u);
  }
}

// Two files and two tables of contents each. Tessel and Quiver attach with GetObject. Marrow
// creates a private instance, turns off alerts and quits it at the end. Every run ends with one
// Release, and the form unloads itself after the last file.
TEST_F(DocumentToolTest, EachToolMakesItsCallsPerFile) {
  const std::string first = MakeFile("Erg/Pos1.rtf");
  const std::string second = MakeFile("Erg/Pos2.rtf");
  m_word.SetTablesOfContents(2);
  struct Case {
    ToolKind kind;
    Log expected;
    const char* starte;
  } cases[] = {
      {ToolKind::Tessel,
       Join({{"GetObject"},
             WordToolCalls(Inside("Erg/Pos1.rtf"), 2),
             WordToolCalls(Inside("Erg/Pos2.rtf"), 2),
             {"Release"}}),
       "Starte \"Word\""},
      {ToolKind::Quiver,
       Join({{"GetObject"},
             WordToolCalls(Inside("Erg/Pos1.rtf"), 2, Inside("Erg/Pos1.docx")),
             WordToolCalls(Inside("Erg/Pos2.rtf"), 2, Inside("Erg/Pos2.docx")),
             {"Release"}}),
       "Starte \"Word\""},
      {ToolKind::Marrow,
       Join({{"CreateObject(Private)", "DisplayAlerts = 0"},
             MarrowCalls(Inside("Erg/Pos1.rtf"), Inside("Erg/Pos1.pdf")),
             MarrowCalls(Inside("Erg/Pos2.rtf"), Inside("Erg/Pos2.pdf")),
             {"Quit", "Release"}}),
       "\"Konvertierung rtf nach pdf in Bearbeitung\""},
  };
  for (const Case& c : cases) {
    m_word.ClearLog();
    Run(c.kind, {first, second});
    EXPECT_EQ(m_word.Log(), c.expected) << ToolName(c.kind);
    EXPECT_STREQ(m_window.caption, ToolCaption(c.kind));
    EXPECT_STREQ(m_window.moment, ToolMomentText(c.kind));
    EXPECT_STREQ(m_window.starte, c.starte);
    EXPECT_TRUE(m_window.visible);
    EXPECT_TRUE(m_window.unloaded);
  }
  EXPECT_EQ(m_boxes.count(), 0u);
}

TEST_F(DocumentToolTest, PrefaceIsOfferedAndInsertedBeforeTheFieldsAreUpdated) {
  const std::string document = MakeFile("Erg/Pos1.rtf");
  struct Case {
    ToolKind kind;
    const char* preface;  // made beside the document
    bool noVText;
    int answer;
    bool asked;
    bool inserted;
  } cases[] = {
      {ToolKind::Tessel, "Vortext zu 'Pos1'.doc", false, IDYES, true, true},
      {ToolKind::Tessel, "Vortext zu 'Pos1'.doc", false, IDNO, true, false},
      {ToolKind::Tessel, "Vortext zu 'Pos1'.doc", true, IDYES, false, false},
      {ToolKind::Tessel, "Vortext zu 'Pos2'.doc", false, IDYES, false, false},
      {ToolKind::Quiver, "Vortext zu 'Pos1'.docx", false, IDYES, true, true},
      {ToolKind::Quiver, "Vortext zu 'Pos1'.doc", false, IDYES, false, false},
      {ToolKind::Marrow, "Vortext zu 'Pos1'.doc", false, IDYES, false, false},
  };
  for (const Case& c : cases) {
    // Each case makes its own preface file and removes it at the end, so later cases do not find
    // it.
    const std::string prefacePath = MakeFile("Erg/" + std::string(c.preface));
    m_word.ClearLog();
    m_boxes.clear();
    // The answer the recorder gives to the next message box.
    m_boxes.answer(c.answer);
    std::vector<std::string> arguments{document};
    if (c.noVText) arguments.push_back("/NoVText");
    Run(c.kind, arguments);
    const std::string label = std::string(ToolName(c.kind)) + " " + c.preface;

    ASSERT_EQ(m_boxes.count(), c.asked ? 1u : 0u) << label;
    if (c.asked) {
      EXPECT_STREQ(
          m_boxes.last().text,
          "Zur Position 'Pos1' existiert ein Vortext.\nSoll er in die Ausgabe eingefügt werden?");
      EXPECT_STREQ(m_boxes.last().caption, "VX-PYLON");
      EXPECT_EQ(m_boxes.last().type, MB_YESNO | MB_ICONQUESTION);
    } else {
      m_boxes.clear();
    }
    const Log& log = m_word.Log();
    const std::string insert =
        "Selection.InsertFile(\"" + Inside("Erg/" + std::string(c.preface)) + "\")";
    // When the preface is inserted, the call must come directly after the document is opened and
    // directly before the fields are updated.
    const auto inserted = std::find(log.begin(), log.end(), insert);
    EXPECT_EQ(inserted != log.end(), c.inserted) << label;
    if (inserted != log.end()) {
      // At least two calls come before it, GetObject and the open, so stepping back one entry
      // stays inside the log.
      ASSERT_GE(inserted - log.begin(), 2);
      EXPECT_EQ(*(inserted - 1), "Documents.Open(\"" + Inside("Erg/Pos1.rtf") + "\")");
      EXPECT_EQ(*(inserted + 1), "Fields.Update");
    }
    remove(prefacePath.c_str());
  }
}

// b.rtf is never created. It produces no call and no message box, and the files on either side are
// still processed. Without SetTablesOfContents the fake reports no tables of contents, hence the
// 0.
TEST_F(DocumentToolTest, MissingFilesAreSkipped) {
  const std::string first = MakeFile("Erg/a.rtf");
  const std::string third = MakeFile("Erg/c.rtf");
  Run(ToolKind::Tessel, {first, root() + "/Erg/b.rtf", third});
  EXPECT_EQ(m_word.Log(), Join({{"GetObject"},
                                WordToolCalls(Inside("Erg/a.rtf"), 0),
                                WordToolCalls(Inside("Erg/c.rtf"), 0),
                                {"Release"}}));
  EXPECT_EQ(m_boxes.count(), 0u);
}

// FailCall counts from 0 over the recorded calls, and the failing call still shows in the log. For
// Tessel, 4 is Save: GetObject 0, open 1, Fields.Update 2, FieldShading 3, Save 4. For Marrow, 9
// is Save and 2 is the open. After a failure the second file is never touched, Release still
// follows, and one stop box with the tool's name reports the error.
TEST_F(DocumentToolTest, AFailingCallStopsTheRunAndIsReported) {
  const std::string first = MakeFile("Erg/a.rtf");
  const std::string second = MakeFile("Erg/b.rtf");
  const std::string a = Inside("Erg/a.rtf");
  struct Case {
    ToolKind kind;
    int failingCall;
    Log expected;
  } cases[] = {
      {ToolKind::Tessel,
       4,
       {"GetObject", "Documents.Open(\"" + a + "\")", "Fields.Update", "FieldShading = 0", "Save",
        "Release"}},
      {ToolKind::Quiver, 1, {"GetObject", "Documents.Open(\"" + a + "\")", "Release"}},
      // Marrow lets its own office go instead of leaving it hidden with the document open.
      {ToolKind::Marrow,
       9,
       {"CreateObject(Private)", "DisplayAlerts = 0",
        "Documents.Open(\"" + a + "\", Revert:=True, NoEncodingDialog:=True)", "Visible = True",
        "WindowState = 0", "Activate", "Fields.Update", "FieldShading = 0", "Visible = False",
        "Save", "Close(0)", "Quit", "Release"}},
      {ToolKind::Marrow,
       2,
       {"CreateObject(Private)", "DisplayAlerts = 0",
        "Documents.Open(\"" + a + "\", Revert:=True, NoEncodingDialog:=True)", "Quit", "Release"}},
  };
  for (const Case& c : cases) {
    // A fresh fake per case, so the failure index counts from this run's first call.
    word::RecordingWord failing;
    failing.FailCall(c.failingCall);
    m_boxes.clear();
    Run(c.kind, {first, second}, &failing);
    EXPECT_EQ(failing.Log(), c.expected) << ToolName(c.kind) << " " << c.failingCall;
    ASSERT_EQ(m_boxes.count(), 1u);
    EXPECT_STREQ(
        m_boxes.last().text,
        "Ein Fehler ist aufgetreten.\n\nNummer: 440\nBeschreibung:Der Befehl ist fehlgeschlagen.");
    EXPECT_STREQ(m_boxes.last().caption, ToolName(c.kind));
    EXPECT_EQ(m_boxes.last().type, MB_OK | MB_ICONSTOP);
    EXPECT_TRUE(m_window.unloaded);
  }
}

// When GetObject finds no office, Quiver creates a shared one and goes on with the open. Marrow's
// private creation fails once here and succeeds on its second try.
TEST_F(DocumentToolTest, AnOfficeIsCreatedWhenNoneRuns) {
  const std::string document = MakeFile("Erg/a.rtf");
  m_word.SetNoOfficeRunning();
  Run(ToolKind::Quiver, {document});
  ASSERT_GE(m_word.Log().size(), 3u);
  EXPECT_EQ(m_word.Log()[0], "GetObject");
  EXPECT_EQ(m_word.Log()[1], "CreateObject(Shared)");
  EXPECT_EQ(m_word.Log()[2], "Documents.Open(\"" + Inside("Erg/a.rtf") + "\")");

  // Marrow tries a second time before it gives up.
  word::RecordingWord once;
  once.SetCreationFailures(1);
  Run(ToolKind::Marrow, {document}, &once);
  ASSERT_GE(once.Log().size(), 3u);
  EXPECT_EQ(Log(once.Log().begin(), once.Log().begin() + 3),
            (Log{"CreateObject(Private)", "CreateObject(Private)", "DisplayAlerts = 0"}));
  EXPECT_EQ(m_boxes.count(), 0u);
}

// No office is running, and the first two creation attempts fail, which covers both of Marrow's
// tries. The Common value points into the test's folder, where InstallViewer puts the viewer.
class NoOfficeTest : public DocumentToolTest {
 protected:
  void SetUp() override {
    DocumentToolTest::SetUp();
    m_word.SetNoOfficeRunning();
    m_word.SetCreationFailures(2);
    // The common folder, where the viewer lies, is the test's own.
    HKEY key = nullptr;
    ASSERT_EQ(RegCreateKeyEx(HKEY_CURRENT_USER, "Software\\VEX\\Rubrel", 0, nullptr, 0,
                             KEY_ALL_ACCESS, nullptr, &key, nullptr),
              ERROR_SUCCESS);
    // The trailing backslash is dropped by GetCommonFolder, as the suite info tests show.
    const std::string common = PathFromLinux(root() + "/Gemeinsame Dateien").str() + "\\";
    RegSetValueEx(key, "Common", 0, REG_SZ, reinterpret_cast<const BYTE*>(common.c_str()),
                  static_cast<DWORD>(common.size() + 1));
    RegCloseKey(key);
  }

  // Copies the argument recorder to WordView/WordView.exe below the common folder and makes it
  // executable, so the tool starts the recorder in place of the viewer.
  void InstallViewer() const {
    const std::string viewer = root() + "/Gemeinsame Dateien/WordView/WordView.exe";
    WriteBytes(viewer, ReadBytes(ArgvRecorderPath()));
    chmod(viewer.c_str(), 0755);
  }
};

TEST_F(NoOfficeTest, WordToolsHandEveryFileToTheViewer) {
  InstallViewer();
  const std::string first = MakeFile("Erg/Pos 1.rtf");
  const std::string second = MakeFile("Erg/Pos2.rtf");
  // The recorder writes the arguments it was started with into this FIFO, and ReadFromFifo reads
  // them back after the run.
  ArgvRecording recording(root());
  recording.MakeFifo();
  Run(ToolKind::Tessel, {first, second});
  std::vector<std::string> arguments;
  ASSERT_TRUE(recording.ReadFromFifo(arguments));
  // All files go to one viewer start, in the Linux form given on the command line. "Pos 1.rtf"
  // stays a single argument despite its space.
  EXPECT_EQ(arguments, (std::vector<std::string>{first, second}));
  EXPECT_STREQ(m_window.starte, "Starte \"Microsoft Word View\"");
  EXPECT_TRUE(m_window.visible);
  EXPECT_TRUE(m_window.unloaded);
  // The Word tools try creating an office only once before they turn to the viewer.
  EXPECT_EQ(m_word.Log(), (Log{"GetObject", "CreateObject(Shared)"}));
  EXPECT_EQ(m_boxes.count(), 0u);
}

// No viewer is installed here, so starting it fails and the tool reports this in a plain OK box
// before unloading.
TEST_F(NoOfficeTest, AMissingViewerIsReported) {
  const std::string document = MakeFile("Erg/Pos1.rtf");
  Run(ToolKind::Quiver, {document});
  ASSERT_EQ(m_boxes.count(), 1u);
  EXPECT_STREQ(m_boxes.last().text, "WordView konnte nicht gestartet werden!");
  EXPECT_STREQ(m_boxes.last().caption, "VX-PYLON");
  EXPECT_EQ(m_boxes.last().type, MB_OK);
  EXPECT_TRUE(m_window.unloaded);
}

// Marrow makes two creation attempts, then names the required word processor. It unloads without
// its window ever having been shown.
TEST_F(NoOfficeTest, MarrowAsksForTheWordProcessor) {
  const std::string document = MakeFile("Erg/Pos1.rtf");
  Run(ToolKind::Marrow, {document});
  EXPECT_EQ(m_word.Log(), (Log{"CreateObject(Private)", "CreateObject(Private)"}));
  ASSERT_EQ(m_boxes.count(), 1u);
  EXPECT_STREQ(m_boxes.last().text, "Microsoft Word 2007 oder neuer erforderlich!");
  EXPECT_EQ(m_boxes.last().type, MB_OK);
  EXPECT_FALSE(m_window.visible);
  EXPECT_TRUE(m_window.unloaded);
}

// Only the part after the last backslash loses its extension, and only from its last dot.
// "\\Erg.v2\\Pos1" keeps its folder's dot, and "a.b.rtf" gives "a.b". PrefacePath puts "Vortext zu
// '<name>'" in the same folder, with .docx for Quiver and .doc for Marrow.
TEST(DeriveNamesTest, CutsTheExtensionOfTheFileNameOnly) {
  struct Case {
    const char* path;
    const char* base;
    const char* folder;
    const char* name;
  } cases[] = {
      {"\\Erg\\Pos1.rtf", "\\Erg\\Pos1", "\\Erg", "Pos1"},
      {"\\Erg\\Pos1.docx", "\\Erg\\Pos1", "\\Erg", "Pos1"},
      {"\\Erg\\Pos1", "\\Erg\\Pos1", "\\Erg", "Pos1"},
      {"\\Erg.v2\\Pos1", "\\Erg.v2\\Pos1", "\\Erg.v2", "Pos1"},
      {"\\Erg\\a.b.rtf", "\\Erg\\a.b", "\\Erg", "a.b"},
  };
  for (const Case& c : cases) {
    const DocumentNames names = DeriveNames(c.path);
    EXPECT_STREQ(names.base, c.base) << c.path;
    EXPECT_STREQ(names.folder, c.folder) << c.path;
    EXPECT_STREQ(names.name, c.name) << c.path;
  }
  EXPECT_STREQ(PrefacePath(ToolKind::Quiver, DeriveNames("\\Erg\\Pos1.rtf")),
               "\\Erg\\Vortext zu 'Pos1'.docx");
  EXPECT_STREQ(PrefacePath(ToolKind::Marrow, DeriveNames("\\Erg\\Pos1.rtf")),
               "\\Erg\\Vortext zu 'Pos1'.doc");
}

}  // namespace
