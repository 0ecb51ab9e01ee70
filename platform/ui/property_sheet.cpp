// CPropertySheet and CPropertyPage: the sheet is a dialog built at run time around its pages'
// templates, with a tab strip ("SysTabControl32", tab_control.cpp) or the wizard's buttons.
// Pages are created when first shown, as Windows creates them; the order of the page handlers
// follows the property sheet's: the button's handler, then the kill-activation of the page
// left, then the activation of the page shown.
#include "platform/ui/property_sheet.h"

#include <algorithm>

#include "platform/ui/app.h"
#include "platform/ui/control_defs.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/tab_control.h"
#include "platform/ui/window_table.h"

using namespace vex::ui;

namespace {

// Layout measures in dialog units: the margin, the standard button size and the gap between
// buttons.
constexpr int kMargin = 7;
constexpr int kButtonWidth = 50;
constexpr int kButtonHeight = 14;
constexpr int kGap = 4;
// Control IDs of the tab strip and of the wizard's separator line, looked up through GetDlgItem.
constexpr int kTabId = 0x3020;
constexpr int kSeparatorId = 0x3026;

// The width of the sheet's buttons in dialog units: the standard width, or wider when a caption
// needs it in the dialog's font. The faces standing in for the Windows dialog faces are wider
// than those, while the dialog units keep the Windows measure.
int ButtonWidthFor(LPCTSTR face, int points, std::initializer_list<CString> captions) {
  // Room beside the caption for the button's edges and its focus rectangle.
  constexpr int kPadding = 16;
  const HFONT font = CreateDialogFont(face, points);
  const int baseX = DialogBaseUnits(face, points).cx;
  if (font == nullptr || baseX <= 0) return kButtonWidth;
  // A memory DC with the dialog font selected serves only to measure the captions. The old object
  // is put back before the DC is deleted.
  HDC dc = CreateCompatibleDC(nullptr);
  const HGDIOBJ saved = SelectObject(dc, font);
  int widest = 0;
  for (CString caption : captions) {
    // Mnemonic ampersands are stripped and doubled ones are kept as a single literal, so each
    // caption measures as its visible text.
    caption.Replace("&&", "\x01");
    caption.Remove('&');
    caption.Replace('\x01', '&');
    SIZE size{};
    GetTextExtentPoint32(dc, caption, caption.GetLength(), &size);
    widest = std::max(widest, static_cast<int>(size.cx));
  }
  SelectObject(dc, saved);
  DeleteDC(dc);
  // Pixels become dialog units as pixels times 4 over the horizontal base unit, rounded up. A
  // widest caption of 60 pixels with base unit 6 gives (76 × 4 + 5) / 6 = 51, which beats the
  // standard 50. Without a font or base unit, the standard width is used.
  return std::max(kButtonWidth, ((widest + kPadding) * 4 + baseX - 1) / baseX);
}

}  // namespace

// CPropertyPage

CPropertyPage::CPropertyPage(UINT templateId, UINT captionId)
    : CDialog(templateId), m_templateId(templateId) {
  // A caption string names the tab instead of the template's caption.
  if (captionId != 0 && AfxLoadString(captionId, m_strCaption)) {
    // pszTitle points into m_strCaption, so the title lives as long as the page object.
    m_psp.dwFlags |= PSP_USETITLE;
    m_psp.pszTitle = m_strCaption;
  }
}

CString CPropertyPage::GetTitle() const {
  // The tab text is the loaded caption string, else the template's caption, else empty.
  if ((m_psp.dwFlags & PSP_USETITLE) != 0 && m_psp.pszTitle != nullptr) return m_psp.pszTitle;
  const DialogTemplate* pageTemplate = FindTemplate();
  return pageTemplate != nullptr && pageTemplate->caption != nullptr ? pageTemplate->caption : "";
}

void CPropertyPage::SetModified(BOOL changed) {
  // The page's parent is the sheet. PSM_CHANGED enables the sheet's Apply button whatever the
  // changed flag says.
  if (CWnd* sheet = GetParent())
    sheet->SendMessage(PSM_CHANGED, changed, reinterpret_cast<LPARAM>(m_hWnd));
}

