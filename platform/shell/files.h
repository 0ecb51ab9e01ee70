// CopyFile, MoveFileEx, DeleteFile, CreateDirectory, RemoveDirectory, GetTempFileName,
// MarkExecutable and CreatePrivateFolder.
#pragma once

#include "platform/base/cstring.h"
#include "platform/shell/error_codes.h"

// The copy is written beside the target under a temporary name and renamed into place, with the
// source's permissions and modification time. failIfExists gives ERROR_FILE_EXISTS for an
// existing target.
VEX_EXPORT BOOL CopyFile(LPCTSTR existingFileName, LPCTSTR newFileName, BOOL failIfExists);

#define MOVEFILE_REPLACE_EXISTING 0x00000001

// Renames within one file system, atomically; without MOVEFILE_REPLACE_EXISTING an existing
// target gives ERROR_ALREADY_EXISTS. Writers use it to put a finished temporary file in place.
VEX_EXPORT BOOL MoveFileEx(LPCTSTR existingFileName, LPCTSTR newFileName, DWORD flags);
VEX_EXPORT BOOL DeleteFile(LPCTSTR fileName);

// Security attributes have no meaning here and are ignored.
VEX_EXPORT BOOL CreateDirectory(LPCTSTR path, LPSECURITY_ATTRIBUTES securityAttributes);
// A symbolic link to a folder is removed as a link; its target is left alone.
VEX_EXPORT BOOL RemoveDirectory(LPCTSTR path);

// With unique 0, creates a new empty file "<path>\<prefix up to 3 characters><hex>.tmp" that did
// not exist before and returns its number; with another unique, only builds the name. tempFileName
// needs MAX_PATH characters or, for longer folders, the folder's length plus 16.
VEX_EXPORT UINT GetTempFileName(LPCTSTR pathName, LPCTSTR prefix, UINT unique, LPTSTR tempFileName);

// Linux only: a downloaded program needs the execute bits Windows does not have. The file gets
// 0755 less the process's umask.
VEX_EXPORT BOOL MarkExecutable(LPCTSTR path);

// Linux only: a shared temporary folder lets any user plant a file under a name we are about to
// use. Creates a new folder "<parent>\<prefix><6 random characters>" that only this user may
// enter (0700) and puts its inside path into created; FALSE, created untouched, when it cannot.
VEX_EXPORT BOOL CreatePrivateFolder(LPCTSTR parent, LPCTSTR prefix, CString& created);
