// Fonts with which the suite's dialogs emphasise titles, and the loader of their pictures:
// CFontCache makes each derived font of a control's font once and keeps it until the library
// is unloaded; the wizard pages share a simpler set of process-wide fonts.
#pragma once

#include "platform/base/afx.h"
#include "platform/gdi/afxgdi.h"
#include "platform/ui/winuser.h"

class CFontCache {
 public:
  CFontCache();
  ~CFontCache();
  CFontCache(const CFontCache&) = delete;
  CFontCache& operator=(const CFontCache&) = delete;

  // The font for face, style, height and weight, made on the first request: ANSI character
  // set, proof quality, every other field 0. NULL when it cannot be made.
  CFont* GetFont(LPCTSTR face, BOOL italic, BOOL underline, int height, int weight);
  // The window's font; the system font for a window without one, as Windows paints it.
  CFont* GetWindowFont(HWND window);

  // The window's font with one property changed, from the cache, set on the window.
  void MakeBold(HWND window);
  void MakeDoubleHeight(HWND window);
  void MakeItalic(HWND window);
  void MakeNormalWeight(HWND window);

  // Key "face-italic-underline-height-weight".
  CFont* Lookup(LPCTSTR key) const;
  int GetCount() const { return m_fonts.GetCount(); }

 private:
  CMapStringToPtr m_fonts;
};

// The library's one cache.
extern CFontCache g_fontCache;

// The bold (or big bold, twice the height) font, made from the first window it is set on and
// then set on every window given, whatever its own font. The first window's own font is saved
// for RestoreSavedFont. NULL deletes the font and forgets the saved one.
void SetBoldFont(HWND window);
void SetBigBoldFont(HWND window);
// The point font, made once from face and size in tenths of a point on the first call with a
// window; NULL deletes it.
void SetPointFont(HWND window, LPCTSTR face, int pointSize);
// Sets the saved font on the window, while it is still a font.
void RestoreSavedFont(HWND window);

// Puts bitmap resource `bitmap` of the current resource module, stretched to the picture
// control's size with the standard 3D greys mapped to the system's, into the control and shows
// it. The id is not used.
void LoadDialogBitmap(HWND control, UINT id, UINT bitmap);