void CPropertyPage::CancelToClose() {
  if (CWnd* sheet = GetParent()) sheet->SendMessage(PSM_CANCELTOCLOSE, 0, 0);
}

BOOL CPropertyPage::OnSetActive() {
  // Later activations reload the controls from the members; the first activation skips this.
  // DoModal sets the flag again for each run.
  if (m_firstActivation)
    m_firstActivation = false;
  else
    UpdateData(FALSE);
  return TRUE;
}

BOOL CPropertyPage::OnKillActive() {
  // Saves and validates the controls into the members. FALSE keeps this page shown.
  return UpdateData(TRUE);
}

// 0 moves to the adjacent page and -1 stays put. Any other value is the template ID of the page to
// go to, as Next resolves it.
LRESULT CPropertyPage::OnWizardBack() {
  return 0;
}

LRESULT CPropertyPage::OnWizardNext() {
  return 0;
}

BOOL CPropertyPage::OnWizardFinish() {
  return TRUE;
}

BOOL CPropertyPage::OnApply() {
  // Ok and Apply Now call this for each page that has a window. FALSE keeps the sheet open.
  OnOK();
  return TRUE;
}

void CPropertyPage::OnReset() {
  OnCancel();
}

// FALSE from the active page keeps the sheet open when Cancel is pressed.
BOOL CPropertyPage::OnQueryCancel() {
  return TRUE;
}

void CPropertyPage::OnOK() {}

void CPropertyPage::OnCancel() {}

BOOL CPropertyPage::PreTranslateMessage(MSG*) {
  return FALSE;
}

// CPropertySheet

CPropertySheet::CPropertySheet(LPCTSTR caption, CWnd* parent, UINT selectPage)
    : m_caption(caption != nullptr ? caption : "") {
  m_pParentWnd = parent;
  // Before the sheet runs, the start page is the only selection state that SetActivePage and
  // GetActiveIndex use.
  m_psh.nStartPage = selectPage;
}

CPropertySheet::~CPropertySheet() = default;

void CPropertySheet::AddPage(CPropertyPage* page) {
  if (page == nullptr) return;
  m_pages.push_back(page);
  // While the sheet runs, the new page gets a tab at the end. Its window is made only when the
  // page is first activated.
  if (m_hWnd != nullptr) {
    if (CWnd* tabs = GetDlgItem(kTabId))
      TabInsertItem(tabs->m_hWnd, GetPageCount() - 1, page->GetTitle());
  }
}

void CPropertySheet::RemovePage(CPropertyPage* page) {
  RemovePage(GetPageIndex(page));
}

void CPropertySheet::RemovePage(int index) {
  if (index < 0 || index >= GetPageCount()) return;
  CPropertyPage* page = m_pages[static_cast<size_t>(index)];
  // Only the page's window is destroyed; the page object itself is not deleted here.
  if (page->m_hWnd != nullptr) page->DestroyWindow();
  m_pages.erase(m_pages.begin() + index);
  if (m_hWnd != nullptr) {
    if (CWnd* tabs = GetDlgItem(kTabId)) TabDeleteItem(tabs->m_hWnd, index);
  }
  // Removing the active page shows the page now at that index, or the last page if the removed one
  // was at the end: removing index 2 of 3 shows the new index 1. Removing an earlier page shifts
  // the active index down by one.
  if (index == m_active) {
    m_active = -1;
    if (m_hWnd != nullptr && !m_pages.empty()) Activate(std::min(index, GetPageCount() - 1));
  } else if (index < m_active) {
    --m_active;
  }
}

int CPropertySheet::GetPageCount() const {
  return static_cast<int>(m_pages.size());
}

CPropertyPage* CPropertySheet::GetPage(int index) const {
  return index >= 0 && index < GetPageCount() ? m_pages[static_cast<size_t>(index)] : nullptr;
}

