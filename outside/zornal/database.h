// Profile databases: open .lmd documents behind int handles, their folders and profiles.
#pragma once

#include <string>
#include <vector>

#include "outside/zornal/profile_table.h"
#include "platform/base/cstring.h"

namespace zornal {

// Folder paths longer than this do not fit the callers' 64-byte buffers.
constexpr int kLongestFolder = 63;

struct FolderEntry {
  CString path;     // "\\" for the root
  int element = 0;  // 0 for a folder that does not exist yet
};

struct ProfileEntry {
  CString name;
  CString description;  // dimensions and area, as the dialog lists them
  int element = 0;
};

// The document of an open database; 0 for a bad or closed handle.
int DatabaseDocument(int db);

// Every folder in document order, the root first.
std::vector<FolderEntry> ListFolders(int doc);
std::vector<ProfileEntry> ListProfiles(int folderElement);
// The folder element at a path, made with its parents when create is set; 0 when missing.
int FindFolder(int doc, const CString& path, bool create);
// The profile of that name directly in the folder, 0 when there is none.
int FindProfile(int folderElement, const CString& name);

// The profile's kind and shape or wall lines into the element; false for an unreadable one.
bool ReadProfile(int element, Profile& profile);
// Stores the profile under the name in the folder, replacing one of the same name.
bool StoreProfile(int folderElement, const CString& name, Profile& profile);

}  // namespace zornal
