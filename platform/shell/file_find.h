// FindFirstFile, FindNextFile, FindClose, GetFileAttributes, SetErrorMode and the file
// attribute bits.
#pragma once

#include "platform/base/systime.h"
#include "platform/shell/error_codes.h"

#define FILE_ATTRIBUTE_READONLY 0x00000001u
#define FILE_ATTRIBUTE_HIDDEN 0x00000002u
#define FILE_ATTRIBUTE_SYSTEM 0x00000004u
#define FILE_ATTRIBUTE_DIRECTORY 0x00000010u
#define FILE_ATTRIBUTE_ARCHIVE 0x00000020u
#define FILE_ATTRIBUTE_NORMAL 0x00000080u
#define FILE_ATTRIBUTE_REPARSE_POINT 0x00000400u
#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu

#define SEM_FAILCRITICALERRORS 0x0001u
#define SEM_NOOPENFILEERRORBOX 0x8000u

struct WIN32_FIND_DATA {
  DWORD dwFileAttributes;
  FILETIME ftCreationTime;
  FILETIME ftLastAccessTime;
  FILETIME ftLastWriteTime;
  DWORD nFileSizeHigh;
  DWORD nFileSizeLow;
  DWORD dwReserved0;
  DWORD dwReserved1;
  CHAR cFileName[MAX_PATH];
  CHAR cAlternateFileName[14];
};
typedef WIN32_FIND_DATA* LPWIN32_FIND_DATA;

// The name part of pattern may hold * and ?, which match without regard to case; "*.*" matches
// every name, dotless ones too. Entries come sorted by name without regard to case, "." and ".."
// included, as NTFS lists them. Attributes: FILE_ATTRIBUTE_DIRECTORY or FILE_ATTRIBUTE_ARCHIVE,
// READONLY when the owner may not write, HIDDEN for a name beginning with ".", REPARSE_POINT for a
// symbolic link. No match gives INVALID_HANDLE_VALUE with ERROR_FILE_NOT_FOUND, a missing folder
// ERROR_PATH_NOT_FOUND.
VEX_EXPORT HANDLE FindFirstFile(LPCTSTR pattern, LPWIN32_FIND_DATA data);
// FALSE with ERROR_NO_MORE_FILES after the last entry.
VEX_EXPORT BOOL FindNextFile(HANDLE find, LPWIN32_FIND_DATA data);
VEX_EXPORT BOOL FindClose(HANDLE find);

VEX_EXPORT DWORD GetFileAttributes(LPCTSTR path);

// No error boxes exist here to suppress; the mode is only kept and handed back.
VEX_EXPORT UINT SetErrorMode(UINT mode);

// The wildcard rule of FindFirstFile, for callers that filter names themselves.
VEX_EXPORT bool MatchesFilePattern(LPCTSTR pattern, LPCTSTR name);
