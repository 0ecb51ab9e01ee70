// What passes between a container's control site and a COleControl: the window creation and
// the news that the window is gone, which on Windows travel through IOleObject,
// IOleInPlaceObject and the client site. Private to the library.
#pragma once

#include "platform/base/geometry.h"
#include "platform/ole/interfaces.h"

namespace vex::ole {

extern const IID IID_IControlWindow;

// The container's side: the control tells it when its window has been destroyed, after which
// the site lets go of the control.
struct IControlSite {
  virtual void OnControlWindowDestroyed() = 0;

 protected:
  ~IControlSite() = default;
};

struct IControlWindow : public IUnknown {
  // Creates the control's window as a child of parent; an empty rect gives the control's
  // initial size at rect's corner.
  virtual HRESULT CreateInContainer(HWND parent, const RECT& rect, UINT id, DWORD style,
                                    LPCTSTR text, IControlSite* site, HWND* window) = 0;

 protected:
  ~IControlWindow() = default;
};

}  // namespace vex::ole
