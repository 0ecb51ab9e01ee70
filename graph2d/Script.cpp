/*
 * Collects printf-formatted text blocks and writes them in order to a file. The blocks are written
 * first to path plus ".part", which is renamed over path only after every write and the close
 * succeeded.
 */
#include "graph2d/Script.h"

#include <cstdio>

#include "platform/shell/crt_files.h"
#include "platform/shell/files.h"

void CScript::AddBlock(LPCTSTR format, ...) {
  va_list args;
  va_start(args, format);
  AddBlockV(format, args);
  va_end(args);
}

void CScript::AddBlockV(LPCTSTR format, va_list args) {
  CString block;
  block.FormatV(format, args);
  m_Blocks.Add(block);
}

int CScript::Save(const char* path) const {
  if (path == nullptr || *path == '\0') return 0;
  const CString temporary = CString(path) + ".part";
  FILE* file = _tfopen(temporary, "wt");
  if (file == nullptr) return 0;
  bool written = true;
  // The loop stops at the first short write.
  for (int i = 0; i < m_Blocks.GetSize() && written; ++i) {
    const CString& block = m_Blocks[i];
    const size_t length = static_cast<size_t>(block.GetLength());
    written = fwrite(block.GetString(), 1, length, file) == length;
  }
  const bool closed = fclose(file) == 0;
  // On any failure the temporary file is deleted, and a file already at path is left as it was.
  if (!written || !closed || !MoveFileEx(temporary, path, MOVEFILE_REPLACE_EXISTING)) {
    DeleteFile(temporary);
    return 0;
  }
  return 1;
}
