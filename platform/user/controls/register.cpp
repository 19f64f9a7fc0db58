// Registration of the platform's control classes and the resource-cursor
// loader, done when the library loads: libraries run their start-up code
// from their own load-time constructors and may create controls there, and
// the loader initialises this library first.
#include "user/controls/controls.h"
#include "user/internal.h"

namespace w16 {

void installCursorLoader();

void registerControlClasses() {
    static bool done = false;
    if (done) return;
    done = true;
    installCursorLoader();
}

namespace {
// Before the libraries' and programs' own constructors (priority 300).
__attribute__((constructor(200))) void registerAtLoad() { registerControlClasses(); }
}  // namespace

}  // namespace w16
