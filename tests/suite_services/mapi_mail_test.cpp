// CMapiMail against the recording mail library: what it hands over, how it reads the result,
// and how the shared library handle survives several senders.
#include "suite_services/mapi_mail.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <stdlib.h>

#include <functional>
#include <string>

#include "fake_mapi.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/test_api.h"
#include "tests/support/message_box_recorder.h"
#include "tests/support/temp_env.h"

namespace {

// Exact box texts the tests expect: kLoadFailed when the library cannot be loaded, kLibraryInvalid
// when it lacks the send export, and kSendFailed after a send result that does not count as sent.
constexpr char kLoadFailed[] = "Die Unterstützung für das Mailsystem konnte nicht geladen werden.";
constexpr char kLibraryInvalid[] = "Die Mailsystem-Bibliothek ist ungültig.";
constexpr char kSendFailed[] = "Die E-Mail konnte nicht gesendet werden.";

// Whether the fake is loaded in the process at all; asking leaves the load count as it was.
bool FakeLoaded() {
  // RTLD_NOLOAD never loads anything; for a library already in the process, dlopen returns a
  // handle and raises its reference count, so the dlclose right after puts the count back.
  void* module = dlopen(MAPI_FAKE_LIBRARY, RTLD_NOW | RTLD_NOLOAD);
  if (module != nullptr) dlclose(module);
  return module != nullptr;
}

// The recorder inside the fake the sender loaded; only while a sender holds it.
class FakeRecorder {
 public:
  // This also uses RTLD_NOLOAD, so a recorder must be made after a CMapiMail has loaded the fake;
  // while it lives it holds one reference, which is why the load-count test closes its recorder
  // before the last sender goes.
  FakeRecorder() : m_module(dlopen(MAPI_FAKE_LIBRARY, RTLD_NOW | RTLD_NOLOAD)) {
    EXPECT_NE(m_module, nullptr) << "the sender has not loaded the fake";
  }
  ~FakeRecorder() {
    if (m_module != nullptr) dlclose(m_module);
  }
  FakeRecorder(const FakeRecorder&) = delete;
  FakeRecorder& operator=(const FakeRecorder&) = delete;

  // Each accessor looks its export up anew through Get; ScriptResult sets the result the fake
  // reports for the send, as the result table below uses it.
  void ScriptResult(ULONG result) { Get<FakeMapiScriptResultFn>("FakeMapiScriptResult")(result); }
  // The fake calls the callback with context while it handles the send, so the callback sees the
  // windows as they stand during the call.
  void SetCallback(FakeMapiCallback callback, void* context) {
    Get<FakeMapiSetCallbackFn>("FakeMapiSetCallback")(callback, context);
  }
  int CallCount() { return Get<FakeMapiCallCountFn>("FakeMapiCallCount")(); }
  // When nothing was recorded the check fails and a static default record comes back, so callers
  // can still read its fields.
  const FakeMapiCall& LastCall() {
    static const FakeMapiCall kNone{};
    const FakeMapiCall* call = Get<FakeMapiLastCallFn>("FakeMapiLastCall")();
    EXPECT_NE(call, nullptr) << "MAPISendMail was not called";
    return call != nullptr ? *call : kNone;
  }

 private:
  template <typename Fn>
  Fn Get(const char* name) {
    void* symbol = m_module != nullptr ? dlsym(m_module, name) : nullptr;
    if (symbol == nullptr) throw std::runtime_error(std::string("fake lacks ") + name);
    return reinterpret_cast<Fn>(symbol);
  }

  void* m_module;
};

class MapiMailTest : public TempEnvTest {
 protected:
  void SetUp() override { UseLibrary(MAPI_FAKE_LIBRARY); }
  void TearDown() override { unsetenv("VEX_MAPI_LIBRARY"); }

  void UseLibrary(const std::string& path) { setenv("VEX_MAPI_LIBRARY", path.c_str(), 1); }

