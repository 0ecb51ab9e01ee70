// The call recorder: block formats, the recording switch, and saving.
#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "ctrl_fixture.h"
#include "platform/base/codepage.h"
#include "tests/support/temp_env.h"

namespace {

// Each block is the call's name, then one tab-indented "name=value" line per argument, then a
// blank line. The colour is written as 32-bit hexadecimal, so 255 gives FF and -1 gives FFFFFFFF.
// Doubles carry six decimals, and the DrawTitel format text is stored as given, not expanded.
TEST(Script, BlockFormats) {
  TestCtrl ctrl;
  ctrl.UseViewport800x600();
  ctrl.EnableScripting(TRUE);
  ctrl.SetAttributes(255, 0, 3, 0);
  ctrl.SetAttributes(-1, 5, 2, 1);
  ctrl.SetUID(-7, 2);
  ctrl.DrawTitel("50 %d", 4, 12);
  ctrl.SetUCS(1, 2, 0, 1, -1, 0);
  ctrl.SetZoomArea(0, 0, 4, 2.5);
  ctrl.SilentRedraw();
  EXPECT_EQ(Blocks(ctrl), (std::vector<std::string>{
                              "SetAttributes\n\trgbColor=FF\n\tpenType=0\n\tbrushType=3\n\tbSelectable=0\n\n",
                              "SetAttributes\n\trgbColor=FFFFFFFF\n\tpenType=5\n\tbrushType=2\n\tbSelectable=1\n\n",
                              "SetUID\n\tuid=-7\n\tnCursor=2\n\n",
                              "DrawTitel\n\tstr=50 %d\n\tiPos=4\n\th=12\n\n",
                              "SetUCS\n\tpx=1.000000\n\tpy=2.000000\n\tvxx=0.000000\n\tvxy=1.000000\n\tvyx=-1.000000\n"
                              "\tvyy=0.000000\n\n",
                              "SetZoomArea\n\tminX=0.000000\n\tminY=0.000000\n\tmaxX=4.000000\n\tmaxY=2.500000\n\n",
                              "Redraw\n\n",
                              "Redraw\n\n",
                          }));
}

// Nothing is recorded before EnableScripting. The first SetUID is gone after the off and on
// switch, so switching off drops what was recorded. DeleteDrawing empties the recording as well.
TEST(Script, OffClearsAndNothingIsRecordedWhileOff) {
  TestCtrl ctrl;
  ctrl.SetAttributes(1, 0, 0, 0);
  EXPECT_TRUE(Blocks(ctrl).empty());
  ctrl.EnableScripting(TRUE);
  ctrl.SetUID(1, 0);
  ctrl.EnableScripting(FALSE);
  ctrl.EnableScripting(TRUE);
  EXPECT_TRUE(Blocks(ctrl).empty());
  ctrl.SetUID(2, 0);
  ctrl.DeleteDrawing();
  EXPECT_TRUE(Blocks(ctrl).empty());
  // Methods not recorded themselves.
  ctrl.SetDragLine(0, 0, 1, 1, 0, 0);
  ctrl.DeleteUID(2);
  ctrl.UpdateControlRect(0, 0, 100, 100);
  ctrl.GetTextLengthWH(1, "x");
  EXPECT_TRUE(Blocks(ctrl).empty());
}

class ScriptSave : public TempEnvTest {};

TEST_F(ScriptSave, WritesTheBlocksVerbatimAndReplaces) {
  const std::string path = root() + "/test.script.txt";
  // The stale content is longer than what Save writes. A file written in place without truncation
  // would keep a tail and fail the comparison below.
  std::ofstream(path) << "old content that is longer than the new";
  CScript script;
  // The "%" and the high byte in the argument reach the file unchanged; only the format text is
  // expanded.
  script.AddBlock("DrawTitel\n\tstr=%s\n\tiPos=%d\n\th=%d\n\n", "100 % \xFC", 2, 10);
  script.AddBlock("Redraw\n\n");
  EXPECT_EQ(script.Save(PathFromLinux(path)), 1);
  // Binary mode, so the newlines are compared exactly as written.
  std::ifstream in(path, std::ios::binary);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
            "DrawTitel\n\tstr=100 % \xFC\n\tiPos=2\n\th=10\n\nRedraw\n\n");
  // Saving keeps the blocks; nothing is left beside the file.
  EXPECT_EQ(script.GetBlocks().GetSize(), 2);
  struct stat info {};
  EXPECT_NE(stat((path + ".part").c_str(), &info), 0);
}

// A missing directory and a null path both make Save return 0, and no file appears at the path.
TEST_F(ScriptSave, UnopenablePathGivesZeroAndNoFile) {
  CScript script;
  script.AddBlock("Redraw\n\n");
  const std::string path = root() + "/missing/test.script.txt";
  EXPECT_EQ(script.Save(PathFromLinux(path)), 0);
  struct stat info {};
  EXPECT_NE(stat(path.c_str(), &info), 0);
  EXPECT_EQ(script.Save(nullptr), 0);
}

}  // namespace
