// COleControl written and tested as a window, before any registration: painting through
// OnDraw, its extent and rectangle in the container, the ambient font, the version exchange
// and the last release taking the window with it.
#include "platform/ole/ole_control.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/afxwin.h"
#include "platform/ui/test_api.h"

namespace {

// Not the host's background colour, so pixels show exactly where the control painted.
constexpr COLORREF kRed = RGB(200, 0, 0);
// Differs from 0x10000 so the tests can tell the control's own version from a loaded older one.
constexpr DWORD kProbeVersion = 0x10002;

class CProbeCtrl : public COleControl {
 public:
  // When given, deleted is set by the destructor, so a test can see the object delete itself on
  // its last release.
  explicit CProbeCtrl(bool* deleted = nullptr) : m_deleted(deleted) { SetInitialSize(64, 48); }
  ~CProbeCtrl() override {
    if (m_deleted != nullptr) *m_deleted = true;
  }

  // Records each call's bounds and invalid rectangle, newest last.
  void OnDraw(CDC* pdc, const CRect& bounds, const CRect& invalid) override {
    m_draws.push_back({bounds, invalid});
    pdc->FillSolidRect(bounds, kRed);
  }
  // Exchanges only the version, without the base class's properties.
  void DoPropExchange(CPropExchange* px) override { ExchangeVersion(px, kProbeVersion); }

  struct Draw {
    CRect bounds;
    CRect invalid;
  };
  std::vector<Draw> m_draws;

 private:
  bool* m_deleted;
};

class OleControlTest : public ::testing::Test {
 protected:
  // The desktop is reset before and after each test so that windows left by one test do not affect
  // the next test's pixels or focus.
  void SetUp() override {
    vex::ui::test::ResetDesktop();
    ASSERT_TRUE(m_host.CreateEx(0, nullptr, "host", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE,
                                CRect(0, 0, 300, 200), nullptr, 0));
  }
  void TearDown() override { vex::ui::test::ResetDesktop(); }

