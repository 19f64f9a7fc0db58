// The w16 platform layer: KERNEL, GDI, USER, the common dialogs and the
// custom controls, on Linux.
#pragma once

#include "w16/types.h"
#include "w16/accounting.h"
#include "w16/kernel.h"
#include "w16/gdi.h"
#include "w16/user.h"
#include "w16/module.h"
#include "w16/bwcc.h"
