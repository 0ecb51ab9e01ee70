// CLevelCurve: contour lines of a result field given at the vertices of triangles. For every
// class limit of a range it joins the pieces inside the triangles into polylines, places labels
// along them and hands points, segments and labels to the three virtual functions, which the
// 2D and 3D displays and the 2D calculator override.
#pragma once

#include <deque>

class CLevelCurve {
 public:
  // A segment of one level (the field order is as the displays have always kept it).
  struct CLine2D {
    double x1;
    double x2;
    double y1;
    double y2;
  };
  // An isolated point of a level.
  struct CPoint2D {
    double x;
    double y;
  };

  // The 2D calculator lives on the heap and is deleted through this base.
  virtual ~CLevelCurve() = default;

  virtual void OnPoint(double x, double y, double level);
  virtual void OnSegment(double x1, double y1, double x2, double y2, double level);
  // angle in degrees, up to 495, so that text along the line never runs upside down.
  virtual void OnLabel(double x, double y, double angle, double level);

  // triangles: nTriangles records of x0, y0, value0, x1, y1, value1, x2, y2, value2. Calls the
  // virtual functions for the limits ((max - min) / classes) * i + min, i = 0 .. classes;
  // nothing for no triangles or no classes. A label spacing of 0 or less labels every segment.
  void ComputeLevelCurves(int nTriangles, const double* triangles, double min, double max, int classes,
                          double labelSpacing);

  // The range of the latest computation, for the callbacks.
  double m_min = 0;
  double m_max = 0;
  int m_classes = 0;
  // Ends closer than this in x and in y are one point: 0.0001, less on a mesh smaller than a
  // unit. Set for the callbacks at the start of a computation.
  double m_joinTolerance = 0.0001;

 private:
  void ReportPolyline(const std::deque<CPoint2D>& points, double level, double labelSpacing);
};
