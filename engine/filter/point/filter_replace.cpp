/*
 * Replaces colours of a target with the help of two stored source bitmaps. For each tile the
 * filter reads the matching source tiles, brings them to the target's channels where it can, and
 * passes them with the value and the tolerance to the replacing kernel of the chosen mode. The
 * archive constructor and writeParams handle the same fields in the same order, so a change to one
 * needs the same change in the other.
 */
#include "engine/filter/point/filter_replace.h"

#include <algorithm>
#include <bit>

#include "engine/bitmap/runtime/arc_base.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/filter/point/replace_colours.h"
#include "engine/filter/point/tile_model_convert.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/tree/ops/opacity_tile.h"

namespace JQ::Pinsel {

namespace {

// A flag comes before each source: 0 gives null, which is valid, 1 is followed by the bitmap, and
// other values are malformed. The caller owns the result.
std::unique_ptr<FBitmap> replaceReadSource(ARCBase& archive) {
    int32_t present = 0;
    archive.readInt(present);
    if (present == 0) return nullptr;
    if (present != 1) throwError(errMalformed);
    auto source = createFromArc(archive, nullptr);
    if (!source) throwError(errMalformed);
    return source;
}

void replaceWriteSource(ARCBase& archive, FBitmap* source) {
    archive.writeInt(source ? 1 : 0);
    if (source) source->save(archive, nullptr);
}

int32_t replaceModelOf(int32_t planes) {
    return planes == 1 ? 1 : planes == 3 ? 2 : planes == 4 ? 3 : 0;
}

// A source's colour and coverage tiles at p, in its own coordinates, in the filter's channels.
void replaceSourceTiles(FBitmap& source, IntPoint p, int32_t planes, TileList& colour,
                        PixBlk16& coverage) {
    // With p.x = 128 and an offset of 100 the source is read at 28.
    const IntPoint at{p.x - source.offset.x, p.y - source.offset.y};
    TileList own;
    source.getTilesChecked(own, at);
    const int32_t from = replaceModelOf(own.size()), to = replaceModelOf(planes);
    // When the conversion is refused, colour keeps the source's own channel count, which may
    // differ from planes; applyBlock allows for that.
    if (own.size() == planes || !convertTileModel(own, from, colour, to)) colour = own;
    // Starts as fully covered, so a source for which the next call changes nothing counts as
    // opaque.
    coverage.setUniform(0xFFFF);
    readOpequeTile(source, coverage, at, FBitmap::opOwnOpacity | FBitmap::opClip);
}

}  // namespace

FilterReplace::FilterReplace(ARCBase& archive) : FilterPixBlk(archive) {
    int32_t bits = 0;
    archive.readInt(bits);
    // The float travels as its bit pattern, so it comes back exactly: 1.0 is stored as 0x3F800000.
    tolerance = std::bit_cast<float>(bits);
    archive.readShort(value);
    // The mode is not checked here; an unknown one is kept, written back as it is, and makes
    // applyBlock change nothing.
    archive.readInt(mode);
    first = replaceReadSource(archive);
    second = replaceReadSource(archive);
    readEndMarker(archive);
}

void FilterReplace::writeParams(ARCBase& archive) {
    archive.writeInt(std::bit_cast<int32_t>(tolerance));
    archive.writeShort(value);
    archive.writeInt(mode);
    replaceWriteSource(archive, first.get());
    replaceWriteSource(archive, second.get());
    writeEndMarker(archive);
}

int32_t FilterReplace::applyBlock(Engine&, IntPoint p, TileList& colour, PixBlk16& transparency,
                                  PixBlk16& mask) {
    // Both sources must be present in every mode, including those that use only one of them.
    if (!first || !second) return mergeNothing;
    const int32_t planes = colour.size();
    TileList looked, painted;
    PixBlk16 lookedCover(0xFFFF), paintedCover(0xFFFF);
    replaceSourceTiles(*second, p, planes, looked, lookedCover);
    // Only these two modes paint from the first source; in the others painted stays empty.
    if (mode == static_cast<int32_t>(ReplaceMode::colourToColour) ||
        mode == static_cast<int32_t>(ReplaceMode::transparentToColour))
        replaceSourceTiles(*first, p, planes, painted, paintedCover);
    switch (static_cast<ReplaceMode>(mode)) {
        case ReplaceMode::colourToColour:
            // The smallest count keeps the kernel within all three lists when a source could not
            // be converted.
            replaceColours(kReplaceBlockBytes, std::min({planes, looked.size(), painted.size()}),
                           colour, transparency, looked, lookedCover, &painted, &paintedCover, mask,
                           value, tolerance);
            break;
        // The null pointers stand for the missing paint: matches have no colour to take.
        case ReplaceMode::colourToTransparent:
            replaceColours(kReplaceBlockBytes, std::min(planes, looked.size()), colour,
                           transparency, looked, lookedCover, nullptr, nullptr, mask, value,
                           tolerance);
            break;
        // Works from the painted tiles alone, so looked plays no part here.
        case ReplaceMode::transparentToColour:
            replaceColoursFrom(kReplaceBlockBytes, std::min(planes, painted.size()), colour,
                               transparency, painted, &paintedCover, mask, value, tolerance);
            break;
        default:
            return mergeNothing;
    }
    return mergeReplace;
}

}  // namespace JQ::Pinsel
