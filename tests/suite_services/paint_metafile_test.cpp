// PaintMetaFile: a metafile resource of a loaded module shown in a static control, and the boxes
// of each step that fails.
#include "suite_services/paint_metafile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "platform/base/codepage.h"
#include "platform/shell/module_library.h"
#include "platform/ui/control_test_api.h"
#include "tests/support/message_box_recorder.h"

using namespace vex::ui::test;

namespace {

// Reads the fixture whole; a file that cannot be opened gives an empty vector, which the size
// check then rejects.
std::vector<BYTE> FixtureBytes() {
  std::ifstream file(PAINT_METAFILE_FIXTURE, std::ios::binary);
  return std::vector<BYTE>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// SetUp loads the resource module and places an SS_ENHMETAFILE static in a popup parent; TearDown
// clears the desktop before freeing the module.
class PaintMetaFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetDesktop();
    module = LoadLibrary(PathFromLinux(PAINT_RESOURCES_MODULE));
    ASSERT_NE(module, nullptr);
    ASSERT_TRUE(parent.CreateEx(0, nullptr, "parent", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200),
                                nullptr, 0));
    ASSERT_TRUE(picture.Create("", WS_CHILD | WS_VISIBLE | SS_ENHMETAFILE, CRect(10, 10, 210, 110),
                               &parent, 1001));
  }
  void TearDown() override {
    ResetDesktop();
    if (module != nullptr) FreeLibrary(module);
  }

  // Returns the handle set on the static at that moment; the tests delete it themselves when done.
  HENHMETAFILE Shown() const {
    return reinterpret_cast<HENHMETAFILE>(picture.SendMessage(STM_GETIMAGE, IMAGE_ENHMETAFILE, 0));
  }

  HMODULE module = nullptr;
  CWnd parent;
  CStatic picture;
};

TEST_F(PaintMetaFileTest, ResourceShowsAsTheStaticsPicture) {
  MessageBoxRecorder boxes;
  PaintMetaFile(&picture, 101, "paint_resources");
  EXPECT_EQ(boxes.count(), 0u);
  const HENHMETAFILE shown = Shown();
  ASSERT_NE(shown, nullptr);

  const std::vector<BYTE> fixture = FixtureBytes();
  ASSERT_GE(fixture.size(), sizeof(ENHMETAHEADER));
  ENHMETAHEADER expected{};
  std::memcpy(&expected, fixture.data(), sizeof expected);
  ENHMETAHEADER header{};
  // GetEnhMetaFileHeader returns the number of bytes copied, so a full header gives sizeof header;
  // with a null buffer, GetEnhMetaFileBits below returns the metafile's size.
  ASSERT_EQ(GetEnhMetaFileHeader(shown, sizeof header, &header), sizeof header);
  EXPECT_EQ(CRect(header.rclBounds), CRect(expected.rclBounds));
  EXPECT_EQ(CRect(header.rclFrame), CRect(expected.rclFrame));
  EXPECT_EQ(GetEnhMetaFileBits(shown, 0, nullptr), fixture.size());

  // The drawing is white on the left and blue on the right, stretched over the client area.
  EXPECT_EQ(PixelAt(picture.m_hWnd, CPoint(50, 50)), RGB(255, 255, 255));
  EXPECT_EQ(PixelAt(picture.m_hWnd, CPoint(150, 50)), RGB(0, 0, 255));
  DeleteEnhMetaFile(shown);
}

// Three steps fail in turn: an unknown module, an id with no resource, and resource 102, a PNG
// that is no metafile. Each shows its own box and keeps the earlier picture.
TEST_F(PaintMetaFileTest, EachFailingStepLeavesThePictureAndSaysWhich) {
  PaintMetaFile(&picture, 101, "paint_resources");
  const HENHMETAFILE before = Shown();
  ASSERT_NE(before, nullptr);
  struct Case {
    UINT id;
    const char* module;
    const char* text;
  };
  // The third case names the module with ".dll" and still reaches SetEnhMetaFileBits, so the
  // lookup accepts the name with or without the extension.
  const Case cases[] = {
      {101, "nosuch", "PaintMetaFile: GetModuleHandle('nosuch')failed!"},
      {999, "paint_resources", "PaintMetaFile: FindResource failed"},
      {102, "paint_resources.dll", "PaintMetaFile: SetEnhMetaFileBits failed"},
  };
  for (const Case& c : cases) {
    MessageBoxRecorder boxes;
    PaintMetaFile(&picture, c.id, c.module);
    ASSERT_EQ(boxes.count(), 1u) << c.text;
    EXPECT_EQ(boxes.last().text, c.text);
    EXPECT_EQ(Shown(), before) << c.text;
  }
  // The picture stayed the same handle through all cases, so it is deleted once.
  DeleteEnhMetaFile(before);
}

}  // namespace
