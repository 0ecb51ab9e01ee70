// FormatMessage, LocalFree.
#include "platform/shell/error_messages.h"

#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>

namespace {

// Pairs a Windows error code with its system text, as FindMessage returns it.
struct SystemMessage {
  DWORD code;
  const char* text;
};

// The table is searched linearly, so order does not matter. A code missing here makes
// FormatMessage fail with ERROR_MR_MID_NOT_FOUND, and the "%1" insert is kept as written.
const SystemMessage kMessages[] = {
    {ERROR_SUCCESS, "The operation completed successfully."},
    {ERROR_INVALID_FUNCTION, "Incorrect function."},
    {ERROR_FILE_NOT_FOUND, "The system cannot find the file specified."},
    {ERROR_PATH_NOT_FOUND, "The system cannot find the path specified."},
    {ERROR_ACCESS_DENIED, "Access is denied."},
    {ERROR_INVALID_HANDLE, "The handle is invalid."},
    {ERROR_NOT_ENOUGH_MEMORY, "Not enough memory resources are available to process this command."},
    {ERROR_NO_MORE_FILES, "There are no more files."},
    {ERROR_WRITE_PROTECT, "The media is write protected."},
    {ERROR_GEN_FAILURE, "A device attached to the system is not functioning."},
    {ERROR_SHARING_VIOLATION,
     "The process cannot access the file because it is being used by another process."},
    {ERROR_NOT_SUPPORTED, "The request is not supported."},
    {ERROR_FILE_EXISTS, "The file exists."},
    {ERROR_INVALID_PARAMETER, "The parameter is incorrect."},
    {ERROR_DISK_FULL, "There is not enough space on the disk."},
    {ERROR_INSUFFICIENT_BUFFER, "The data area passed to a system call is too small."},
    {ERROR_INVALID_NAME, "The filename, directory name, or volume label syntax is incorrect."},
    {ERROR_DIR_NOT_EMPTY, "The directory is not empty."},
    {ERROR_ALREADY_EXISTS, "Cannot create a file when that file already exists."},
    {ERROR_BAD_EXE_FORMAT, "%1 is not a valid Win32 application."},
    {ERROR_FILENAME_EXCED_RANGE, "The filename or extension is too long."},
    {ERROR_NO_MORE_ITEMS, "No more data is available."},
    {ERROR_DIRECTORY, "The directory name is invalid."},
};

const char* FindMessage(DWORD code) {
  for (const SystemMessage& message : kMessages) {
    if (message.code == code) return message.text;
  }
  return nullptr;
}

}  // namespace

DWORD FormatMessage(DWORD flags, LPCVOID, DWORD messageId, DWORD, LPTSTR buffer, DWORD size,
                    va_list*) {
  // Without FORMAT_MESSAGE_FROM_SYSTEM nothing is looked up, and the failure below reports
  // ERROR_INVALID_PARAMETER instead.
  const char* found = (flags & FORMAT_MESSAGE_FROM_SYSTEM) != 0 ? FindMessage(messageId) : nullptr;
  if (found == nullptr) {
    SetLastError((flags & FORMAT_MESSAGE_FROM_SYSTEM) != 0 ? ERROR_MR_MID_NOT_FOUND
                                                           : ERROR_INVALID_PARAMETER);
    return 0;
  }
  // The CR LF counts in the returned length. "Access is denied." is 17 characters, so 19 comes
  // back and a fixed buffer needs at least 20.
  const std::string text = std::string(found) + "\r\n";
  if ((flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) != 0) {
    if (buffer == nullptr) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return 0;
    }
    // With ALLOCATE_BUFFER, size is a minimum for the block, not a limit; the block always holds
    // the text and its terminator.
    const size_t bytes = std::max<size_t>(text.size() + 1, size);
    auto* block = static_cast<char*>(malloc(bytes));
    if (block == nullptr) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return 0;
    }
    memcpy(block, text.c_str(), text.size() + 1);
    *reinterpret_cast<LPTSTR*>(buffer) = block;
    return static_cast<DWORD>(text.size());
  }
  // A fixed buffer must hold the text and its terminator; nothing is written when it is too small.
  if (buffer == nullptr || text.size() + 1 > size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  memcpy(buffer, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

HLOCAL LocalFree(HLOCAL memory) {
  // Blocks from FormatMessage come from malloc, so free matches them. Returning NULL reports
  // success.
  free(memory);
  return nullptr;
}
