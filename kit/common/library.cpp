// Library start-up and exit shared by the kit libraries.
#include "gkkit.h"

HINSTANCE hKitInstance = 0;

int KitLibMain(HINSTANCE hInstance, const KitClass* classes, int count) {
    hKitInstance = hInstance;
    for (int i = 0; i < count; ++i) {
        const KitClass& c = classes[i];
        WNDCLASS wc{};
        wc.style = c.style;
        wc.lpfnWndProc = c.proc;
        wc.cbWndExtra = c.cbWndExtra;
        wc.hInstance = hInstance;
        wc.hCursor = c.noCursor ? 0 : LoadCursor(0, IDC_ARROW);
        wc.hbrBackground = c.background < 0 ? 0 : (HBRUSH)GetStockObject(c.background);
        wc.lpszClassName = KitClassNames[c.name];
        // A class that failed to register shows up later as a failed
        // CreateWindow; start-up itself never fails.
        RegisterClass(&wc);
    }
    return 1;
}

int WEP(int) {
    return 1;
}
