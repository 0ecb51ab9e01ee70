// The recording mail library; built once with MAPISendMail and once without it.
#include "fake_mapi.h"

namespace {

// The code every MAPISendMail call returns. It is success until FakeMapiScriptResult changes it.
ULONG g_result = SUCCESS_SUCCESS;
// FakeMapiLastCall returns null while no call has been made.
int g_calls = 0;
FakeMapiCall g_last{};
FakeMapiCallback g_callback = nullptr;
void* g_context = nullptr;

}  // namespace

extern "C" {

VEX_EXPORT void FakeMapiScriptResult(ULONG result) {
  g_result = result;
}
// NULL takes the callback away.
VEX_EXPORT void FakeMapiSetCallback(FakeMapiCallback callback, void* context) {
  g_callback = callback;
  g_context = context;
}
VEX_EXPORT int FakeMapiCallCount() {
  return g_calls;
}
VEX_EXPORT const FakeMapiCall* FakeMapiLastCall() {
  return g_calls > 0 ? &g_last : nullptr;
}

#ifndef FAKE_MAPI_WITHOUT_SEND
// A null string becomes empty. hasName in the file record keeps whether a name was given at all.
static std::string Copy(LPCSTR text) {
  return text != nullptr ? text : "";
}

VEX_EXPORT ULONG MAPISendMail(LHANDLE session, ULONG_PTR uiParam, lpMapiMessage message,
                              FLAGS flags, ULONG) {
  ++g_calls;
  // The record is reset first, so nothing from an earlier call survives when the message is null.
  g_last = FakeMapiCall{};
  g_last.session = session;
  g_last.uiParam = uiParam;
  g_last.flags = flags;
  // The callback runs before the message is copied and before the answer is returned.
  if (g_callback != nullptr) g_callback(g_context);
  // A null message records only the session, window value and flags, and still returns the
  // scripted code.
  if (message == nullptr) return g_result;
  g_last.subject = Copy(message->lpszSubject);
  g_last.note = Copy(message->lpszNoteText);
  g_last.hasOriginator = message->lpOriginator != nullptr;
  for (ULONG i = 0; i < message->nRecipCount; ++i) {
    const MapiRecipDesc& recipient = message->lpRecips[i];
    g_last.recipients.push_back(
        {recipient.ulRecipClass, Copy(recipient.lpszName), Copy(recipient.lpszAddress)});
  }
  for (ULONG i = 0; i < message->nFileCount; ++i) {
    const MapiFileDesc& file = message->lpFiles[i];
    g_last.files.push_back({Copy(file.lpszPathName), Copy(file.lpszFileName),
                            file.lpszFileName != nullptr, file.nPosition});
  }
  return g_result;
}
#endif
}
