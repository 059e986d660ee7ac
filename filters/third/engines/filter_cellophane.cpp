/*
 * Scatters polygons over each band and lets the span filler call back for the pixels they cover.
 * The callbacks get the band, its limits and the tint through the Sheet passed as user data. Tints
 * come from the source while blending works on the destination, so overlapping sheets add up in
 * drawing order. getMargins must run before processBand, because it sets the span and margin used
 * there.
 */
#include "filters/third/engines/filter_cellophane.h"

#include <algorithm>

#include "engine/tree/scan/polygon_spans.h"
#include "filters/common/runtime_random.h"
#include "filters/third/engines/cellophane_sheets.h"

namespace {

// Lays `coverage` of the sheet over the pixel at band coordinates (x, y).
void cellophanePixel(void* user, int x, int y, int coverage) {
    // The Sheet and its band must stay alive until the fill returns; both are locals or arguments
    // of processBand.
    const auto& sheet = *static_cast<const FilterCellophane::Sheet*>(user);
    const int32_t row = y - sheet.size;  // band-relative
    const int64_t areaRow = int64_t{sheet.bandStart} + row;
    // Two limits apply: the area itself, and the buffer rows around this band. An outline may
    // cross either, and a write past the buffer rows would leave the planes.
    if (coverage <= 0 || x < 0 || x >= sheet.width || areaRow < 0 || areaRow >= sheet.height ||
        row < -sheet.rowsAbove || row >= sheet.rowsBelow)
        return;
    const EffectBand& band = *sheet.band;
    const int64_t at = row * band.stride + x;
    // Full coverage gives about one half: a sheet of 40000 over 0 leaves about 20000, and a second
    // one about 30000.
    const float f = static_cast<float>(coverage) * (1.0f / 65535.0f) * 0.5f;
    // f x sheet + (1 - f) x destination, written as a step from the destination so that a sheet
    // of the destination's own value leaves it exactly (an opaque ground stays 65535).
    auto blend = [f](float sheetValue, uint16_t& d) {
        const float v = static_cast<float>(d);
        d = static_cast<uint16_t>(std::clamp(v + f * (sheetValue - v), 0.0f, 65535.0f));
    };
    for (size_t c = 0; c < 3; ++c) blend(sheet.colour[c], band.dst[c][at]);
    blend(sheet.opacity, band.dstOpacity[at]);
}

// xEnd is exclusive.
void cellophaneRun(void* user, int xStart, int xEnd, int y, int coverage) {
    for (int x = xStart; x < xEnd; ++x) cellophanePixel(user, x, y, coverage);
}

}  // namespace

bool FilterCellophane::initialColor(JQ::FBitmap*, JQ::FBitmap*, JQ::FColorValue& colour,
                                    uint16_t& opacity) {
    colour = JQ::FColorValue(JQ::FColor16(0, 0, 0, 0xFFFF));
    opacity = 0xFFFF;
    return true;
}

void FilterCellophane::getMargins(int32_t& top, int32_t& bottom, int32_t& left, int32_t& right,
                                  int32_t& bandRows, int32_t& writeMode) {
    // Size 64 gives span 96 and margin 105, so 105 rows are asked for above and 210 below. No side
    // margins are needed, since columns outside the area are dropped.
    sheetSpan_ = static_cast<int32_t>(sheetSize * 1.5);
    margin_ = static_cast<int32_t>(static_cast<float>(sheetSpan_) * 1.1f);
    top = margin_;
    bottom = 2 * margin_;
    left = right = 0;
    bandRows = sheetSize;
    writeMode = 1;
    bandIndex_ = 0;
}

bool FilterCellophane::processBand(JQ::Pinsel::Engine&, const EffectBand& band) {
    Sheet sheet;
    sheet.band = &band;
    sheet.width = band.width;
    sheet.height = band.area.bottom - band.area.top + 1;
    sheet.bandStart = band.originY - band.area.top;
    sheet.size = sheetSize;
    sheet.rowsAbove = margin_;
    // Counted from the band's first row, so the reach is the band itself plus the bottom margin.
    sheet.rowsBelow = sheetSize + 2 * margin_;
    const int32_t n =
        cellophaneSheetsPerBand(shape, std::max(sheet.width, sheet.height), sheetSize);
    for (int32_t i = 0; i < n; ++i) {
        const int32_t x = runtimeRandom() % sheet.width;
        // The offset keeps y positive for the outline: with size 64 it runs from 96 to 159, which
        // is band rows 32 to 95, so a centre can lie below the band's own 64 rows.
        const int32_t y = runtimeRandom() % sheetSize + sheetSpan_;
        // The colour under the centre, from the area's last row when the centre lies below it.
        const int32_t row = std::min(y - sheetSize, sheet.height - 1 - sheet.bandStart);
        const int64_t at = row * band.stride + std::min(x, sheet.width - 1);
        // The brightened value is capped before it is stored: 40000 becomes 50000, but 60000 would
        // be 75000 and stops at 65535.
        for (size_t c = 0; c < 3; ++c)
            sheet.colour[c] =
                static_cast<float>(std::min(static_cast<int32_t>(1.25 * band.src[c][at]), 65535));
        // Opacity is blended like a colour, so a sheet centred on a transparent source pixel
        // roughly halves the opacity beneath it.
        sheet.opacity = band.srcOpacity[at];
        const TmpPolygon outline =
            cellophaneOutline(shape, static_cast<float>(x), static_cast<float>(y), sheetSpan_);
        fillPolygonSpans(outline, cellophanePixel, cellophaneRun, &sheet, 0, false);
    }
    ++bandIndex_;
    return true;
}
