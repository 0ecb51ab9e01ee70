// AboutTitle, AboutNames, AboutDocumentReadable and SetupInfoText.
#include "suite_services/about_info.h"

#include <cctype>
#include <cstdio>
#include <random>
#include <string>

#include "common/Registry.h"
#include "outside/parlance/parlance.h"
#include "platform/base/codepage.h"
#include "platform/shell/cfile.h"
#include "platform/shell/crt_files.h"
#include "platform/shell/files.h"

namespace {

// Marks a document file name embedded in the program name and title, as in "name|DOC=file|".
constexpr char kDocMark[] = "|DOC=";
constexpr char kGantry[] = "Kestrel Gantry";
constexpr char kLifter[] = "Lifter Track";

// A case-sensitive comparison of the first characters; a prefix longer than the text never
// matches.
BOOL StartsWith(const CString& text, LPCTSTR prefix) {
  const CString head(prefix);
  return text.Left(head.GetLength()) == head;
}

// Empty when the key cannot be opened or holds no such value, which GantryDocumentName then treats
// as an unknown language.
CString GantryLanguage() {
  CRegistry registry;
  CString language;
  if (registry.Connect(HKEY_CURRENT_USER) &&
      registry.Open("Software\\Orvane\\Kestrel Gantry\\PRL", KEY_READ))
    registry.GetStringValue("VEX Eingabe", language);
  return language;
}

// The document's file name for a program of the Kestrel Gantry family, by the language of its
// user interface; "" when none is set.
CString GantryDocumentName(const CString& name) {
  const CString language = GantryLanguage();
  CString suffix;
  BOOL known = FALSE;
  // Later matches win, as a value may name several languages.
  if (language.Find("deutsch") >= 0) suffix = "", known = TRUE;
  if (language.Find("englisch") >= 0) suffix = "_Eng", known = TRUE;
  if (language.Find("französi") >= 0) suffix = "_Fra", known = TRUE;
  // E.g. "englisch" with name "N" gives "N Versionsbeschreibung_Eng.doc"; "deutsch" gives the name
  // with no suffix.
  if (!known) return CString();
  return name + " Versionsbeschreibung" + suffix + ".doc";
}

LPCTSTR Translate(LPCTSTR text) {
  return PRL_Translate("VEX Eingabe", "kamsel", "SetupInfo", text);
}

// A string value, "" for a missing key or value or one of another type.
CString ReadString(HKEY root, LPCTSTR key, LPCTSTR name) {
  CRegistry registry;
  if (!registry.Connect(root) || !registry.Open(key, KEY_READ)) return CString();
  DWORD type = 0;
  DWORD size = 0;
  // Only the size and type are queried first, so a value of another type, such as a DWORD, is
  // never read as text.
  if (!registry.QueryValue(name, type, nullptr, size) || (type != REG_SZ && type != REG_EXPAND_SZ))
    return CString();
  CString value;
  registry.GetStringValue(name, value);
  return value;
}

// Creates a file of a new name in folder and removes it again, so that the test leaves nothing
// behind and never empties a file that is already there.
BOOL FolderWritable(const CString& folder) {
  if (folder.IsEmpty()) return FALSE;
  std::random_device numbers;
  // Names are random numbers below 100000, so a name may already be taken; sixteen tries before
  // giving up.
  for (int attempt = 0; attempt < 16; ++attempt) {
    CString name;
    name.Format("%s\\temp%ld.tmp", static_cast<LPCTSTR>(folder), static_cast<long>(numbers() % 100000));
    // "x" opens the file only when it does not exist yet, so an existing file is never truncated.
    if (std::FILE* file = _tfopen(name, "wx")) {
      std::fclose(file);
      DeleteFile(name);
      return TRUE;
    }
    // Only a taken name tries another one; any other failure, such as a missing folder or no
    // access, counts as not writable.
    if (GetLastError() != ERROR_ALREADY_EXISTS) return FALSE;
  }
  return FALSE;
}

struct SetupInfoRow {
  HKEY root;
  const char* label;
  const char* key;
  const char* name;
};

constexpr char kInstallations[] = "software\\vex\\Installationen";

const SetupInfoRow kSetupInfoRows[] = {
    {HKEY_CURRENT_USER, "HKCU", "software\\vex\\INI\\start", "common"},
    {HKEY_CURRENT_USER, "HKCU", "software\\vex\\BaseDesk", "VEXInstallDir"},
    {HKEY_LOCAL_MACHINE, "HKLM", "software\\vex\\BaseDesk", "VEXInstallDir"},
    {HKEY_LOCAL_MACHINE, "HKLM", "software\\vex\\BaseDesk", "SetupType"},
    {HKEY_LOCAL_MACHINE, "HKLM", kInstallations, "Hubrim"},
    {HKEY_LOCAL_MACHINE, "HKLM", kInstallations, "pylon 2005"},
    {HKEY_LOCAL_MACHINE, "HKLM", kInstallations, "Kestrel Gantry"},
    {HKEY_LOCAL_MACHINE, "HKLM", kInstallations, "Kestrel Gantry Expert"},
    {HKEY_LOCAL_MACHINE, "HKLM", kInstallations, "Lifter Track"},
    {HKEY_LOCAL_MACHINE, "HKLM", kInstallations, "Quarnel"},
};

}  // namespace

