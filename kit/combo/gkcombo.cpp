// The GKCOMBO library: its start-up and its export table. The combo class
// is registered here when the control is built.
#include <gkcombo.h>

namespace {

int comboLibMain(HINSTANCE, WORD, WORD, LPSTR) { return 1; }

int comboWep(int) { return 1; }

const W16Export comboExports[] = {
    {2, "GKMAKEDATE", reinterpret_cast<FARPROC>(&GKMAKEDATE)},
    {3, "GKMAKEDURATION", reinterpret_cast<FARPROC>(&GKMAKEDURATION)},
    {4, "GKEXTRACTTIME", reinterpret_cast<FARPROC>(&GKEXTRACTTIME)},
    {5, "GKEXTRACTDATE", reinterpret_cast<FARPROC>(&GKEXTRACTDATE)},
    {6, "GKGETNOW", reinterpret_cast<FARPROC>(&GKGETNOW)},
};

}  // namespace

W16_LIBRARY("GKCOMBO", comboLibMain, comboWep, comboExports)
