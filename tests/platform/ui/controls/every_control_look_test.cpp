// The look of a dialog with every kind of control, against a reference picture looked at once:
// a change to any control's drawing shows up here. Fonts may render a pixel apart, so the
// comparison allows a small share of pixels to differ (less than a missing picture makes).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "controls_fixture.h"
#include "platform/base/codepage.h"
#include "platform/ui/control_set.h"
#include "platform/ui/test_api.h"

namespace {

// Consecutive ids from 1100 for the controls; OnInitDialog fills several of them by id.
enum : int {
  kIcon = 1100,
  kPicture,
  kEdit,
  kMemo,
  kPassword,
  kList,
  kDropList,
  kDropDown,
  kCheck,
  kThreeState,
  kRadio1,
  kRadio2,
  kProgress,
  kScroll,
  kRich,
  kBitmapButton,
  kLocked,
};

// Each kind of control at least once, several in more than one style, with its initial text; the
// label, group box and etched line share IDC_STATIC since nothing addresses them.
const DialogItemTemplate kItems[] = {
    {"STATIC", "Beschriftung:", IDC_STATIC, {7, 7, 50, 8}, SS_LEFT},
    {"EDIT", "S235 JR", kEdit, {60, 5, 70, 12}, ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP},
    {"EDIT", "geheim", kPassword, {135, 5, 50, 12}, ES_PASSWORD | WS_BORDER | WS_TABSTOP},
    {"EDIT", "Zeile eins\r\nZeile zwei", kMemo, {7, 22, 90, 30},
     ES_MULTILINE | WS_VSCROLL | WS_BORDER | WS_TABSTOP},
    {"LISTBOX", "", kList, {102, 22, 83, 30}, LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP},
    {"COMBOBOX", "", kDropList, {7, 57, 90, 60}, CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP},
    {"COMBOBOX", "", kDropDown, {102, 57, 83, 60}, CBS_DROPDOWN | WS_VSCROLL | WS_TABSTOP},
    {"BUTTON", "Optionen", IDC_STATIC, {7, 74, 178, 38}, BS_GROUPBOX},
    {"BUTTON", "Angekreuzt", kCheck, {12, 84, 70, 10}, BS_AUTOCHECKBOX | WS_TABSTOP},
    {"BUTTON", "Unbestimmt", kThreeState, {12, 97, 70, 10}, BS_AUTO3STATE | WS_TABSTOP},
    {"BUTTON", "Eins", kRadio1, {95, 84, 50, 10}, BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP},
    {"BUTTON", "Zwei", kRadio2, {95, 97, 50, 10}, BS_AUTORADIOBUTTON},
    {"msctls_progress32", "", kProgress, {7, 117, 178, 9}, 0},
    {"SCROLLBAR", "", kScroll, {7, 130, 178, 10}, SBS_HORZ},
    {"RichEdit20A", "", kRich, {7, 144, 90, 14}, WS_BORDER},
    {"STATIC", "", kIcon, {102, 143, 21, 20}, SS_ICON},
    {"STATIC", "", kPicture, {127, 143, 20, 20}, SS_BITMAP},
    {"BUTTON", "", kBitmapButton, {152, 143, 33, 20},
     BS_AUTOCHECKBOX | BS_PUSHLIKE | BS_BITMAP | WS_TABSTOP},
    {"STATIC", "", IDC_STATIC, {7, 167, 178, 1}, SS_ETCHEDHORZ},
    {"EDIT", "gesperrt", kLocked, {7, 173, 60, 12}, WS_BORDER | WS_DISABLED},
    {"BUTTON", "OK", IDOK, {90, 172, 45, 14}, BS_DEFPUSHBUTTON | WS_TABSTOP | WS_GROUP},
    {"BUTTON", "Abbrechen", IDCANCEL, {140, 172, 45, 14}, BS_PUSHBUTTON | WS_TABSTOP},
};
// Any change to size, font or items changes the drawn picture, and a change in size alone fails
// the comparison, which needs equal dimensions.
const DialogTemplate kTemplate = {4712,
                                  "Jedes Steuerelement",
                                  {0, 0, 192, 192},
                                  DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                  0,
                                  "MS Sans Serif",
                                  8,
                                  kItems};

// Returns a new size-by-size bitmap of 4-pixel squares alternating between a and b, owned by the
// caller. Since x and y step by 4, (x + y) / 4 has the parity of column plus row: the cell at (4,
// 0) takes b and the one at (4, 4) takes a.
HBITMAP Checkers(int size, COLORREF a, COLORREF b) {
  HBITMAP bitmap = CreateBitmap(size, size, 1, 32, nullptr);
  HDC dc = CreateCompatibleDC(nullptr);
  HGDIOBJ saved = SelectObject(dc, bitmap);
  for (int y = 0; y < size; y += 4)
    for (int x = 0; x < size; x += 4) {
      HBRUSH brush = CreateSolidBrush(((x + y) / 4) % 2 == 0 ? a : b);
      RECT cell{x, y, x + 4, y + 4};
      FillRect(dc, &cell, brush);
      DeleteObject(brush);
    }
  // The old object goes back into the DC before it is deleted, so the bitmap is no longer selected
  // into it when the controls use it.
  SelectObject(dc, saved);
  DeleteDC(dc);
  return bitmap;
}

// Stream-in callback for EM_STREAMIN: cookie points at a std::string holding the text still to be
// sent. Each call hands over up to count bytes and removes them from the string; once it is empty
// *done is 0, which ends the stream, and returning 0 reports no error.
DWORD FromString(DWORD_PTR cookie, LPBYTE buffer, LONG count, LONG* done) {
  auto* text = reinterpret_cast<std::string*>(cookie);
  const size_t n = std::min(text->size(), static_cast<size_t>(count));
  std::copy(text->begin(), text->begin() + static_cast<long>(n), buffer);
  text->erase(0, n);
  *done = static_cast<LONG>(n);
  return 0;
}

class EveryControl : public CDialog {
 public:
  EveryControl() {
    InitModalIndirect(kTemplate);
    // The dialog owns both bitmaps and deletes them in its destructor, after its window is gone.
    m_picture = Checkers(16, RGB(0, 0, 128), RGB(255, 255, 0));
    m_button = Checkers(24, RGB(128, 0, 0), RGB(255, 255, 255));
  }
  ~EveryControl() override {
    DeleteObject(m_picture);
    DeleteObject(m_button);
  }
  BOOL OnInitDialog() override {
    CDialog::OnInitDialog();
    for (const char* item : {"Stahl", "Beton", "Holz"}) {
      SendDlgItemMessage(kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
      SendDlgItemMessage(kDropList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
      SendDlgItemMessage(kDropDown, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    }
    // The list selects its second item, the drop-list shows its first, and the drop-down shows a
    // text not among its items.
    SendDlgItemMessage(kList, LB_SETCURSEL, 1, 0);
    SendDlgItemMessage(kDropList, CB_SETCURSEL, 0, 0);
    SetDlgItemText(kDropDown, "Aluminium");
    CheckDlgButton(kCheck, BST_CHECKED);
    CheckDlgButton(kThreeState, BST_INDETERMINATE);
    CheckRadioButton(kRadio1, kRadio2, kRadio2);
    SendDlgItemMessage(kProgress, PBM_SETPOS, 60, 0);
    // Range 0 to 100, page 20, position 30.
    SCROLLINFO info{sizeof info, SIF_ALL, 0, 100, 20, 30, 0};
    SendDlgItemMessage(kScroll, SBM_SETSCROLLINFO, TRUE, reinterpret_cast<LPARAM>(&info));
    // RTF with a superscript 2, so the rich edit's drawing of formatted text is part of the
    // picture.
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0\\fs16 A = 12,5 cm\\super 2\\nosupersub }";
    // rtf must live until EM_STREAMIN returns; the message is sent synchronously, so a local
    // suffices.
    EDITSTREAM stream{reinterpret_cast<DWORD_PTR>(&rtf), 0, &FromString};
    SendDlgItemMessage(kRich, EM_STREAMIN, SF_RTF, reinterpret_cast<LPARAM>(&stream));
    SendDlgItemMessage(kIcon, STM_SETICON, reinterpret_cast<WPARAM>(LoadIcon(nullptr, IDI_ASTERISK)), 0);
    SendDlgItemMessage(kPicture, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_picture));
    SendDlgItemMessage(kBitmapButton, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(m_button));
    return TRUE;
  }

 private:
  HBITMAP m_picture;
  HBITMAP m_button;
};

// Share of pixels whose colour differs by more than a font's anti-aliasing would make them.
double DifferingShare(const std::string& actualPath, const std::string& referencePath, CSize* size) {
  // Paths come in Linux form and are converted for LoadImage.
  auto load = [](const std::string& path) {
    return static_cast<HBITMAP>(LoadImage(nullptr, PathFromLinux(path), IMAGE_BITMAP, 0, 0, LR_LOADFROMFILE));
  };
  HBITMAP actual = load(actualPath);
  HBITMAP reference = load(referencePath);
  // A file that fails to load counts as entirely different, 1.0, far above the test's limit.
  if (actual == nullptr || reference == nullptr) return 1.0;
  BITMAP a{};
  BITMAP r{};
  GetObject(actual, sizeof a, &a);
  GetObject(reference, sizeof r, &r);
  *size = CSize(a.bmWidth, a.bmHeight);
  double share = 1.0;
  // Pictures of different sizes are not compared pixel by pixel and keep the share of 1.0.
  if (a.bmWidth == r.bmWidth && a.bmHeight == r.bmHeight) {
    HDC da = CreateCompatibleDC(nullptr);
    HDC dr = CreateCompatibleDC(nullptr);
    HGDIOBJ sa = SelectObject(da, actual);
    HGDIOBJ sr = SelectObject(dr, reference);
    long differing = 0;
    for (int y = 0; y < a.bmHeight; ++y)
      for (int x = 0; x < a.bmWidth; ++x) {
        const COLORREF pa = GetPixel(da, x, y);
        const COLORREF pr = GetPixel(dr, x, y);
        const int worst = std::max({std::abs(GetRValue(pa) - GetRValue(pr)),
                                    std::abs(GetGValue(pa) - GetGValue(pr)),
                                    std::abs(GetBValue(pa) - GetBValue(pr))});
        // A pixel counts only when some channel is off by more than 64 of 255.
        if (worst > 64) ++differing;
      }
    // For example 100 differing pixels in a 400 by 300 picture give 100 / 120000, about 0.00083,
    // under the 0.002 limit.
    share = static_cast<double>(differing) / (static_cast<double>(a.bmWidth) * a.bmHeight);
    SelectObject(da, sa);
    SelectObject(dr, sr);
    DeleteDC(da);
    DeleteDC(dr);
  }
  DeleteObject(actual);
  DeleteObject(reference);
  return share;
}

TEST_F(ControlsTest, DialogWithEveryControlLooksAsItsReference) {
  // VEX_TEST_DATA names the folder holding the reference picture.
  const char* data = std::getenv("VEX_TEST_DATA");
  ASSERT_NE(data, nullptr);
  const std::string reference = std::string(data) + "/platform/ui/every_control.png";
  const std::string actual =
      (std::filesystem::temp_directory_path() / "vex_every_control.png").string();
  // Removing old output first means a failed save cannot be mistaken for a fresh picture.
  std::filesystem::remove(actual);

  EveryControl dialog;
  vex::ui::test::ModalScript script;
  script.Then([&](CDialog& shown) {
    // The step saves the open dialog, then Escape closes it, so DoModal returns IDCANCEL.
    EXPECT_TRUE(vex::ui::test::SaveWindowAsPng(shown.m_hWnd, PathFromLinux(actual)));
    vex::ui::test::PressKey(VK_ESCAPE);
  });
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);

  CSize size;
  const double share = DifferingShare(actual, reference, &size);
  EXPECT_LT(share, 0.002) << "the dialog as drawn is in " << actual;
  // A tiny capture cannot pass on a low share alone.
  EXPECT_GT(size.cx, 250);
  // The output is deleted only on success, so a failing run leaves it for inspection.
  if (share < 0.002) std::filesystem::remove(actual);
}

}  // namespace
