// MessageBoxRecorder.
#include "tests/support/message_box_recorder.h"

#include <gtest/gtest.h>

MessageBoxRecorder::MessageBoxRecorder() {
  // The hook captures this, and the class can be neither copied nor moved. SetMessageBoxHook
  // returns the hook it replaces, which the destructor puts back, so recorders nest when they end
  // in reverse order.
  m_previous = SetMessageBoxHook([this](HWND owner, LPCTSTR text, LPCTSTR caption, UINT type) {
    return Record(owner, text, caption, type);
  });
}

MessageBoxRecorder::~MessageBoxRecorder() {
  SetMessageBoxHook(std::move(m_previous));
}

int MessageBoxRecorder::Record(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type) {
  m_boxes.push_back({owner, CString(text), CString(caption), type});
  // Without scripted answers, the type decides the button; MB_YESNOCANCEL | MB_DEFBUTTON3 gives
  // IDCANCEL.
  if (m_answers.empty()) return MessageBoxDefaultButton(type);
  const int button = m_answers.front();
  m_answers.pop_front();
  return button;
}

const MessageBoxRecorder::Box& MessageBoxRecorder::last() const {
  // Static, so the reference returned outlives the call.
  static const Box kNone{nullptr, CString(), CString(), 0};
  if (m_boxes.empty()) {
    ADD_FAILURE() << "no message box was shown";
    return kNone;
  }
  return m_boxes.back();
}
