// GetComputerName.
#include "platform/base/computer_name.h"

#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/base/codepage.h"

BOOL GetComputerName(LPSTR buffer, LPDWORD size) {
  if (size == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  char host[256] = {};
  // Passing one byte less than the zeroed buffer keeps a terminating zero, even if gethostname
  // truncates without writing one.
  if (gethostname(host, sizeof host - 1) != 0) {
    SetLastError(ERROR_NOT_SUPPORTED);
    return FALSE;
  }
  // Only the part before the first dot is kept, so "a.b" gives "a".
  std::string name = Utf8ToCp1252(std::string(host).substr(0, std::strcspn(host, ".")));
  // A Windows computer name has at most 15 characters, and callers size their buffers for that.
  if (name.size() > MAX_COMPUTERNAME_LENGTH) name.resize(MAX_COMPUTERNAME_LENGTH);
  // A NULL buffer serves as a size query: the call fails and reports the size needed, counting the
  // zero.
  if (buffer == nullptr || *size < name.size() + 1) {
    *size = static_cast<DWORD>(name.size() + 1);
    SetLastError(ERROR_BUFFER_OVERFLOW);
    return FALSE;
  }
  std::memcpy(buffer, name.c_str(), name.size() + 1);
  *size = static_cast<DWORD>(name.size());
  return TRUE;
}