int CPropertySheet::GetPageIndex(CPropertyPage* page) const {
  const auto it = std::find(m_pages.begin(), m_pages.end(), page);
  return it == m_pages.end() ? -1 : static_cast<int>(it - m_pages.begin());
}

CPropertyPage* CPropertySheet::GetActivePage() const {
  // While m_active is -1, before or after a run, the start page is reported.
  return GetPage(m_active >= 0 ? m_active : static_cast<int>(m_psh.nStartPage));
}

int CPropertySheet::GetActiveIndex() const {
  return m_active >= 0 ? m_active : static_cast<int>(m_psh.nStartPage);
}

BOOL CPropertySheet::SetActivePage(int index) {
  if (index < 0 || index >= GetPageCount()) return FALSE;
  // Without a window, this only records the start page for the next DoModal.
  if (m_hWnd == nullptr) {
    m_psh.nStartPage = static_cast<UINT>(index);
    return TRUE;
  }
  CPropertyPage* current = GetPage(m_active);
  // The page being left may veto the change through OnKillActive. Reselecting the active page
  // skips that check.
  if (current != nullptr && index != m_active && !current->OnKillActive()) return FALSE;
  return Activate(index);
}

BOOL CPropertySheet::SetActivePage(CPropertyPage* page) {
  return SetActivePage(GetPageIndex(page));
}

void CPropertySheet::SetTitle(LPCTSTR title, UINT) {
  m_caption = title != nullptr ? title : "";
  if (m_hWnd != nullptr) SetWindowText(m_caption);
}

void CPropertySheet::SetWizardMode() {
  m_psh.dwFlags |= PSH_WIZARD;
}

BOOL CPropertySheet::IsWizard() const {
  return (m_psh.dwFlags & PSH_WIZARD) != 0;
}

void CPropertySheet::SetWizardButtons(DWORD flags) {
  // The message is posted rather than sent, so the buttons change only after the caller's handler,
  // such as OnSetActive, has returned.
  if (m_hWnd != nullptr) PostMessage(PSM_SETWIZBUTTONS, 0, static_cast<LPARAM>(flags));
}

void CPropertySheet::SetFinishText(LPCTSTR text) {
  m_finishText = text != nullptr ? text : "";
  // m_finishText feeds the next BuildTemplate. A running wizard updates its Finish button at once.
  if (m_hWnd != nullptr) SendMessage(PSM_SETFINISHTEXT, 0, reinterpret_cast<LPARAM>(text));
}

BOOL CPropertySheet::PressButton(int button) {
  if (m_hWnd == nullptr) return FALSE;
  return static_cast<BOOL>(SendMessage(PSM_PRESSBUTTON, static_cast<WPARAM>(button), 0));
}

CRect CPropertySheet::PageArea() const {
  CRect area;
  if (CWnd* separator = GetDlgItem(IsWizard() ? kSeparatorId : kTabId)) {
    separator->GetWindowRect(&area);
    ScreenToClient(&area);
  }
  // The wizard's pages span from the top-left corner to the top of the separator, across its
  // width. A tabbed sheet's pages sit inside the tab strip.
  if (IsWizard()) return CRect(0, 0, area.right, area.top);
  // Inside the tab strip, below its tabs.
  RECT inner = area;
  TabAdjustRect(GetDlgItem(kTabId)->m_hWnd, &inner);
  return inner;
}

