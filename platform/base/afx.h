// Everything of platform/base in one include, where the system's sources include <afx.h>.
#pragma once

#include "platform/base/carray.h"
#include "platform/base/clist.h"
#include "platform/base/cmap.h"
#include "platform/base/codepage.h"
#include "platform/base/computer_name.h"
#include "platform/base/cstring.h"
#include "platform/base/exceptions.h"
#include "platform/base/geometry.h"
#include "platform/base/messagebox.h"
#include "platform/base/runtime_class.h"
#include "platform/base/systime.h"
#include "platform/base/types.h"
