// Everything of platform/ui in one include, where the system's sources include <afxwin.h>.
#pragma once

#include "platform/base/afx.h"
#include "platform/ui/app.h"
#include "platform/ui/control_set.h"
#include "platform/ui/controls.h"
#include "platform/ui/ddx.h"
#include "platform/ui/dialog.h"
#include "platform/ui/dialog_template.h"
#include "platform/ui/menu.h"
#include "platform/ui/message_map.h"
#include "platform/ui/window_dc.h"
#include "platform/ui/winuser.h"
#include "platform/ui/wnd.h"
