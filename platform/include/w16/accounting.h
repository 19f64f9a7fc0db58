// Live-object accounting: every handle-owning object the platform hands out
// is counted by kind, so a test can prove that tearing something down
// leaves nothing behind.
#pragma once

#include "types.h"

enum W16ObjKind : int {
    W16_OBJ_FREE = 0,
    W16_OBJ_GLOBAL,
    W16_OBJ_LOCAL,
    W16_OBJ_SELECTOR,  // far-pointer alias selectors (not owned; not leaks)
    W16_OBJ_FILE,
    W16_OBJ_DC,
    W16_OBJ_PEN,
    W16_OBJ_BRUSH,
    W16_OBJ_FONT,
    W16_OBJ_BITMAP,
    W16_OBJ_PALETTE,
    W16_OBJ_REGION,
    W16_OBJ_METAFILE,
    W16_OBJ_METADC,
    W16_OBJ_ICON,
    W16_OBJ_CURSOR,
    W16_OBJ_WINDOW,
    W16_OBJ_TIMER,
    W16_OBJ_MENU,
    W16_OBJ_MODULE,
    W16_OBJ_PROP,
    W16_OBJ_RESOURCE,  // resource handles of modules (static; not leaks)
    W16_OBJ_KINDS
};

// Live objects of one kind (stock objects and what libraries made while
// they were initialised excluded).
W16_API int W16ObjectCount(int kind);
// Live objects of every kind that an application owns (selectors, modules
// and stock objects excluded). Zero after a clean teardown.
W16_API int W16LeakCount();
// One line per kind with a nonzero count, for test failure messages.
W16_API const char* W16LeakReport();
W16_API const char* W16ObjKindName(int kind);
