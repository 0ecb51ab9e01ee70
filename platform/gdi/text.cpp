// Text: TextOut, ExtTextOut, GetTextExtentPoint32, GetTextMetrics, GetTextFace, and the
// Windows-1252 to Unicode step that happens only where text reaches the font engine.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>

#include "platform/base/codepage.h"
#include "platform/gdi/device.h"

namespace gdi {

namespace {

// The letters and signs of the Symbol font's encoding that differ from Latin-1.
char32_t SymbolCodePoint(unsigned char c) {
  // Capital and small letters map through these two 26-entry tables, indexed from 'A' and from
  // 'a'; other bytes go through the switch below.
  static const char32_t upper[26] = {0x391, 0x392, 0x3A7, 0x394, 0x395, 0x3A6, 0x393, 0x397, 0x399,
                                     0x3D1, 0x39A, 0x39B, 0x39C, 0x39D, 0x39F, 0x3A0, 0x398, 0x3A1,
                                     0x3A3, 0x3A4, 0x3A5, 0x3C2, 0x3A9, 0x39E, 0x3A8, 0x396};
  static const char32_t lower[26] = {0x3B1, 0x3B2, 0x3C7, 0x3B4, 0x3B5, 0x3C6, 0x3B3, 0x3B7, 0x3B9,
                                     0x3D5, 0x3BA, 0x3BB, 0x3BC, 0x3BD, 0x3BF, 0x3C0, 0x3B8, 0x3C1,
                                     0x3C3, 0x3C4, 0x3C5, 0x3D6, 0x3C9, 0x3BE, 0x3C8, 0x3B6};
  if (c >= 'A' && c <= 'Z') return upper[c - 'A'];
  if (c >= 'a' && c <= 'z') return lower[c - 'a'];
  switch (c) {
    case 0x22: return 0x2200;
    case 0x24: return 0x2203;
    case 0x27: return 0x220B;
    case 0x2A: return 0x2217;
    case 0x2D: return 0x2212;
    case 0x40: return 0x2245;
    case 0x5C: return 0x2234;
    case 0x5E: return 0x22A5;
    case 0x7E: return 0x223C;
    case 0xA2: return 0x2032;
    case 0xA3: return 0x2264;
    case 0xA5: return 0x221E;
    case 0xAB: return 0x2194;
    case 0xAC: return 0x2190;
    case 0xAD: return 0x2191;
    case 0xAE: return 0x2192;
    case 0xAF: return 0x2193;
    case 0xB0: return 0xB0;
    case 0xB1: return 0xB1;
    case 0xB2: return 0x2033;
    case 0xB3: return 0x2265;
    case 0xB4: return 0xD7;
    case 0xB5: return 0x221D;
    case 0xB6: return 0x2202;
    case 0xB7: return 0x2022;
    case 0xB8: return 0xF7;
    case 0xB9: return 0x2260;
    case 0xBA: return 0x2261;
    case 0xBB: return 0x2248;
    case 0xC4: return 0x2297;
    case 0xC5: return 0x2295;
    case 0xC6: return 0x2205;
    case 0xCE: return 0x2208;
    case 0xD1: return 0x2207;
    case 0xD6: return 0x221A;
    case 0xD7: return 0x22C5;
    case 0xE5: return 0x2211;
    case 0xF2: return 0x222B;
    // Bytes not listed come back unchanged, as the code point of the same value.
    default: return c;
  }
}

char32_t DecodeUtf8(const std::string& s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  // The lead byte sets how many continuation bytes follow, and 0x3F >> extra keeps its payload
  // bits. For example, C3 A9 gives extra 1 and code 0x03, then (0x03 << 6) | 0x29 = 0xE9.
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : 1;
  char32_t code = c & (0x3F >> extra);
  // Decoding stops at the end of the string, so a truncated sequence yields only the bits read so
  // far; i is left just past the last byte consumed.
  for (int k = 0; k < extra && i < s.size(); ++k) code = (code << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  return code;
}

}  // namespace

bool IsSymbolFace(const LOGFONT& font) {
  // Either SYMBOL_CHARSET or a face named Symbol, in any letter case, selects the symbol mapping.
  return font.lfCharSet == SYMBOL_CHARSET || strcasecmp(font.lfFaceName, "Symbol") == 0;
}

std::u32string ToCodePoints(std::string_view text, bool symbolFont) {
  std::u32string result;
  result.reserve(text.size());
  // A symbol font skips the Windows-1252 step and maps each byte to exactly one code point.
  if (symbolFont) {
    for (char c : text) result.push_back(SymbolCodePoint(static_cast<unsigned char>(c)));
    return result;
  }
  // Other text is converted to UTF-8 and then decoded back into code points.
  std::string utf8 = Cp1252ToUtf8(text);
  for (size_t i = 0; i < utf8.size();) result.push_back(DecodeUtf8(utf8, i));
  return result;
}

int TextWidth(const std::vector<int>& advances) {
  // Advances are summed in 64 bits and clamped to plus or minus 2^30, so the sum cannot overflow
  // and always fits an int.
  constexpr int64_t kLimit = int64_t{1} << 30;
  return static_cast<int>(
      std::clamp(std::accumulate(advances.begin(), advances.end(), int64_t{0}), -kLimit, kLimit));
}

TextPlacement PlaceText(DeviceContext& dc, const std::vector<int>& advances) {
  TextPlacement place;
  place.width = TextWidth(advances);
  place.metrics = dc.device->Measurer().Metrics(dc.Font().log);
  return place;
}

}  // namespace gdi

using namespace gdi;

namespace {

// A null pointer gives empty text, and a negative count means the text runs up to its terminating
// NUL.
std::string_view TextOf(LPCTSTR text, int count) {
  if (!text) return {};
  if (count < 0) return std::string_view(text);
  return std::string_view(text, static_cast<size_t>(count));
}

}  // namespace

static BOOL ExtTextOutImpl(HDC handle, int x, int y, UINT options, const RECT* rect, std::string_view text, const INT* dx,
                    bool plain) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return FALSE;
  std::vector<int> advances;
  // Caller-supplied dx replaces the measured advances. It must hold one entry per byte of text,
  // because text.size() entries are copied.
  if (dx)
    advances.assign(dx, dx + text.size());
  else
    dc->device->Measurer().Advances(dc->Font().log, text, advances);
  // With TA_UPDATECP, the x and y arguments are ignored and drawing starts at the current
  // position.
  bool updateCp = (dc->state.textAlign & TA_UPDATECP) != 0;
  if (updateCp) {
    x = dc->state.current.x;
    y = dc->state.current.y;
  }
  BOOL result = dc->device->TextOut(*dc, x, y, options, rect, text, advances, plain);
  // Afterwards only the current x moves, by the summed advances clamped to the 32-bit range; the
  // current y stays.
  if (updateCp)
    dc->state.current.x = static_cast<LONG>(std::clamp<int64_t>(
        int64_t{dc->state.current.x} + TextWidth(advances), INT32_MIN, INT32_MAX));
  return result;
}

