/*
 * Copies tiles of the source picture, each moved by a random offset, over a prepared background.
 * getMargins fixes the row pitch, reseeds the random numbers and restarts bandCounter; tileBand
 * then fills the background, draws the band's tiles in the chosen shape and advances the counter.
 * The shape methods work out positions and row widths and leave clipping to copyRow and
 * blendPixel. Since tiles are read from the source, a tile moved over another does not carry the
 * other's pixels along.
 */
#include "filters/solid/engines/filter_tile.h"

#include <algorithm>

#include "filters/common/filter_seed_source.h"
#include "filters/common/runtime_random.h"
#include "filters/solid/base/solid_cells.h"

void FilterTile::setTileSize(int32_t size) {
    tileSize = std::clamp(size, 2, 200);
    // The next odd number at or above the size (10 gives 11, 11 stays), from which triangles and
    // diamonds take their column spacing.
    oddSize = tileSize | 1;
}

void FilterTile::getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right,
                            int32_t& bandRows, int32_t&) {
    int32_t c = tileSize + 1;
    // Diamonds of even size need one more row of pitch: size 10 gives c = 12 and margins of 24.
    if (tileShape == kTileDiamond && tileSize % 2 == 0) ++c;
    top = bottom = left = right = 2 * c;
    bandRows = c;
    rowPitch = c;
    bandCounter = 0;
    // A preview and the final run each take the clock's arrangement.
    seedRuntimeRandom(static_cast<uint32_t>(filterTimeSeconds()));
    for (int32_t i = 0; i < 13; ++i) runtimeRandom();
}

// Draws four numbers even when moveWidth is 0, so the sequence does not depend on the distance.
// For size 10 and moveWidth 50, o is 4 and a draw of 99 gives a shift of 3.
FilterTile::Offset FilterTile::drawOffset() const {
    int32_t o = moveWidth * (tileSize - 1) / 100;
    // With o = 1 the integer division below would give 0 for each remainder up to 99, so the tiles
    // would never move.
    if (moveWidth != 0 && o < 2) o = 2;
    Offset r;
    r.dx = o * (runtimeRandom() % 100) / 100;
    r.dy = o * (runtimeRandom() % 100) / 100;
    if (runtimeRandom() % 2 == 1) r.dx = -r.dx;
    if (runtimeRandom() % 2 == 1) r.dy = -r.dy;
    return r;
}

// Tests against the whole area and not the band, because the interlocking shapes also copy rows
// above and below their own band.
bool FilterTile::rowInside(const EffectBand& band, int32_t y) const {
    const int32_t row = band.originY - band.area.top + y;
    return row >= 0 && band.originY + y <= band.area.bottom;
}

void FilterTile::fillBackground(const EffectBand& band) {
    const Colour* colours[3] = {&tileColour1, &tileColour2, &tileBackColour};
    // The mode also serves as the index into colours, so the three fill codes have to follow the
    // order of that array.
    if (backgroundMode >= kTileFillColour1 && backgroundMode <= kTileFillBackColour) {
        const Colour& c = *colours[backgroundMode];
        fillColour = {c[0], c[1], c[2]};
    }
    const int32_t c = rowPitch;
    // Rows 0 to c - 1 of a later band were already filled as rows c to 2 * c - 1 of the band
    // before. Filling them again would wipe out tiles that reach into them, and in invert mode
    // would undo the inversion.
    for (int32_t y = bandCounter == 0 ? 0 : c; y < 2 * c; ++y)
        for (int32_t x = 0; x < band.width; ++x) {
            const int64_t at = solidAt(band, x, y);
            switch (backgroundMode) {
                case kTileFillColour1:
                case kTileFillColour2:
                case kTileFillBackColour:
                    for (size_t ch = 0; ch < 3; ++ch) band.dst[ch][at] = fillColour[ch];
                    break;
                case kTileInvert:
                    for (size_t ch = 0; ch < 3; ++ch)
                        band.dst[ch][at] = static_cast<uint16_t>(65535 - band.dst[ch][at]);
                    break;
                case kTileClear:
                    band.dstOpacity[at] = 0;
                    break;
                default:  // keep, and codes no dialog writes
                    break;
            }
        }
}

