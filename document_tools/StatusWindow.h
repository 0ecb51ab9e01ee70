// What the start sequence needs of the status window.
#pragma once

#include "platform/base/cstring.h"

class StatusWindow {
 public:
  virtual ~StatusWindow() = default;
  // Makes the window, still hidden, in its normal state, 5280 by 1710 twips, centred on the
  // screen, with its caption and the first texts of the two labels.
  virtual void Prepare(const CString& caption, const CString& moment, const CString& starte) = 0;
  virtual void SetMoment(const CString& text) = 0;
  virtual void SetStarte(const CString& text) = 0;
  virtual void Show() = 0;
  // Unloads the window; the program ends after it.
  virtual void Close() = 0;
  // The owner of message boxes.
  virtual HWND Handle() const = 0;
};
