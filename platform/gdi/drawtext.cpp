// Formatted text: DrawText with alignment, single and multiple lines, word breaks, tabs,
// prefix characters, the end ellipsis and DT_CALCRECT.
#include <algorithm>
#include <cstring>

#include "platform/base/restrict_alarm.h"
#include "platform/gdi/device.h"

using namespace gdi;

namespace {

// Holds what the helpers share: the context, whose selected font and measurer size every string,
// and the tab stop spacing in pixels.
struct Layout {
  DeviceContext& dc;
  UINT format;
  int tabWidth;

  // Each string is measured in full through the device's measurer, and the advances are summed by
  // TextWidth, so the result stays within its bounds.
  int Width(const std::string& text) const {
    std::vector<int> advances;
    dc.device->Measurer().Advances(dc.Font().log, text, advances);
    return TextWidth(advances);
  }
};

// "&&" becomes "&"; a single "&" marks the next character and goes. The mark is not shown:
// Windows hides keyboard cues until the keyboard is used.
std::string StripPrefixes(std::string_view text) {
  std::string result;
  // Example: "Save && E&xit&" becomes "Save & Exit"; the trailing lone & has no next character and
  // is dropped.
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '&' && i + 1 < text.size()) ++i;
    else if (text[i] == '&') continue;
    result += text[i];
  }
  return result;
}

std::string ExpandTabs(const Layout& layout, const std::string& line) {
  if (line.find('\t') == std::string::npos) return line;
  std::string result;
  for (char c : line) {
    if (c != '\t') {
      result += c;
      continue;
    }
    // Each tab pads with spaces to the next multiple of tabWidth, measured from the line start,
    // rounded up to whole spaces and never fewer than one. Example: tabWidth 64, space 4, width 70
    // gives next stop 128 and (128 - 70 + 3) / 4 = 15 spaces.
    int space = std::max(1, layout.Width(" "));
    int width = layout.Width(result);
    int next = (width / layout.tabWidth + 1) * layout.tabWidth;
    result.append(static_cast<size_t>(std::max(1, (next - width + space - 1) / space)), ' ');
  }
  return result;
}

// Breaks one paragraph into lines no wider than `width`, at spaces; a word wider than the
// line stands alone on its line.
void WrapWords(const Layout& layout, const std::string& paragraph, int width, std::vector<std::string>& lines) {
  std::string line;
  size_t i = 0;
  while (i < paragraph.size()) {
    // Every single space is a break point. A run of spaces yields empty words, which keep those
    // spaces when the line is joined.
    size_t end = paragraph.find(' ', i);
    if (end == std::string::npos) end = paragraph.size();
    std::string word = paragraph.substr(i, end - i);
    std::string candidate = line.empty() ? word : line + " " + word;
    if (!line.empty() && layout.Width(candidate) > width) {
      lines.push_back(line);
      line = word;
    } else {
      line = candidate;
    }
    i = end + 1;
  }
  // The last line is always pushed, so an empty paragraph still gives one empty line.
  lines.push_back(line);
}

std::string WithEllipsis(const Layout& layout, std::string line, int width) {
  // Characters are dropped from the end until the text plus "..." fits; if nothing fits, the
  // result is "..." alone.
  if (layout.Width(line) <= width) return line;
  while (!line.empty() && layout.Width(line + "...") > width) line.pop_back();
  return line + "...";
}

}  // namespace

