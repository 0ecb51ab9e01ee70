// The mail handed to the desktop mail program, composed once as a MIME message (RFC 2045,
// 2047, 2231) so that what was handed over is on record.
#pragma once

#include <string>
#include <vector>

struct MailAttachment {
  std::string path;  // Linux path
  std::string name;  // the name the recipient sees, UTF-8
};

// Everything in UTF-8.
struct MailDraft {
  std::vector<std::string> to;
  std::vector<std::string> cc;
  std::string subject;
  std::string body;
  std::vector<MailAttachment> attachments;
};

std::string Base64(const std::string& bytes);

// The message with CRLF line ends; false when an attachment cannot be read.
bool ComposeMimeMessage(const MailDraft& draft, const std::string& boundary, std::string& message);
