// ComposeMimeMessage and its encodings.
#include "outside/mapi/mime_message.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Only printable ASCII under 900 characters goes into the Subject as it stands; anything else
// becomes encoded words.
bool IsPlainHeaderText(const std::string& text) {
  for (unsigned char ch : text)
    if (ch < 0x20 || ch > 0x7E) return false;
  return text.size() < 900;
}

// Continuation bytes and invalid lead bytes count as length 1, so the caller's loop always
// advances.
size_t Utf8SequenceLength(unsigned char lead) {
  if ((lead & 0xE0) == 0xC0) return 2;
  if ((lead & 0xF0) == 0xE0) return 3;
  if ((lead & 0xF8) == 0xF0) return 4;
  return 1;
}

// Encoded words of at most 75 characters, each holding whole UTF-8 characters.
std::string EncodedWords(const std::string& text) {
  // 45 bytes give 60 Base64 characters; with the 12 characters of =?UTF-8?B? and ?= each word is
  // 72 characters long, inside the limit of 75.
  constexpr size_t kBytesPerWord = 45;
  std::string out;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = start;
    while (end < text.size()) {
      const size_t length = Utf8SequenceLength(static_cast<unsigned char>(text[end]));
      // A character that would cross the 45-byte limit starts the next word, so a whole UTF-8
      // sequence stays within one word.
      if (end + length - start > kBytesPerWord) break;
      end += length;
    }
    if (end == start) end = std::min(text.size(), start + kBytesPerWord);
    // Later words go on folded lines, CRLF plus a space, which readers join back into one header.
    if (!out.empty()) out += "\r\n ";
    out += "=?UTF-8?B?" + Base64(text.substr(start, end - start)) + "?=";
    start = end;
  }
  return out;
}

// RFC 2231: UTF-8'' followed by the name with everything but unreserved characters escaped.
std::string ExtendedParameter(const std::string& text) {
  static const char kHex[] = "0123456789ABCDEF";
  std::string out = "UTF-8''";
  for (unsigned char ch : text) {
    // For example the name "a b.pdf" becomes UTF-8''a%20b.pdf.
    if (std::isalnum(ch) || ch == '-' || ch == '.' || ch == '_' || ch == '~') {
      out += static_cast<char>(ch);
    } else {
      out += '%';
      out += kHex[ch >> 4];
      out += kHex[ch & 15];
    }
  }
  return out;
}

std::string Base64Lines(const std::string& bytes) {
  const std::string encoded = Base64(bytes);
  std::string out;
  // Lines of 76 characters, each ending in CRLF; an empty input gives no line at all.
  for (size_t pos = 0; pos < encoded.size(); pos += 76) out += encoded.substr(pos, 76) + "\r\n";
  return out;
}

std::string AddressList(const std::vector<std::string>& addresses) {
  std::string out;
  for (const std::string& address : addresses) out += (out.empty() ? "" : ", ") + address;
  return out;
}

}  // namespace

std::string Base64(const std::string& bytes) {
  std::string out;
  // Four characters per started group of three bytes: 4 bytes reserve 8.
  out.reserve((bytes.size() + 2) / 3 * 4);
  size_t pos = 0;
  for (; pos + 2 < bytes.size(); pos += 3) {
    const unsigned value = (static_cast<unsigned char>(bytes[pos]) << 16) |
                           (static_cast<unsigned char>(bytes[pos + 1]) << 8) |
                           static_cast<unsigned char>(bytes[pos + 2]);
    out += kAlphabet[value >> 18];
    out += kAlphabet[(value >> 12) & 63];
    out += kAlphabet[(value >> 6) & 63];
    out += kAlphabet[value & 63];
  }
  // One or two leftover bytes are zero-filled to a group and padded with '=': the single byte "M"
  // gives TQ==.
  if (pos < bytes.size()) {
    const bool two = pos + 1 < bytes.size();
    const unsigned value = (static_cast<unsigned char>(bytes[pos]) << 16) |
                           (two ? static_cast<unsigned char>(bytes[pos + 1]) << 8 : 0);
    out += kAlphabet[value >> 18];
    out += kAlphabet[(value >> 12) & 63];
    out += two ? kAlphabet[(value >> 6) & 63] : '=';
    out += '=';
  }
  return out;
}

// The text part comes first, then one part per attachment in draft order, then the closing
// delimiter.
bool ComposeMimeMessage(const MailDraft& draft, const std::string& boundary, std::string& message) {
  std::string out = "MIME-Version: 1.0\r\n";
  if (!draft.to.empty()) out += "To: " + AddressList(draft.to) + "\r\n";
  if (!draft.cc.empty()) out += "Cc: " + AddressList(draft.cc) + "\r\n";
  out += "Subject: " +
         (IsPlainHeaderText(draft.subject) ? draft.subject : EncodedWords(draft.subject)) + "\r\n";
  out += "Content-Type: multipart/mixed; boundary=\"" + boundary + "\"\r\n\r\n";
  out += "--" + boundary + "\r\n";
  out += "Content-Type: text/plain; charset=UTF-8\r\nContent-Transfer-Encoding: base64\r\n\r\n";
  out += Base64Lines(draft.body);
  for (const MailAttachment& attachment : draft.attachments) {
    std::ifstream file(attachment.path, std::ios::binary);
    // An attachment that cannot be opened or read fails the whole message; message is assigned
    // only at the end, so it keeps its old value then.
    if (!file) return false;
    const std::string bytes((std::istreambuf_iterator<char>(file)),
                            std::istreambuf_iterator<char>());
    if (file.bad()) return false;
    const std::string name = ExtendedParameter(attachment.name);
    out += "--" + boundary + "\r\n";
    // The same encoded name serves as the type's name and the disposition's filename.
    out += "Content-Type: application/octet-stream; name*=" + name + "\r\n";
    out += "Content-Disposition: attachment; filename*=" + name + "\r\n";
    out += "Content-Transfer-Encoding: base64\r\n\r\n";
    out += Base64Lines(bytes);
  }
  out += "--" + boundary + "--\r\n";
  message = std::move(out);
  return true;
}
