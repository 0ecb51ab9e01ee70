// CCurrentDirGuard.
#include "common/CurrentDirGuard.h"

#include <string>

#include "platform/shell/file_paths.h"

CCurrentDirGuard::CCurrentDirGuard() {
  // The raw text, not GetCurrentFolder's: the root must stay "\" to be entered again.
  const DWORD needed = GetCurrentDirectory(0, nullptr);
  if (needed == 0) return;
  std::string buffer(needed, '\0');
  const DWORD length = GetCurrentDirectory(needed, buffer.data());
  if (length > 0 && length < needed) m_strDirectory = CString(buffer.data(), static_cast<int>(length));
}

CCurrentDirGuard::~CCurrentDirGuard() {
  if (!m_strDirectory.IsEmpty()) SetCurrentDirectory(m_strDirectory);
}
