// The material protocol: its bytes on a small fixture against a committed file, the edges of
// its layout, the shipped databases, and the export command driven through its save dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "material_editor/MaterialProtocol.h"
#include "platform/ui/control_test_api.h"
#include "platform/ui/file_dialog.h"
#include "tests/material_editor/fenu_fixture.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/xml_check.h"

using namespace vex::ui::test;

namespace {

// Root folder of the shipped databases that ShippedDatabasesListEveryObjectOnce copies into the
// test folder.
const std::string kShipped = VEX_ROOT_DIR;

// One category, subcategory, norm and object, each with one property; Windows-1252 like the
// strings of this file.
const std::string kOnePath =
    "<Kategorie Name=\"Beton\">"
    "<Eigenschaft Kurzname=\"gamma\" Name=\"Wichte\" Wert01=\"25\" Einheit=\"kN/m³\"/>"
    "<Unterkategorie Name=\"Normalbeton\">"
    "<Eigenschaft Kurzname=\"nu\" Name=\"Querdehnzahl\" Wert01=\"0.2\" Einheit=\"-\"/>"
    "<Norm Name=\"EC2 NA (DE)\">"
    "<Eigenschaft Kurzname=\"gamma_c\" Name=\"Teilsicherheitsbeiwert Beton\" Wert01=\"1.5\" "
    "Einheit=\"-\"/>"
    "<Objekt Name=\"C30/37\">"
    "<Eigenschaft Kurzname=\"fck\" Name=\"Druckfestigkeit\" Wert01=\"30\" Einheit=\"N/mm²\"/>"
    "</Objekt></Norm></Unterkategorie></Kategorie>";

// Splits on LF and drops a trailing CR, so the protocol's CRLF lines and python's LF lines compare
// alike; a last line without a newline is kept.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(line);
  }
  return lines;
}

class MaterialProtocolTest : public FenuTest {
 protected:
  // A database file in Windows-1252, so the literals of this file go in unchanged.
  void WriteDatabase1252(const std::string& name, const std::string& body) const {
    WriteBytes(LinuxPath(name),
               "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\n<Materialdatenbank>" + body +
                   "</Materialdatenbank>\n");
  }

  // The EXPECT reports a failed write, yet the method still returns whatever the file then holds.
  std::string Protocol(CFenuHandler& handler) {
    EXPECT_TRUE(handler.WriteProtocol(InsidePath("protokoll.txt")));
    return ReadBytes(LinuxPath("protokoll.txt"));
  }
};

TEST_F(MaterialProtocolTest, OnePathMatchesTheCommittedFileByteForByte) {
  WriteDatabase1252("material.xml", kOnePath);
  WriteUser("");
  const std::string protocol = Protocol(Handler());
  const char* data = std::getenv("VEX_TEST_DATA");
  ASSERT_NE(data, nullptr);
  // The committed file fixes every byte for kOnePath. The two checks below name the parts most
  // likely to drift: the CRLF before the first Kategorie header, and the layout of an object
  // property line.
  EXPECT_EQ(protocol, ReadBytes(std::string(data) + "/material_editor/protocol_one_path.txt"));
  EXPECT_EQ(protocol.rfind("\r\nKategorie: ", 0), 0u);
  // Four tabs, the Kurzname padded to 15 characters, and the unit right-aligned in a 10-character
  // field inside brackets. Then "= " and the value padded to 15, a tab, the description and CRLF.
  EXPECT_NE(protocol.find("\t\t\t\tfck            \t[     N/mm\xb2]\t= 30             "
                          "\tDruckfestigkeit\r\n"),
            std::string::npos);
}

