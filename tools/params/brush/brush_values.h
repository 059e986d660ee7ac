#pragma once
// The values of each brush kind, shared by the record and its parameter block: both store
// them in the same order, the record alone and the block between its header and a trailing 0.
// load reads into the object it is called on and throws the library's error on a short or
// malformed record; callers read into a fresh copy and keep it only when the whole record read.

#include <cstdint>
#include <memory>

#include "engine/bitmap/node/fbitmap.h"
#include "engine/bitmap/runtime/arc_base.h"

namespace JQ {

// Soft and air tips.
struct ShapeValues {
    int32_t diameter = 16;   // pixels
    int32_t flatness = 100;  // minor axis in percent of the diameter; 100 is round
    int32_t angle = 0;       // degrees, turning the long axis
    int32_t step = 25;       // stamp distance in percent of the diameter
    int32_t density = 50;    // percent of the radius fully covered

    void save(ARCBase& arc) const;
    void load(ARCBase& arc);
};

// The bitmap tip: its image and how the stamps follow the stroke.
struct BitmapValues {
    std::unique_ptr<FBitmap> image;
    int32_t step = 25;
    int32_t rotate = 0;  // the tip turns with the stroke
    int32_t amplitudeHeight = 0;
    int32_t amplitudeWidth = 0;

    // The values with their own copy of the image.
    BitmapValues copy() const;
    void save(ARCBase& arc) const;
    void load(ARCBase& arc);
};

// Hard tips and the line tools' width.
struct DiameterValues {
    int32_t diameter = 16;

    void save(ARCBase& arc) const;
    void load(ARCBase& arc);
};

// The image hose's image.
struct ImageValues {
    std::unique_ptr<FBitmap> image;
    int32_t step = 25;

    ImageValues copy() const;
    void save(ARCBase& arc) const;
    void load(ARCBase& arc);
};

// The flood fill's options.
struct FloodValues {
    uint8_t useReferenceLayer = 0;
    int32_t evaluationTarget =
        0;  // 0 all, 1 white only, 2 transparent only, 3 white and transparent

    void save(ARCBase& arc) const;
    void load(ARCBase& arc);
};

// The bitmap brush's default image: 16 x 16 RGB, three 8-bit planes, all zero.
std::unique_ptr<FBitmap> defaultBrushImage();
// A full copy of the image (pixels, mask, offset); null for null.
std::unique_ptr<FBitmap> copyBrushImage(const FBitmap* image);

}  // namespace JQ
