// The custom-control message box: the same modal box as MessageBox, on a
// grey background with bitmap-button faces.
#include "user/controls/controls.h"

using namespace w16;

int BWCCMessageBox(HWND owner, LPCSTR text, LPCSTR caption, UINT flags) {
    return runMessageBox(owner, text, caption, flags, BoxLook::Custom);
}
