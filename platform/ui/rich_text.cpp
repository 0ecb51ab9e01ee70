// The rich edit control's formatted text and its RTF reader: the subset the system's own
// writers produce (the grid's rich text cells, the about box).
#include "platform/ui/rich_text.h"

#include <algorithm>
#include <cctype>
#include <map>

#include "platform/gdi/gdi.h"

namespace vex::ui {

// Searches the table for an equal format and returns its index, or appends the format and returns
// the new last index, so equal formats share one entry; entries are only ever appended, so indices
// already held stay valid.
unsigned short RichText::FormatIndex(const CharFormat& format) {
  const auto found = std::find(formats.begin(), formats.end(), format);
  if (found != formats.end()) return static_cast<unsigned short>(found - formats.begin());
  formats.push_back(format);
  return static_cast<unsigned short>(formats.size() - 1);
}

// Each paragraph mark is followed by '\n', so characters a, '\r', b give "a\r\nb"; the last
// paragraph has no mark and gets no line end.
CString RichText::PlainText() const {
  std::string text;
  text.reserve(chars.size());
  for (const RichChar& c : chars) {
    text += c.ch;
    if (c.ch == '\r') text += '\n';
  }
  return CString(text.c_str());
}

void RichText::Replace(int start, int end, const RichText& piece) {
  const int size = static_cast<int>(chars.size());
  // Out-of-range positions are clamped and an end before start is raised to start; for 10
  // characters, (-3, 99) becomes (0, 10) and (6, 2) becomes (6, 6).
  start = std::clamp(start, 0, size);
  end = std::clamp(end, start, size);
  // The alignment of the paragraph the piece lands in: up to its '\r', or the last one.
  auto paragraphEnd = std::find_if(chars.begin() + end, chars.end(),
                                   [](const RichChar& c) { return c.ch == '\r'; });
  // Taken as a bool before the erase and insert below, which invalidate the iterator.
  const bool landsInLast = paragraphEnd == chars.end();
  std::vector<RichChar> inserted;
  inserted.reserve(piece.chars.size());
  for (const RichChar& c : piece.chars)
    inserted.push_back(RichChar{c.ch, FormatIndex(piece.formats[c.format]), c.align});
  chars.erase(chars.begin() + start, chars.begin() + end);
  chars.insert(chars.begin() + start, inserted.begin(), inserted.end());
  // The piece's last paragraph joins the paragraph it was put into and sets its alignment.
  const Alignment align = piece.lastAlign;
  // at is the position just past the inserted characters.
  int at = start + static_cast<int>(inserted.size());
  // The characters after the piece's last '\r' take piece.lastAlign, then so do the characters
  // after the piece up to and including the next mark, or lastAlign when none follows; "x" with
  // lastAlign Center put into "ab\rcd" at 4 makes x, d and lastAlign Center.
  for (int i = at - 1; i >= start && chars[i].ch != '\r'; --i) chars[i].align = align;
  for (; at < static_cast<int>(chars.size()) && chars[at].ch != '\r'; ++at) chars[at].align = align;
  if (landsInLast) lastAlign = align;
  else if (at < static_cast<int>(chars.size())) chars[at].align = align;
}

namespace {

// CLR_INVALID marks an entry with no \red, \green or \blue, such as the empty first entry of
// "\colortbl;"; a \cf that picks it leaves the default text colour.
struct Colour {
  COLORREF value = CLR_INVALID;
};

// Reads one RTF stream; the state of each open group is kept on a stack.
class RtfReader {
 public:
  // Only a view is kept: the RTF text must outlive the reader.
  RtfReader(std::string_view rtf, const CharFormat& base) : m_rtf(rtf), m_base(base) {}

  RichText Read() {
    Group top;
    top.format = m_base;
    // The bottom group holds the base format and is never popped, so Current() always has a group.
    m_groups.push_back(top);
    while (m_pos < m_rtf.size()) {
      const char c = m_rtf[m_pos++];
      if (c == '{') {
        // A new group starts as a copy of the enclosing one, so formatting and destination are
        // inherited and are restored when it closes.
        m_groups.push_back(m_groups.back());
        m_groups.back().startsDestination = true;
      } else if (c == '}') {
        CloseGroup();
      } else if (c == '\\') {
        ControlSymbolOrWord();
      } else if (c != '\r' && c != '\n') {
        Text(c);
      }
    }
    // The control ends every text with a paragraph mark of its own: a final one in the stream
    // only gives the last paragraph its alignment.
    if (!m_text.chars.empty() && m_text.chars.back().ch == '\r') {
      m_text.lastAlign = m_text.chars.back().align;
      m_text.chars.pop_back();
    } else {
      // With no final mark, the alignment in force at the end applies to the last paragraph:
      // "{\rtf1\qc hi}" closes its group into the bottom one with Center, so h, i and lastAlign
      // are Center.
      m_text.lastAlign = m_groups.front().align;
      SetParagraphAlignment(m_text.lastAlign);
    }
    return m_text;
  }

