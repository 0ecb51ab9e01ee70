/*
 * Tests MessageBoxRecorder through the MessageBox calls its hook intercepts. Scripted answers are
 * used in order, then each box's default button. Each box's owner, text, caption and type are
 * recorded, and an inner recorder's destructor puts the outer hook back.
 */
#include "tests/support/message_box_recorder.h"

#include <gtest/gtest.h>

TEST(MessageBoxRecorder, RecordsBoxesAndGivesScriptedAnswersThenDefaults) {
  MessageBoxRecorder recorder;
  recorder.answer(IDCANCEL);
  recorder.answer(IDNO);

  // The owner value only has to come back unchanged in the record.
  HWND owner = reinterpret_cast<HWND>(0x40);
  EXPECT_EQ(MessageBox(owner, "Eins", "Titel", MB_OKCANCEL), IDCANCEL);
  EXPECT_EQ(MessageBox(nullptr, "Zwei", "Titel", MB_YESNO), IDNO);
  EXPECT_EQ(recorder.pendingAnswers(), 0u);
  // Both scripted answers are used up, so the default button decides, and MB_DEFBUTTON3 on
  // Yes/No/Cancel is Cancel.
  EXPECT_EQ(MessageBox(nullptr, "Drei", "Titel", MB_YESNOCANCEL | MB_DEFBUTTON3), IDCANCEL);

  ASSERT_EQ(recorder.count(), 3u);
  EXPECT_EQ(recorder.boxes()[0].owner, owner);
  EXPECT_EQ(recorder.boxes()[0].text, "Eins");
  EXPECT_EQ(recorder.boxes()[0].caption, "Titel");
  EXPECT_EQ(recorder.boxes()[0].type, MB_OKCANCEL);
  EXPECT_EQ(recorder.last().text, "Drei");
  EXPECT_EQ(recorder.last().type, MB_YESNOCANCEL | MB_DEFBUTTON3);
}

TEST(MessageBoxRecorder, PutsBackThePreviousHook) {
  MessageBoxRecorder outer;
  {
    MessageBoxRecorder inner;
    MessageBox(nullptr, "innen", "", MB_OK);
    EXPECT_EQ(inner.count(), 1u);
  }
  // The outer recorder sees this box only if the inner destructor restored its hook.
  MessageBox(nullptr, "außen", "", MB_OK);
  ASSERT_EQ(outer.count(), 1u);
  EXPECT_EQ(outer.last().text, "außen");
}
