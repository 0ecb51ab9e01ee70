// CFingerPrint: sixteen bytes, zero until a digest is written into them.
#include "common/FingerPrint.h"

#include <cstring>

CFingerPrint::CFingerPrint() {
  std::memset(m_Bytes, 0, sizeof m_Bytes);
}

CFingerPrint::~CFingerPrint() = default;

bool CFingerPrint::operator==(const CFingerPrint& other) const {
  return std::memcmp(m_Bytes, other.m_Bytes, sizeof m_Bytes) == 0;
}
