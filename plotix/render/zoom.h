// Zooming of a graph window: the rubber-band frame dragged over the plot
// child, the stack of saved views and the way back through it. The frame
// state is library-wide: only one window can hold the mouse capture.
#pragma once

#include "render/render.h"

// Button-down and every move while bZooming; hWnd is the plot child.
PX_ENGINE_API void HANDLEZOOMMOUSEDRAG(HWND hWnd, int x, int y);
// Button-up: the framed region becomes the visible range.
PX_ENGINE_API void HANDLEZOOMRELEASEMOUSE(HWND hWnd, int x, int y);
// Gives back the capture and takes the frame off the screen.
PX_ENGINE_API void EndZooming(HWND hWnd, int x, int y);
// Inverts the frame between the anchor and the moving corner.
PX_ENGINE_API void DrawZoomFrame(HWND hWnd);
// Saves the current view and shows the given one (scale units); nothing
// changes when no memory is left for the saved view.
PX_ENGINE_API void DoZoom(LPGRAPH lpGraph, double xMin, double xMax, double yMin, double yMax);
// Back to the newest saved view, if any; relayout in every case.
PX_ENGINE_API void HANDLEUNZOOM(HGLOBAL hGraph);
// The history slider to the right end and step of the visible range.
PX_ENGINE_API void UnpadeSliderAfterZoom(LPGRAPH lpGraph);