  MessageBoxRecorder m_boxes;
};

// The note gains one blank per attachment, and each attachment's position is the index of its
// blank: "abc" has length 3, so the first sits at 3 and the second at 4, giving "abc  ".
// Recipients travel in the name field with an empty address.
TEST_F(MapiMailTest, HandsOverRecipientsAttachmentsAndNotePositions) {
  CMapiMail mail;
  ASSERT_EQ(mail.GetError(), CMapiMail::none);
  EXPECT_TRUE(mail.AddRecipient("kunde@example.com"));
  EXPECT_TRUE(mail.AddCopyRecipient("chef@example.com"));
  EXPECT_TRUE(mail.AddAttachment("\\tmp\\anfrage.zip", "Anfrage.zip"));
  EXPECT_TRUE(mail.AddAttachment("\\tmp\\Grüße.txt"));
  {
    // The CString ends before Send, so the subject check shows the sender does not rely on this
    // temporary's text.
    CString subject("Prüfung");
    mail.m_subject = subject;
  }
  mail.m_noteText = "abc";
  FakeRecorder fake;
  ASSERT_TRUE(mail.Send(0));

  ASSERT_EQ(fake.CallCount(), 1);
  const FakeMapiCall& call = fake.LastCall();
  EXPECT_EQ(call.session, 0u);
  EXPECT_EQ(call.flags, MAPI_LOGON_UI);
  EXPECT_EQ(call.subject, "Prüfung");
  EXPECT_EQ(call.note, "abc  ");
  EXPECT_TRUE(call.hasOriginator);
  ASSERT_EQ(call.recipients.size(), 2u);
  EXPECT_EQ(call.recipients[0].recipientClass, static_cast<ULONG>(MAPI_TO));
  EXPECT_EQ(call.recipients[0].name, "kunde@example.com");
  EXPECT_EQ(call.recipients[0].address, "");
  EXPECT_EQ(call.recipients[1].recipientClass, static_cast<ULONG>(MAPI_CC));
  EXPECT_EQ(call.recipients[1].name, "chef@example.com");
  ASSERT_EQ(call.files.size(), 2u);
  EXPECT_EQ(call.files[0].path, "\\tmp\\anfrage.zip");
  EXPECT_EQ(call.files[0].name, "Anfrage.zip");
  EXPECT_EQ(call.files[0].position, 3u);
  EXPECT_EQ(call.files[1].path, "\\tmp\\Grüße.txt");
  EXPECT_FALSE(call.files[1].hasName);
  EXPECT_EQ(call.files[1].position, 4u);

  EXPECT_EQ(mail.Message().nRecipCount, 0u);
  EXPECT_EQ(mail.Message().nFileCount, 0u);
  EXPECT_EQ(m_boxes.count(), 0u);
}

// Results the user causes, cancelling or failing to log on, return TRUE without a box; the other
// failures return FALSE with one kSendFailed box.
TEST_F(MapiMailTest, CancelAndLogonFailureCountAsSuccess) {
  const struct {
    ULONG result;
    BOOL sent;
  } rows[] = {{SUCCESS_SUCCESS, TRUE},
              {MAPI_USER_ABORT, TRUE},
              {MAPI_E_LOGON_FAILURE, TRUE},
              {MAPI_E_FAILURE, FALSE},
              {MAPI_E_ATTACHMENT_NOT_FOUND, FALSE}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.result);
    m_boxes.clear();
    CMapiMail mail;
    mail.AddRecipient("kunde@example.com");
    FakeRecorder fake;
    fake.ScriptResult(row.result);
    EXPECT_EQ(mail.Send(MAPI_DIALOG), row.sent);
    // The flag the caller passes reaches the library with MAPI_LOGON_UI added; with Send(0) the
    // flags are MAPI_LOGON_UI alone.
    EXPECT_EQ(fake.LastCall().flags, MAPI_DIALOG | MAPI_LOGON_UI);
    if (row.sent) {
      EXPECT_EQ(m_boxes.count(), 0u);
    } else {
      ASSERT_EQ(m_boxes.count(), 1u);
      EXPECT_STREQ(m_boxes.last().text, kSendFailed);
    }
  }
}

// A load failure, or a library without the send export, shows its box while the CMapiMail is
// constructed, and Send then fails without a second box.
TEST_F(MapiMailTest, MissingLibraryOrExportStopsTheSender) {
  const struct {
    std::string library;
    int error;
    const char* message;
  } rows[] = {{root() + "/no-such-mapi.so", CMapiMail::loadFailed, kLoadFailed},
              {MAPI_FAKE_WITHOUT_SEND_LIBRARY, CMapiMail::sendMailMissing, kLibraryInvalid}};
  for (const auto& row : rows) {
    SCOPED_TRACE(row.library);
    m_boxes.clear();
    UseLibrary(row.library);
    CMapiMail mail;
    ASSERT_EQ(m_boxes.count(), 1u);
    EXPECT_STREQ(m_boxes.last().text, row.message);
    EXPECT_EQ(mail.GetError(), row.error);
    // GetError hands an error out once: the second call already reads none.
    EXPECT_EQ(mail.GetError(), CMapiMail::none);
    mail.AddRecipient("kunde@example.com");
    EXPECT_FALSE(mail.Send(0));
    EXPECT_EQ(m_boxes.count(), 1u);
  }
}

// Senders share one library handle: dropping the first leaves the fake loaded for the second, and
// only dropping the last unloads it.
TEST_F(MapiMailTest, LibraryStaysLoadedUntilTheLastSenderIsGone) {
  auto first = std::make_unique<CMapiMail>();
  auto second = std::make_unique<CMapiMail>();
  first.reset();
  ASSERT_TRUE(FakeLoaded());
  second->AddRecipient("kunde@example.com");
  EXPECT_TRUE(second->Send(0));
  {
    FakeRecorder fake;
    EXPECT_EQ(fake.CallCount(), 1);
  }
  second.reset();
  EXPECT_FALSE(FakeLoaded());
}

