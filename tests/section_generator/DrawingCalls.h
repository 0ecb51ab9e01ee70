// The calls a drawing makes on a control window, as the InvokeHelper hook sees them: the
// dispatch id, the scalar arguments as doubles, the text (or that it was NULL) and, for a
// polygon, its points. And the section values the drawings are checked against.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "graph2d/Vistral2DIds.h"
#include "platform/ole/invoke_hook.h"
#include "section_generator/Tovrin.h"

struct DrawingCall {
  DISPID id = 0;
  std::vector<double> args;  // scalars in order; texts and arrays left out
  bool hasText = false;
  bool nullText = false;
  std::string text;
  std::vector<double> x, y;  // DrawPolygonPtr's points
};

// The dispatch identifiers of the methods a drawing calls.
using vistral2d::kDeleteDrawing;
using vistral2d::kDrawArc;
using vistral2d::kDrawDimensioningWH;
using vistral2d::kDrawPolygonPtr;
using vistral2d::kDrawTextWH;
using vistral2d::kRedraw;
using vistral2d::kSetAttributes;
using vistral2d::kSilentRedraw;

// A section's current parameter values by name, as a host reads them.
inline std::map<std::string, double> SectionValues(int profile) {
  int type = -1;
  int count = 0;
  Tovrin_GetValues(profile, &type, &count, nullptr, nullptr);
  std::vector<const char*> names(static_cast<size_t>(count));
  std::vector<double> values(static_cast<size_t>(count));
  Tovrin_GetValues(profile, &type, &count, names.data(), values.data());
  std::map<std::string, double> result;
  for (int i = 0; i < count; ++i) result[names[i]] = values[i];
  return result;
}

inline DrawingCall RecordCall(const vex::ole::InvokeCall& call) {
  DrawingCall out;
  out.id = call.dispid;
  for (const VARIANT& v : call.args) {
    switch (v.vt) {
      case VT_I2: out.args.push_back(v.iVal); break;
      case VT_I4: out.args.push_back(v.lVal); break;
      case VT_R8: out.args.push_back(v.dblVal); break;
      case VT_BOOL: out.args.push_back(v.boolVal != 0 ? 1 : 0); break;
      case VT_BYREF | VT_I1:
        out.hasText = true;
        out.nullText = v.pcVal == nullptr;
        if (v.pcVal != nullptr) out.text = v.pcVal;
        break;
      default: break;
    }
  }
  if (call.dispid == kDrawPolygonPtr && call.args.size() == 3) {
    const LONG n = call.args[0].lVal;
    out.x.assign(call.args[1].pdblVal, call.args[1].pdblVal + n);
    out.y.assign(call.args[2].pdblVal, call.args[2].pdblVal + n);
  }
  return out;
}

// Records every call on window; answered says whether the hook answers them itself (no control
// behind the window) or lets them go on to the control.
class DrawingRecorder {
 public:
  DrawingRecorder(HWND window, bool answered)
      : m_hook([this, window, answered](const vex::ole::InvokeCall& call) {
          EXPECT_EQ(call.window, window);
          calls.push_back(RecordCall(call));
          return answered;
        }) {}

  std::vector<DrawingCall> Of(DISPID id) const {
    std::vector<DrawingCall> found;
    for (const DrawingCall& call : calls)
      if (call.id == id) found.push_back(call);
    return found;
  }

  std::vector<DrawingCall> calls;

 private:
  vex::ole::ScopedInvokeHook m_hook;
};