 private:
  enum class Destination { Text, FontTable, ColourTable, Skip };

  struct Group {
    CharFormat format;
    Alignment align = Alignment::Left;
    Destination destination = Destination::Text;
    bool startsDestination = false;  // no control word read yet in this group
    int fontNumber = -1;             // the font table entry being read
  };

  Group& Current() { return m_groups.back(); }

  void CloseGroup() {
    if (m_groups.size() <= 1) return;  // an unbalanced brace: stay at the top
    const Group closed = m_groups.back();
    m_groups.pop_back();
    // A font entry whose group closes before a ';' still has its collected name recorded.
    if (closed.destination == Destination::FontTable && closed.fontNumber >= 0) EndFontName(closed);
    // The paragraph alignment is a paragraph property, not a group one: it outlives the group.
    if (closed.destination == Destination::Text) Current().align = closed.align;
  }

  void ControlSymbolOrWord() {
    // A backslash at the very end of the stream is ignored.
    if (m_pos >= m_rtf.size()) return;
    const char c = m_rtf[m_pos];
    // A backslash followed by a non-letter is a control symbol of exactly one character.
    if (std::isalpha(static_cast<unsigned char>(c)) == 0) {
      ++m_pos;
      ControlSymbol(c);
      return;
    }
    const size_t start = m_pos;
    while (m_pos < m_rtf.size() && std::isalpha(static_cast<unsigned char>(m_rtf[m_pos])) != 0)
      ++m_pos;
    // A word is the run of letters, then an optional '-' and digits: "\fs24 " gives fs with 24,
    // "\b0" gives b with 0, "\b" gives b with no value.
    const std::string word(m_rtf.substr(start, m_pos - start));
    bool hasValue = false;
    int value = 0;
    bool negative = false;
    if (m_pos < m_rtf.size() && m_rtf[m_pos] == '-') {
      negative = true;
      ++m_pos;
    }
    while (m_pos < m_rtf.size() && std::isdigit(static_cast<unsigned char>(m_rtf[m_pos])) != 0) {
      hasValue = true;
      // Capping at 1 << 24 after each digit keeps value * 10 + 9 within an int however many digits
      // follow.
      value = std::min(value * 10 + (m_rtf[m_pos++] - '0'), 1 << 24);
    }
    if (negative) value = -value;
    if (m_pos < m_rtf.size() && m_rtf[m_pos] == ' ') ++m_pos;  // the delimiter belongs to the word
    ControlWord(word, hasValue, value);
    // After any control word the group no longer counts as starting a destination, so only a
    // group's first control word can name one.
    Current().startsDestination = false;
  }

  void ControlSymbol(char c) {
    switch (c) {
      case '\\':
      case '{':
      case '}':
        Text(c);
        break;
      case '~':
        // "\~" is the non-breaking space, taken as byte 0xA0; "\_" becomes a plain hyphen.
        Text('\xA0');
        break;
      case '_':
        Text('-');
        break;
      case '\'':
        HexCharacter();
        break;
      case '*':
        // "\*" marks the group as skipped, with everything inside it, nested groups included since
        // they copy the destination.
        Current().destination = Destination::Skip;
        break;
      case '\r':
      case '\n':
        Paragraph();
        break;
      // Other control symbols, such as "\-" or "\|", produce nothing.
      default:
        break;
    }
  }

  void HexCharacter() {
    int value = 0;
    // Up to two hex digits are read, stopping at the first non-hex one: "\'e9" gives 0xE9, "\'9z"
    // gives 9 and leaves z as text.
    for (int i = 0; i < 2 && m_pos < m_rtf.size(); ++i) {
      const char h = m_rtf[m_pos];
      if (std::isxdigit(static_cast<unsigned char>(h)) == 0) break;
      value = value * 16 + (std::isdigit(static_cast<unsigned char>(h)) != 0
                                ? h - '0'
                                : std::tolower(static_cast<unsigned char>(h)) - 'a' + 10);
      ++m_pos;
    }
    Text(static_cast<char>(value));
  }

