// Presentation: USER's surface pixels to the X window. Each window keeps
// an image the size of its surface, in memory shared with the server when
// it can attach it (a local server), else sent over the connection. Only
// the dirty rectangle is converted and put.
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstdio>
#include <cstdlib>

#include "backends/x11/x11_internal.h"

namespace w16 {
namespace {

// Where a colour channel sits in a pixel value: its lowest bit and its width. The mask's set bits
// must be adjacent for this to describe it; bits 0 means the channel is absent.
struct Channel {
    int shift = 0, bits = 0;
};

// A mask of 0x07E0 gives shift 5 and bits 6. An empty mask returns early because countr_zero would
// answer 32, which is no usable shift.
Channel channelOf(uint32_t mask) {
    Channel c;
    if (!mask) return c;
    c.shift = std::countr_zero(mask);
    c.bits = std::popcount(mask);
    return c;
}

// Scales 0–255 to the channel's full range, rounding to nearest, so 0 and 255 map to the ends. In
// 5 bits, 128 becomes (128 * 31 + 127) / 255 = 16.
uint32_t scaleTo(uint32_t v8, const Channel& c) {
    if (c.bits == 0) return 0;
    if (c.bits == 8) return v8 << c.shift;
    // Shifting a 32-bit value by 32 is undefined, hence the separate case.
    uint32_t max = (c.bits >= 32) ? 0xFFFFFFFFu : ((1u << c.bits) - 1);
    return ((v8 * max + 127) / 255) << c.shift;
}

// The inverse of scaleTo, also rounded; narrow channels do not round-trip exactly. In 5 bits, 16
// comes back as (16 * 255 + 15) / 31 = 132, not 128.
uint32_t scaleFrom(uint32_t value, const Channel& c) {
    if (c.bits == 0) return 0;
    uint32_t max = (c.bits >= 32) ? 0xFFFFFFFFu : ((1u << c.bits) - 1);
    uint32_t v = (value >> c.shift) & max;
    if (c.bits == 8) return v;
    return (v * 255 + max / 2) / max;
}

}  // namespace

// The fill bits are not compared, because the fast path in packPixels still sets them.
bool isNativeFormat(const PixelFormat& f) {
    return f.bitsPerPixel == 32 && f.msbFirst == (std::endian::native == std::endian::big) &&
           f.red == 0xFF0000 && f.green == 0x00FF00 && f.blue == 0x0000FF;
}

// dst needs room for n * bitsPerPixel / 8 bytes, and on the native path must be aligned for 32-bit
// writes.
void packPixels(const uint32_t* src, int n, const PixelFormat& f, uint8_t* dst) {
    if (isNativeFormat(f)) {
        auto* d = reinterpret_cast<uint32_t*>(dst);
        // The source's top byte is cleared first, so only the fill decides those bits.
        for (int i = 0; i < n; ++i) d[i] = (src[i] & 0xFFFFFF) | f.fill;
        return;
    }
    Channel r = channelOf(f.red), g = channelOf(f.green), b = channelOf(f.blue);
    int bytes = f.bitsPerPixel / 8;
    for (int i = 0; i < n; ++i) {
        uint32_t p = src[i];
        uint32_t v = scaleTo((p >> 16) & 0xFF, r) | scaleTo((p >> 8) & 0xFF, g) | scaleTo(p & 0xFF, b) | f.fill;
        // Writes the value byte by byte, independent of the host's order: 0x1234 in two bytes is
        // 12 34 when msbFirst, else 34 12.
        for (int k = 0; k < bytes; ++k) {
            int shift = f.msbFirst ? 8 * (bytes - 1 - k) : 8 * k;
            dst[k] = static_cast<uint8_t>(v >> shift);
        }
        dst += bytes;
    }
}

// Expects the pixel as an assembled integer; msbFirst is not consulted. Fill bits lie outside the
// masks and drop out.
uint32_t unpackPixel(uint32_t value, const PixelFormat& f) {
    return (scaleFrom(value, channelOf(f.red)) << 16) | (scaleFrom(value, channelOf(f.green)) << 8) |
           scaleFrom(value, channelOf(f.blue));
}

// Tries shared memory first, then ordinary memory sent over the connection. The old image is gone
// in either case, so on false img holds none and the caller must not draw.
bool X11Backend::makeImage(HostImage& img, int32_t w, int32_t h) {
    freeImage(img);
    if (useShm_) {
        // Created without data because the segment's size depends on the bytes_per_line that Xlib
        // chooses.
        XImage* im = XShmCreateImage(dpy_, visual_, static_cast<unsigned>(depth_), ZPixmap, nullptr, &img.shm,
                                     static_cast<unsigned>(w), static_cast<unsigned>(h));
        if (im) {
            size_t bytes = static_cast<size_t>(im->bytes_per_line) * static_cast<size_t>(im->height);
            int id = shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
            void* addr = id >= 0 ? shmat(id, nullptr, 0) : reinterpret_cast<void*>(-1);
            if (addr != reinterpret_cast<void*>(-1)) {
                img.shm.shmid = id;
                img.shm.shmaddr = im->data = static_cast<char*>(addr);
                img.shm.readOnly = False;
                // A refused attach arrives later as an X error, which Xlib's default handler
                // answers by ending the program. Trapping waits for the server, so the result is
                // known before the segment is marked for removal below.
                x11TrapErrors(dpy_, true);
                XShmAttach(dpy_, &img.shm);
                int error = x11TrapErrors(dpy_, false);
                // The segment goes away once both sides have let go of it.
                shmctl(id, IPC_RMID, nullptr);
                // packPixels writes in format_, so an image with another pixel size cannot be
                // used.
                if (!error && im->bits_per_pixel == format_.bitsPerPixel) {
                    img.image = im;
                    img.shared = true;
                    return true;
                }
                if (!error) {
                    XShmDetach(dpy_, &img.shm);
                    XSync(dpy_, False);
                }
                shmdt(addr);
            } else if (id >= 0) {
                // Nothing is attached, so removing the segment frees it at once.
                shmctl(id, IPC_RMID, nullptr);
            }
            // XDestroyImage would also free the data, and this memory did not come from malloc.
            im->data = nullptr;
            XDestroyImage(im);
        }
        // A server on another machine cannot read our memory.
        std::fprintf(stderr, "w16: X shared memory cannot be used; presenting through the connection\n");
        img.shm = XShmSegmentInfo{};
        // Clearing shmAvailable_ as well keeps setSharedMemory from turning it on again. Other
        // windows' shared images are replaced when present next sees them.
        useShm_ = shmAvailable_ = false;
    }
    XImage* im = XCreateImage(dpy_, visual_, static_cast<unsigned>(depth_), ZPixmap, 0, nullptr,
                              static_cast<unsigned>(w), static_cast<unsigned>(h), 32, 0);
    if (!im) return false;
    if (im->bits_per_pixel != format_.bitsPerPixel) {
        XDestroyImage(im);
        return false;
    }
    // Must be malloc, since XDestroyImage releases it with free. The pixels start undefined;
    // present only puts the rectangle it has just packed.
    im->data = static_cast<char*>(std::malloc(static_cast<size_t>(im->bytes_per_line) * static_cast<size_t>(h)));
    if (!im->data) {
        XDestroyImage(im);
        return false;
    }
    img.image = im;
    img.shared = false;
    return true;
}

// Leaves img empty, so calling it again does nothing. The sync makes the server finish pending
// puts and the detach before our mapping goes.
void X11Backend::freeImage(HostImage& img) {
    if (!img.image) return;
    if (img.shared) {
        XShmDetach(dpy_, &img.shm);
        XSync(dpy_, False);
        shmdt(img.shm.shmaddr);
        img.image->data = nullptr;
    }
    XDestroyImage(img.image);
    img = HostImage{};
}

// The server reads shared images after the request; the pixels must not
// change under it.
void X11Backend::waitForPut(HostImage& img) {
    // A serial already known to be processed needs no round trip. Images that are not shared need
    // no wait, as XPutImage copies the pixels.
    if (img.shared && img.lastPut && LastKnownRequestProcessed(dpy_) < img.lastPut) XSync(dpy_, False);
}

// Nothing is drawn while the window is unmapped; the MapNotify handler asks for a full repaint
// later.
void X11Backend::present(HostWindow* w, const Surface& s, const IRect& dirty) {
    IRect d = dirty.intersect(s.bounds());
    if (d.empty() || !s.pixels || !w->mapped) return;
    HostImage& img = w->img;
    if (!img.image || img.image->width != s.width || img.image->height != s.height || (img.shared && !useShm_)) {
        if (!makeImage(img, s.width, s.height)) return;
    }
    // Must come before the packing loop, which overwrites pixels the last put may still be
    // reading.
    waitForPut(img);
    XImage* im = img.image;
    auto stride = static_cast<size_t>(im->bytes_per_line);
    size_t left = static_cast<size_t>(d.left) * static_cast<size_t>(im->bits_per_pixel / 8);
    for (int32_t y = d.top; y < d.bottom; ++y) {
        uint8_t* dst = reinterpret_cast<uint8_t*>(im->data) + static_cast<size_t>(y) * stride + left;
        packPixels(s.row(y) + d.left, d.width(), format_, dst);
    }
    if (img.shared) {
        // Taken right before the put, so it is that request's own serial; any request in between
        // would make waitForPut stop too early. No completion event is asked for (the final
        // False), so the serial is the only sign.
        img.lastPut = NextRequest(dpy_);
        XShmPutImage(dpy_, w->xwin, gc_, im, d.left, d.top, d.left, d.top, static_cast<unsigned>(d.width()),
                     static_cast<unsigned>(d.height()), False);
    } else {
        XPutImage(dpy_, w->xwin, gc_, im, d.left, d.top, d.left, d.top, static_cast<unsigned>(d.width()),
                  static_cast<unsigned>(d.height()));
    }
    XFlush(dpy_);
}

// Turning it on has no effect when the server cannot share memory.
void X11Backend::setSharedMemory(bool on) {
    bool want = on && shmAvailable_;
    if (want == useShm_) return;
    useShm_ = want;
    // Images of the other kind are made again at the next presentation.
    for (auto& [xwin, w] : windows_) freeImage(w->img);
}

}  // namespace w16
