// MessageBox, AfxMessageBox, SetMessageBoxHook, AfxGetAppName, AfxSetAppName.
#include "platform/base/messagebox.h"

#include <unistd.h>

#include <cstdio>
#include <optional>
#include <string>

#include "platform/base/codepage.h"

namespace {

// Holds the hook SetMessageBoxHook installs; an empty std::function means none, and MessageBox
// then tries the dialog.
MessageBoxHook& InstalledHook() {
  static MessageBoxHook hook;
  return hook;
}

MessageBoxDialog& InstalledDialog() {
  static MessageBoxDialog dialog = nullptr;
  return dialog;
}

// Empty until AfxSetAppName or the first AfxGetAppName fills it.
std::optional<CString>& AppName() {
  static std::optional<CString> name;
  return name;
}

// Reads the /proc/self/exe link to the running binary, keeps the last path part and drops its
// final extension. A name whose only dot is its first character keeps it (dot > 0). For example,
// "/opt/app/viewer.bin" gives "viewer". When the link cannot be read, the result is an empty name.
CString ProgramName() {
  std::string path(4096, '\0');
  const ssize_t length = readlink("/proc/self/exe", path.data(), path.size() - 1);
  if (length <= 0) return CString();
  path.resize(static_cast<size_t>(length));
  std::string name = path.substr(path.find_last_of('/') + 1);
  const size_t dot = name.find_last_of('.');
  if (dot != std::string::npos && dot > 0) name.resize(dot);
  return CString(Utf8ToCp1252(name));
}

}  // namespace

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
  // Moving out leaves the stored hook empty for a moment; the next line fills it with the new one.
  MessageBoxHook previous = std::move(InstalledHook());
  InstalledHook() = std::move(hook);
  return previous;
}

void SetMessageBoxDialog(MessageBoxDialog dialog) {
  InstalledDialog() = dialog;
}

int MessageBoxDefaultButton(UINT type) {
  static const int kButtons[][3] = {
      {IDOK, 0, 0},                  // MB_OK
      {IDOK, IDCANCEL, 0},           // MB_OKCANCEL
      {IDABORT, IDRETRY, IDIGNORE},  // MB_ABORTRETRYIGNORE
      {IDYES, IDNO, IDCANCEL},       // MB_YESNOCANCEL
      {IDYES, IDNO, 0},              // MB_YESNO
      {IDRETRY, IDCANCEL, 0},        // MB_RETRYCANCEL
  };
  // Row is the MB_ type (0 to 5) and column the MB_DEFBUTTON index. A zero entry means the type
  // has no such button.
  const UINT kind = type & MB_TYPEMASK;
  if (kind > MB_RETRYCANCEL) return 0;
  // MB_YESNO | MB_DEFBUTTON2 gives row 4, index 1, so IDNO. MB_OK | MB_DEFBUTTON3 finds 0 in row 0
  // and falls back to IDOK.
  const UINT index = (type & MB_DEFMASK) >> 8;
  if (index < 3 && kButtons[kind][index] != 0) return kButtons[kind][index];
  return kButtons[kind][0];
}

int MessageBox(HWND owner, LPCTSTR text, LPCTSTR caption, UINT type) {
  // A copy, so a hook that replaces itself while answering stays alive until it returns.
  const MessageBoxHook hook = InstalledHook();
  if (hook)
    return hook(owner, text != nullptr ? text : "", caption != nullptr ? caption : "Fehler", type);
  if (InstalledDialog() != nullptr) {
    const int answer = InstalledDialog()(owner, text != nullptr ? text : "",
                                         caption != nullptr ? caption : "Fehler", type);
    // A dialog answer of 0 means no one could answer, so control falls through to standard error.
    if (answer != 0) return answer;
  }

  // Text is converted from code page 1252 to UTF-8 only for the terminal; the hook and the dialog
  // get the original bytes.
  const std::string shownCaption = Cp1252ToUtf8(caption != nullptr ? caption : "Fehler");
  const std::string shownText = Cp1252ToUtf8(text != nullptr ? text : "");
  std::fprintf(stderr, "%s: %s\n", shownCaption.c_str(), shownText.c_str());
  std::fflush(stderr);
  return MessageBoxDefaultButton(type);
}

int AfxMessageBox(LPCTSTR text, UINT type, UINT /*helpId*/) {
  // An icon chosen by the caller is kept. Only boxes with no icon bits get one, and
  // abort/retry/ignore and retry/cancel boxes stay without.
  if ((type & MB_ICONMASK) == 0) {
    switch (type & MB_TYPEMASK) {
      case MB_OK:
      case MB_OKCANCEL:
        type |= MB_ICONEXCLAMATION;
        break;
      case MB_YESNO:
      case MB_YESNOCANCEL:
        type |= MB_ICONQUESTION;
        break;
      default:
        break;
    }
  }
  return MessageBox(nullptr, text, AfxGetAppName(), type);
}

LPCTSTR AfxGetAppName() {
  std::optional<CString>& name = AppName();
  if (!name) name = ProgramName();
  return *name;
}

void AfxSetAppName(LPCTSTR name) {
  AppName() = CString(name);
}