CString AboutTitle(LPCTSTR name, double version) {
  // The 1e-4 keeps a stored 8.4999… from truncating down; e.g. 2023.01 gives major 2023 and (0.01
  // · 100 + 1e-4) → service pack 1, so "name  2023 (SP 01)", while 8.5 stays "name  8.50".
  const long major = static_cast<long>(version + 1e-4);
  const long servicePack = static_cast<long>((version - major) * 100 + 1e-4);
  CString title;
  if (major <= 2010)
    title.Format("%s  %.2lf", name, version);
  else if (servicePack != 0)
    title.Format("%s  %ld (SP %02ld)", name, major, servicePack);
  else
    title.Format("%s  %ld", name, major);
  return title;
}

CAboutNames AboutNames(LPCTSTR name, LPCTSTR title, LPCTSTR root) {
  CAboutNames names;
  names.strName = name;
  names.strTitle = title;
  if (StartsWith(names.strName, kGantry))
    names.nBitmap = kAboutBitmapGantry;
  else if (StartsWith(names.strName, kLifter))
    names.nBitmap = kAboutBitmapLifter;
  else
    names.nBitmap = kAboutBitmapDefault;
  // The title is hidden only for names that start with the Lifter Track prefix.
  names.bShowTitle = !StartsWith(names.strName, kLifter);

  CString file;
  const int titleMark = names.strTitle.Find(kDocMark);
  const int nameMark = names.strName.Find(kDocMark);
  // Both strings must carry the mark; a mark in one alone is ignored and the default document name
  // is used.
  if (titleMark >= 0 && nameMark >= 0) {
    // "name|DOC=file|": the file is all after the mark but the closing bar.
    const CString part = names.strName.Mid(nameMark);
    // E.g. "Hubrim|DOC=Info.doc|" gives part "|DOC=Info.doc|", file "Info.doc" after the last
    // character goes, and name "Hubrim"; the title loses the same text only where it matches
    // exactly.
    file = part.Mid(static_cast<int>(sizeof(kDocMark)) - 1);
    if (!file.IsEmpty()) file = file.Left(file.GetLength() - 1);
    names.strName = names.strName.Left(nameMark);
    names.strTitle.Replace(part, "");
  } else if (!StartsWith(names.strName, kGantry)) {
    file = names.strName + " Versionsbeschreibung.doc";
  } else {
    // An empty result here leaves strDocument empty.
    file = GantryDocumentName(names.strName);
  }
  if (!file.IsEmpty()) {
    // Folders are never separated by "/" in this form, so only the name's own ones change.
    file.Replace('/', '_');
    // E.g. name "Hubrim" gives "<root>\txt\Hubrim Versionsbeschreibung.doc".
    names.strDocument = CString(root) + "\\txt\\" + file;
  }
  return names;
}

BOOL AboutDocumentReadable(LPCTSTR path) {
  if (path == nullptr || *path == '\0') return FALSE;
  // Unlike Windows, Linux opens a folder for reading; the platform's CFile refuses it.
  CFile file;
  return file.Open(path, CFile::modeRead);
}

CString SetupInfoText(const CVersionCheck& check) {
  CString text = Translate("Systeminformationen\r\n\r\n");
  // One line per row, in table order, as "label\key\name =<tab>value", with an empty value when
  // ReadString finds none.
  for (const SetupInfoRow& row : kSetupInfoRows) {
    text.AppendFormat("%s\\%s\\%s =\t%s\r\n", row.label, row.key, row.name,
                      static_cast<LPCTSTR>(ReadString(row.root, row.key, row.name)));
  }
  text += "\r\n";
  const CString installDir =
      ReadString(HKEY_CURRENT_USER, "software\\vex\\BaseDesk", "VEXInstallDir");
  // An empty install folder reads as "Nein", since FolderWritable refuses it.
  text += FolderWritable(installDir) ? Translate("Schreibzugriff auf 'VEXInstallDir' =\tOk\r\n")
                                     : Translate("Schreibzugriff auf 'VEXInstallDir' =\tNein\r\n");
  text += Translate("\r\nVersionsnummern der installierten Module:\r\n");
  const CVersionCheck::CProductArray& products = check.Products();
  for (INT_PTR i = 0; i < products.GetSize(); ++i) {
    const CVersionCheck::CProduct& product = products[i];
    // The negated comparison also skips a NaN version.
    if (!(product.m_dInstalledVersion > 0.01)) continue;
    if (product.m_strModule.IsEmpty())
      text.AppendFormat("%s\t%.2lf\r\n", static_cast<LPCTSTR>(product.m_strCode),
                        product.m_dInstalledVersion);
    else
      text.AppendFormat("%s/%s\t%.2lf\r\n", static_cast<LPCTSTR>(product.m_strCode),
                        static_cast<LPCTSTR>(product.m_strModule), product.m_dInstalledVersion);
  }
  return text;
}

CString EncodeAddressSegment(LPCTSTR name) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string encoded;
  // The text is converted to UTF-8 first, so each non-ASCII character becomes several escaped
  // bytes; a null name gives "".
  for (const unsigned char byte : Cp1252ToUtf8(name != nullptr ? name : "")) {
    // The byte < 0x80 test keeps a locale's letters above ASCII out; e.g. "ä" becomes "%C3%A4" and
    // a space "%20".
    if (std::isalnum(byte) != 0 && byte < 0x80) {
      encoded += static_cast<char>(byte);
    } else if (byte == '-' || byte == '.' || byte == '_' || byte == '~') {
      encoded += static_cast<char>(byte);
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0x0F];
    }
  }
  return CString(encoded);
}
