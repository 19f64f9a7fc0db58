// Icons and cursors as pictures: an AND mask and an XOR colour image, the
// way the platform stores them. Drawing: dst = (dst AND mask) XOR image.
#pragma once

#include "gdi/dc.h"

namespace w16 {

struct IconImage {
    Surface mask;   // white (0xFFFFFF) where the picture is transparent
    Surface image;  // colour pixels; black where transparent
    int32_t hotX = 0, hotY = 0;

    // Takes the pictures of src, which is left empty.
    void takeFrom(IconImage& src) {
        mask.takeFrom(src.mask);
        image.takeFrom(src.image);
        hotX = src.hotX;
        hotY = src.hotY;
    }
};

// Draws an icon with its top-left at device point (x, y) of the DC, through
// the DC's clip.
void drawIconImage(DC& dc, int32_t x, int32_t y, const IconImage& icon);

}  // namespace w16
