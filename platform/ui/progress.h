// CProgressCtrl: the common control "msctls_progress32", a bar over a range with a step.
#pragma once

#include "platform/ui/control_defs.h"
#include "platform/ui/wnd.h"

class VEX_EXPORT CProgressCtrl : public CWnd {
 public:
  BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id);
  void SetRange(short lower, short upper);
  void SetRange32(int lower, int upper);
  void GetRange(int& lower, int& upper) const;
  // Each returns the previous position.
  int SetPos(int pos);
  int GetPos() const;
  int OffsetPos(int delta);
  int SetStep(int step);
  // Past the upper end the bar starts again from the lower end, as on Windows.
  int StepIt();
};
