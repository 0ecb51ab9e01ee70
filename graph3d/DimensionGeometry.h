// The measuring and layout of one 3D dimension line, apart from OpenGL: the two measured points,
// the label and its place, and the six strokes the element draws.
#pragma once

#include <functional>

#include "outside/orvgeometry/orvGeomPoint3d.h"
#include "outside/orvgeometry/orvGeomVector3d.h"
#include "platform/base/afx.h"

// The control's dimension settings; only a CDDimParams drawn in the list changes them.
struct DimensionSettings {
  COLORREF rgbLines = 0;
  BOOL bObjLines = FALSE;
  short nDigits = 1;
  float fFactor = 1.0f;
};

struct DimensionLayout {
  orvGeomPoint3d P1;
  orvGeomPoint3d P2;
  // The label point, midway between P1 and P2.
  orvGeomPoint3d M;
  // The measured value: the distance times the factor.
  double value = 0.0;
  CString label;
  // Extension lines 1 and 2, the two parts of the dimension line, the ticks at P1 and P2.
  orvGeomPoint3d segments[6][2];
};

// The label of a value: the text as a pattern when there is one, otherwise by the digits.
CString DimensionLabel(double value, const CString& text, short digits);

// Lays out the dimension of A and B through Q along V with the text height s; labelWidth gives
// the outline font's width of a label at height 1. False when V has no direction.
bool LayOutDimension(const orvGeomPoint3d& A, const orvGeomPoint3d& B, const orvGeomPoint3d& Q,
                     const orvGeomVector3d& V, const CString& text,
                     const DimensionSettings& settings, double s,
                     const std::function<double(const CString&)>& labelWidth,
                     DimensionLayout& layout);
