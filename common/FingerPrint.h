// CFingerPrint: the 16-byte content digest of an XML element, filled by RUDAV_GetFingerPrint.
// The material editor keeps one taken after loading or saving a database and compares it with a
// fresh one to find unsaved changes.
#pragma once

#include "platform/base/afx.h"

class CFingerPrint {
 public:
  enum { kSize = 16 };

  CFingerPrint();
  virtual ~CFingerPrint();

  // Equal when all 16 bytes are equal.
  bool operator==(const CFingerPrint& other) const;
  bool operator!=(const CFingerPrint& other) const { return !(*this == other); }

  // Open to the users, which hand them to RUDAV_GetFingerPrint to be filled.
  BYTE m_Bytes[kSize];
};
