/*
 * Tests CFingerPrint, a 16-byte value that starts all zero and is compared by equality. Filled by
 * RUDAV_GetFingerPrint over an element tree, it stays the same while the tree is unchanged and
 * differs after one attribute changes. That is the comparison used to tell an edited database from
 * an untouched one.
 */
#include "common/FingerPrint.h"

#include <gtest/gtest.h>

#include "outside/rudav/rudav.h"
#include "platform/base/codepage.h"
#include "tests/support/temp_env.h"

namespace {

TEST(CFingerPrint, StartsAsSixteenZeroBytes) {
  CFingerPrint fingerPrint;
  for (BYTE b : fingerPrint.m_Bytes) EXPECT_EQ(b, 0);
  EXPECT_EQ(sizeof fingerPrint.m_Bytes, 16u);
  EXPECT_EQ(fingerPrint, CFingerPrint());
}

class CFingerPrintTest : public TempEnvTest {};

// The baseline comparison the material editor makes on its database root.
TEST_F(CFingerPrintTest, TellsAnEditedDatabaseFromAnUnchangedOne) {
  const int doc = RUDAV_CreateDoc(PathFromLinux(root() + "/db.xml"));
  const int rootElement = RUDAV_GetRootElement(doc);
  const int objekt = RUDAV_AddChildElement(RUDAV_AddChildElement(rootElement, "Norm"), "Objekt");
  RUDAV_SetString(RUDAV_AddChildElement(objekt, "Eigenschaft"), "Wert01", "30");

  CFingerPrint baseline;
  RUDAV_GetFingerPrint(rootElement, baseline.m_Bytes);
  // A non-empty tree must not give the all-zero print, or it could not be told apart from a value
  // that was never filled.
  EXPECT_NE(baseline, CFingerPrint());

  CFingerPrint unchanged;
  RUDAV_GetFingerPrint(rootElement, unchanged.m_Bytes);
  EXPECT_EQ(unchanged, baseline);

  // Only one attribute value changes, from 30 to 35, and that alone must change the print.
  RUDAV_SetString(RUDAV_FindFirstChild(objekt, "Eigenschaft"), "Wert01", "35");
  CFingerPrint edited;
  RUDAV_GetFingerPrint(rootElement, edited.m_Bytes);
  EXPECT_NE(edited, baseline);
  RUDAV_CloseDoc(doc);
}

}  // namespace
