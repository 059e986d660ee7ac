/*
 * Works out where an image lands on a sheet of tiles, and turns typed sizes and positions back
 * into list choices. Results feed one another: sheetArea gives the area, printedSize the size on
 * it, and positionFor the place for that size. presetForPosition and fitTypeForSize go the other
 * way by comparing exactly with values from the same helpers, so a rounding change there affects
 * both directions. No state is kept, and lengths passed together must share a unit.
 */
#include "app/print/page_geometry.h"

#include <algorithm>
#include <limits>

#include "platform/controls/mul_div.h"

namespace page_geometry {

namespace {

constexpr int32_t kHundredthsMmPerInch = 2540;
// In 1/100 mm, so just under 10 metres.
constexpr int32_t kLongestPrintedSide = 999999;
constexpr int32_t kLargestPercent = 9999;

// Sums of record fields can leave 32 bits for hostile records; the geometry saturates instead.
int32_t saturate(int64_t v) {
    return int32_t(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

// Each seam between tiles costs two margins, one from either neighbour. Three tiles of 21000 with
// margin 500 give 63000 - 2000 = 61000; a single tile loses nothing.
int32_t areaAxis(int32_t paper, int32_t tiles, int32_t margin) {
    const int64_t length = int64_t(paper) * tiles - int64_t(margin) * (tiles - 1) * 2;
    return length < 0 ? 0 : saturate(length);
}

// Takes the offset off both sides. Offsets larger than the area give a negative size, as only the
// 32-bit range is enforced.
Size printable(Size area, Size unprintable) {
    return {saturate(int64_t(area.width) - 2 * int64_t(unprintable.width)),
            saturate(int64_t(area.height) - 2 * int64_t(unprintable.height))};
}

// Takes the full inner height and scales the width in proportion, which may exceed the inner
// width. The image height is the divisor and must not be 0.
Size fitHeight(const Image& image, Size inner) {
    return {platform::MulDiv(inner.height, image.width, image.height), inner.height};
}

Size fitWidth(const Image& image, Size inner) {
    return {inner.width, platform::MulDiv(inner.width, image.height, image.width)};
}

// The left coordinate that puts the image against the right printable limit: 21000 - 500 - 10000 =
// 10500. It turns negative when the image is too wide.
int32_t rightEdge(Size area, Size unprintable, Size printed) {
    return saturate(int64_t(area.width) - unprintable.width - printed.width);
}

int32_t bottomEdge(Size area, Size unprintable, Size printed) {
    return saturate(int64_t(area.height) - unprintable.height - printed.height);
}

// Halves the leftover, rounding toward zero: (21000 - 10001) / 2 = 5499. An image larger than the
// area gets a negative coordinate.
int32_t centred(int32_t area, int32_t printed) {
    return saturate((int64_t(area) - printed) / 2);
}

}  // namespace

Size sheetArea(Size paper, int32_t tilesAcross, int32_t tilesDown, Size tileMargin) {
    return {areaAxis(paper.width, tilesAcross, tileMargin.width),
            areaAxis(paper.height, tilesDown, tileMargin.height)};
}

// Neighbours overlap by two margins, so the step is the paper less both: with paper 21000 and
// margin 500, tile 1 starts at 20000.
int32_t tileStart(int32_t index, int32_t paper, int32_t margin) {
    return saturate(int64_t(index) * (int64_t(paper) - 2 * int64_t(margin)));
}

// One margin short of the tile's paper end. With paper 21000 and margin 500, tile 0 ends at 20500
// and tile 1 at 40500, the same step as tileStart.
int32_t tileContentEnd(int32_t index, int32_t paper, int32_t margin) {
    return saturate((int64_t(index) + 1) * paper - (2 * int64_t(index) + 1) * margin);
}

Size sameSize(const Image& image, int32_t unitsPerInch) {
    return sameSize(image, Size{unitsPerInch, unitsPerInch});
}

// Pixels over dots per inch, times units per inch: 720 pixels at 72 with 2540 units make 25400.
// The resolution is the divisor and must not be 0.
Size sameSize(const Image& image, Size unitsPerInch) {
    return {platform::MulDiv(image.width, unitsPerInch.width, image.resolution),
            platform::MulDiv(image.height, unitsPerInch.height, image.resolution)};
}

Size printedSize(int32_t fitType, const Image& image, Size area, Size unprintable,
                 int32_t unitsPerInch, Size freeSize) {
    return printedSize(fitType, image, area, unprintable, Size{unitsPerInch, unitsPerInch},
                       freeSize);
}

Size printedSize(int32_t fitType, const Image& image, Size area, Size unprintable,
                 Size unitsPerInch, Size freeSize) {
    const Size inner = printable(area, unprintable);
    switch (fitType) {
        case kAutoFit: {
            // Tries the full height first and changes to the width only when that is too wide. A
            // 2000 by 1000 image in 10000 by 10000 would be 20000 wide, so it becomes 10000 by
            // 5000.
            const Size byHeight = fitHeight(image, inner);
            return byHeight.width > inner.width ? fitWidth(image, inner) : byHeight;
        }
        case kFitHeight:
            return fitHeight(image, inner);
        case kFitWidth:
            return fitWidth(image, inner);
        case kFreeSize:
            // The free size is in 1/100 mm whatever the other units are: 2540 becomes 600 at 600
            // units per inch and stays 2540 at 2540.
            return {platform::MulDiv(unitsPerInch.width, freeSize.width, kHundredthsMmPerInch),
                    platform::MulDiv(unitsPerInch.height, freeSize.height, kHundredthsMmPerInch)};
        // Unknown fit types are treated as kSameSize.
        default:
            return sameSize(image, unitsPerInch);
    }
}

Point positionFor(int32_t preset, Size area, Size unprintable, Size printed, Point current) {
    const int32_t right = rightEdge(area, unprintable, printed);
    const int32_t bottom = bottomEdge(area, unprintable, printed);
    switch (preset) {
        case kTopLeft:
            return {unprintable.width, unprintable.height};
        case kTopRight:
            return {right, unprintable.height};
        case kBottomLeft:
            return {unprintable.width, bottom};
        case kBottomRight:
            return {right, bottom};
        case kCentredVertically:
            return {current.left, centred(area.height, printed.height)};
        case kCentredHorizontally:
            return {centred(area.width, printed.width), current.top};
        case kPaperCentre:
            return {centred(area.width, printed.width), centred(area.height, printed.height)};
        // kFreePosition and unknown presets leave the position as it was.
        default:
            return current;
    }
}

int32_t presetForPosition(Point position, Size area, Size unprintable, Size printed) {
    const bool leftCentred = position.left == centred(area.width, printed.width);
    const bool topCentred = position.top == centred(area.height, printed.height);
    // Tested before the corners, so an image that fills the printable area exactly is shown as
    // centred although it matches the corners too.
    if (leftCentred && topCentred) return kPaperCentre;
    const int32_t right = rightEdge(area, unprintable, printed);
    const int32_t bottom = bottomEdge(area, unprintable, printed);
    // The order must follow presets 0 to 3, because the preset is the index.
    const Point corners[] = {{unprintable.width, unprintable.height},
                             {right, unprintable.height},
                             {unprintable.width, bottom},
                             {right, bottom}};
    for (int32_t preset = kTopLeft; preset <= kBottomRight; ++preset)
        if (position == corners[preset]) return preset;
    // At most one axis is centred from here on: top alone means vertical, neither means free, and
    // left alone means horizontal.
    if (!leftCentred && topCentred) return kCentredVertically;
    if (!leftCentred) return kFreePosition;
    return kCentredHorizontally;
}

int32_t fitTypeForSize(Size printed, const Image& image, Size area, Size unprintable,
                       int32_t unitsPerInch) {
    // Comes first, so a size that equals both the image's own size and a fit is shown as
    // kSameSize.
    if (printed == sameSize(image, unitsPerInch)) return kSameSize;
    const Size inner = printable(area, unprintable);
    // kAutoFit needs both sides to match. An automatic fit that fills only one side is therefore
    // shown as kFitWidth or kFitHeight.
    if (printed.width == inner.width) return printed.height == inner.height ? kAutoFit : kFitWidth;
    if (printed.height == inner.height) return kFitHeight;
    return kFreeSize;
}

// Compares the longer printed side with the same side at 100 percent and cuts off the fraction:
// 12700 against 25400 gives 50. Equal sides use the width, and a base of 0 gives 0 instead of
// dividing.
int32_t scalePercent(Size printed, const Image& image) {
    const Size base = sameSize(image, kHundredthsMmPerInch);
    const bool byHeight = printed.width < printed.height;
    const int64_t value = byHeight ? printed.height : printed.width;
    const int64_t of = byHeight ? base.height : base.width;
    return of == 0 ? 0 : saturate(value * 100 / of);
}

// Works out one percent of each side as a whole number, then multiplies. For 720 pixels at 72 that
// is 254, so 50 percent gives 12700.
Size sizeForPercent(int32_t percent, const Image& image) {
    const int32_t per = saturate(int64_t(image.resolution) * 100);
    return {saturate(int64_t(percent) * platform::MulDiv(image.width, kHundredthsMmPerInch, per)),
            saturate(int64_t(percent) * platform::MulDiv(image.height, kHundredthsMmPerInch, per))};
}

// The longer side gets the limit and the other follows in proportion; 2000 by 1000 pixels allow
// about half the limit in height.
Size printedSizeLimit(const Image& image) {
    if (image.width >= image.height)
        return {kLongestPrintedSide,
                platform::MulDiv(kLongestPrintedSide, image.height, image.width)};
    return {platform::MulDiv(kLongestPrintedSide, image.width, image.height), kLongestPrintedSide};
}

// The percentage at which the longer side reaches the limit, capped at 9999. For 720 pixels at 72,
// 999999 x 7200 / 1828800 gives 3937.
int32_t percentLimit(const Image& image) {
    const int64_t longSide = std::max(image.width, image.height);
    const int32_t largest =
        platform::MulDiv(kLongestPrintedSide, saturate(int64_t(image.resolution) * 100),
                         saturate(longSide * kHundredthsMmPerInch));
    return std::min(largest, kLargestPercent);
}

}  // namespace page_geometry
