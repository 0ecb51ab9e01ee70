// CFontCache, the process-wide bold, big bold and point fonts, and LoadDialogBitmap.
#include "suite_services/font_cache.h"

#include <cstdlib>
#include <memory>

#include "platform/ui/app.h"

CFontCache g_fontCache;

namespace {

// A window without a font paints with the system font, and so does one whose font was
// deleted under it (SetBoldFont(NULL) deletes fonts that windows may still hold).
HFONT PaintedFont(HWND window) {
  auto font = reinterpret_cast<HFONT>(::SendMessage(window, WM_GETFONT, 0, 0));
  return ::GetObjectType(font) == OBJ_FONT ? font : static_cast<HFONT>(::GetStockObject(SYSTEM_FONT));
}

LOGFONT PaintedLogFont(HWND window) {
  LOGFONT log{};
  ::GetObject(PaintedFont(window), sizeof log, &log);
  return log;
}

void SetFont(HWND window, HFONT font) {
  ::SendMessage(window, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

}  // namespace

// ---- CFontCache ---------------------------------------------------------------------------

CFontCache::CFontCache() : m_fonts(10) {}

CFontCache::~CFontCache() {
  POSITION position = m_fonts.GetStartPosition();
  while (position != nullptr) {
    CString key;
    void* font = nullptr;
    m_fonts.GetNextAssoc(position, key, font);
    delete static_cast<CFont*>(font);
  }
  m_fonts.RemoveAll();
}

CFont* CFontCache::Lookup(LPCTSTR key) const {
  void* font = nullptr;
  return m_fonts.Lookup(key, font) ? static_cast<CFont*>(font) : nullptr;
}

CFont* CFontCache::GetFont(LPCTSTR face, BOOL italic, BOOL underline, int height, int weight) {
  CString key;
  key.Format("%s-%d-%d-%d-%d", face, italic, underline, height, weight);
  if (CFont* cached = Lookup(key)) return cached;
  auto font = std::make_unique<CFont>();
  if (!font->CreateFont(height, 0, 0, 0, weight, static_cast<BYTE>(italic), static_cast<BYTE>(underline),
                        FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, PROOF_QUALITY,
                        DEFAULT_PITCH | FF_DONTCARE, face))
    return nullptr;
  m_fonts.SetAt(key, font.get());
  return font.release();
}

CFont* CFontCache::GetWindowFont(HWND window) {
  return CFont::FromHandle(PaintedFont(window));
}

void CFontCache::MakeBold(HWND window) {
  const LOGFONT log = PaintedLogFont(window);
  if (CFont* font = GetFont(log.lfFaceName, log.lfItalic, log.lfUnderline, log.lfHeight, FW_BOLD))
    SetFont(window, *font);
}

void CFontCache::MakeDoubleHeight(HWND window) {
  const LOGFONT log = PaintedLogFont(window);
  if (CFont* font = GetFont(log.lfFaceName, log.lfItalic, log.lfUnderline, 2 * log.lfHeight, log.lfWeight))
    SetFont(window, *font);
}

void CFontCache::MakeItalic(HWND window) {
  const LOGFONT log = PaintedLogFont(window);
  if (CFont* font = GetFont(log.lfFaceName, TRUE, log.lfUnderline, log.lfHeight, log.lfWeight))
    SetFont(window, *font);
}

void CFontCache::MakeNormalWeight(HWND window) {
  const LOGFONT log = PaintedLogFont(window);
  if (CFont* font = GetFont(log.lfFaceName, log.lfItalic, log.lfUnderline, log.lfHeight, FW_NORMAL))
    SetFont(window, *font);
}

// ---- Process-wide fonts -------------------------------------------------------------------

namespace {

// Owned by the library: whatever is left is deleted when it unloads.
struct ProcessFonts {
  std::unique_ptr<CFont> bold;
  std::unique_ptr<CFont> bigBold;
  std::unique_ptr<CFont> point;
  HFONT saved = nullptr;  // not owned: the first window's font as WM_GETFONT gave it
};

ProcessFonts& Fonts() {
  static ProcessFonts fonts;
  return fonts;
}

// heightFactor 1 makes the bold font, 2 the big bold one.
void SetEmphasisFont(HWND window, std::unique_ptr<CFont>& font, int heightFactor) {
  ProcessFonts& fonts = Fonts();
  if (window == nullptr) {
    font.reset();
    fonts.saved = nullptr;
    return;
  }
  if (!::IsWindow(window)) return;
  if (fonts.saved == nullptr)
    fonts.saved = reinterpret_cast<HFONT>(::SendMessage(window, WM_GETFONT, 0, 0));
  if (!font) {
    LOGFONT log = PaintedLogFont(window);
    log.lfHeight = -std::abs(heightFactor * log.lfHeight);
    log.lfWeight = FW_BOLD;
    log.lfCharSet = DEFAULT_CHARSET;
    log.lfQuality = PROOF_QUALITY;
    auto made = std::make_unique<CFont>();
    if (!made->CreateFontIndirect(&log)) return;
    font = std::move(made);
  }
  SetFont(window, *font);
}

}  // namespace

void SetBoldFont(HWND window) {
  SetEmphasisFont(window, Fonts().bold, 1);
}

void SetBigBoldFont(HWND window) {
  SetEmphasisFont(window, Fonts().bigBold, 2);
}

void SetPointFont(HWND window, LPCTSTR face, int pointSize) {
  std::unique_ptr<CFont>& font = Fonts().point;
  if (window == nullptr) {
    font.reset();
    return;
  }
  if (!font) {
    auto made = std::make_unique<CFont>();
    if (!made->CreatePointFont(pointSize, face)) return;
    font = std::move(made);
  }
  SetFont(window, *font);
}

// The saved font may have been a dialog's font that died with its dialog; handles are never
// handed out again, so GetObjectType tells.
void RestoreSavedFont(HWND window) {
  const HFONT saved = Fonts().saved;
  if (saved != nullptr && ::GetObjectType(saved) == OBJ_FONT) SetFont(window, saved);
}

// ---- Pictures -----------------------------------------------------------------------------

void LoadDialogBitmap(HWND control, UINT /*id*/, UINT bitmap) {
  CRect rect;
  if (!::GetWindowRect(control, &rect)) return;
  auto image = static_cast<HBITMAP>(::LoadImage(::AfxGetResourceHandle(), MAKEINTRESOURCE(bitmap),
                                                 IMAGE_BITMAP, rect.Width(), rect.Height(),
                                                 LR_LOADMAP3DCOLORS));
  // The control hands back the picture it showed before; nobody else owns it.
  auto previous = reinterpret_cast<HBITMAP>(
      ::SendMessage(control, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(image)));
  if (previous != nullptr && previous != image) ::DeleteObject(previous);
  // A control that is no picture refuses the bitmap, which would then belong to no one.
  if (image != nullptr &&
      reinterpret_cast<HBITMAP>(::SendMessage(control, STM_GETIMAGE, IMAGE_BITMAP, 0)) != image)
    ::DeleteObject(image);
  ::ShowWindow(control, SW_SHOW);
}