// Records the window steps and what the mail library had seen at each.
class RecordingGuard : public CMapiOwnerGuard {
 public:
  explicit RecordingGuard(std::function<int()> calls) : m_calls(std::move(calls)) {}
  HWND Enter() override {
    m_steps += "enter@" + std::to_string(m_calls()) + " ";
    return reinterpret_cast<HWND>(0x1234);
  }
  void Leave() override { m_steps += "leave@" + std::to_string(m_calls()); }
  std::string m_steps;

 private:
  std::function<int()> m_calls;
};

// "enter@0 leave@1" shows that Enter runs before the library call and Leave after it.
TEST_F(MapiMailTest, OwnerGuardWrapsTheCallAndNamesTheOwner) {
  CMapiMail mail;
  FakeRecorder fake;
  RecordingGuard guard([&] { return fake.CallCount(); });
  // The guard is static for all senders; putting the previous one back keeps a pointer to this
  // stack object from outliving the test.
  CMapiOwnerGuard* previous = CMapiMail::SetOwnerGuard(&guard);
  EXPECT_TRUE(mail.Send(0));
  CMapiMail::SetOwnerGuard(previous);
  EXPECT_EQ(guard.m_steps, "enter@0 leave@1");
  EXPECT_EQ(fake.LastCall().uiParam, 0x1234u);
}

// IsMailAvailable leaves the fake unloaded, and its second answer stays true although the library
// path now names no file, so the first answer holds for the process.
TEST_F(MapiMailTest, AvailabilityIsAskedOncePerProcess) {
  EXPECT_TRUE(CMapiMail::IsMailAvailable());
  EXPECT_FALSE(FakeLoaded());
  UseLibrary(root() + "/no-such-mapi.so");
  EXPECT_TRUE(CMapiMail::IsMailAvailable());
}

// What the windows looked like while the mail program had the user.
struct DuringSend {
  HWND owner;
  HWND top;
  // Most defaults are the opposite of what the test expects, so a callback that never ran fails
  // those checks; focus is the exception, as its default already matches.
  bool ownerEnabled = true;
  bool topEnabled = true;
  HWND capture = nullptr;
  HWND focus = nullptr;
  bool waitCursor = false;
};

// Runs inside the fake's send call with the DuringSend as context and copies the window states of
// that moment.
void LookAtWindows(void* context) {
  auto* seen = static_cast<DuringSend*>(context);
  seen->ownerEnabled = IsWindowEnabled(seen->owner) != FALSE;
  seen->topEnabled = IsWindowEnabled(seen->top) != FALSE;
  seen->capture = GetCapture();
  seen->focus = GetFocus();
  seen->waitCursor = vex::ui::test::CurrentCursor() == LoadCursor(nullptr, IDC_WAIT);
}

// During the send the active window and its top-level owner are disabled, the active window holds
// the capture, focus is cleared and the wait cursor shows. Afterwards all of this is restored,
// with activation and focus back on the active window.
TEST_F(MapiMailTest, ActiveWindowAndItsTopLevelWindowRestWhileTheMailProgramRuns) {
  vex::ui::test::ResetDesktop();
  const HWND top = CreateWindowEx(0, "STATIC", "Host", WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0,
                                  300, 200, nullptr, nullptr, nullptr, nullptr);
  const HWND owner = CreateWindowEx(0, "STATIC", "Assistent", WS_POPUP | WS_CAPTION | WS_VISIBLE,
                                    20, 20, 200, 100, top, nullptr, nullptr, nullptr);
  // The active window becomes the mail dialog's owner, as the uiParam check shows.
  SetActiveWindow(owner);
  SetFocus(owner);
  DuringSend seen{owner, top};
  {
    CMapiMail mail;
    mail.AddRecipient("kunde@example.com");
    FakeRecorder fake;
    fake.SetCallback(LookAtWindows, &seen);
    EXPECT_TRUE(mail.Send(0));
    EXPECT_EQ(fake.LastCall().uiParam, reinterpret_cast<ULONG_PTR>(owner));
    // The callback is cleared while the fake is still loaded, so no later send calls back into
    // this test's seen.
    fake.SetCallback(nullptr, nullptr);
  }
  EXPECT_FALSE(seen.ownerEnabled);
  EXPECT_FALSE(seen.topEnabled);
  EXPECT_EQ(seen.capture, owner);
  EXPECT_EQ(seen.focus, nullptr);
  EXPECT_TRUE(seen.waitCursor);

  EXPECT_TRUE(IsWindowEnabled(owner));
  EXPECT_TRUE(IsWindowEnabled(top));
  EXPECT_EQ(GetCapture(), nullptr);
  EXPECT_EQ(GetActiveWindow(), owner);
  EXPECT_EQ(GetFocus(), owner);
  EXPECT_EQ(vex::ui::test::CurrentCursor(), LoadCursor(nullptr, IDC_ARROW));
  vex::ui::test::ResetDesktop();
}

}  // namespace
