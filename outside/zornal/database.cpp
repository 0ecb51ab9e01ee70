// ZRN_DB_Open, ZRN_DB_Save, ZRN_DB_Close, and the folders and profiles of an .lmd document.
#include "outside/zornal/database.h"

#include <cmath>
#include <filesystem>
#include <optional>
#include <system_error>

#include "outside/rudav/rudav.h"
#include "outside/zornal/shape.h"
#include "platform/base/codepage.h"

namespace zornal {

namespace {

// Element names in the document tree: folders nest in folders, profiles sit in folders, and wall
// lines sit in profiles.
constexpr LPCTSTR kFolder = "folder";
constexpr LPCTSTR kProfile = "profile";
constexpr LPCTSTR kWLine = "wline";

struct Database {
  int doc = 0;
};

// A handle is its slot index plus one. Opening always appends and closing only empties a slot, so
// a closed handle's number is never given out again.
std::vector<std::optional<Database>>& Databases() {
  static std::vector<std::optional<Database>> table;
  return table;
}

// Valid handles run from 1 to the table size and must point at a slot that is not empty. For
// example, handle 3 reads table[2], while 0, negative or closed handles give nullptr.
Database* FindDatabase(int db) {
  auto& table = Databases();
  if (db < 1 || db > static_cast<int>(table.size()) || !table[db - 1]) return nullptr;
  return &*table[db - 1];
}

// Any exception becomes 0, which every caller returns as failure.
template <typename Body>
int Guarded(Body body) {
  try {
    return body();
  } catch (...) {
    return 0;
  }
}

// Names compare exactly: a folder and a profile may share a name.
int ChildFolder(int element, const CString& name) {
  // Only direct folder children are searched, and the first match wins.
  for (int c = RUDAV_FindFirstChild(element, kFolder); c; c = RUDAV_FindNextChild(c, kFolder)) {
    if (CString(RUDAV_GetString(c, "name")) == name) return c;
  }
  return 0;
}

bool FileExists(const char* path) {
  // The error_code overload makes an unreadable or invalid path count as absent instead of
  // throwing.
  std::error_code error;
  return std::filesystem::exists(PathToLinux(path), error);
}

// Depth-first, with each folder listed before its subfolders. Paths join without doubling the root
// separator: "\\" plus "A" gives "\\A", then "\\A\\B".
void AddFolders(int element, const CString& path, std::vector<FolderEntry>& out) {
  for (int child = RUDAV_FindFirstChild(element, kFolder); child;
       child = RUDAV_FindNextChild(child, kFolder)) {
    const CString name = RUDAV_GetString(child, "name");
    const CString childPath = path == "\\" ? "\\" + name : path + "\\" + name;
    out.push_back({childPath, child});
    AddFolders(child, childPath, out);
  }
}

CString Number(double v) {
  CString text;
  text.Format("%g", v);
  return text;
}

// Wall-line profiles show their line count, for example "3 Wandlinien". Other kinds show each
// shape field as name=value in %g format.
CString Describe(int element) {
  const int kind = RUDAV_GetInt(element, "kind");
  CString text;
  if (kind == ZRN_KIND_WLINES) {
    int lines = 0;
    for (int l = RUDAV_FindFirstChild(element, kWLine); l; l = RUDAV_FindNextChild(l, kWLine)) ++lines;
    text.Format("%d Wandlinien", lines);
  } else {
    const ShapeFields fields = FieldsOfKind(kind);
    for (int i = 0; i < fields.count; ++i) {
      if (i) text += " ";
      text += CString(fields.fields[i].name) + "=" + Number(RUDAV_GetDouble(element, fields.fields[i].name));
    }
  }
  const double area = RUDAV_GetDouble(element, "A");
  // The area is appended only when the stored value is above zero.
  if (area > 0) text += "  A=" + Number(area) + " cm²";
  return text;
}

// The WLine fields by their attribute names.
struct LineField {
  LPCTSTR name;
  double WLine::*member;
};
// Reading and storing both walk this one table, so attribute names and members cannot drift apart.
constexpr LineField kLineFields[] = {
    {"x1", &WLine::x1},   {"y1", &WLine::y1},   {"x2", &WLine::x2},   {"y2", &WLine::y2},
    {"d1", &WLine::d1},   {"d2", &WLine::d2},   {"r11", &WLine::r11}, {"r21", &WLine::r21},
    {"r12", &WLine::r12}, {"r22", &WLine::r22},
};

}  // namespace

int DatabaseDocument(int db) {
  const Database* d = FindDatabase(db);
  return d ? d->doc : 0;
}

std::vector<FolderEntry> ListFolders(int doc) {
  std::vector<FolderEntry> folders;
  const int root = RUDAV_GetRootElement(doc);
  folders.push_back({"\\", root});
  AddFolders(root, "\\", folders);
  return folders;
}

std::vector<ProfileEntry> ListProfiles(int folderElement) {
  std::vector<ProfileEntry> profiles;
  for (int p = RUDAV_FindFirstChild(folderElement, kProfile); p;
       p = RUDAV_FindNextChild(p, kProfile)) {
    profiles.push_back({RUDAV_GetString(p, "name"), Describe(p), p});
  }
  return profiles;
}

// Each non-empty path segment descends one level. The loop ends early once a segment is missing
// and create is false, so the result is 0. An empty path or "\\" yields the root.
int FindFolder(int doc, const CString& path, bool create) {
  int element = RUDAV_GetRootElement(doc);
  int start = 0;
  for (CString name = path.Tokenize("\\", start); element && !name.IsEmpty();
       name = path.Tokenize("\\", start)) {
    int child = ChildFolder(element, name);
    if (!child && create) {
      child = RUDAV_AddChildElement(element, kFolder);
      RUDAV_SetString(child, "name", name);
    }
    element = child;
  }
  return element;
}

int FindProfile(int folderElement, const CString& name) {
  for (int p = RUDAV_FindFirstChild(folderElement, kProfile); p;
       p = RUDAV_FindNextChild(p, kProfile)) {
    if (CString(RUDAV_GetString(p, "name")) == name) return p;
  }
  return 0;
}

bool ReadProfile(int element, Profile& profile) {
  if (!element) return false;
  const int kind = RUDAV_GetInt(element, "kind");
  // Kinds outside the known range reject the element before anything is read.
  if (kind < ZRN_KIND_WLINES || kind > ZRN_KIND_CIRC_HOLLOW) return false;
  // Everything is read into a local copy first, so a rejected line leaves the caller's profile
  // untouched.
  Profile read;
  read.kind = kind;
  const ShapeFields fields = FieldsOfKind(kind);
  for (int i = 0; i < fields.count; ++i) {
    read.shape.*fields.fields[i].member = RUDAV_GetDouble(element, fields.fields[i].name);
  }
  // The kind test in the condition skips any wline children of a shape profile.
  for (int l = RUDAV_FindFirstChild(element, kWLine); kind == ZRN_KIND_WLINES && l;
       l = RUDAV_FindNextChild(l, kWLine)) {
    WallLine line;
    // Any nonzero value is normalised to 1.
    line.record.excenter = RUDAV_GetInt(l, "excenter") ? 1 : 0;
    for (const LineField& f : kLineFields) {
      const double v = RUDAV_GetDouble(l, f.name);
      // A non-finite coordinate, thickness or radius rejects the whole profile.
      if (!std::isfinite(v)) return false;
      line.record.*f.member = v;
    }
    line.param = RUDAV_GetInt(l, "param");
    line.group = RUDAV_GetString(l, "group");
    read.lines.push_back(std::move(line));
  }
  profile.kind = read.kind;
  profile.shape = read.shape;
  profile.lines = std::move(read.lines);
  profile.Changed();
  return true;
}

bool StoreProfile(int folderElement, const CString& name, Profile& profile) {
  if (!folderElement) return false;
  // The area is computed before the old element is deleted. It is stored only for shape kinds,
  // which is what Describe shows.
  const double area = profile.Current().gqs.A;
  // Only the first element of that name is removed before the new one is added.
  if (const int old = FindProfile(folderElement, name)) RUDAV_DeleteElement(old);
  const int element = RUDAV_AddChildElement(folderElement, kProfile);
  if (!element) return false;
  RUDAV_SetString(element, "name", name);
  RUDAV_SetInt(element, "kind", profile.kind);
  const ShapeFields fields = FieldsOfKind(profile.kind);
  for (int i = 0; i < fields.count; ++i) {
    RUDAV_SetDouble(element, fields.fields[i].name, profile.shape.*fields.fields[i].member);
  }
  if (profile.kind != ZRN_KIND_WLINES) RUDAV_SetDouble(element, "A", area);
  for (const WallLine& line : profile.lines) {
    const int l = RUDAV_AddChildElement(element, kWLine);
    RUDAV_SetInt(l, "excenter", line.record.excenter);
    for (const LineField& f : kLineFields) RUDAV_SetDouble(l, f.name, line.record.*f.member);
    RUDAV_SetInt(l, "param", line.param);
    RUDAV_SetString(l, "group", line.group.c_str());
  }
  return true;
}

}  // namespace zornal

