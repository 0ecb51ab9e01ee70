// The controls of the window stand-in beyond static text and buttons, in one include.
#pragma once

#include "platform/ui/combobox.h"
#include "platform/ui/control_defs.h"
#include "platform/ui/edit.h"
#include "platform/ui/file_dialog.h"
#include "platform/ui/listbox.h"
#include "platform/ui/progress.h"
#include "platform/ui/property_sheet.h"
#include "platform/ui/richedit.h"
#include "platform/ui/scrollbar.h"
#include "platform/ui/tooltip.h"
