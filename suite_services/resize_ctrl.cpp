// CResizeCtrl: the entries are parallel arrays, one index per registration.
#include "suite_services/resize_ctrl.h"

namespace {

// The division comes first and everything stays in single precision: 21 % of 300 is 62 here,
// and the dialogs' layouts were made with that result.
int Scale(int percent, int size) {
  const float fraction = static_cast<float>(percent) / 100.0f;
  return static_cast<int>(fraction * static_cast<float>(size));
}

}  // namespace

// All nine arrays grow together, so index i names the same registration in each of them. Get, Set
// and Resize rely on this, and any new per-control value must be appended here as well.
void CResizeCtrl::Add(HWND window, int leftPercent, int topPercent, int rightPercent,
                      int bottomPercent, int leftOffset, int topOffset, int rightOffset,
                      int bottomOffset) {
  m_windows.Add(window);
  m_leftOffsets.Add(leftOffset);
  m_topOffsets.Add(topOffset);
  m_rightOffsets.Add(rightOffset);
  m_bottomOffsets.Add(bottomOffset);
  m_leftPercents.Add(leftPercent);
  m_topPercents.Add(topPercent);
  m_rightPercents.Add(rightPercent);
  m_bottomPercents.Add(bottomPercent);
}

void CResizeCtrl::Get(HWND window, int& leftPercent, int& topPercent, int& rightPercent,
                      int& bottomPercent, int& leftOffset, int& topOffset, int& rightOffset,
                      int& bottomOffset) const {
  // Searches from the end and returns on the first match, which gives the latest registration of
  // the window.
  for (int i = m_windows.GetSize() - 1; i >= 0; --i) {
    if (m_windows[i] != window) continue;
    leftPercent = m_leftPercents[i];
    topPercent = m_topPercents[i];
    rightPercent = m_rightPercents[i];
    bottomPercent = m_bottomPercents[i];
    leftOffset = m_leftOffsets[i];
    topOffset = m_topOffsets[i];
    rightOffset = m_rightOffsets[i];
    bottomOffset = m_bottomOffsets[i];
    return;
  }
}

void CResizeCtrl::Set(HWND window, int leftPercent, int topPercent, int rightPercent,
                      int bottomPercent, int leftOffset, int topOffset, int rightOffset,
                      int bottomOffset) {
  // There is no break, so every duplicate entry of the window gets the new values. A window that
  // was never added changes nothing.
  for (int i = 0; i < m_windows.GetSize(); ++i) {
    if (m_windows[i] != window) continue;
    m_leftPercents[i] = leftPercent;
    m_topPercents[i] = topPercent;
    m_rightPercents[i] = rightPercent;
    m_bottomPercents[i] = bottomPercent;
    m_leftOffsets[i] = leftOffset;
    m_topOffsets[i] = topOffset;
    m_rightOffsets[i] = rightOffset;
    m_bottomOffsets[i] = bottomOffset;
  }
}

// Only the left and top edges are moved by the rectangle's corner: with the client rectangle,
// the one callers pass, that corner is (0, 0).
void CResizeCtrl::Resize(const CRect& rect) {
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  // A zero or negative width or height returns before any control is moved.
  if (width <= 0 || height <= 0) return;
  for (int i = 0; i < m_windows.GetSize(); ++i) {
    // With rect (0, 0, 400, 300), leftPercent 50 and leftOffset 5, left is 5 + 200 = 205. With
    // rightPercent 100 and rightOffset -5, right is 395, so the width passed to SetWindowPos is
    // 190.
    const int left = rect.left + m_leftOffsets[i] + Scale(m_leftPercents[i], width);
    const int top = rect.top + m_topOffsets[i] + Scale(m_topPercents[i], height);
    const int right = m_rightOffsets[i] + Scale(m_rightPercents[i], width);
    const int bottom = m_bottomOffsets[i] + Scale(m_bottomPercents[i], height);
    ::SetWindowPos(m_windows[i], nullptr, left, top, right - left, bottom - top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

BOOL CResizeCtrl::GetRelativeRect(HWND reference, HWND window, CRect& rect) {
  if (!::IsWindow(reference) || !::IsWindow(window)) return FALSE;
  CRect referenceRect;
  CRect windowRect;
  ::GetWindowRect(reference, &referenceRect);
  ::GetWindowRect(window, &windowRect);
  // Both rectangles are whole window rectangles, so the result is relative to the reference's
  // outer corner, frame included, not to its client origin. For a reference at (100, 50) and a
  // window at (120, 80, 220, 110), rect becomes (20, 30, 120, 60).
  windowRect.OffsetRect(-referenceRect.left, -referenceRect.top);
  rect = windowRect;
  return TRUE;
}

// Offsetting keeps the size, so this is the window's own width, whatever the reference is.
int CResizeCtrl::GetRelativeWidth(HWND reference, HWND window) {
  CRect rect;
  GetRelativeRect(reference, window, rect);
  return rect.Width();
}

int CResizeCtrl::GetRelativeHeight(HWND reference, HWND window) {
  CRect rect;
  GetRelativeRect(reference, window, rect);
  return rect.Height();
}

void CResizeCtrl::GetRelativePosition(HWND reference, HWND window, int& left, int& top) {
  CRect rect;
  GetRelativeRect(reference, window, rect);
  left = rect.left;
  top = rect.top;
}
