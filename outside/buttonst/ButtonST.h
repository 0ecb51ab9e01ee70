// CButtonST: the kit's push button. Without a picture set on it, it shows as the standard
// push button, which is all the suite asks of it.
#pragma once

#include "platform/ui/afxwin.h"

class VEX_EXPORT CButtonST : public CButton {
 public:
  CButtonST() = default;
  ~CButtonST() override;
};
