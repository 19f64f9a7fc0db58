// The GKCOMBO library: its start-up and its export table. The combo class
// joins the start-up's class list when the control is built.
#include <gkcombo.h>

#include <gkkit.h>

namespace {

int comboLibMain(HINSTANCE hInstance, WORD, WORD, LPSTR) {
    return KitLibMain(hInstance, nullptr, 0);
}

const W16Export comboExports[] = {
    {2, "GKMAKEDATE", reinterpret_cast<FARPROC>(&GKMAKEDATE)},
    {3, "GKMAKEDURATION", reinterpret_cast<FARPROC>(&GKMAKEDURATION)},
    {4, "GKEXTRACTTIME", reinterpret_cast<FARPROC>(&GKEXTRACTTIME)},
    {5, "GKEXTRACTDATE", reinterpret_cast<FARPROC>(&GKEXTRACTDATE)},
    {6, "GKGETNOW", reinterpret_cast<FARPROC>(&GKGETNOW)},
};

}  // namespace

W16_LIBRARY("GKCOMBO", comboLibMain, WEP, comboExports)