  void ControlWord(const std::string& word, bool hasValue, int value) {
    Group& group = Current();
    CharFormat& format = group.format;
    // A toggle with no number or a non-zero one turns on: "\b" and "\b1" set bold, "\b0" clears
    // it.
    const bool on = !hasValue || value != 0;
    // Checked before anything else, so a skipped group reads nothing at all.
    if (group.destination == Destination::Skip) return;
    // Destination words count only as the first thing in their group, as in "{\fonttbl ...}".
    if (group.startsDestination) {
      if (word == "fonttbl") {
        group.destination = Destination::FontTable;
        return;
      }
      if (word == "colortbl") {
        group.destination = Destination::ColourTable;
        // The first entry is started here and each ';' starts the next, so
        // "{\colortbl;\red255\green0\blue0;}" gives entry 0 with no colour, entry 1 red and an
        // unused trailing entry 2.
        m_colours.emplace_back();
        return;
      }
      if (word == "stylesheet" || word == "info" || word == "pict" || word == "header" ||
          word == "footer" || word == "object") {
        group.destination = Destination::Skip;
        return;
      }
    }
    if (group.destination == Destination::FontTable) {
      // "\f" begins a font entry and drops any name collected so far; words such as \fswiss or
      // \fprq are ignored.
      if (word == "f") {
        group.fontNumber = value;
        m_fontName.clear();
      } else if (word == "fcharset") {
        m_fontCharsets[group.fontNumber] = static_cast<BYTE>(value);
      }
      return;
    }
    if (group.destination == Destination::ColourTable) {
      COLORREF& colour = m_colours.back().value;
      // An entry's first component turns it into black, so components it does not give stay 0:
      // "\red255;" alone is pure red.
      if (colour == CLR_INVALID && (word == "red" || word == "green" || word == "blue")) colour = 0;
      // A component is clamped to 0..255 and a word with no number gives 0; red goes in the low
      // byte, green in the middle one and blue in the high one, as in a COLORREF.
      const DWORD component = static_cast<DWORD>(std::clamp(value, 0, 255));
      if (word == "red") colour = (colour & 0xFFFF00u) | component;
      if (word == "green") colour = (colour & 0xFF00FFu) | (component << 8);
      if (word == "blue") colour = (colour & 0x00FFFFu) | (component << 16);
      return;
    }
    if (word == "par") {
      // \par and \line both end a paragraph; there is no line break within a paragraph.
      Paragraph();
    } else if (word == "line") {
      Paragraph();
    } else if (word == "tab") {
      Text('\t');
    } else if (word == "pard") {
      // \pard resets only the alignment, the one paragraph property kept.
      group.align = Alignment::Left;
    } else if (word == "ql") {
      group.align = Alignment::Left;
    } else if (word == "qc") {
      group.align = Alignment::Center;
    } else if (word == "qr") {
      group.align = Alignment::Right;
    } else if (word == "plain") {
      format = PlainFormat();
    } else if (word == "b") {
      format.bold = on;
    } else if (word == "i") {
      format.italic = on;
    } else if (word == "ul") {
      format.underline = on;
    } else if (word == "ulnone") {
      format.underline = false;
    } else if (word == "super") {
      format.script = on ? Script::Super : Script::Normal;
    } else if (word == "sub") {
      format.script = on ? Script::Sub : Script::Normal;
    } else if (word == "nosupersub") {
      format.script = Script::Normal;
    } else if (word == "fs") {
      // "\fs0" means the default size, as the grid's markup relies on.
      format.halfPoints = hasValue && value > 0 ? value : 24;
    } else if (word == "f") {
      // A font number missing from the table leaves the face and charset as they were.
      SetFont(format, value);
    } else if (word == "deff") {
      // Remembered for \plain, which looks the font up only when it is used, after the font table
      // has been read.
      m_defaultFont = value;
    } else if (word == "cf") {
      // \cf0 picks the usually empty first entry; a number outside the table also gives
      // CLR_INVALID, the default text colour.
      format.color = value >= 0 && value < static_cast<int>(m_colours.size())
                         ? m_colours[value].value
                         : CLR_INVALID;
    } else if (word == "u") {
      // Only code points below 256 are kept, as one byte; any other, including the negative
      // numbers RTF writes for code points above 32767, shows as '?'.
      Text(value >= 0 && value < 256 ? static_cast<char>(value) : '?');
      m_pos = SkipFallback();
    }
  }

