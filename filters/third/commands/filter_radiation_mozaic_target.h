#pragma once
// What the radial commands' setTarget keeps: the drawing context and the picture size their
// dialogs fit the preview pane to (500 x 500 without a picture).

#include <cstdint>

class UZudPinsel;

struct RadialPreviewTarget {
    static constexpr int32_t kNoPictureSide = 500;
    UZudPinsel* target = nullptr;
    int32_t width = kNoPictureSide;
    int32_t height = kNoPictureSide;

    // The picture's own size (radial gradation, kaleidoscope 2).
    void setPicture(UZudPinsel* pinsel);
    // The size of the picture's thumbnail, no larger than 500 x 500 (rotated copy, radial
    // mosaic, crack).
    void setThumbnail(UZudPinsel* pinsel);
};
