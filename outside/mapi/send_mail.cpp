// MAPISendMail of the desktop: the message goes to the user's mail program through xdg-email,
// ready to send. Each mail gets a folder of its own in the temporary folder, holding a MIME copy
// of it as the record of the hand-over and a copy of each attachment: the mail program may read
// an attachment long after this call has returned, when the caller has deleted its file.
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "outside/mapi/mapi.h"
#include "outside/mapi/mime_message.h"
#include "platform/base/codepage.h"
#include "platform/base/restrict_alarm.h"

extern char** environ;

namespace {

std::string Text(LPCSTR text) {
  return text == nullptr ? std::string() : Cp1252ToUtf8(text);
}

// Header lines must stay single lines.
std::string OneLine(std::string text) {
  for (char& ch : text)
    if (ch == '\r' || ch == '\n') ch = ' ';
  return text;
}

std::string Address(const MapiRecipDesc& recipient) {
  std::string address = OneLine(Text(
      recipient.lpszAddress != nullptr && *recipient.lpszAddress != '\0' ? recipient.lpszAddress
                                                                         : recipient.lpszName));
  if (strncasecmp(address.c_str(), "SMTP:", 5) == 0) address.erase(0, 5);
  return address;
}

std::string UnixLineEnds(std::string text) {
  std::string out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size(); ++pos)
    if (!(text[pos] == '\r' && pos + 1 < text.size() && text[pos + 1] == '\n')) out += text[pos];
  return out;
}

std::string TemporaryFolder() {
  const char* folder = getenv("TMPDIR");
  return folder != nullptr && *folder != '\0' ? folder : "/tmp";
}

// A new folder of our own for one mail; "" when none can be made.
std::string MailFolder() {
  std::string path = TemporaryFolder() + "/mail-XXXXXX";
  return mkdtemp(path.data()) != nullptr ? path : std::string();
}

bool WriteRecord(const std::string& path, const std::string& message) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file.write(message.data(), static_cast<std::streamsize>(message.size()));
  file.close();
  return !file.fail();
}

// A name the recipient sees must not lead out of the mail's folder.
bool IsPlainName(const std::string& name) {
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// Copies the attachment into the mail's folder under the name the recipient sees (in a numbered
// subfolder when an earlier attachment has that name) and points it at the copy.
bool CopyIntoFolder(const std::string& folder, size_t index, MailAttachment& attachment,
                    std::vector<std::string>& namesTaken) {
  namespace fs = std::filesystem;
  std::string target = folder;
  bool taken = false;
  for (const std::string& name : namesTaken) taken = taken || name == attachment.name;
  std::error_code error;
  if (taken) {
    VEX_RESTRICT_ALARM_OFF
    target += "/" + std::to_string(index + 1);
    VEX_RESTRICT_ALARM_ON
    if (!fs::create_directory(target, error)) return false;
  }
  target += "/" + attachment.name;
  if (!fs::copy_file(attachment.path, target, error)) return false;
  namesTaken.push_back(attachment.name);
  attachment.path = target;
  return true;
}

// xdg-email's exit code as a Simple MAPI result: 2 and 5 are its "file not found" and "no
// permission", anything else, and a missing xdg-email, a plain failure.
ULONG RunXdgEmail(const std::vector<std::string>& arguments) {
  std::vector<char*> argv;
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t child = 0;
  if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
    return MAPI_E_FAILURE;
  int status = 0;
  while (waitpid(child, &status, 0) < 0)
    if (errno != EINTR) return MAPI_E_FAILURE;
  if (!WIFEXITED(status)) return MAPI_E_FAILURE;
  switch (WEXITSTATUS(status)) {
    case 0:
      return SUCCESS_SUCCESS;
    case 2:
    case 5:
      return MAPI_E_ATTACHMENT_NOT_FOUND;
    default:
      return MAPI_E_FAILURE;
  }
}

ULONG SendDraft(const MapiMessage& message) {
  MailDraft draft;
  for (ULONG i = 0; i < message.nRecipCount && message.lpRecips != nullptr; ++i) {
    const MapiRecipDesc& recipient = message.lpRecips[i];
    const std::string address = Address(recipient);
    // A leading "-" would be taken as an option by xdg-email.
    if (address.empty() || address[0] == '-') return MAPI_E_UNKNOWN_RECIPIENT;
    if (recipient.ulRecipClass == MAPI_CC) {
      draft.cc.push_back(address);
    } else if (recipient.ulRecipClass == MAPI_TO) {
      draft.to.push_back(address);
    }
  }
  draft.subject = OneLine(Text(message.lpszSubject));
  draft.body = UnixLineEnds(Text(message.lpszNoteText));
  for (ULONG i = 0; i < message.nFileCount && message.lpFiles != nullptr; ++i) {
    const MapiFileDesc& file = message.lpFiles[i];
    MailAttachment attachment;
    attachment.path = PathToLinux(file.lpszPathName);
    if (attachment.path.empty() || access(attachment.path.c_str(), R_OK) != 0)
      return MAPI_E_ATTACHMENT_NOT_FOUND;
    attachment.name = file.lpszFileName != nullptr && *file.lpszFileName != '\0'
                          ? OneLine(Text(file.lpszFileName))
                          : std::string();
    const std::string baseName = attachment.path.substr(attachment.path.find_last_of('/') + 1);
    if (!IsPlainName(attachment.name)) attachment.name = baseName;
    draft.attachments.push_back(attachment);
  }

  const std::string folder = MailFolder();
  if (folder.empty()) return MAPI_E_FAILURE;
  std::vector<std::string> namesTaken;
  for (size_t i = 0; i < draft.attachments.size(); ++i)
    if (!CopyIntoFolder(folder, i, draft.attachments[i], namesTaken))
      return MAPI_E_ATTACHMENT_NOT_FOUND;

  std::string mime;
  const std::string boundary =
      "=_vex_" + std::to_string(getpid()) + "_" + std::to_string(time(nullptr));
  if (!ComposeMimeMessage(draft, boundary, mime)) return MAPI_E_ATTACHMENT_NOT_FOUND;
  if (!WriteRecord(folder + "/mail.eml", mime)) return MAPI_E_FAILURE;

  std::vector<std::string> arguments = {"xdg-email",   "--utf8", "--subject",
                                        draft.subject, "--body", draft.body};
  for (const std::string& address : draft.cc) {
    arguments.push_back("--cc");
    arguments.push_back(address);
  }
  for (const MailAttachment& attachment : draft.attachments) {
    arguments.push_back("--attach");
    arguments.push_back(attachment.path);
  }
  arguments.insert(arguments.end(), draft.to.begin(), draft.to.end());
  return RunXdgEmail(arguments);
}

}  // namespace

extern "C" VEX_EXPORT ULONG MAPISendMail(LHANDLE, ULONG_PTR, lpMapiMessage message, FLAGS, ULONG) {
  if (message == nullptr) return MAPI_E_FAILURE;
  try {
    return SendDraft(*message);
  } catch (...) {
    return MAPI_E_INSUFFICIENT_MEMORY;
  }
}
