// CVEXGridCellRich: a grid cell whose text is written in a small markup (fonts, sizes, colours,
// superscript and subscript) and shown as rich text, for unit symbols and Greek letters in
// headers. Each drawing places a read-only rich edit window over the cell; the grid removes
// these windows before every painting, so cells scrolled out of view keep none.
#pragma once

#include "outside/gridctrl/grid_cell.h"
#include "platform/ui/richedit.h"

// The rich edit over a rich cell. Clicks on it go on to the grid, so the cell underneath is
// selected as if the window were not there.
class CVEXRichEditCtrl : public CRichEditCtrl {
 public:
  virtual void OnPaint();

 protected:
  afx_msg void OnLButtonDown(UINT flags, CPoint point);
  afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
  void ForwardToParent(UINT message, UINT flags, CPoint point);

  DECLARE_MESSAGE_MAP()
};

class CVEXGridCellRich : public CGridCell {
  DECLARE_DYNCREATE(CVEXGridCellRich)

 public:
  CVEXGridCellRich();
  ~CVEXGridCellRich() override;

  BOOL Draw(CDC* dc, int row, int col, CRect rect, BOOL erase = TRUE) override;

  // Whether the cell's rich text window exists.
  bool IsShown() const { return m_shown; }
  // Removes the cell's rich text window; the cell's next drawing makes it again.
  void DestroyRichWindow();

  // The RTF body of a markup text: each switch of the markup becomes its RTF control word.
  static CString RtfFromMarkup(const CString& text);
  // The whole document around body: font 0 is face, colour 1 the text, 2 the background.
  static CString ComposeRtfDocument(const CString& body, const CString& face,
                                    COLORREF textColour, COLORREF backColour, DWORD format);
  // The stream callback: hands out the front of the CString at cookie, at most count bytes,
  // and removes what it handed out.
  static DWORD StreamOut(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done);

  // Builds the document of text with the grid's font and the cell's colours and format, and
  // streams it into the cell's rich edit.
  void BuildRtfDocument(const CString& text);

  CVEXRichEditCtrl& RichEdit() { return m_richEdit; }

 protected:
  bool m_shown = false;
  CVEXRichEditCtrl m_richEdit;
};