  size_t SkipFallback() const {
    // One fallback character follows "\u", as "\uc1" says by default.
    if (m_pos >= m_rtf.size()) return m_pos;
    if (m_rtf[m_pos] == '\\' && m_pos + 3 < m_rtf.size() && m_rtf[m_pos + 1] == '\'')
      return m_pos + 4;
    // Skips a "\'hh" fallback as four characters or one plain character; a brace or another
    // control word is left unread, so the fallback counts as absent.
    return m_rtf[m_pos] == '{' || m_rtf[m_pos] == '}' || m_rtf[m_pos] == '\\' ? m_pos : m_pos + 1;
  }

  CharFormat PlainFormat() const {
    CharFormat plain;
    plain.face = m_base.face;
    plain.charset = m_base.charset;
    // Resets to the base face and charset with no bold, italic, underline, script or colour, then
    // to the default font if the font table defines it.
    plain.halfPoints = 24;  // "\plain" is 12 point, as RTF defines it
    SetFont(plain, m_defaultFont);
    return plain;
  }

  void SetFont(CharFormat& format, int number) const {
    const auto face = m_fonts.find(number);
    if (face == m_fonts.end()) return;
    format.face = face->second;
    const auto charset = m_fontCharsets.find(number);
    // A font with no \fcharset gets DEFAULT_CHARSET rather than the previous font's charset.
    format.charset = charset != m_fontCharsets.end() ? charset->second : DEFAULT_CHARSET;
  }

  void EndFontName(const Group& group) {
    std::string name = m_fontName;
    while (!name.empty() && (name.back() == ';' || name.back() == ' ')) name.pop_back();
    // When a number is defined twice, the first name is kept.
    if (m_fonts.find(group.fontNumber) == m_fonts.end()) m_fonts[group.fontNumber] = name.c_str();
    m_fontName.clear();
  }

  void Text(char c) {
    Group& group = Current();
    // Text before a group's first control word means the group does not start a destination.
    group.startsDestination = false;
    switch (group.destination) {
      case Destination::Skip:
        return;
      case Destination::FontTable:
        // Names end with ';', within the entry's group or, in the flat form, between entries.
        if (c == ';') {
          // The entry ends and its number is cleared, so text up to the next "\f" is not taken as
          // a name.
          EndFontName(group);
          group.fontNumber = -1;
        } else if (group.fontNumber >= 0) {
          m_fontName += c;
        }
        return;
      case Destination::ColourTable:
        if (c == ';') m_colours.emplace_back();
        return;
      case Destination::Text:
        // The character takes the group's current alignment for now; the paragraph's end
        // overwrites it with the alignment in force there.
        m_text.chars.push_back(RichChar{c, m_text.FormatIndex(group.format), group.align});
        return;
    }
  }

  void Paragraph() {
    // Marks in font, colour or skipped groups produce nothing.
    if (Current().destination != Destination::Text) return;
    m_text.chars.push_back(
        RichChar{'\r', m_text.FormatIndex(Current().format), Current().align});
    // "ab\qc\par" ends with a, b and the mark all Center: the alignment given anywhere in a
    // paragraph applies to the whole of it.
    SetParagraphAlignment(Current().align);
  }

  // A paragraph's alignment is the one in force at its end.
  void SetParagraphAlignment(Alignment align) {
    auto& chars = m_text.chars;
    int i = static_cast<int>(chars.size()) - 1;
    // The paragraph's own mark was just set; the walk starts before it and stops at the previous
    // mark.
    if (i >= 0 && chars[i].ch == '\r') --i;
    for (; i >= 0 && chars[i].ch != '\r'; --i) chars[i].align = align;
  }

  std::string_view m_rtf;
  size_t m_pos = 0;
  CharFormat m_base;
  std::vector<Group> m_groups;
  std::map<int, CString> m_fonts;
  std::map<int, BYTE> m_fontCharsets;
  std::string m_fontName;
  int m_defaultFont = 0;
  std::vector<Colour> m_colours;
  RichText m_text;
};

}  // namespace

RichText ReadPlainText(std::string_view text, const CharFormat& format) {
  RichText result;
  const unsigned short index = result.FormatIndex(format);
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // A '\n' after '\r' is dropped and the '\r' kept, so "a\r\nb\nc" gives a, mark, b, mark, c.
    if (c == '\n' && i > 0 && text[i - 1] == '\r') continue;
    result.chars.push_back(RichChar{c == '\n' ? '\r' : c, index, Alignment::Left});
  }
  return result;
}

RichText ReadRtf(std::string_view rtf, const CharFormat& base) {
  // Input shorter than five characters cannot match the prefix and is read as plain text.
  if (rtf.substr(0, 5) != "{\\rtf") return ReadPlainText(rtf, base);
  return RtfReader(rtf, base).Read();
}

}  // namespace vex::ui
