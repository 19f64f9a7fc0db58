// Registration of the platform's control classes and the resource-cursor
// loader, done when the library loads: libraries run their start-up code
// from their own load-time constructors and may create controls there, and
// the dynamic loader initialises this library before them. Only function-
// local statics are touched here, so the order of this library's own
// initialisers does not matter.
#include "user/controls/controls.h"
#include "user/internal.h"

namespace w16 {

void installCursorLoader();
void registerMessageBoxClass();

namespace {

void add(LPCSTR name, WNDPROC proc, int extra, UINT style = 0) {
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.cbWndExtra = extra;
    wc.lpszClassName = name;
    registerSystemClass(wc);
}

}  // namespace

void registerControlClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    installCursorLoader();
    add("STATIC", staticProc, 4);
    add("BUTTON", buttonProc, kButtonExtra);
    add(BUTTON_CLASS, borBtnProc, kBorBtnExtra);
    add(CHECK_CLASS, borCheckProc, kButtonExtra);
    add(RADIO_CLASS, borRadioProc, kButtonExtra);
    add(SHADE_CLASS, borShadeProc, 0);
    registerMessageBoxClass();
}

namespace {
// Before the libraries' and programs' own constructors (priority 300).
__attribute__((constructor(200))) void registerAtLoad() { registerControlClasses(); }
}  // namespace

}  // namespace w16
