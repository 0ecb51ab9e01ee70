// A container defines menu entries and exports through dispatch, and a right click in the
// registered control brings its own choice back as the ContextMenu event. The metafile, its SVG
// and the DXF drawing stay beside the test run for a look.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "container_fixture.h"
#include "emf_records.h"
#include "menu_fixture.h"
#include "platform/ole/event_sink.h"
#include "tests/support/test_files.h"

namespace test = vex::ui::test;

TEST_F(Container, MenuEntriesAndExportsThroughDispatch) {
  static constexpr BYTE kEntry[] = VTS_BSTR VTS_I4 VTS_BOOL VTS_BOOL;
  static constexpr BYTE kName[] = VTS_BSTR;
  static constexpr BYTE kAttributes[] = VTS_I4 VTS_I4 VTS_I4 VTS_BOOL;
  static constexpr BYTE kNone[] = VTS_NONE;
  std::vector<LONG> chosen;
  CEventSinkConnection sink;
  // The sink keeps the argument at rgvarg[0] of each ContextMenu event; DISPPARAMS stores
  // arguments last-first, so that is the event's last argument. All other events are answered with
  // S_OK and otherwise ignored.
  ASSERT_TRUE(sink.Connect(view.GetControlUnknown(), [&](DISPID id, const DISPPARAMS* params) {
    if (id == vistral2d::kContextMenu) chosen.push_back(params->rgvarg[0].lVal);
    return S_OK;
  }));
  view.InvokeHelper(vistral2d::kSetAttributes, DISPATCH_METHOD, VT_EMPTY, nullptr, kAttributes, 0x0000C0L, 0L, 0L,
                    FALSE);
  Line(0, 0, 40, 0);
  Line(40, 0, 20, 30);
  Line(20, 30, 0, 0);
  view.InvokeHelper(vistral2d::kRedraw, DISPATCH_METHOD, VT_EMPTY, nullptr, kNone);
  // The backslash in "Export\\DXF" makes a submenu Export holding DXF#10005. Eigenschaften#42 is
  // defined after it yet shows before it, since container entries are ordered by id: 42 comes
  // before 10005.
  view.InvokeHelper(vistral2d::kDefineContextMenu, DISPATCH_METHOD, VT_EMPTY, nullptr, kEntry, "Export\\DXF", 10005L,
                    TRUE, FALSE);
  view.InvokeHelper(vistral2d::kDefineContextMenu, DISPATCH_METHOD, VT_EMPTY, nullptr, kEntry, "Eigenschaften", 42L,
                    TRUE, TRUE);

  // The clicks take these answers in order. The first picks 42, which comes back through the sink
  // as ContextMenu 42. The second picks 10005, which writes test.dxf and fires no event, so chosen
  // ends as {42}.
  std::vector<UINT> answers = {42, 10005};
  MenuAnswer answer([&](const MenuHookCall&) {
    const UINT next = answers.front();
    answers.erase(answers.begin());
    return next;
  });
  const CPoint middle = ToPixel(20, 10);
  {
    // The folder switch lasts only for this scope, so the DXF written by choice 10005 lands in
    // root(), where the check below reads it.
    InFolder here(root());
    test::ClickAt(view.m_hWnd, middle, test::MouseButton::Right);
    test::ClickAt(view.m_hWnd, middle, test::MouseButton::Right);
  }
  // The expected menu uses this notation: items are joined by commas, '#' precedes the id, '+'
  // marks a checked item, '-' is the separator before the container entries, and braces hold a
  // submenu.
  const std::string menu =
      "Ausschnitt verschieben#10001,Ausschnitt zoomen#10002,Formatfüllend zeichnen#10003,-,Eigenschaften#42+,"
      "Export{DXF#10005}";
  EXPECT_EQ(answer.shown, (std::vector<std::string>{menu, menu}));
  EXPECT_EQ(chosen, std::vector<LONG>{42});
  EXPECT_NE(ReadBytes(root() + "/test.dxf").find("LINE"), std::string::npos);

  const std::string emf = root() + "/container.emf";
  view.InvokeHelper(vistral2d::kSaveAsEMF, DISPATCH_METHOD, VT_EMPTY, nullptr, kName,
                    static_cast<LPCTSTR>(PathFromLinux(emf)));
  const std::vector<std::string> records = emf::Records(ReadBytes(emf));
  EXPECT_EQ(emf::Count(records, "LINE "), 7) << "frame and the three lines";
  // The reference device is the presenter's screen, at 96 dots per inch.
  const U_EMRHEADER header = emf::At<U_EMRHEADER>(ReadBytes(emf), 0);
  EXPECT_EQ(header.szlDevice.cx, 1280);
  EXPECT_EQ(header.szlDevice.cy, 1024);
  EXPECT_EQ(header.szlMillimeters.cx, 339);
  EXPECT_EQ(header.szlMillimeters.cy, 271);
  // The converter's exit code shows whether an outside tool can read the metafile; its output is
  // attached to the message when it fails.
  const CommandResult converted = RunCommand({"emf2svg-conv", "-i", emf, "-o", root() + "/container.svg"});
  EXPECT_EQ(converted.exitCode, 0) << converted.output;

  // This relative folder is resolved against the process's current folder, because the InFolder
  // scope has already ended.
  std::filesystem::create_directories("graph2d_output");
  for (const char* name : {"container.emf", "container.svg", "test.dxf"})
    std::filesystem::copy_file(root() + "/" + name, std::string("graph2d_output/") + name,
                               std::filesystem::copy_options::overwrite_existing);
  // Disconnecting here ends the connection while the control still exists, since TearDown destroys
  // the host window only after the test body.
  sink.Disconnect();
}