// Clips the source columns only; the moved pixels may land in the margins.
void FilterTile::copyRow(const EffectBand& band, int32_t y, int32_t x0, int32_t x1,
                         Offset o) const {
    if (!rowInside(band, y)) return;
    x0 = std::max(x0, 0);
    x1 = std::min(x1, band.width - 1);
    for (int32_t x = x0; x <= x1; ++x) {
        const int64_t from = solidAt(band, x, y);
        const int64_t to = solidAt(band, x + o.dx, y + o.dy);
        for (size_t ch = 0; ch < 3; ++ch) band.dst[ch][to] = band.src[ch][from];
        band.dstOpacity[to] = band.srcOpacity[from];
    }
}

// Mixes source and destination half and half, for edge pixels that a tile covers only in part.
void FilterTile::blendPixel(const EffectBand& band, int32_t x, int32_t y, Offset o) const {
    if (!rowInside(band, y) || x < 0 || x >= band.width) return;
    const int64_t from = solidAt(band, x, y);
    const int64_t to = solidAt(band, x + o.dx, y + o.dy);
    for (size_t ch = 0; ch < 3; ++ch)
        band.dst[ch][to] =
            static_cast<uint16_t>((uint32_t{band.dst[ch][to]} + band.src[ch][from]) >> 1);
    band.dstOpacity[to] =
        static_cast<uint16_t>((uint32_t{band.dstOpacity[to]} + band.srcOpacity[from]) >> 1);
}

bool FilterTile::tileBand(const EffectBand& band) {
    if (band.channels != 3) return false;
    fillBackground(band);
    switch (tileShape) {
        case kTileSquare:
            squares(band);
            break;
        case kTileTriangle:
            triangles(band);
            break;
        case kTileDiamond:
            diamonds(band);
            break;
        case kTileHexagon:
            hexagons(band);
            break;
        default:  // shapes no dialog writes: no tiles
            break;
    }
    ++bandCounter;
    return true;
}

void FilterTile::squares(const EffectBand& band) {
    const int32_t s = tileSize, c = rowPitch;
    // Odd rows shift left by half a pitch: for size 10 the tiles start at -5, 6, 17 and so on.
    const int32_t shift = bandCounter % 2 == 1 ? c / 2 : 0;
    for (int32_t i = 0; i <= band.width / s + 1; ++i) {
        const int32_t x = i * c - shift;
        const Offset o = drawOffset();
        for (int32_t j = 0; j < s; ++j) copyRow(band, j, x, x + s - 1, o);
    }
}

// Keeps a row symmetric about its centre. Width 5 copies two pixels either side; width 4 copies
// one either side and blends the next at half strength, which again adds up to 4.
void FilterTile::triangleRow(const EffectBand& band, int32_t y, int32_t centre, int32_t w,
                             Offset o) const {
    if (w % 2 == 1) {
        copyRow(band, y, centre - w / 2, centre + w / 2, o);
        return;
    }
    copyRow(band, y, centre - w / 2 + 1, centre + w / 2 - 1, o);
    blendPixel(band, centre - w / 2, y, o);
    blendPixel(band, centre + w / 2, y, o);
}

void FilterTile::triangles(const EffectBand& band) {
    const int32_t s = tileSize, t = oddSize;
    const bool odd = bandCounter % 2 == 1;
    for (int32_t i = 0; i <= band.width / s; ++i) {
        // Upright and inverted triangles alternate within this pitch: for size 10 it is 14, with
        // the second triangle 7 columns on. Odd bands swap the two.
        const int32_t g = i * (t + 3);
        const Offset first = drawOffset();
        for (int32_t j = 0; j < s; ++j) triangleRow(band, j, g, odd ? j + 1 : s - j, first);
        const Offset second = drawOffset();
        for (int32_t j = 0; j < s; ++j)
            triangleRow(band, j, g + t / 2 + 2, odd ? s - j : j + 1, second);
    }
}

