// The about box's template: every control in the plain right quarter of the background, and
// ending inside the client area once the layout has placed it.
#include <gtest/gtest.h>

#include <map>

#include "platform/ui/control_defs.h"
#include "platform/ui/dialog_template.h"
#include "suite_services/about_resource.h"

namespace {

TEST(AboutTemplateTest, ControlsFitTheRightQuarterBeforeAndAfterTheLayout) {
  const DialogTemplate* info = FindDialogTemplate(nullptr, IDD_DLGINFO2);
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->rect.cx, 392);
  EXPECT_EQ(info->rect.cy, 289);
  EXPECT_NE(info->style & WS_THICKFRAME, 0u);
  // The percentage of the client width the layout puts each control's right edge at, before
  // adding the control's own width.
  const std::map<int, int> rightPercent = {
      {IDC_INFO_TITLE, 70}, {IDC_INFO_DESCRIPTION, 70}, {IDC_INFO_CONTACT, 85},
      {IDC_INFO_ADDRESS, 75}, {IDC_INFO_COPYRIGHT, 75}, {IDC_INFO_WEB, 75},
      {IDC_INFO_MAIL, 75}, {IDC_INFO_DOCUMENT, 75}, {IDC_INFO_NEWEST, 75}};
  ASSERT_EQ(info->items.size(), rightPercent.size());
  for (const DialogItemTemplate& item : info->items) {
    ASSERT_EQ(rightPercent.count(item.id), 1u) << item.id;
    EXPECT_GE(item.rect.x * 4, info->rect.cx * 3) << item.id;
    EXPECT_LE(item.rect.x + item.rect.cx, info->rect.cx) << item.id;
    EXPECT_LE(info->rect.cx * rightPercent.at(item.id) + item.rect.cx * 100, info->rect.cx * 100)
        << item.id;
    EXPECT_LE(item.rect.y + item.rect.cy, info->rect.cy) << item.id;
  }
}

TEST(AboutTemplateTest, SetupInfoHasItsEditAndCopyButton) {
  const DialogTemplate* setup = FindDialogTemplate(nullptr, IDD_SETUPINFO);
  ASSERT_NE(setup, nullptr);
  EXPECT_STREQ(setup->caption, "Installationen auf diesem Rechner");
  std::map<int, DWORD> styles;
  for (const DialogItemTemplate& item : setup->items) styles[item.id] = item.style;
  ASSERT_EQ(styles.count(IDC_SETUPINFO_TEXT), 1u);
  EXPECT_EQ(styles[IDC_SETUPINFO_TEXT] & (ES_MULTILINE | WS_VSCROLL), ES_MULTILINE | WS_VSCROLL);
  EXPECT_EQ(styles.count(IDC_SETUPINFO_COPY), 1u);
}

}  // namespace
