// CScript: the 2D control's call recorder, one text block per recorded call.
#pragma once

#include <cstdarg>

#include "platform/base/afx.h"

class CScript {
 public:
  CScript() = default;
  CScript(const CScript&) = delete;
  CScript& operator=(const CScript&) = delete;
  virtual ~CScript() = default;

  // Every block is built here, so all recording methods format alike. The format is always the
  // control's own; caller texts only ever arrive as %s arguments.
  void AddBlock(LPCTSTR format, ...) __attribute__((format(printf, 2, 3)));
  void AddBlockV(LPCTSTR format, va_list args);
  void Clear() { m_Blocks.RemoveAll(); }
  // Writes the blocks verbatim with "\n" line ends through a temporary file beside path; 1 when
  // the file was opened, written and closed without error, else 0 and no file is left.
  int Save(const char* path) const;

  const CStringArray& GetBlocks() const { return m_Blocks; }

 private:
  CStringArray m_Blocks;
};