void CPropertySheet::BuildTemplate() {
  // The pages' largest size in their dialog units; the sheet takes the first page's font so
  // that both measure alike.
  int width = 0;
  int height = 0;
  LPCTSTR face = "MS Shell Dlg";
  int points = 8;
  bool haveFont = false;
  for (CPropertyPage* page : m_pages) {
    const DialogTemplate* pageTemplate = page->FindTemplate();
    if (pageTemplate == nullptr) continue;
    width = std::max(width, pageTemplate->rect.cx);
    height = std::max(height, pageTemplate->rect.cy);
    if (!haveFont && pageTemplate->fontFace != nullptr) {
      face = pageTemplate->fontFace;
      points = pageTemplate->pointSize;
      haveFont = true;
    }
  }
  m_items.clear();
  m_tabTexts.clear();
  const bool wizard = IsWizard();
  const CString finish = m_finishText.IsEmpty() ? CString("Fertig stellen") : m_finishText;
  // All buttons share one width, the widest that any of their captions needs.
  const int buttonWidth =
      wizard
          ? ButtonWidthFor(face, points, {"< &Zurück", "&Weiter >", finish, "Abbrechen", "Hilfe"})
          : ButtonWidthFor(face, points, {"OK", "Abbrechen", "Ü&bernehmen"});
  // The page area is at least wide enough for four buttons and three gaps; with 50-unit buttons
  // that is 212 units.
  const int pageWidth = std::max(width, 4 * buttonWidth + 3 * kGap);
  const int sheetWidth = wizard ? pageWidth : pageWidth + 2 * kMargin;
  // A tabbed sheet stacks the margin, 14 units above the page, the page itself and 4 units below
  // it. The wizard's page starts at the top edge, and the buttons of both sit one margin lower.
  const int pageBottom = wizard ? height : kMargin + 14 + height + 4;
  const int buttonsTop = pageBottom + kMargin + (wizard ? 1 : 0);
  const int sheetHeight = buttonsTop + kButtonHeight + kMargin;
  const auto button = [&](int slotFromRight, LPCTSTR text, int id, DWORD style, bool hidden) {
    // Slots count from the right edge. On a sheet 200 units wide with 50-unit buttons, slot 0
    // starts at 143 and slot 1 at 89.
    const int x = sheetWidth - kMargin - (slotFromRight + 1) * buttonWidth - slotFromRight * kGap;
    m_items.push_back(DialogItemTemplate{"BUTTON",
                                         text,
                                         id,
                                         {x, buttonsTop, buttonWidth, kButtonHeight},
                                         static_cast<DWORD>(style | WS_TABSTOP),
                                         0,
                                         hidden});
  };
  if (wizard) {
    m_items.push_back(DialogItemTemplate{
        "STATIC", "", kSeparatorId, {0, pageBottom, sheetWidth, 1}, SS_ETCHEDHORZ});
    const bool help = (m_psh.dwFlags & PSH_HASHELP) != 0;
    const int shift = help ? 1 : 0;
    // Back sits flush against Next, as in the Windows wizard.
    const int backX = sheetWidth - kMargin - (shift + 3) * buttonWidth - (shift + 1) * kGap;
    m_items.push_back(DialogItemTemplate{"BUTTON",
                                         "< &Zurück",
                                         ID_WIZBACK,
                                         {backX, buttonsTop, buttonWidth, kButtonHeight},
                                         BS_PUSHBUTTON | WS_TABSTOP});
    button(shift + 1, "&Weiter >", ID_WIZNEXT, BS_DEFPUSHBUTTON, false);
    // Finish shares Next's slot and starts hidden; PSM_SETWIZBUTTONS and PSM_SETFINISHTEXT swap
    // the two.
    button(shift + 1, m_finishText.IsEmpty() ? "Fertig stellen" : m_finishText.GetString(),
           ID_WIZFINISH, BS_PUSHBUTTON, true);
    button(shift, "Abbrechen", IDCANCEL, BS_PUSHBUTTON, false);
    if (help) button(0, "Hilfe", IDHELP, BS_PUSHBUTTON, false);
  } else {
    // The tab strip reaches 3 units past the page area on every side.
    m_items.push_back(
        DialogItemTemplate{TAB_CONTROL_CLASS,
                           "",
                           kTabId,
                           {kMargin - 3, kMargin - 3, pageWidth + 6, pageBottom - kMargin + 6},
                           WS_TABSTOP | WS_GROUP});
    const bool apply = (m_psh.dwFlags & PSH_NOAPPLYNOW) == 0;
    // Without Apply, OK and Cancel move one slot to the right.
    const int first = apply ? 2 : 1;
    button(first, "OK", IDOK, BS_DEFPUSHBUTTON | WS_GROUP, false);
    button(first - 1, "Abbrechen", IDCANCEL, BS_PUSHBUTTON, false);
    if (apply) {
      button(0, "Ü&bernehmen", ID_APPLY_NOW, BS_PUSHBUTTON, false);
      // Apply starts disabled until a page reports a change through PSM_CHANGED.
      m_items.back().style |= WS_DISABLED;
    }
  }
  m_sheetTemplate = DialogTemplate{0,
                                   m_caption,
                                   {0, 0, sheetWidth, sheetHeight},
                                   DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                   WS_EX_CONTROLPARENT,
                                   face,
                                   points,
                                   m_items};
}

