// A 2D control that measures text on a recording device (half the font height per character),
// so widths are known exactly, and a recording device to paint on.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph2d/Drawable.h"
#include "platform/gdi/recording.h"

class TestCtrl : public CVistral2DCtrl {
 public:
  TestCtrl() {
    m_measureDC = CreateRecordingDC(800, 600);
    GdiSetHalfHeightTextMetrics(m_measureDC);
  }
  ~TestCtrl() override { DeleteDC(m_measureDC); }

  using CVistral2DCtrl::GetRectInContainer;

  // Viewport (1, 1, 799, 599), as a paint of an 800 x 600 control leaves it.
  void UseViewport800x600() { m_Viewport.SetRect(1, 1, 799, 599); }
  // That viewport and a data box.
  void UseDrawing800x600(double minX, double minY, double maxX, double maxY) {
    UseViewport800x600();
    GrowDataBox(minX, minY);
    GrowDataBox(maxX, maxY);
  }

  // A drawing of (0, 0)-(399, 299) shown at exactly two pixels per unit, already fitted, so
  // world lengths of texts on the half-height device are exact.
  void UseScale2Drawing() {
    UseDrawing800x600(0, 0, 399, 299);
    SetZoomArea(0, 0, 399, 299);
    m_bFitRequest = FALSE;
  }

  template <class Entry>
  Entry* Add(Entry* entry) {
    AddDrawable(entry);
    return entry;
  }
  CDFilledPoly* AddPolygon(std::vector<double> x, std::vector<double> y) {
    return Add(new CDFilledPoly(x.data(), y.data(), static_cast<int>(x.size())));
  }

 protected:
  HDC GetMeasureDC() override { return m_measureDC; }
  void ReleaseMeasureDC(HDC) override {}

 private:
  HDC m_measureDC;
};

// The recorded blocks in order.
inline std::vector<std::string> Blocks(const CVistral2DCtrl& ctrl) {
  std::vector<std::string> blocks;
  const CStringArray& all = ctrl.m_Script.GetBlocks();
  for (int i = 0; i < all.GetSize(); ++i) blocks.emplace_back(all[i].GetString());
  return blocks;
}

// A recording device wrapped as a CDC, with its call list.
class RecordingCanvas {
 public:
  explicit RecordingCanvas(int width = 800, int height = 600) {
    m_dc.Attach(CreateRecordingDC(width, height));
    GdiSetHalfHeightTextMetrics(m_dc);
  }
  CDC* dc() { return &m_dc; }
  std::vector<std::string> Calls() const { return GdiRecordedCalls(m_dc); }
  void Clear() { GdiClearRecordedCalls(m_dc); }

 private:
  CDC m_dc;
};
