/*
 * Checks MessageBox and AfxMessageBox. Whatever callable SetMessageBoxHook installs receives the
 * owner, text, caption and type, and its return value becomes MessageBox's result.
 * SetMessageBoxHook hands back the hook it replaced so the caller can put it back. Without a hook
 * the box goes to standard error as UTF-8 and the default button is returned. Tests capture
 * standard error to keep that out of the log. AfxMessageBox uses the application name as caption
 * and adds an icon that depends on the button set, seen here through MessageBoxRecorder.
 */
#include "platform/base/messagebox.h"

#include <gtest/gtest.h>

#include "tests/support/message_box_recorder.h"

TEST(MessageBox, HookGetsTheBoxAndAnswersIt) {
  HWND owner = reinterpret_cast<HWND>(0x1234);
  HWND seenOwner = nullptr;
  CString seenText, seenCaption;
  UINT seenType = 0;
  MessageBoxHook previous =
      SetMessageBoxHook([&](HWND o, LPCTSTR text, LPCTSTR caption, UINT type) {
        seenOwner = o;
        seenText = text;
        seenCaption = caption;
        seenType = type;
        return IDRETRY;
      });

  EXPECT_EQ(MessageBox(owner, "Datei überschreiben?", "Über", MB_RETRYCANCEL | MB_ICONWARNING),
            IDRETRY);
  EXPECT_EQ(seenOwner, owner);
  EXPECT_EQ(seenText, "Datei überschreiben?");
  EXPECT_EQ(seenCaption, "Über");
  EXPECT_EQ(seenType, MB_RETRYCANCEL | MB_ICONWARNING);

  // Putting the previous hook back removes ours.
  SetMessageBoxHook(std::move(previous));
  testing::internal::CaptureStderr();
  EXPECT_EQ(MessageBox(nullptr, "x", "y", MB_RETRYCANCEL), IDRETRY);
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(seenText, "Datei überschreiben?");
}

TEST(MessageBox, WithoutHookDefaultButtonIsReturned) {
  const struct {
    UINT type;
    int button;
  } cases[] = {
      {MB_OK, IDOK},
      {MB_OK | MB_DEFBUTTON2, IDOK},  // past the last button: the first
      {MB_OKCANCEL, IDOK},
      {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
      {MB_ABORTRETRYIGNORE, IDABORT},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON2, IDRETRY},
      {MB_ABORTRETRYIGNORE | MB_DEFBUTTON3, IDIGNORE},
      {MB_YESNOCANCEL | MB_ICONQUESTION, IDYES},
      {MB_YESNOCANCEL | MB_DEFBUTTON2, IDNO},
      {MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL},
      {MB_YESNO, IDYES},
      {MB_YESNO | MB_DEFBUTTON2 | MB_ICONEXCLAMATION | MB_TOPMOST, IDNO},
      {MB_YESNO | MB_DEFBUTTON3, IDYES},
      {MB_RETRYCANCEL, IDRETRY},
      {MB_RETRYCANCEL | MB_DEFBUTTON2 | MB_SYSTEMMODAL, IDCANCEL},
  };
  for (const auto& c : cases) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox(nullptr, "Text", "Titel", c.type), c.button)
        << "type " << std::hex << c.type;
    testing::internal::GetCapturedStderr();
  }
}

TEST(MessageBox, WithoutHookCaptionAndTextGoToStandardErrorAsUtf8) {
  testing::internal::CaptureStderr();
  MessageBox(nullptr, "Länge ungültig", "Maße", MB_OK);
  const std::string shown = testing::internal::GetCapturedStderr();
  // Both strings are searched for in their UTF-8 encoding.
  EXPECT_NE(shown.find(reinterpret_cast<const char*>(u8"Maße")), std::string::npos) << shown;
  EXPECT_NE(shown.find(reinterpret_cast<const char*>(u8"Länge ungültig")), std::string::npos)
      << shown;
}

TEST(MessageBox, AfxMessageBoxUsesAppNameAndMfcDefaultIcons) {
  const CString savedName = AfxGetAppName();
  AfxSetAppName("Prüfprogramm");
  MessageBoxRecorder recorder;
  // Only the first box has a No button. The later boxes return IDOK, IDRETRY and IDOK, the first
  // button of each set.
  recorder.answer(IDNO);

  EXPECT_EQ(AfxMessageBox("Speichern?", MB_YESNO), IDNO);
  EXPECT_EQ(AfxMessageBox("Fertig."), IDOK);
  EXPECT_EQ(AfxMessageBox("Nochmal?", MB_RETRYCANCEL), IDRETRY);
  EXPECT_EQ(AfxMessageBox("Achtung", MB_OKCANCEL | MB_ICONSTOP), IDOK);

  ASSERT_EQ(recorder.count(), 4u);
  EXPECT_EQ(recorder.boxes()[0].caption, "Prüfprogramm");
  EXPECT_EQ(recorder.boxes()[0].text, "Speichern?");
  EXPECT_EQ(recorder.boxes()[0].owner, nullptr);
  // The library adds MB_ICONQUESTION to a Yes/No box and MB_ICONEXCLAMATION to a plain OK box,
  // adds nothing to Retry/Cancel, and keeps an icon the caller already gave.
  EXPECT_EQ(recorder.boxes()[0].type, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(recorder.boxes()[1].type, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_EQ(recorder.boxes()[2].type, MB_RETRYCANCEL);
  EXPECT_EQ(recorder.boxes()[3].type, MB_OKCANCEL | MB_ICONSTOP);
  // The saved name is restored so later tests see the default application name.
  AfxSetAppName(savedName);
}

TEST(MessageBox, AppNameDefaultsToProgramName) {
  // Without AfxSetAppName the name comes from the test executable's name.
  EXPECT_EQ(CString(AfxGetAppName()), "platform_base_tests");
}
