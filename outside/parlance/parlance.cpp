// PRL_Translate, PRL_HWNDTranslate.
#include "outside/parlance/parlance.h"

#include <stdlib.h>

#include <cctype>
#include <fstream>
#include <list>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/ui/winuser.h"

namespace {

// Goes through unsigned char because Windows-1252 bytes above 0x7F are negative as char, and
// tolower is undefined for negative values.
std::string Lower(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return text;
}

using Key = std::tuple<std::string, std::string, std::string, std::string>;

// Null parts become empty strings. Group, module and section are lowered, but the text keeps its
// case, so "Datei" and "datei" are different keys.
Key MakeKey(LPCTSTR group, LPCTSTR module, LPCTSTR section, LPCTSTR text) {
  return {Lower(group != nullptr ? group : ""), Lower(module != nullptr ? module : ""),
          Lower(section != nullptr ? section : ""), text};
}

std::string Unescape(const std::string& field) {
  std::string out;
  for (size_t i = 0; i < field.size(); ++i) {
    // A backslash that ends the field is kept as it is.
    if (field[i] != '\\' || i + 1 == field.size()) {
      out += field[i];
      continue;
    }
    const char next = field[++i];
    // An unknown escape yields the character itself: "\q" gives "q" and "\\" gives one backslash.
    out += next == 'n' ? '\n' : next == 'r' ? '\r' : next == 't' ? '\t' : next;
  }
  return out;
}

std::vector<std::string> Fields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  // Empty fields are kept: "a<tab><tab>b" gives {"a", "", "b"}, and a line without tabs gives one
  // field.
  for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
    fields.push_back(line.substr(start, tab - start));
  fields.push_back(line.substr(start));
  return fields;
}

struct Catalogue {
  std::string path;
  // Windows-1252 texts.
  std::map<Key, std::string> shown;
};

Catalogue ReadCatalogue(const std::string& path) {
  Catalogue catalogue{path, {}};
  // A missing or unreadable file gives an empty catalogue, which still counts as current, so every
  // text is returned unchanged.
  std::ifstream file(path, std::ios::binary);
  std::string line;
  while (std::getline(file, line)) {
    // Drops the carriage return of files saved with CRLF line ends.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    const std::vector<std::string> fields = Fields(line);
    // Lines with any other field count are skipped without notice.
    if (fields.size() != 5) continue;
    std::string text[5];
    // Splitting happens before unescaping, so an escaped tab stays inside its field. All five
    // fields become Windows-1252 so the keys match the texts that callers pass.
    for (int i = 0; i < 5; ++i) text[i] = Utf8ToCp1252(Unescape(fields[static_cast<size_t>(i)]));
    // A later line with the same key replaces the earlier one.
    catalogue.shown[MakeKey(text[0].c_str(), text[1].c_str(), text[2].c_str(), text[3].c_str())] =
        text[4];
  }
  return catalogue;
}

// Every catalogue read stays, so a text handed out earlier is never freed under its caller.
std::list<Catalogue>& Catalogues() {
  // The list is allocated and never deleted, so it is never destroyed at exit while a returned
  // pointer may still be in use.
  static std::list<Catalogue>* catalogues = new std::list<Catalogue>;
  return *catalogues;
}

const Catalogue* CurrentCatalogue() {
  const char* path = getenv("VEX_PARLANCE_CATALOGUE");
  if (path == nullptr || *path == '\0') return nullptr;
  std::list<Catalogue>& catalogues = Catalogues();
  // The file is read only when the path differs from the last one read. Editing the same file has
  // no effect until the variable changes, and switching A to B to A appends a fresh copy of A.
  if (catalogues.empty() || catalogues.back().path != path)
    catalogues.push_back(ReadCatalogue(path));
  return &catalogues.back();
}

CString WindowText(HWND window) {
  const int length = GetWindowTextLength(window);
  if (length <= 0) return CString();
  std::string buffer(static_cast<size_t>(length) + 1, '\0');
  // The copied count is used instead of length, because the text can shrink between the two calls.
  const int copied = GetWindowText(window, buffer.data(), length + 1);
  return CString(buffer.data(), copied);
}

// Labels carry the dialog's texts; edits, lists and grids hold the user's data and keep it.
bool IsLabel(HWND window) {
  char name[64] = {};
  // A class name that cannot be read means the window is treated as not a label.
  if (GetClassName(window, name, sizeof name) <= 0) return false;
  const std::string lower = Lower(name);
  return lower == "static" || lower == "button";
}

void TranslateText(LPCTSTR group, LPCTSTR module, LPCTSTR section, HWND window) {
  const CString text = WindowText(window);
  if (text.IsEmpty()) return;
  const LPCTSTR shown = PRL_Translate(group, module, section, text);
  // Only a text that actually changed is written back to the window.
  if (text != shown) SetWindowText(window, shown);
}

}  // namespace

LPCTSTR PRL_Translate(LPCTSTR group, LPCTSTR module, LPCTSTR section, LPCTSTR text) {
  if (text == nullptr) return text;
  try {
    const Catalogue* catalogue = CurrentCatalogue();
    if (catalogue == nullptr) return text;
    const auto found = catalogue->shown.find(MakeKey(group, module, section, text));
    // The returned pointer points into the map's string, which lives as long as its list entry.
    return found != catalogue->shown.end() ? found->second.c_str() : text;
  } catch (...) {
    return text;
  }
}

void PRL_HWNDTranslate(LPCTSTR group, LPCTSTR module, LPCTSTR section, HWND window) {
  if (window == nullptr) return;
  try {
    TranslateText(group, module, section, window);
    // Only direct children are visited: GW_CHILD gives the first one and GW_HWNDNEXT gives each
    // sibling, so controls nested in child windows are left as they are.
    for (HWND child = GetWindow(window, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT))
      if (IsLabel(child)) TranslateText(group, module, section, child);
  } catch (...) {
  }
}