BOOL TextOut(HDC dc, int x, int y, LPCTSTR text, int count) {
  // A negative count is rejected here, so TextOut never reads up to a NUL, and a null text is
  // accepted only with a count of 0, as empty text.
  if (count < 0 || (!text && count > 0)) return FALSE;
  // Only this caller passes plain as true, which lets the device tell TextOut apart from
  // ExtTextOut.
  return ExtTextOutImpl(dc, x, y, 0, nullptr, TextOf(text, count), nullptr, true);
}

BOOL ExtTextOut(HDC dc, int x, int y, UINT options, const RECT* rect, LPCTSTR text, UINT count, const INT* dx) {
  if (!text && count > 0) return FALSE;
  return ExtTextOutImpl(dc, x, y, options, rect, TextOf(text, static_cast<int>(count)), dx, false);
}

BOOL GetTextExtentPoint32(HDC handle, LPCTSTR text, int count, LPSIZE size) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || !size || count < 0 || (!text && count > 0)) return FALSE;
  std::vector<int> advances;
  TextMeasurer& measurer = dc->device->Measurer();
  measurer.Advances(dc->Font().log, TextOf(text, count), advances);
  size->cx = TextWidth(advances);
  // cx is the clamped sum of the advances; cy is the font's full height and does not depend on the
  // text.
  size->cy = measurer.Metrics(dc->Font().log).height;
  return TRUE;
}

BOOL GetTextMetrics(HDC handle, LPTEXTMETRIC tm) {
  DeviceContext* dc = FindDC(handle);
  if (!dc || !tm) return FALSE;
  const LOGFONT& log = dc->Font().log;
  FontMetrics m = dc->device->Measurer().Metrics(log);
  *tm = TEXTMETRIC{};
  tm->tmHeight = m.height;
  tm->tmAscent = m.ascent;
  tm->tmDescent = m.descent;
  tm->tmInternalLeading = m.internalLeading;
  tm->tmExternalLeading = m.externalLeading;
  tm->tmAveCharWidth = m.aveCharWidth;
  tm->tmMaxCharWidth = m.maxCharWidth;
  // A weight of 0 or below is reported as FW_NORMAL.
  tm->tmWeight = log.lfWeight <= 0 ? FW_NORMAL : log.lfWeight;
  tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = 96;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFF;
  tm->tmDefaultChar = 0x1F;
  tm->tmBreakChar = 0x20;
  tm->tmItalic = log.lfItalic;
  tm->tmUnderlined = log.lfUnderline;
  tm->tmStruckOut = log.lfStrikeOut;
  // In TEXTMETRIC the fixed-pitch bit means a variable pitch, as on Windows.
  bool fixed = (log.lfPitchAndFamily & 0x03) == FIXED_PITCH;
  // The family bits in the high nibble are kept from the LOGFONT. A FIXED_PITCH font gets no
  // TMPF_FIXED_PITCH bit, and any other pitch gets it.
  tm->tmPitchAndFamily = static_cast<BYTE>((log.lfPitchAndFamily & 0xF0) | TMPF_TRUETYPE | TMPF_VECTOR |
                                           (fixed ? 0 : TMPF_FIXED_PITCH));
  // The reported character set is SYMBOL_CHARSET for a symbol face and ANSI_CHARSET otherwise,
  // whatever other value lfCharSet held.
  tm->tmCharSet = IsSymbolFace(log) ? SYMBOL_CHARSET : ANSI_CHARSET;
  return TRUE;
}

int GetTextFace(HDC handle, int count, LPTSTR faceName) {
  DeviceContext* dc = FindDC(handle);
  if (!dc) return 0;
  const char* face = dc->Font().log.lfFaceName;
  int length = static_cast<int>(std::strlen(face));
  // Without a buffer, the result is the name's length plus one for the terminating NUL.
  if (!faceName) return length + 1;
  if (count <= 0) return 0;
  // At most count-1 characters are copied and the buffer is always terminated. For example, face
  // "Arial" with count 4 gives "Ari" and returns 3, not counting the NUL.
  int n = std::min(length, count - 1);
  std::memcpy(faceName, face, static_cast<size_t>(n));
  faceName[n] = '\0';
  return n;
}