// Widths grow and shrink by 2 per row: size 5 gives 1, 3, 5, 3, 1, and size 6 gives 2, 4, 6, 6, 4,
// 2.
int32_t FilterTile::diamondRowWidth(int32_t s, int32_t j) {
    if (s % 2 == 1) return j <= s / 2 ? 2 * j + 1 : 2 * (s - j) - 1;
    return j < s / 2 ? 2 * j + 2 : 2 * (s - j);
}

void FilterTile::diamond(const EffectBand& band, int32_t centre, int32_t top) {
    const Offset o = drawOffset();
    for (int32_t j = 0; j < tileSize; ++j) {
        const int32_t w = diamondRowWidth(tileSize, j);
        copyRow(band, top + j, centre - w / 2, centre - w / 2 + w - 1, o);
    }
}

void FilterTile::diamonds(const EffectBand& band) {
    const int32_t s = tileSize, t = oddSize, c = rowPitch;
    const bool last = int64_t{bandCounter + 2} * c >= int64_t{band.area.bottom} - band.area.top;
    for (int32_t i = 0; i <= band.width / s; ++i) {
        const int32_t g = i * (t + 3);
        diamond(band, g, 0);
        // The second diamond sits in the gap between its neighbours, half a pitch up, and so
        // overlaps the band above. Near the lower edge a further one, a full pitch below it, fills
        // the gaps there.
        diamond(band, g + t / 2 + 2, -(t / 2 + 1));
        if (last) diamond(band, g + t / 2 + 2, t / 2 + 1);
    }
}

// Whole-pixel widths change in steps of 2 to stay centred: size 10 gives 6, 8, 8, 10, 10, 10, 10,
// 8, 8, 6. hexagon smooths these steps.
int32_t FilterTile::hexagonRowWidth(int32_t s, int32_t j) {
    int32_t base = 0, k = 0;
    if (s % 2 == 1) {
        base = s / 2;
        k = j < (s + 1) / 2 ? j + 1 : s - j;
    } else {
        base = 2 * ((s / 2 + 1) / 2);
        k = j < base ? j + 1 : s - j;
    }
    return std::min(s, base + 2 * (k / 2));
}

void FilterTile::hexagon(const EffectBand& band, int32_t centre, int32_t top) {
    const int32_t s = tileSize;
    const Offset o = drawOffset();
    for (int32_t j = 0; j < s; ++j) {
        const int32_t w = hexagonRowWidth(s, j);
        const int32_t first = centre - w / 2;
        copyRow(band, top + j, first, first + w - 1, o);
        if (w + 1 >= s) continue;
        // Blending both ends of alternate rows adds one pixel of apparent width, which turns the
        // slope for size 10 into 7, 8, 9, 10; the test depends on the parity of s so that the
        // lower half mirrors the upper.
        const bool blended = j < s / 2 ? j % 2 == 0 : (s % 2 == 0 ? j % 2 == 1 : j % 2 == 0);
        if (!blended) continue;
        blendPixel(band, first - 1, top + j, o);
        blendPixel(band, first + w, top + j, o);
    }
}

void FilterTile::hexagons(const EffectBand& band) {
    const int32_t s = tileSize, c = rowPitch;
    const int32_t pitch = 2 * c - s / 2 + 3;
    const bool last = int64_t{bandCounter + 1} * c >= int64_t{band.area.bottom} - band.area.top;
    for (int32_t i = 0; i <= band.width / s; ++i) {
        const int32_t x = i * pitch;
        hexagon(band, x, 0);
        // Every second column stands half a tile higher, so the last band adds one more tile a
        // full row pitch below it: for size 10 the tops are at -5 and 6, with c = 11.
        hexagon(band, x + pitch / 2, -(s / 2));
        if (last) hexagon(band, x + pitch / 2, s / 2 + s % 2 + 1);
    }
}
