// The pointer: its look (system shapes from the cursor font, pictures as
// two-colour pixmap cursors, hidden), moving it, grabbing it while a
// window has the capture; and the bell.
#include "backends/x11/x11_internal.h"

#include <X11/cursorfont.h>

#include <algorithm>

namespace w16 {
namespace {

unsigned fontShape(int systemId) {
    switch (systemId) {
        case 32513: return XC_xterm;                // I-beam
        case 32514: return XC_watch;                // wait
        case 32515: return XC_crosshair;            // cross
        case 32516: return XC_center_ptr;           // up arrow
        case 32640: return XC_fleur;                // size
        case 32641: return XC_icon;                 // icon
        case 32642: return XC_bottom_right_corner;  // size NW–SE
        case 32643: return XC_bottom_left_corner;   // size NE–SW
        case 32644: return XC_sb_h_double_arrow;    // size W–E
        case 32645: return XC_sb_v_double_arrow;    // size N–S
        default: return XC_left_ptr;                // arrow
    }
}

uint32_t luminance(uint32_t p) {
    return (((p >> 16) & 0xFF) * 30 + ((p >> 8) & 0xFF) * 59 + (p & 0xFF) * 11) / 100;
}

}  // namespace

Cursor X11Backend::imageCursor(const IconImage& icon) {
    int32_t w = std::min(icon.image.width, icon.mask.width);
    int32_t h = std::min(icon.image.height, icon.mask.height);
    if (w <= 0 || h <= 0 || !icon.image.pixels || !icon.mask.pixels) return cursorFor(CursorShape{});
    // The same picture again (SetCursor is called for every mouse move).
    std::vector<uint32_t> key{static_cast<uint32_t>(w), static_cast<uint32_t>(h),
                              static_cast<uint32_t>(icon.hotX), static_cast<uint32_t>(icon.hotY)};
    for (int32_t y = 0; y < h; ++y) {
        key.insert(key.end(), icon.mask.row(y), icon.mask.row(y) + w);
        key.insert(key.end(), icon.image.row(y), icon.image.row(y) + w);
    }
    if (picture_ && key == pictureKey_) return picture_;

    // Screen AND mask XOR image in two colours: transparent where the mask
    // keeps the screen and the image adds nothing; inverted pixels (which
    // X cannot show) become black.
    int32_t stride = (w + 7) / 8;
    std::vector<char> source(static_cast<size_t>(stride * h), 0), shown(source.size(), 0);
    for (int32_t y = 0; y < h; ++y) {
        for (int32_t x = 0; x < w; ++x) {
            bool keep = monoPixel(icon.mask.row(y)[x] & 0xFFFFFF) != 0;
            uint32_t colour = icon.image.row(y)[x] & 0xFFFFFF;
            bool dark;
            if (keep) {
                if (colour == 0) continue;
                dark = true;
            } else {
                dark = luminance(colour) < 128;
            }
            size_t at = static_cast<size_t>(y * stride + x / 8);
            char bit = static_cast<char>(1 << (x % 8));
            shown[at] = static_cast<char>(shown[at] | bit);
            if (dark) source[at] = static_cast<char>(source[at] | bit);
        }
    }
    Pixmap src = XCreateBitmapFromData(dpy_, root_, source.data(), static_cast<unsigned>(w), static_cast<unsigned>(h));
    Pixmap msk = XCreateBitmapFromData(dpy_, root_, shown.data(), static_cast<unsigned>(w), static_cast<unsigned>(h));
    XColor black{}, white{};
    white.red = white.green = white.blue = 0xFFFF;
    black.flags = white.flags = DoRed | DoGreen | DoBlue;
    unsigned hx = static_cast<unsigned>(std::clamp(icon.hotX, 0, w - 1));
    unsigned hy = static_cast<unsigned>(std::clamp(icon.hotY, 0, h - 1));
    Cursor c = XCreatePixmapCursor(dpy_, src, msk, &black, &white, hx, hy);
    XFreePixmap(dpy_, src);
    XFreePixmap(dpy_, msk);
    // The server keeps a cursor alive while windows still show it.
    if (picture_) XFreeCursor(dpy_, picture_);
    picture_ = c;
    pictureKey_ = std::move(key);
    return c;
}

Cursor X11Backend::cursorFor(const CursorShape& s) {
    if (s.hidden) {
        if (!blank_) {
            char none[1] = {0};
            Pixmap pm = XCreateBitmapFromData(dpy_, root_, none, 1, 1);
            XColor black{};
            blank_ = XCreatePixmapCursor(dpy_, pm, pm, &black, &black, 0, 0);
            XFreePixmap(dpy_, pm);
        }
        return blank_;
    }
    if (s.image) return imageCursor(*s.image);
    int id = s.systemId ? s.systemId : 32512;
    auto it = systemCursors_.find(id);
    if (it != systemCursors_.end()) return it->second;
    Cursor c = XCreateFontCursor(dpy_, fontShape(id));
    systemCursors_[id] = c;
    return c;
}

void X11Backend::setCursor(const CursorShape& shape) {
    Cursor c = cursorFor(shape);
    if (c == current_) return;
    current_ = c;
    for (auto& [xwin, w] : windows_) XDefineCursor(dpy_, xwin, c);
}

void X11Backend::freeCursors() {
    for (auto& [id, c] : systemCursors_) XFreeCursor(dpy_, c);
    systemCursors_.clear();
    if (blank_) XFreeCursor(dpy_, blank_);
    if (picture_) XFreeCursor(dpy_, picture_);
    blank_ = picture_ = current_ = 0;
}

void X11Backend::warpPointer(int32_t x, int32_t y) {
    // USER has already taken the move; the motion the warp causes is not
    // news.
    lastX_ = x;
    lastY_ = y;
    XWarpPointer(dpy_, 0, root_, 0, 0, 0, 0, x, y);
    XFlush(dpy_);
}

void X11Backend::grabPointer(HostWindow* w, bool grab) {
    if (grab && w) {
        XGrabPointer(dpy_, w->xwin, True, ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask,
                     GrabModeAsync, GrabModeAsync, 0, 0, CurrentTime);
    } else if (!grab) {
        XUngrabPointer(dpy_, CurrentTime);
    }
    XFlush(dpy_);
}

void X11Backend::beep() {
    XBell(dpy_, 0);
    XFlush(dpy_);
}

}  // namespace w16