// In the first case, A at priority 0 and B at 2 leave slot 1 empty, so a nameless "Objekt: " line
// appears between them, and A, with no properties, is followed only by a blank line. The unit
// "kNm/m je rad" has 12 characters, more than the 10-character field, and is not cut. In the last
// case, the user-only norm EC3 Werk shows no E line, while its object still shows fy.
TEST_F(MaterialProtocolTest, LayoutEdges) {
  const struct {
    const char* label;
    std::string standard;
    std::string user;
    std::vector<std::string> expected;  // runs of whole lines the protocol holds
  } cases[] = {
      {"an empty slot gives an empty object line with nothing below",
       NormPath("Holz", "Nadelholz", "EC5",
                "<Objekt Name=\"A\" Prioritaet=\"0\"/>"
                "<Objekt Name=\"B\" Prioritaet=\"2\"><Eigenschaft Kurzname=\"fm\"/></Objekt>"),
       "",
       {"\t\t\tObjekt: A\r\n\r\n\t\t\tObjekt: \r\n\r\n\t\t\tObjekt: B\r\n\t\t\t\tfm "}},
      {"a long unit is written whole",
       NormPath("Holz", "Nadelholz", "EC5",
                "<Eigenschaft Kurzname=\"k_def\" Einheit=\"kNm/m je rad\" Wert01=\"0.6\" "
                "Name=\"Kriechbeiwert\"/>"),
       "",
       {"\t\t\tk_def          \t[kNm/m je rad]\t= 0.6            \tKriechbeiwert\r\n"}},
      {"levels only the user has are listed without their properties",
       NormPath("Stahl", "Baustahl", "EC3", "<Eigenschaft Kurzname=\"E\" Wert01=\"210000\"/>"),
       NormPath("Stahl", "Baustahl", "EC3 Werk",
                "<Eigenschaft Kurzname=\"E\" Wert01=\"200000\"/>" +
                    Object("S235 W", "", "fy", "240")),
       {"\r\n\t\tNorm: EC3\r\n\t\t\tE              \t[          ]\t= 210000         \t\r\n",
        "\r\n\t\tNorm: EC3 Werk\r\n\r\n\t\t\tObjekt: S235 W\r\n"
        "\t\t\t\tfy             \t[          ]\t= 240            \t\r\n"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    WriteDatabase1252("material.xml", c.standard);
    WriteDatabase1252("userMaterial.xml", c.user);
    const std::string protocol = Protocol(Handler());
    // Each run must appear somewhere in the protocol; on failure, the run and the whole protocol
    // are printed.
    for (const std::string& run : c.expected)
      EXPECT_NE(protocol.find(run), std::string::npos) << run << "\nin\n" << protocol;
  }
}

TEST_F(MaterialProtocolTest, FileThatCannotBeCreatedIsNotWritten) {
  WriteDatabase1252("material.xml", kOnePath);
  WriteUser("");
  CFenuHandler& handler = Handler();
  // A path into a missing folder fails without creating that folder.
  EXPECT_FALSE(handler.WriteProtocol(InsidePath("fehlt/protokoll.txt")));
  EXPECT_FALSE(std::filesystem::exists(LinuxPath("fehlt")));
  // A folder in the file's place is left alone, and no temporary file stays behind.
  std::filesystem::create_directory(LinuxPath("ordner.txt"));
  EXPECT_FALSE(handler.WriteProtocol(InsidePath("ordner.txt")));
  EXPECT_TRUE(std::filesystem::is_directory(LinuxPath("ordner.txt")));
  std::vector<std::string> left;
  // root() is the test folder; any entry whose name holds .part counts as left behind.
  for (const auto& entry : std::filesystem::directory_iterator(root()))
    left.push_back(entry.path().filename().string());
  EXPECT_EQ(std::count_if(left.begin(), left.end(),
                          [](const std::string& name) { return name.find(".part") != name.npos; }),
            0);
}

TEST_F(MaterialProtocolTest, ShippedDatabasesListEveryObjectOnce) {
  // Both shipped files are copied byte for byte into the test folder, where Handler() reads them.
  for (const char* file : {"material.xml", "userMaterial.xml"})
    WriteBytes(LinuxPath(file), ReadBytes(kShipped + "/" + file));
  CFenuHandler& handler = Handler();
  const std::string protocol = Protocol(handler);
  // For a reviewer: the whole tree as an indented list, beside the test programs.
  handler.WriteProtocol(PathFromLinux(std::string(VEX_TEST_OUTPUT_DIR) +
                                      "/shipped_material_protocol.txt"));

  // Each Objekt line under the headers above it, against the paths python finds in the files.
  std::vector<std::string> listed;
  // Hold the latest Kategorie, Unterkategorie and Norm headers seen, so each Objekt line is joined
  // to the path above it.
  std::string kat, ukat, norm;
  for (const std::string& line : Lines(Cp1252ToUtf8(protocol))) {
    // Returns the text after a header at the start of the line, or a one-byte sentinel when the
    // line does not start with it. The sentinel is needed because an empty remainder, as in an
    // empty slot's "Objekt: ", is a real match.
    auto after = [&](const std::string& header) {
      return line.rfind(header, 0) == 0 ? line.substr(header.size()) : std::string("\x01");
    };
    if (after("Kategorie: ") != "\x01") kat = after("Kategorie: ");
    if (after("\tUnterkategorie: ") != "\x01") ukat = after("\tUnterkategorie: ");
    if (after("\t\tNorm: ") != "\x01") norm = after("\t\tNorm: ");
    const std::string object = after("\t\t\tObjekt: ");
    // Empty object names come from unfilled priority slots and stand for no object.
    if (object != "\x01" && !object.empty())
      listed.push_back(kat + "/" + ukat + "/" + norm + "/" + object);
  }
  std::sort(listed.begin(), listed.end());
  std::string expected;
  for (const char* file : {"material.xml", "userMaterial.xml"}) {
    // Python's ElementTree gives one line per Kategorie/Unterkategorie/Norm/Objekt path of each
    // file, built from the Name attributes joined with slashes.
    expected += PythonEtree(LinuxPath(file),
                            "''.join('/'.join(e.get('Name') for e in (k, u, n, o)) + '\\n' "
                            "for k in root.findall('Kategorie') "
                            "for u in k.findall('Unterkategorie') for n in u.findall('Norm') "
                            "for o in n.findall('Objekt'))");
  }
  std::vector<std::string> paths = Lines(expected);
  std::sort(paths.begin(), paths.end());
  // A path present in both files appears once in the protocol, so duplicates are dropped before
  // comparing.
  paths.erase(std::unique(paths.begin(), paths.end()), paths.end());
  // Guards against both lists being empty and the comparison passing trivially.
  ASSERT_GT(paths.size(), 20u);
  EXPECT_EQ(listed, paths);

  // iconv exits nonzero on bytes it cannot convert, so 0 shows the file decodes as Windows-1252;
  // the line then searched for holds a non-ASCII letter in its UTF-8 form.
  const CommandResult iconv =
      RunCommand({"iconv", "-f", "WINDOWS-1252", "-t", "UTF-8", LinuxPath("protokoll.txt")});
  EXPECT_EQ(iconv.exitCode, 0);
  EXPECT_NE(iconv.output.find("\tW\xc3\xbcrfeldruckfestigkeit, charakteristisch\r\n"),
            std::string::npos);
}

// The save dialog starts in the current folder, which is the test's folder meanwhile.
class ProtocolExportTest : public MaterialProtocolTest {
 protected:
  void SetUp() override {
    MaterialProtocolTest::SetUp();
    ResetDesktop();
    // The folder is saved before changing into root(), so the dialog's proposed file lands where
    // LinuxPath looks and TearDown can restore it.
    m_previousFolder = std::filesystem::current_path();
    std::filesystem::current_path(root());
    WriteDatabase1252("material.xml", kOnePath);
    WriteUser("");
  }
  void TearDown() override {
    // Restored before the base TearDown runs, the reverse of the order in SetUp.
    ResetDesktop();
    std::filesystem::current_path(m_previousFolder);
    MaterialProtocolTest::TearDown();
  }

  std::string Golden() const {
    return ReadBytes(std::string(std::getenv("VEX_TEST_DATA")) +
                     "/material_editor/protocol_one_path.txt");
  }

 private:
  std::filesystem::path m_previousFolder;
};

TEST_F(ProtocolExportTest, DialogOffersTheTextFileAndCancelWritesNothing) {
  MessageBoxRecorder boxes;
  ModalScript script;
  CString caption, name;
  std::vector<CString> types;
  // Runs inside the modal dialog: it reads the caption, the proposed file name and the type list,
  // then cancels.
  script.Then([&](CDialog& dialog) {
    caption = ControlText(dialog.m_hWnd);
    name = ControlText(FindControl(dialog.m_hWnd, IDC_FILE_NAME));
    types = Items(FindControl(dialog.m_hWnd, IDC_FILE_TYPES));
    Click(FindControl(dialog.m_hWnd, IDCANCEL));
  });
  // Cancelling must leave no file behind and show no box.
  RunProtocolExport(Handler(), nullptr);
  EXPECT_EQ(script.Runs(), 1);
  EXPECT_EQ(caption, "Speichern als ASCII-Text");
  EXPECT_EQ(name, "material.txt");
  const std::vector<CString> expectedTypes = {"Textdateien (*.txt)", "Alle Dateien (*.*)"};
  EXPECT_EQ(types, expectedTypes);
  EXPECT_FALSE(FileExists(LinuxPath("material.txt")));
  EXPECT_EQ(boxes.count(), 0u);
}

TEST_F(ProtocolExportTest, ExistingFileIsReplacedOnlyAfterYes) {
  const struct {
    int answer;
    bool replaced;
  } cases[] = {{IDYES, true}, {IDNO, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // An existing file makes OK raise the overwrite question, which the recorder answers.
    WriteBytes(LinuxPath("material.txt"), "alt");
    MessageBoxRecorder boxes;
    boxes.answer(c.answer);
    ModalScript script;
    script.Then([&](CDialog& dialog) {
      Click(FindControl(dialog.m_hWnd, IDOK));
      // After No the dialog is still there to be cancelled.
      if (c.answer == IDNO) Click(FindControl(dialog.m_hWnd, IDCANCEL));
    });
    RunProtocolExport(Handler(), nullptr);
    ASSERT_EQ(boxes.count(), 1u);
    // The question is a Yes/No warning; Yes leaves exactly the committed protocol, and No leaves
    // the old three bytes.
    EXPECT_EQ(boxes.last().type, MB_YESNO | MB_ICONWARNING);
    EXPECT_EQ(ReadBytes(LinuxPath("material.txt")), c.replaced ? Golden() : "alt");
  }
}

TEST_F(ProtocolExportTest, PathInAMissingFolderIsReported) {
  const CString path = InsidePath("fehlt/material.txt");
  MessageBoxRecorder boxes;
  ModalScript script;
  script.Then([&](CDialog& dialog) {
    // The proposed name is replaced by selecting all and deleting before the full path is typed.
    const HWND nameField = FindControl(dialog.m_hWnd, IDC_FILE_NAME);
    Click(nameField);
    PressKey('A', {VK_CONTROL});
    PressKey(VK_DELETE);
    TypeText(path);
    Click(FindControl(dialog.m_hWnd, IDOK));
  });
  RunProtocolExport(Handler(), nullptr);
  ASSERT_EQ(boxes.count(), 1u);
  // The error names the path as typed, shows only the error icon, and no folder is created.
  EXPECT_EQ(boxes.last().text, "Die Datei '" + path + "' kann nicht angelegt werden!");
  EXPECT_EQ(boxes.last().type, static_cast<UINT>(MB_ICONERROR));
  EXPECT_FALSE(std::filesystem::exists(LinuxPath("fehlt")));
}

}  // namespace
