// A recording stand-in for the mail library: it keeps a deep copy of the last message handed
// to MAPISendMail and answers with a scripted code. Tests reach these functions with dlsym on
// the module the sender loaded.
#pragma once

#include <string>
#include <vector>

#include "outside/mapi/mapi.h"

struct FakeMapiRecipient {
  ULONG recipientClass;
  std::string name;
  std::string address;
};

struct FakeMapiFile {
  std::string path;
  std::string name;
  bool hasName;
  ULONG position;
};

struct FakeMapiCall {
  LHANDLE session;
  ULONG_PTR uiParam;
  FLAGS flags;
  std::string subject;
  std::string note;
  bool hasOriginator;
  std::vector<FakeMapiRecipient> recipients;
  std::vector<FakeMapiFile> files;
};

extern "C" {
// Runs inside MAPISendMail, before it answers, while the sender waits for the mail program.
typedef void (*FakeMapiCallback)(void* context);
typedef void (*FakeMapiSetCallbackFn)(FakeMapiCallback callback, void* context);
typedef void (*FakeMapiScriptResultFn)(ULONG result);
typedef int (*FakeMapiCallCountFn)();
typedef const FakeMapiCall* (*FakeMapiLastCallFn)();
}
