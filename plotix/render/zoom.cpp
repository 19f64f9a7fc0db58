// Mouse over the plot: the coordinate read-out and the end of a zoom drag.
#include "render/render.h"

#include <cstdio>

#include "engine/common.h"
#include "engine/date.h"
#include "engine/engine.h"

PX_ENGINE_API void CANCELZOOMING(LPGRAPH lpGraph) {
    // No drag can be under way before the plot takes button presses, so
    // there is no frame to erase and no capture to give back.
    lpGraph->bZooming = 0;
}

PX_ENGINE_API void HANDLEMOUSETRACK(LPGRAPH lpGraph) {
    LPGRAPH g = lpGraph;
    if (!g->bUpdatable || !g->bShowAllObjects) return;
    POINT pt;
    GetCursorPos(&pt);
    RECT rc;
    GetWindowRect(g->hWndDisplay, &rc);
    if (!PtInRect(&rc, pt)) return;

    const double x = g->xMin + (pt.x - rc.left) / g->xScale;
    const double y = YPixelToReal(g, rc.bottom - pt.y);
    char text[80];
    if (g->wTimeFormat == 0) {
        std::snprintf(text, sizeof text, "x = %.5G\ny = %.5G", x, y);
    } else {
        char date[21], time[21];
        FORMATDATETIME(x, g->wTimeFormat, date, time);
        if (LOBYTE(g->wTimeFormat) && HIBYTE(g->wTimeFormat))
            std::snprintf(text, sizeof text, "x = %s. %s\ny = %.5G", date, time, y);
        else
            std::snprintf(text, sizeof text, "x = %s\ny = %.5G", LOBYTE(g->wTimeFormat) ? date : time,
                          y);
    }
    SetWindowText(g->hWndMouseTrack, text);
}
