// FindResource, LoadResource, LockResource, SizeofResource over the module's resource folder.
#include "platform/gdi/raw_resources.h"

#include <sys/stat.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/gdi/surface.h"

namespace {

// One resource file. loaded tells bytes that are not yet read apart from a file that is empty.
struct RawResource {
  std::string path;
  std::vector<BYTE> bytes;
  bool loaded = false;
};

// Handles are 1-based indexes; one entry per file, so finding a resource again gives the same
// handle and the table does not grow.
struct ResourceTable {
  // The unique_ptr entries keep each RawResource at a fixed address while the vector grows; byPath
  // maps a path to its 1-based handle.
  std::vector<std::unique_ptr<RawResource>> entries;
  std::map<std::string, size_t> byPath;
};

ResourceTable& Table() {
  static ResourceTable* table = new ResourceTable;
  return *table;
}

// Handle 0, or any handle beyond the entry count, gives null; handle 3 is entries[2].
RawResource* Find(HRSRC handle) {
  const auto index = reinterpret_cast<ULONG_PTR>(handle);
  ResourceTable& table = Table();
  return index == 0 || index > table.entries.size() ? nullptr : table.entries[index - 1].get();
}

// A number or a name; Windows upper-cases resource names and types alike.
std::string PartName(LPCTSTR part, bool isType) {
  // With RT_RCDATA as the type and 10 as the name, the path parts are "#10" and "10".
  if (IS_INTRESOURCE(part)) {
    const std::string number = std::to_string(reinterpret_cast<ULONG_PTR>(part));
    return isType ? "#" + number : number;
  }
  // The name is converted from Windows-1252 to UTF-8 and then upper-cased byte by byte.
  std::string name = Cp1252ToUtf8(part);
  for (char& ch : name) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return name;
}

bool IsFolder(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool IsFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

HRSRC FindResource(HMODULE module, LPCTSTR name, LPCTSTR type) {
  if (name == nullptr || type == nullptr || (!IS_INTRESOURCE(name) && *name == '\0')) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  const std::string folder = GdiResourceFolder(reinterpret_cast<HINSTANCE>(module));
  const std::string typeFolder = folder + "/" + PartName(type, true);
  // An empty folder means the module has no resource folder at all.
  if (folder.empty() || !IsFolder(typeFolder)) {
    SetLastError(ERROR_RESOURCE_TYPE_NOT_FOUND);
    return nullptr;
  }
  const std::string path = typeFolder + "/" + PartName(name, false);
  if (!IsFile(path)) {
    SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
    return nullptr;
  }
  ResourceTable& table = Table();
  // A new entry's handle is the entry count after the push, so the first file found gets 1.
  auto known = table.byPath.find(path);
  if (known == table.byPath.end()) {
    table.entries.push_back(std::make_unique<RawResource>(RawResource{path, {}, false}));
    known = table.byPath.emplace(path, table.entries.size()).first;
  }
  return reinterpret_cast<HRSRC>(static_cast<ULONG_PTR>(known->second));
}

HGLOBAL LoadResource(HMODULE, HRSRC resource) {
  RawResource* entry = Find(resource);
  if (entry == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // The file is read once; a later LoadResource returns the same handle without reading again. The
  // HGLOBAL has the same value as the HRSRC.
  if (!entry->loaded) {
    std::ifstream file(entry->path, std::ios::binary);
    if (!file) {
      SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
      return nullptr;
    }
    entry->bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    entry->loaded = true;
  }
  return resource;
}

LPVOID LockResource(HGLOBAL loaded) {
  RawResource* entry = Find(static_cast<HRSRC>(loaded));
  // Locking a resource that has not been loaded gives null.
  if (entry == nullptr || !entry->loaded) return nullptr;
  // An empty resource still locks, at an address that is never read.
  static BYTE empty = 0;
  return entry->bytes.empty() ? &empty : entry->bytes.data();
}

DWORD SizeofResource(HMODULE, HRSRC resource) {
  RawResource* entry = Find(resource);
  if (entry == nullptr) {
    SetLastError(ERROR_INVALID_HANDLE);
    return 0;
  }
  // Before loading, the size comes from stat, and it is 0 without an error code when stat fails.
  if (entry->loaded) return static_cast<DWORD>(entry->bytes.size());
  struct stat info {};
  return stat(entry->path.c_str(), &info) == 0 ? static_cast<DWORD>(info.st_size) : 0;
}
