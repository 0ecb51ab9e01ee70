// Internal: the formatted text a rich edit control holds, and the reader of the RTF the
// system's writers produce (font and colour tables, bold, italic, underline, superscript,
// subscript, size, font, colour, paragraphs and their alignment, hex-escaped characters).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/winuser.h"

namespace vex::ui {

enum class Script : unsigned char { Normal, Super, Sub };
enum class Alignment : unsigned char { Left, Center, Right };

struct CharFormat {
  CString face = "Arial";
  int halfPoints = 20;
  COLORREF color = CLR_INVALID;  // the window text colour
  bool bold = false;
  bool italic = false;
  bool underline = false;
  Script script = Script::Normal;
  BYTE charset = DEFAULT_CHARSET;

  bool operator==(const CharFormat& other) const = default;
};

// One character and its formats. A paragraph ends with a '\r' character; the alignment of a
// paragraph is the one each of its characters carries.
struct RichChar {
  char ch;
  unsigned short format;  // index into RichText::formats
  Alignment align;
};

struct RichText {
  std::vector<CharFormat> formats;
  std::vector<RichChar> chars;
  // Alignment of the last paragraph, which has no '\r' of its own.
  Alignment lastAlign = Alignment::Left;

  unsigned short FormatIndex(const CharFormat& format);
  // The characters with "\r\n" at each paragraph end, as WM_GETTEXT gives them.
  CString PlainText() const;
  // Replaces [start, end) by piece; the piece's last paragraph takes the alignment of the
  // paragraph it lands in unless it ends with its own paragraph mark.
  void Replace(int start, int end, const RichText& piece);
};

// Reads an RTF document into text formatted from base. A document that does not start with
// "{\rtf" is taken as plain text in base's format. Unknown control words are skipped, and
// destinations marked "\*" are skipped with their groups. A final paragraph mark is dropped,
// its alignment kept as the last paragraph's, as the control ends every text with one.
RichText ReadRtf(std::string_view rtf, const CharFormat& base);
// Plain text in one format; "\n" and "\r\n" end paragraphs.
RichText ReadPlainText(std::string_view text, const CharFormat& format);

}  // namespace vex::ui