INT_PTR CPropertySheet::DoModal() {
  // A sheet with no pages is not shown and returns -1.
  if (m_pages.empty()) return -1;
  BuildTemplate();
  // The active index and each page's first-activation flag are reset so the sheet can be shown
  // again. After the dialog ends, the index returns to -1, so queries report the start page.
  m_active = -1;
  for (CPropertyPage* page : m_pages) page->m_firstActivation = true;
  InitModalIndirect(m_sheetTemplate, m_pParentWnd);
  const INT_PTR result = CDialog::DoModal();
  m_active = -1;
  return result;
}

BOOL CPropertySheet::OnInitDialog() {
  CDialog::OnInitDialog();
  SetWindowText(m_caption);
  if (CWnd* tabs = GetDlgItem(kTabId))
    for (int i = 0; i < GetPageCount(); ++i) TabInsertItem(tabs->m_hWnd, i, GetPage(i)->GetTitle());
  SetDefID(IsWizard() ? ID_WIZNEXT : IDOK);
  // A start page beyond the last page falls back to the last page.
  const int start = std::min(static_cast<int>(m_psh.nStartPage), GetPageCount() - 1);
  if (IsWizard()) {
    // Until the page says otherwise, Back is off on the first page.
    SendMessage(PSM_SETWIZBUTTONS, 0, start == 0 ? PSWIZB_NEXT : PSWIZB_BACK | PSWIZB_NEXT);
  }
  Activate(start);
  return FALSE;  // the page's first control has the focus
}

