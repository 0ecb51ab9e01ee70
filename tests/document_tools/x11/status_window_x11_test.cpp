// The tools' status window on a virtual X display: on the screen, with its texts, while the
// office works (all of which happens before the program's loop first waits), and the usage
// window's texts whole.
#include <gtest/gtest.h>

#include <string>

#include "display_fixture.h"
#include "document_tools/frmMain.h"
#include "outside/word/recording_word.h"
#include "platform/ui/test_api.h"
#include "tests/support/temp_env.h"
#include "tests/support/test_files.h"

namespace {

using vex::ui::X11WindowOf;

// Dark pixels of the picture inside a control of the window: the control's text as shown.
int InkIn(const Screenshot& shot, const CWnd& window, const CWnd& control) {
  CRect windowRect;
  CRect rect;
  window.GetWindowRect(&windowRect);
  control.GetWindowRect(&rect);
  rect.OffsetRect(-windowRect.left, -windowRect.top);
  int ink = 0;
  for (int y = rect.top; y < rect.bottom; ++y)
    for (int x = rect.left; x < rect.right; ++x) {
      const uint32_t p = shot.At(x, y);
      if (p != 0xFFFFFFFFu && ((p >> 16 & 0xFF) + (p >> 8 & 0xFF) + (p & 0xFF)) < 3 * 0x60) ++ink;
    }
  return ink;
}

CString TextOf(const CWnd& window) {
  CString text;
  window.GetWindowText(text);
  return text;
}

class StatusWindowX11Test : public DisplayTest {
 protected:
  ToolStart Start(ToolKind kind, std::vector<std::string> arguments) const {
    return ToolStart{kind, ToolName(kind), std::move(arguments), PathFromLinux(m_env.root())};
  }

  TempEnvironment m_env;
};

TEST_F(StatusWindowX11Test, StatusTextsAreOnTheScreenWhileTheOfficeWorks) {
  const std::string rtf = m_env.root() + "/Pos1.rtf";
  WriteBytes(rtf, "{\\rtf1 }");
  for (ToolKind kind : {ToolKind::Tessel, ToolKind::Marrow}) {
    SCOPED_TRACE(ToolName(kind));
    word::RecordingWord office;
    frmMain form(Start(kind, {rtf}), office);
    bool looked = false;
    bool viewable = false;
    int momentInk = 0;
    int starteInk = 0;
    CString starte;
    // The program is inside the office's first call: nothing of its loop runs until it returns,
    // so the screen must already show what the window painted.
    office.WhileCalling([&](const std::string&) {
      if (looked) return;
      looked = true;
      const unsigned long xid = X11WindowOf(form.m_hWnd);
      std::string info;
      viewable = xid != 0 && RunXTool({"xwininfo", "-id", std::to_string(xid)}, &info) == 0 &&
                 info.find("IsViewable") != std::string::npos;
      Screenshot shot;
      if (!viewable || !TakeScreenshot(xid, &shot)) return;
      momentInk = InkIn(shot, form, form.lblMoment);
      starteInk = InkIn(shot, form, form.lblStarte);
      starte = TextOf(form.lblStarte);
    });
    form.Form_Load();
    EXPECT_TRUE(looked);
    EXPECT_TRUE(viewable) << "the status window is not on the screen while the office works";
    EXPECT_GT(momentInk, 50);
    EXPECT_GT(starteInk, 50) << starte.GetString();
    EXPECT_TRUE(form.Unloaded());
  }
}

TEST_F(StatusWindowX11Test, UsageWindowShowsItsFirstLineWhole) {
  word::RecordingWord office;
  frmMain form(Start(ToolKind::Tessel, {}), office);
  form.Form_Load();
  ASSERT_FALSE(form.Unloaded());
  ASSERT_TRUE(PumpUntil([&] { return X11WindowOf(form.m_hWnd) != 0; }));
  Settle();
  // The label's text in the label's font fits its one line.
  const CString moment = TextOf(form.lblMoment);
  CClientDC dc(&form.lblMoment);
  CFont* saved = dc.SelectObject(form.lblMoment.GetFont());
  const CSize extent = dc.GetTextExtent(moment);
  dc.SelectObject(saved);
  CRect label;
  form.lblMoment.GetClientRect(&label);
  EXPECT_LE(extent.cx, label.Width()) << moment.GetString();
  EXPECT_LE(extent.cy, label.Height());
  // And the screen shows it.
  Screenshot shot;
  ASSERT_TRUE(TakeScreenshotOf(form.m_hWnd, &shot));
  EXPECT_GT(InkIn(shot, form, form.lblMoment), 50);
  EXPECT_GT(InkIn(shot, form, form.lblStarte), 50);
  form.DestroyWindow();
}

}  // namespace
