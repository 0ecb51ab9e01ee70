// Rolled and hollow shapes (kinds 1-6): dimensions, their outline and results.
#pragma once

#include "outside/zornal/profile_table.h"

namespace zornal {

// One dimension field of a shape, with the name it carries in a database file.
struct ShapeField {
  const char* name;
  double ShapeDims::*member;
};

// The dimensions each kind uses, in the order the pick dialog lists them; empty for kind 0.
struct ShapeFields {
  const ShapeField* fields = nullptr;
  int count = 0;
};
ShapeFields FieldsOfKind(int kind);

// Sqs by the kind table below, one part with the shape's radii, the outline with h along y (down)
// and the area values integrated over that outline. Status 1 when a dimension the kind needs is not
// positive or the walls do not fit.
//
//   kind  web height   web thickness  flange 1     flange 2     radii
//   1 I   h - 2t       s              b, t         b, t         r, r, 0, 0
//   2 U   h - 2t       s              b, t         b, t         r, r, r2, r2
//   3 L   h - t        t              b, t         -            r, r, r2, r2
//   4 T   h - t        s              b, t         -            r, r, 0, 0
//   5 RHS h - 2t       t              b, t         b, t         r, r, r - t, r - t
//   6 CHS D - 2t       t              D, t         D, t         D/2, D/2, D/2 - t, D/2 - t
Results CalculateShape(int kind, const ShapeDims& dims);

}  // namespace zornal
