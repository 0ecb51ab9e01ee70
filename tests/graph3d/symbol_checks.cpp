/*
 * Helpers that read back what a symbol added to the control's display list. Kinds turns each
 * element's GetKind into one letter, splitting polylines into faces and lines by m_bFace, so a
 * test can compare a whole sequence as one string. PointsOf copies a polyline's stored values, and
 * the Expect helpers compare points, cylinders, texts and attributes with fixed tolerances. Each
 * Expect helper first asserts its pointer is not null; that ASSERT returns only from the helper,
 * so the calling test goes on to its next check.
 */
#include "tests/graph3d/symbol_checks.h"

#include <gtest/gtest.h>

std::string Kinds(const CVistral3DCtrl& ctrl, int first) {
  std::string kinds;
  const auto& list = ctrl.GetDisplayList();
  for (int i = first; i < list.GetSize(); ++i) {
    switch (list[i]->GetKind()) {
      case DRAWABLE_ATTRIBUTES:
        kinds += 'A';
        break;
      case DRAWABLE_POLYLINE:
        // GetKind has just reported a polyline, which makes the static_cast valid; m_bFace then
        // picks F or L.
        kinds += static_cast<const CDPolyline*>(list[i])->m_bFace ? 'F' : 'L';
        break;
      case DRAWABLE_CYLINDER:
        kinds += 'C';
        break;
      case DRAWABLE_TEXT3D:
        kinds += 'T';
        break;
      default:
        kinds += '?';
    }
  }
  return kinds;
}

std::vector<float> PointsOf(const CDPolyline* polyline) {
  // A null pointer, as ElementAt gives for a wrong index or type, becomes an empty vector, so the
  // caller's size check fails instead of reading memory.
  if (polyline == nullptr) return {};
  const float* p = polyline->m_Points.GetData();
  return std::vector<float>(p, p + polyline->GetPointValueCount());
}

void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected,
                float tolerance) {
  // The sizes are asserted before the loop, so a short vector ends the check instead of being
  // indexed past its end.
  ASSERT_EQ(actual.size(), expected.size());
  for (size_t i = 0; i < actual.size(); ++i)
    EXPECT_NEAR(actual[i], expected[i], tolerance) << "value " << i;
}

void ExpectCylinder(const CDCylinder* cylinder, const std::vector<float>& base,
                    const std::vector<float>& direction, float r1, float r2, float length) {
  ASSERT_NE(cylinder, nullptr);
  ExpectNear(std::vector<float>(cylinder->m_Base, cylinder->m_Base + 3), base);
  ExpectNear(std::vector<float>(cylinder->m_Direction, cylinder->m_Direction + 3), direction);
  EXPECT_NEAR(cylinder->m_r1, r1, 1e-6);
  EXPECT_NEAR(cylinder->m_r2, r2, 1e-6);
  // Length gets a looser 1e-5 than the radii's 1e-6.
  EXPECT_NEAR(cylinder->m_Length, length, 1e-5);
}

void ExpectText(const CDText3D* text, const std::vector<float>& at,
                const std::vector<CString>& lines) {
  ASSERT_NE(text, nullptr);
  ExpectNear({text->m_x, text->m_y, text->m_z}, at);
  ASSERT_EQ(text->m_Lines.GetSize(), static_cast<int>(lines.size()));
  for (size_t i = 0; i < lines.size(); ++i)
    EXPECT_STREQ(text->m_Lines[static_cast<int>(i)], lines[i]);
  // Every text checked this way must have depth testing on.
  EXPECT_TRUE(text->m_bDepthTest);
}

void ExpectAttributes(const CDAttributes* attributes, COLORREF color, int transparencyMode,
                      BOOL reflective) {
  ASSERT_NE(attributes, nullptr);
  EXPECT_EQ(attributes->m_Color, color);
  EXPECT_EQ(attributes->m_TransparencyMode, transparencyMode);
  EXPECT_EQ(attributes->m_bReflectiv, reflective);
}