using zornal::Database;
using zornal::Databases;

// An existing file must carry format "lmd" on its root, or it is closed again and 0 returned. A
// new file gets format and version stamped on its root. The handle is the table size after the
// push: the first open gives 1, the next 2.
int ZRN_DB_Open(const char* path, int /*reserved*/) {
  return zornal::Guarded([&] {
    if (!path || !*path) return 0;
    int doc = 0;
    if (zornal::FileExists(path)) {
      doc = RUDAV_OpenDoc(path);
      if (!doc) return 0;
      const int root = RUDAV_GetRootElement(doc);
      if (CString(RUDAV_GetString(root, "format")) != "lmd") {
        RUDAV_CloseDoc(doc);
        return 0;
      }
    } else {
      doc = RUDAV_CreateDoc(path);
      if (!doc) return 0;
      const int root = RUDAV_GetRootElement(doc);
      RUDAV_SetString(root, "format", "lmd");
      RUDAV_SetString(root, "version", "1");
    }
    Databases().push_back(Database{doc});
    return static_cast<int>(Databases().size());
  });
}

int ZRN_DB_Save(int db, int /*reserved*/) {
  return zornal::Guarded([&] {
    const int doc = zornal::DatabaseDocument(db);
    // Returns 1 only for an open handle whose document saved successfully.
    return doc && RUDAV_SaveDoc(doc) ? 1 : 0;
  });
}

int ZRN_DB_Close(int db) {
  return zornal::Guarded([&] {
    Database* d = zornal::FindDatabase(db);
    if (!d) return 0;
    RUDAV_CloseDoc(d->doc);
    // The slot is emptied rather than erased so the other handles keep their indices. A second
    // close of the same handle returns 0.
    Databases()[db - 1].reset();
    return 1;
  });
}
