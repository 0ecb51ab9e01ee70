// CKamselApp: the library's application object, whose InitInstance runs when an export first
// switches into the library's module state.
#pragma once

#include "platform/ui/app.h"

class CKamselApp : public CWinApp {
 public:
  CKamselApp();
  BOOL InitInstance() override;
};