namespace {

// The page's first control that takes Tab, by its own styles: before the sheet shows, no
// control counts as visible yet.
HWND FirstTabStop(HWND page) {
  for (HWND child = ::GetWindow(page, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    const LONG_PTR style = ::GetWindowLongPtr(child, GWL_STYLE);
    if ((style & (WS_TABSTOP | WS_VISIBLE | WS_DISABLED)) == (WS_TABSTOP | WS_VISIBLE))
      return child;
  }
  return nullptr;
}

}  // namespace

bool CPropertySheet::Activate(int index) {
  CPropertyPage* page = GetPage(index);
  if (page == nullptr) return false;
  // A page's window is made on its first activation from a copy of its template kept in the page.
  // The copy's style becomes a child control style, keeping only DS_SETFONT from the template, and
  // its caption is dropped.
  if (page->m_hWnd == nullptr) {
    const DialogTemplate* pageTemplate = page->FindTemplate();
    if (pageTemplate == nullptr) return false;
    page->m_childTemplate = *pageTemplate;
    page->m_childTemplate.style =
        (pageTemplate->style & DS_SETFONT) | WS_CHILD | DS_CONTROL | WS_CLIPSIBLINGS;
    page->m_childTemplate.exStyle = pageTemplate->exStyle | WS_EX_CONTROLPARENT;
    page->m_childTemplate.caption = nullptr;
    if (!page->CreateIndirect(page->m_childTemplate, this)) return false;
    const CRect area = PageArea();
    // The page is not visible yet, because its style lacks WS_VISIBLE, so it is moved without
    // repainting.
    page->MoveWindow(area.left, area.top, area.Width(), area.Height(), FALSE);
    // The page follows the tab strip in Tab order, before the sheet's buttons.
    if (CWnd* tabs = GetDlgItem(kTabId))
      ::SetWindowPos(page->m_hWnd, tabs->m_hWnd, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  // The page may refuse activation. The previous page then stays shown and active, and a newly
  // made window stays hidden.
  if (!page->OnSetActive()) return false;
  CPropertyPage* previous = GetPage(m_active);
  if (previous != nullptr && previous != page && previous->m_hWnd != nullptr)
    previous->ShowWindow(SW_HIDE);
  m_active = index;
  page->ShowWindow(SW_SHOW);
  if (CWnd* tabs = GetDlgItem(kTabId)) TabSetCurSel(tabs->m_hWnd, index);
  if (HWND first = FirstTabStop(page->m_hWnd)) ::SetFocus(first);
  return true;
}

void CPropertySheet::Next(bool forward) {
  CPropertyPage* page = GetActivePage();
  if (page == nullptr) return;
  const LRESULT answer = forward ? page->OnWizardNext() : page->OnWizardBack();
  if (answer == -1) return;
  // -1 from the handler keeps the current page and 0 steps to the adjacent page. Any other value
  // names a page by template ID; when several pages share that ID, the last one wins.
  int target = m_active + (forward ? 1 : -1);
  if (answer != 0) {
    target = -1;
    for (int i = 0; i < GetPageCount(); ++i)
      if (GetPage(i)->m_templateId == static_cast<UINT>(answer)) target = i;
  }
  // A target past either end, or an unknown ID, leaves the wizard where it is. The page is asked
  // to leave only after that check passes.
  if (target < 0 || target >= GetPageCount()) return;
  if (!page->OnKillActive()) return;
  Activate(target);
}

void CPropertySheet::Finish() {
  CPropertyPage* page = GetActivePage();
  // OnWizardFinish alone decides here; the page's OnKillActive is not called.
  if (page != nullptr && !page->OnWizardFinish()) return;
  EndDialog(ID_WIZFINISH);
}

void CPropertySheet::Ok() {
  CPropertyPage* page = GetActivePage();
  // The active page validates first. Then each page that has a window applies, and the first FALSE
  // keeps the sheet open.
  if (page != nullptr && !page->OnKillActive()) return;
  for (CPropertyPage* each : m_pages)
    if (each->m_hWnd != nullptr && !each->OnApply()) return;
  EndDialog(IDOK);
}

void CPropertySheet::Cancel() {
  CPropertyPage* page = GetActivePage();
  if (page != nullptr && !page->OnQueryCancel()) return;
  for (CPropertyPage* each : m_pages)
    if (each->m_hWnd != nullptr) each->OnReset();
  EndDialog(IDCANCEL);
}

BOOL CPropertySheet::OnCommand(WPARAM wParam, LPARAM lParam) {
  // Only button clicks are handled here; other notifications go to CDialog.
  if (HIWORD(wParam) != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (LOWORD(wParam)) {
    case ID_WIZBACK:
      Next(false);
      return TRUE;
    case ID_WIZNEXT:
      Next(true);
      return TRUE;
    case ID_WIZFINISH:
      Finish();
      return TRUE;
    case IDOK:
      Ok();
      return TRUE;
    case IDCANCEL:
      Cancel();
      return TRUE;
    case ID_APPLY_NOW: {
      CPropertyPage* page = GetActivePage();
      // Apply Now runs the same checks as OK but keeps the sheet open, and greys its button again
      // once every created page has applied.
      if (page != nullptr && !page->OnKillActive()) return TRUE;
      for (CPropertyPage* each : m_pages)
        if (each->m_hWnd != nullptr && !each->OnApply()) return TRUE;
      if (CWnd* apply = GetDlgItem(ID_APPLY_NOW)) apply->EnableWindow(FALSE);
      return TRUE;
    }
    default:
      return CDialog::OnCommand(wParam, lParam);
  }
}

LRESULT CPropertySheet::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case PSM_SETWIZBUTTONS: {
      if (!IsWizard()) return 0;
      const DWORD flags = static_cast<DWORD>(lParam);
      // Either Finish flag swaps Next for Finish in their shared slot. PSWIZB_DISABLEDFINISH alone
      // shows Finish greyed.
      const bool finish = (flags & (PSWIZB_FINISH | PSWIZB_DISABLEDFINISH)) != 0;
      if (CWnd* back = GetDlgItem(ID_WIZBACK)) back->EnableWindow((flags & PSWIZB_BACK) != 0);
      if (CWnd* next = GetDlgItem(ID_WIZNEXT)) {
        next->EnableWindow((flags & PSWIZB_NEXT) != 0);
        next->ShowWindow(finish ? SW_HIDE : SW_SHOW);
      }
      if (CWnd* done = GetDlgItem(ID_WIZFINISH)) {
        done->EnableWindow((flags & PSWIZB_FINISH) != 0);
        done->ShowWindow(finish ? SW_SHOW : SW_HIDE);
      }
      // The default button follows whichever of Next and Finish is shown.
      SetDefID(finish ? ID_WIZFINISH : ID_WIZNEXT);
      return 0;
    }
    case PSM_SETFINISHTEXT:
      if (!IsWizard()) return 0;
      if (CWnd* done = GetDlgItem(ID_WIZFINISH)) {
        // A finish text shows Finish enabled and hides both Back and Next.
        done->SetWindowText(reinterpret_cast<LPCTSTR>(lParam));
        done->ShowWindow(SW_SHOW);
        done->EnableWindow(TRUE);
        if (CWnd* next = GetDlgItem(ID_WIZNEXT)) next->ShowWindow(SW_HIDE);
        if (CWnd* back = GetDlgItem(ID_WIZBACK)) back->ShowWindow(SW_HIDE);
        SetDefID(ID_WIZFINISH);
      }
      return 0;
    case PSM_PRESSBUTTON: {
      // wParam indexes this table. An index past its end, or a button that is disabled, is
      // refused.
      static const int kIds[] = {ID_WIZBACK,   ID_WIZNEXT, ID_WIZFINISH, IDOK,
                                 ID_APPLY_NOW, IDCANCEL,   IDHELP};
      if (wParam >= sizeof kIds / sizeof kIds[0]) return FALSE;
      const int id = kIds[wParam];
      CWnd* button = GetDlgItem(id);
      if (button != nullptr && !button->IsWindowEnabled()) return FALSE;
      // The click is replayed as WM_COMMAND with BN_CLICKED so that OnCommand handles it. A
      // missing button still dispatches, with a null control handle.
      SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                  reinterpret_cast<LPARAM>(button ? button->m_hWnd : nullptr));
      return TRUE;
    }
    case PSM_SETCURSEL:
      // wParam is the page index, and the page being left may veto.
      return SetActivePage(static_cast<int>(wParam));
    case PSM_CHANGED:
      if (CWnd* apply = GetDlgItem(ID_APPLY_NOW)) apply->EnableWindow(TRUE);
      return 0;
    case PSM_CANCELTOCLOSE:
      // Cancel is relabelled and OK is disabled, but Cancel still runs the reset path.
      if (CWnd* cancel = GetDlgItem(IDCANCEL)) cancel->SetWindowText("Schließen");
      if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(FALSE);
      return 0;
    case WM_NOTIFY: {
      const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
      if (hdr != nullptr && hdr->idFrom == static_cast<UINT_PTR>(kTabId)) {
        // A nonzero answer keeps the tab when the active page refuses to leave. The later
        // selection change activates the same index, since tab and page indices match.
        if (hdr->code == TCN_SELCHANGING) {
          CPropertyPage* page = GetActivePage();
          return page != nullptr && !page->OnKillActive();  // TRUE keeps the tab
        }
        if (hdr->code == TCN_SELCHANGE) {
          Activate(TabGetCurSel(hdr->hwndFrom));
          return 0;
        }
      }
      break;
    }
    default:
      break;
  }
  return CDialog::WindowProc(message, wParam, lParam);
}
