#pragma once
// Where a page setup puts the image: the tiled sheet area, the printed size for each fit type and
// the position for each preset. One unit throughout: 1/100 mm on the sheet, printer pixels when
// printing and previewing (unitsPerInch 2540 or the printer's resolution).

#include <cstdint>

namespace page_geometry {

struct Size {
    int32_t width = 0;
    int32_t height = 0;
    bool operator==(const Size&) const = default;
};

struct Point {
    int32_t left = 0;
    int32_t top = 0;
    bool operator==(const Point&) const = default;
};

struct Image {
    int32_t width = 0;
    int32_t height = 0;
    int32_t resolution = 72;  // dots per inch
};

// The paper of every tile less the overlapping inner margins; 0 on an axis whose margins eat it.
Size sheetArea(Size paper, int32_t tilesAcross, int32_t tilesDown, Size tileMargin);

// Along one axis: where tile `index` starts on the sheet area, and where its content ends (the
// middle of its overlap with the next tile).
int32_t tileStart(int32_t index, int32_t paper, int32_t margin);
int32_t tileContentEnd(int32_t index, int32_t paper, int32_t margin);

enum FitType : int32_t { kSameSize = 0, kAutoFit, kFitHeight, kFitWidth, kFreeSize };
enum PositionPreset : int32_t {
    kTopLeft = 0,
    kTopRight,
    kBottomLeft,
    kBottomRight,
    kCentredVertically,
    kCentredHorizontally,
    kPaperCentre,
    kFreePosition,
};

// The image at its own resolution.
Size sameSize(const Image& image, int32_t unitsPerInch);
// With a printer's horizontal and vertical resolutions.
Size sameSize(const Image& image, Size unitsPerInch);

// The printed size for a fit type on the sheet area less the unprintable offsets on both sides;
// `freeSize` (1/100 mm, the record's printed size) rules for kFreeSize.
Size printedSize(int32_t fitType, const Image& image, Size area, Size unprintable,
                 int32_t unitsPerInch, Size freeSize);
Size printedSize(int32_t fitType, const Image& image, Size area, Size unprintable,
                 Size unitsPerInch, Size freeSize);

// The image's place for a preset; presets 4 and 5 keep the other coordinate, 7 both.
Point positionFor(int32_t preset, Size area, Size unprintable, Size printed, Point current);

// The preset the list shows for a typed position: the first that matches.
int32_t presetForPosition(Point position, Size area, Size unprintable, Size printed);

// The fit type the list shows for a typed size.
int32_t fitTypeForSize(Size printed, const Image& image, Size area, Size unprintable,
                       int32_t unitsPerInch);

// The scale percentage shown for a printed size (1/100 mm), and the size a typed one gives.
int32_t scalePercent(Size printed, const Image& image);
Size sizeForPercent(int32_t percent, const Image& image);

// The largest printed size (1/100 mm) for the image's proportions, and the largest percentage.
Size printedSizeLimit(const Image& image);
int32_t percentLimit(const Image& image);

}  // namespace page_geometry