  CWnd m_host;
};

TEST_F(OleControlTest, PaintsThroughOnDrawWithItsBoundsAndTheInvalidPart) {
  CProbeCtrl control;
  // An empty rectangle places the window at its top-left corner with the initial 64 by 48 size;
  // the container test shows this as (10, 20) to (74, 68).
  ASSERT_TRUE(control.CreateControlWindow(m_host.m_hWnd, CRect(10, 20, 10, 20)));
  // Both corner pixels of the 64 by 48 client area are red, and the host pixel just above and to
  // the left of the control is not.
  EXPECT_EQ(kRed, vex::ui::test::PixelAt(control.m_hWnd, CPoint(0, 0)));
  EXPECT_EQ(kRed, vex::ui::test::PixelAt(control.m_hWnd, CPoint(63, 47)));
  EXPECT_NE(kRed, vex::ui::test::PixelAt(m_host.m_hWnd, CPoint(9, 19)));
  ASSERT_FALSE(control.m_draws.empty());
  // The first paint invalidates the whole client area.
  EXPECT_EQ(CRect(0, 0, 64, 48), control.m_draws.back().bounds);
  EXPECT_EQ(CRect(0, 0, 64, 48), control.m_draws.back().invalid);

  control.InvalidateControl(CRect(5, 6, 15, 16));
  // UpdateWindow paints at once, so the last recorded draw is the one for this rectangle.
  control.UpdateWindow();
  EXPECT_EQ(CRect(0, 0, 64, 48), control.m_draws.back().bounds);
  EXPECT_EQ(CRect(5, 6, 15, 16), control.m_draws.back().invalid);
}

TEST_F(OleControlTest, ExtentAndRectangleInTheContainer) {
  CProbeCtrl control;
  CRect rect;
  // Without a window: the initial size, and no place in a container.
  control.GetClientRect(&rect);
  EXPECT_EQ(CRect(0, 0, 64, 48), rect);
  EXPECT_FALSE(control.GetRectInContainer(&rect));

  // The last argument becomes the dialog control id.
  ASSERT_TRUE(control.CreateControlWindow(m_host.m_hWnd, CRect(10, 20, 10, 20), 5));
  EXPECT_EQ(5, control.GetDlgCtrlID());
  EXPECT_EQ(m_host.m_hWnd, ::GetParent(control.m_hWnd));
  ASSERT_TRUE(control.GetRectInContainer(&rect));
  EXPECT_EQ(CRect(10, 20, 74, 68), rect);

  // Resizing keeps the top-left corner: 10 + 100 = 110 and 20 + 30 = 50.
  ASSERT_TRUE(control.SetControlSize(100, 30));
  control.GetClientRect(&rect);
  EXPECT_EQ(CRect(0, 0, 100, 30), rect);
  ASSERT_TRUE(control.GetRectInContainer(&rect));
  EXPECT_EQ(CRect(10, 20, 110, 50), rect);

  ASSERT_TRUE(control.SetRectInContainer(CRect(5, 6, 55, 36)));
  ASSERT_TRUE(control.GetRectInContainer(&rect));
  EXPECT_EQ(CRect(5, 6, 55, 36), rect);
  int cx = 0;
  int cy = 0;
  // Setting the rectangle also sets the size: 55 - 5 = 50 wide and 36 - 6 = 30 high.
  control.GetControlSize(&cx, &cy);
  EXPECT_EQ(50, cx);
  EXPECT_EQ(30, cy);
}

TEST_F(OleControlTest, AmbientFontIsTheContainersFont) {
  static const DialogItemTemplate items[] = {{"BUTTON", "OK", IDOK, {5, 5, 50, 14}, 0}};
  static const DialogTemplate page = {
      0, "Seite", {0, 0, 120, 80}, WS_POPUP | WS_CAPTION, 0, "MS Shell Dlg", 8, items};
  CDialog dialog;
  ASSERT_TRUE(dialog.CreateIndirect(page));
  // The dialog's own font, made from the template's face and point size.
  const HFONT dialogFont = reinterpret_cast<HFONT>(dialog.SendMessage(WM_GETFONT));
  ASSERT_NE(nullptr, dialogFont);

  CProbeCtrl inDialog;
  ASSERT_TRUE(inDialog.CreateControlWindow(dialog.m_hWnd, CRect(0, 0, 20, 20)));
  // A control in a dialog uses the font the dialog returns for WM_GETFONT.
  EXPECT_EQ(dialogFont, inDialog.AmbientFont());
  // A container without a font of its own, and no container yet.
  CProbeCtrl inWindow;
  const HFONT guiFont = static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
  // With no container, and below with a host that has no font, the ambient font falls back to
  // DEFAULT_GUI_FONT.
  EXPECT_EQ(guiFont, inWindow.AmbientFont());
  ASSERT_TRUE(inWindow.CreateControlWindow(m_host.m_hWnd, CRect(0, 0, 20, 20)));
  EXPECT_EQ(guiFont, inWindow.AmbientFont());
}

TEST_F(OleControlTest, VersionExchange) {
  CProbeCtrl control;
  // Resetting state counts as loading defaults, so the loaded version becomes the control's own.
  control.OnResetState();
  EXPECT_EQ(kProbeVersion, control.GetVersionLoaded());

  // Loading from a source that stores 0x10000 records that value as the loaded version.
  CPropExchange older(TRUE, 0x10000);
  control.DoPropExchange(&older);
  EXPECT_EQ(0x10000u, control.GetVersionLoaded());

  // Saving writes the control's own version, or with convert off the one it loaded.
  CPropExchange save(FALSE);
  control.DoPropExchange(&save);
  EXPECT_TRUE(save.HasVersion());
  EXPECT_EQ(kProbeVersion, save.GetVersion());
  CPropExchange keep(FALSE);
  // With convert off, the version last loaded (0x10000 from the load above) is written instead of
  // kProbeVersion.
  control.ExchangeVersion(&keep, kProbeVersion, FALSE);
  EXPECT_EQ(0x10000u, keep.GetVersion());
}

TEST_F(OleControlTest, LastReleaseTakesTheWindowWithIt) {
  bool deleted = false;
  auto* control = new CProbeCtrl(&deleted);
  ASSERT_TRUE(control->CreateControlWindow(m_host.m_hWnd, CRect(0, 0, 30, 30)));
  const HWND window = control->m_hWnd;
  // There are two references now; the first release leaves one and keeps the window open.
  control->ExternalAddRef();
  EXPECT_EQ(1u, control->ExternalRelease());
  EXPECT_TRUE(::IsWindow(window));
  // The last release deletes the object and destroys its window.
  EXPECT_EQ(0u, control->ExternalRelease());
  EXPECT_TRUE(deleted);
  EXPECT_FALSE(::IsWindow(window));

  // A window its container destroyed leaves the object to its last release.
  deleted = false;
  control = new CProbeCtrl(&deleted);
  ASSERT_TRUE(control->CreateControlWindow(m_host.m_hWnd, CRect(0, 0, 30, 30)));
  // The control's child window goes with its host and m_hWnd is cleared.
  m_host.DestroyWindow();
  EXPECT_FALSE(deleted);
  EXPECT_EQ(nullptr, control->m_hWnd);
  control->ExternalRelease();
  EXPECT_TRUE(deleted);
}

// Verbs: named verbs numbered in map order with the derived class's first, a standard verb the
// map handles itself, and the framework's properties verb without pages.
class CVerbBase : public COleControl {
 public:
  // Handlers of both classes append here, so the order of verb calls can be checked.
  std::vector<std::string> m_calls;
  // Bound to the properties verb in the base map, so it is numbered after the derived class's
  // verbs.
  BOOL OnBase(LPMSG, HWND, LPCRECT) {
    m_calls.push_back("base");
    return TRUE;
  }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CVerbBase, COleControl)
ON_OLEVERB(AFX_IDS_VERB_PROPERTIES, OnBase)
END_MESSAGE_MAP()

class CVerbCtrl : public CVerbBase {
 public:
  // Counts as in place when the caller passes both a parent window and a rectangle.
  BOOL OnOpen(LPMSG, HWND parent, LPCRECT rect) {
    m_calls.push_back(parent != nullptr && rect != nullptr ? "open in place" : "open");
    return TRUE;
  }
  // Returning FALSE makes DoVerb report E_FAIL.
  BOOL OnRefused(LPMSG, HWND, LPCRECT) { return FALSE; }
  DECLARE_MESSAGE_MAP()
};
BEGIN_MESSAGE_MAP(CVerbCtrl, CVerbBase)
ON_OLEVERB(AFX_IDS_VERB_EDIT, OnEdit)
ON_STDOLEVERB(OLEIVERB_OPEN, OnOpen)
ON_OLEVERB(AFX_IDS_VERB_EDIT, OnRefused)
END_MESSAGE_MAP()

TEST_F(OleControlTest, VerbsOfTheMessageMap) {
  // Expected numbering: 0 is Edit bound to OnEdit, 1 is the second Edit entry bound to OnRefused,
  // and 2 is the base map's properties verb; the standard OPEN entry is not enumerated.
  CVerbCtrl control;
  const std::vector<COleControl::Verb> verbs = control.EnumVerbs();
  ASSERT_EQ(verbs.size(), 3u);
  EXPECT_EQ(verbs[0].name, "&Edit");
  EXPECT_EQ(verbs[2].name, "&Properties...");
  for (LONG i = 0; i < 3; ++i) EXPECT_EQ(verbs[i].number, i);

  // Edit needs the window to take the focus.
  EXPECT_EQ(control.DoVerb(0), E_FAIL);
  ASSERT_TRUE(control.CreateControlWindow(m_host.m_hWnd, CRect(0, 0, 0, 0)));
  EXPECT_EQ(control.DoVerb(0), S_OK);
  EXPECT_EQ(::GetFocus(), control.m_hWnd);
  // Verb 1 is the second Edit entry, whose handler refuses.
  EXPECT_EQ(control.DoVerb(1), E_FAIL);
  // Verb 2 runs the base class's handler, which is recorded as "base".
  EXPECT_EQ(control.DoVerb(2), S_OK);
  const RECT place = {0, 0, 10, 10};
  EXPECT_EQ(control.DoVerb(OLEIVERB_OPEN, nullptr, m_host.m_hWnd, &place), S_OK);
  EXPECT_EQ(control.m_calls, (std::vector<std::string>{"base", "open in place"}));
  // Standard verbs the map leaves alone: properties needs pages, which this control has none of.
  EXPECT_EQ(control.DoVerb(OLEIVERB_PROPERTIES), E_FAIL);
  EXPECT_EQ(control.DoVerb(OLEIVERB_UIACTIVATE), S_OK);
  // Numbers past the enumerated verbs, and negative ones that no entry or standard verb handles,
  // are reported as invalid verbs rather than failures.
  EXPECT_EQ(control.DoVerb(3), OLEOBJ_S_INVALIDVERB);
  EXPECT_EQ(control.DoVerb(-100), OLEOBJ_S_INVALIDVERB);
  // With no override, the flags are just clipPaintDC.
  EXPECT_EQ(control.GetControlFlags(), static_cast<DWORD>(COleControl::clipPaintDC));
}

}  // namespace
