// A container reaches the context menu and SaveAsBMP through the registered control's dispatch
// identifiers.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "graph3d/Vistral3DIds.h"
#include "platform/base/codepage.h"
#include "platform/ole/dispatch_args.h"
#include "platform/ui/afxwin.h"
#include "platform/ui/test_api.h"
#include "tests/support/control_module.h"
#include "tests/support/temp_env.h"

namespace {

using namespace vistral3d;

// Each array lists the argument types InvokeHelper packs for one dispatch method, in order; the
// values passed after it in each call must match this list in count and type.
const BYTE kMenuEntry[] = VTS_BSTR VTS_I4 VTS_BOOL VTS_BOOL;
const BYTE kFileName[] = VTS_BSTR;
const BYTE kAttributes[] = VTS_I4 VTS_BOOL VTS_BSTR VTS_I2 VTS_R4;
const BYTE kTitle[] = VTS_I2 VTS_BSTR;
const BYTE kDelete[] = VTS_BOOL VTS_BOOL VTS_BOOL;

class ContainerMenuImage : public TempEnvTest {
 protected:
  void SetUp() override {
    vex::ui::test::ResetDesktop();
    // The control is registered first so that CreateControl can find it by its class identifier.
    ASSERT_EQ(test_modules::CallModuleExport(VISTRAL3D_MODULE, "DllRegisterServer"), S_OK);
    ASSERT_TRUE(host.CreateEx(0, nullptr, "Modell", WS_POPUP | WS_VISIBLE, CRect(0, 0, 420, 320),
                              nullptr, 0));
    ASSERT_TRUE(view.CreateControl(kClassId, "", WS_VISIBLE, CRect(10, 10, 410, 310), &host, 100));
  }
  void TearDown() override {
    host.DestroyWindow();
    vex::ui::test::ResetDesktop();
  }
  // The item texts of the menu a right click opens, submenus by their titles.
  std::vector<CString> MenuTexts() {
    std::vector<CString> texts;
    // The hook reads the tracked menu's item texts by position, each cut to 127 characters, and
    // answers 0; the previous hook is put back after the click so later menus take the usual path.
    MenuHook previous = SetMenuHook([&](const MenuHookCall& call) {
      for (int i = 0; i < GetMenuItemCount(call.menu); ++i) {
        char text[128] = {};
        GetMenuString(call.menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
        texts.emplace_back(text);
      }
      return 0u;
    });
    // A right click inside the control opens the context menu that the hook reads.
    vex::ui::test::ClickAt(view.m_hWnd, CPoint(100, 100), vex::ui::test::MouseButton::Right);
    SetMenuHook(previous);
    return texts;
  }

  CWnd host;
  CWnd view;
};

TEST_F(ContainerMenuImage, EntriesDefinedThroughDispatchShowUntilDeleteGraphic) {
  view.InvokeHelper(kDefineContextMenu, DISPATCH_METHOD, VT_EMPTY, nullptr, kMenuEntry,
                    "Last\\Eigengewicht", 100L, TRUE, FALSE);
  view.InvokeHelper(kDefineContextMenu, DISPATCH_METHOD, VT_EMPTY, nullptr, kMenuEntry,
                    "Ergebnisse", 200L, TRUE, TRUE);
  const std::vector<CString> builtIns = {"Ansicht drehen (3D-Orbit)", "Ansicht zoomen",
                                         "Ansicht verschieben", "", "Bild speichern unter..."};
  std::vector<CString> expected = builtIns;
  // The entry defined as Last\Eigengewicht shows only as the submenu title Last; the empty text is
  // the separator between the built-in items and the defined ones.
  for (const char* text : {"", "Last", "Ergebnisse"}) expected.emplace_back(text);
  EXPECT_EQ(MenuTexts(), expected);
  // With every flag FALSE, deleting the graphic still removes the defined entries, leaving the
  // built-ins alone.
  view.InvokeHelper(kDeleteGraphic, DISPATCH_METHOD, VT_EMPTY, nullptr, kDelete, FALSE, FALSE,
                    FALSE);
  EXPECT_EQ(MenuTexts(), builtIns);
}

TEST_F(ContainerMenuImage, SaveAsBmpWritesTheViewWithItsTitle) {
  view.InvokeHelper(kSetAttributes, DISPATCH_METHOD, VT_EMPTY, nullptr, kAttributes, 0x000000,
                    FALSE, "Arial", static_cast<short>(14), 0.3f);
  view.InvokeHelper(kDrawTitle, DISPATCH_METHOD, VT_EMPTY, nullptr, kTitle, static_cast<short>(1),
                    "Decke über EG");
  const std::string path = root() + "/decke.bmp";
  // The file name is handed over as a converted path, not as the one the test reads back.
  view.InvokeHelper(kSaveAsBMP, DISPATCH_METHOD, VT_EMPTY, nullptr, kFileName,
                    static_cast<LPCTSTR>(PathFromLinux(path)));
  std::ifstream in(path, std::ios::binary);
  const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
  // A 54-byte header plus 304 rows of 404 pixels at 3 bytes each: 1212 bytes a row needs no
  // padding, so the file is 368,502 bytes.
  ASSERT_EQ(bytes.size(), 54u + 404u * 3u * 304u);
  EXPECT_EQ(bytes[0], 'B');
  // Byte 28 is the low byte of the header's bits-per-pixel field.
  EXPECT_EQ(bytes[28], 24);
  // The title's dark pixels.
  int dark = 0;
  // The loop starts after the header and steps one 3-byte pixel at a time; i + 2 < size keeps the
  // third channel in range.
  for (size_t i = 54; i + 2 < bytes.size(); i += 3)
    dark += bytes[i] < 60 && bytes[i + 1] < 60 && bytes[i + 2] < 60 ? 1 : 0;
  EXPECT_GT(dark, 50);
}

}  // namespace
