// Driving the profile database dialog from a modal script step, as a person would.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "outside/zornal/profile_dialog.h"
#include "platform/ui/dialog.h"
#include "platform/ui/winuser.h"

namespace profile_dialog_driver {

inline LRESULT Send(CDialog& d, int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return ::SendMessage(::GetDlgItem(d.m_hWnd, id), message, wParam, lParam);
}

inline std::vector<std::string> Entries(CDialog& d, int list) {
  std::vector<std::string> entries;
  const int count = static_cast<int>(Send(d, list, LB_GETCOUNT));
  for (int i = 0; i < count; ++i) {
    char item[256] = {};
    Send(d, list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(item));
    entries.push_back(item);
  }
  return entries;
}

// Selects the list entry that is text or starts with text and two blanks, as a click would.
inline void Choose(CDialog& d, int list, const CString& text) {
  const std::vector<std::string> entries = Entries(d, list);
  for (size_t i = 0; i < entries.size(); ++i) {
    const CString entry(entries[i].c_str());
    if (entry == text || entry.Left(text.GetLength() + 2) == text + "  ") {
      Send(d, list, LB_SETCURSEL, i);
      ::SendMessage(d.m_hWnd, WM_COMMAND, MAKEWPARAM(list, LBN_SELCHANGE),
                    reinterpret_cast<LPARAM>(::GetDlgItem(d.m_hWnd, list)));
      return;
    }
  }
  ADD_FAILURE() << "no entry " << text.GetString();
}

}  // namespace profile_dialog_driver
