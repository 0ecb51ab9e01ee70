// Answers message boxes during a test: records each box and returns scripted buttons.
#pragma once

#include <deque>
#include <vector>

#include "platform/base/messagebox.h"

class MessageBoxRecorder {
 public:
  struct Box {
    HWND owner;
    CString text;
    CString caption;
    UINT type;
  };

  // Installs the recorder's hook; the destructor puts back the hook that was there before.
  MessageBoxRecorder();
  ~MessageBoxRecorder();
  MessageBoxRecorder(const MessageBoxRecorder&) = delete;
  MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

  // Answers are used in order, one per box; once they run out, each box gets its default button.
  void answer(int button) { m_answers.push_back(button); }
  size_t pendingAnswers() const { return m_answers.size(); }

  const std::vector<Box>& boxes() const { return m_boxes; }
  size_t count() const { return m_boxes.size(); }
  // The latest box; a test failure, and an empty box, when there was none.
  const Box& last() const;
  void clear() { m_boxes.clear(); }

 private:
  int Record(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type);

  MessageBoxHook m_previous;
  std::deque<int> m_answers;
  std::vector<Box> m_boxes;
};
