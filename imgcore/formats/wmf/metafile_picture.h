// What the metafile handler asks of a picture. The player that implements it draws with Qt's
// painter and so lives in Imgcore's GUI part; the handler gets one from makeMetafilePicture.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "imgcore/core/imgcore_api.h"
#include "imgcore/core/pixel_types.h"

// Largest rendering: a side.
inline constexpr int kMaxRenderSide = 32767;

class IMGCORE_API MetafilePicture {
  public:
    virtual ~MetafilePicture();
    // Reads the file's records and frame: 1, or 0 when it is no metafile we can play.
    virtual int load(const char* path) = 0;
    // The same from bytes in memory.
    virtual int loadBytes(std::span<const uint8_t> bytes) = 0;
    virtual int free() = 0;
    // The frame in 0.01 mm (dpi <= 0) or in pixels at dpi; 0 without a picture.
    virtual int size(int& width, int& height, int dpi) const = 0;
    // Draws the picture into a width x height rendering: 1, or 0 without a picture or when
    // the size is out of bounds or cannot be held.
    virtual int render(int width, int height) = 0;
    // Pixels of row y of the rendering from x: -1 without a picture, else the count.
    virtual int getPix(int x, int y, int count, RGB32_t* px) const = 0;
};

// A new empty picture from the GUI part, or null when the part cannot be loaded.
std::unique_ptr<MetafilePicture> makeMetafilePicture();
