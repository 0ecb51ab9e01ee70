// Reading back the elements the symbol builders add: kinds as letters, typed access and
// comparisons of stored points.
#pragma once

#include <string>
#include <vector>

#include "graph3d/DAttributes.h"
#include "graph3d/DCylinder.h"
#include "graph3d/DPolyline.h"
#include "graph3d/DText3D.h"
#include "graph3d/Vistral3DCtrl.h"

// One letter per element from index first on: A attributes, L line, F face, C cylinder,
// T space text, ? anything else.
std::string Kinds(const CVistral3DCtrl& ctrl, int first = 0);

template <class T>
const T* ElementAt(const CVistral3DCtrl& ctrl, int i) {
  if (i < 0 || i >= ctrl.GetDisplayList().GetSize()) return nullptr;
  return dynamic_cast<const T*>(ctrl.GetDisplayList()[i]);
}

// The stored points of a line or face, without a face's normal.
std::vector<float> PointsOf(const CDPolyline* polyline);

void ExpectNear(const std::vector<float>& actual, const std::vector<float>& expected,
                float tolerance = 1e-5f);
void ExpectCylinder(const CDCylinder* cylinder, const std::vector<float>& base,
                    const std::vector<float>& direction, float r1, float r2, float length);
void ExpectText(const CDText3D* text, const std::vector<float>& at,
                const std::vector<CString>& lines);
void ExpectAttributes(const CDAttributes* attributes, COLORREF color, int transparencyMode,
                      BOOL reflective);