int DrawText(HDC handle, LPCTSTR text, int count, LPRECT rect, UINT format) {
  DeviceContext* dc = FindDC(handle);
  // Null text is allowed only with a count of zero; a negative count means the text is
  // zero-terminated.
  if (!dc || !rect || (!text && count != 0)) return 0;
  std::string_view raw = !text ? std::string_view() : count < 0 ? std::string_view(text) : std::string_view(text, static_cast<size_t>(count));
  VEX_RESTRICT_ALARM_OFF
  CompositeScope scope(*dc, "DrawText", "\"" + std::string(raw) + "\"," + FormatRect(*rect) + "," + std::to_string(format));
  VEX_RESTRICT_ALARM_ON

  TextMeasurer& measurer = dc->device->Measurer();
  FontMetrics metrics = measurer.Metrics(dc->Font().log);
  // Tab stops fall every eight average character widths, and at least every 8 pixels when the font
  // reports no width.
  Layout layout{*dc, format, 8 * std::max(1, metrics.aveCharWidth)};
  std::string body = (format & DT_NOPREFIX) ? std::string(raw) : StripPrefixes(raw);
  int width = rect->right - rect->left;

  std::vector<std::string> lines;
  if (format & DT_SINGLELINE) {
    // In single-line mode, carriage returns and line feeds are removed rather than replaced, so
    // "a\nb" draws as "ab"; tabs are not expanded and nothing wraps.
    body.erase(std::remove_if(body.begin(), body.end(), [](char c) { return c == '\r' || c == '\n'; }), body.end());
    lines.push_back(body);
  } else {
    size_t start = 0;
    // The loop runs while start <= size, so text ending in a newline gives a final empty line, and
    // empty text gives one empty line.
    while (start <= body.size()) {
      size_t end = body.find('\n', start);
      if (end == std::string::npos) end = body.size();
      std::string paragraph = body.substr(start, end - start);
      if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
      if (format & DT_EXPANDTABS) paragraph = ExpandTabs(layout, paragraph);
      if (format & DT_WORDBREAK)
        WrapWords(layout, paragraph, width, lines);
      else
        lines.push_back(paragraph);
      start = end + 1;
    }
  }
  // All three ellipsis flags act as an end ellipsis, applied to each line after wrapping.
  if (format & (DT_END_ELLIPSIS | DT_PATH_ELLIPSIS | DT_WORD_ELLIPSIS))
    for (std::string& line : lines) line = WithEllipsis(layout, line, width);

  int lineHeight = metrics.height;
  int total = lineHeight * static_cast<int>(lines.size());
  // DT_CALCRECT only resizes the rectangle, keeping left and top, and draws nothing. The height
  // returned is the line count times the line height.
  if (format & DT_CALCRECT) {
    int widest = 0;
    for (const std::string& line : lines) widest = std::max(widest, layout.Width(line));
    rect->right = rect->left + widest;
    rect->bottom = rect->top + total;
    return total;
  }

  int y = rect->top;
  // Vertical centring and bottom alignment apply only to single-line text. Example: rect height 30
  // and line height 12 give y = top + 9.
  if (format & DT_SINGLELINE) {
    if (format & DT_VCENTER)
      y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    else if (format & DT_BOTTOM)
      y = rect->bottom - lineHeight;
  }
  UINT align = GetTextAlign(handle);
  // Alignment is forced to left-top while drawing, since x and y here are top-left corners, and
  // the caller's alignment is restored afterwards.
  if (align != (TA_LEFT | TA_TOP)) SetTextAlign(handle, TA_LEFT | TA_TOP);
  // Each line is clipped to the whole rectangle unless DT_NOCLIP is set.
  UINT options = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
  for (const std::string& line : lines) {
    int lineWidth = layout.Width(line);
    int x = rect->left;
    if (format & DT_CENTER)
      x = rect->left + (width - lineWidth) / 2;
    else if (format & DT_RIGHT)
      x = rect->right - lineWidth;
    ExtTextOut(handle, x, y, options, rect, line.c_str(), static_cast<UINT>(line.size()), nullptr);
    y += lineHeight;
  }
  if (align != (TA_LEFT | TA_TOP)) SetTextAlign(handle, align);
  // For a centred or bottom single line, the result is the offset of the line's bottom from the
  // top, for example 9 + 12 = 21 in the case above.
  if ((format & DT_SINGLELINE) && (format & (DT_VCENTER | DT_BOTTOM))) return y - rect->top;
  return total;
}
