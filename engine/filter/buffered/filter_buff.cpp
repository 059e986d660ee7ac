/*
 * Moves a neighbourhood filter's settings between the object and an archive, and drives one run of
 * the filter over its target. apply plans the run and publishes it in run_ while it executes,
 * which is how a preview called from the kernel gets back to the run's buffers. Reference and fill
 * colours pass through one conversion, so both reach the run in the colour kind it asks for. The
 * change map gets its size from a whole-image run and is addressed by buffer tile column and row.
 */
#include "engine/filter/buffered/filter_buff.h"

#include "engine/bitmap/runtime/arc_base.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/values/fcolor_archive.h"
#include "engine/filter/buffered/filter_buff_run.h"

namespace JQ::Pinsel {

namespace {

// A colour as the values of a colour kind (1 grey, 3 CMYK, other kinds RGB); the reference and
// fill colours share this.
PixVec buffColourValues(const FColorValue& colour, int32_t colourKind) {
    const int32_t model = colourKind == 1   ? FColorValue::modelGrey
                          : colourKind == 3 ? FColorValue::modelCmyk
                                            : FColorValue::modelRgb;
    const FColorValue converted = FColorValue::converted(colour, model);
    PixVec out;
    const uint16_t* values = converted.channels();
    // A colour without channel data gives an empty vector instead of a read through null.
    for (int i = 0; values && i < converted.channelCount(); ++i) out.add(values[i]);
    return out;
}

}  // namespace

FilterBuff::FilterBuff(int32_t orient, uint8_t reserved)
    : orientation(orient), reservedFlag(reserved) {}

FilterBuff::FilterBuff(ARCBase& archive) : Filter(archive) {
    readParams(archive);
}

void FilterBuff::readParams(ARCBase& archive) {
    // The values go into locals first and reach the members together, after the end marker has
    // been read. The order of the reads must match writeParams field by field.
    int32_t orient = 0, mode = 0;
    uint8_t reserved = 0, uniform = 0, whole = 0, inv = 0;
    uint16_t tol = 0;
    archive.require(62);
    archive.readInt(orient);
    archive.readByte(reserved);
    archive.readByte(uniform);
    archive.readByte(whole);
    archive.readInt(mode);
    archive.readByte(inv);
    archive.readShort(tol);
    FColorValue ref = readColorValue(archive);
    readEndMarker(archive);
    orientation = orient, reservedFlag = reserved, uniformShortcut = uniform, wholeImage = whole;
    maskMode = mode, invert = inv, tolerance = tol;
    reference_ = ref;
}

void FilterBuff::writeParams(ARCBase& archive) {
    archive.writeInt(orientation);
    archive.writeByte(reservedFlag);
    archive.writeByte(uniformShortcut);
    archive.writeByte(wholeImage);
    archive.writeInt(maskMode);
    archive.writeByte(invert);
    archive.writeShort(tolerance);
    writeColorValue(archive, reference_);
    writeEndMarker(archive);
}

FilterMargins FilterBuff::effectiveMargins() {
    FilterMargins m;
    margins(m);
    // applyWeighting leaves out the outermost rows and columns of the buffers, so every mode needs
    // this extra pixel. A left margin of 0 becomes 1, which marginTiles rounds up to a whole tile
    // of 64 pixels.
    if (maskMode != 0) ++m.top, ++m.bottom, ++m.left, ++m.right;
    return m;
}

void FilterBuff::growArea(BoundRect& r) {
    FilterMargins m;
    margins(m);
    FilterGrid g;
    grid(g);
    growAreaByMargins(r, m, g);
}

// False makes the run start its results as copies of the sources; the outputs keep what the caller
// set.
bool FilterBuff::fillColor(FBitmap*, FBitmap*, FColorValue&, uint16_t&) {
    return false;
}

bool FilterBuff::fillValues(FBitmap* target, FBitmap* opacityPlane, PixVec& out,
                            uint16_t& fillOpacity) {
    FColorValue colour;
    if (!fillColor(target, opacityPlane, colour, fillOpacity)) return false;
    // Without a target the values come out as RGB (kind 2).
    out = buffColourValues(colour, target ? target->getChannelColors().colorKind() : 2);
    return true;
}

void FilterBuff::setReferenceColor(const PixVec& values) {
    const int32_t n = values.size();
    // Four values select kind 3 and three values kind 2. Two or five values also compute kind 2
    // here, but the test below turns them into opaque black.
    const int32_t kind = n == 1 ? 1 : (n == 4 ? 3 : 2);
    if (n == 1 || n == 3 || n == 4) {
        reference_ = FColorValue::fromChannels(values, kind);
    } else {
        reference_ = FColorValue(FColor16{0, 0, 0, 0xFFFF});
    }
    reference_.rgb.alpha = 0xFFFF;
}

PixVec FilterBuff::referenceValues(int32_t colourKind) const {
    return buffColourValues(reference_, colourKind);
}

void FilterBuff::apply(Engine& engine, std::span<FBitmap* const> runMasks, const BoundRect* area) {
    if (!target) return;
    FilterBuffRun run(*this, engine, *target, runMasks, area);
    if (!run.plan()) return;
    // The preview reaches the run's buffers only while it lasts.
    struct Attach {
        FilterBuff& filter;
        ~Attach() { filter.run_ = nullptr; }
    } attach{*this};
    // attach is declared after run and so is destroyed first: run_ is null again before the run it
    // points to goes away, also when execute throws.
    run_ = &run;
    run.execute();
}

void FilterBuff::markChangedTile(int32_t column, int32_t row) {
    // The column needs its own test because the index alone would wrap into the next row: in a map
    // 4 wide, column 5 of row 0 is index 5, which is column 1 of row 1. Rows past the end are
    // caught by the size test.
    if (column < 0 || row < 0 || column >= changeMapWidth_) return;
    const size_t at = static_cast<size_t>(row) * static_cast<size_t>(changeMapWidth_) +
                      static_cast<size_t>(column);
    if (at < changeMap_.size()) changeMap_[at] = 1;
}

void FilterBuff::clearChangedTile(int32_t column, int32_t row) {
    if (column < 0 || row < 0 || column >= changeMapWidth_) return;
    const size_t at = static_cast<size_t>(row) * static_cast<size_t>(changeMapWidth_) +
                      static_cast<size_t>(column);
    if (at < changeMap_.size()) changeMap_[at] = 0;
}

bool FilterBuff::changedTile(int32_t column, int32_t row) const {
    if (column < 0 || row < 0 || column >= changeMapWidth_) return false;
    const size_t at = static_cast<size_t>(row) * static_cast<size_t>(changeMapWidth_) +
                      static_cast<size_t>(column);
    return at < changeMap_.size() && changeMap_[at] != 0;
}

void FilterBuff::writeMarkedTiles() {
    // Outside of apply there is no run, and the call does nothing.
    if (run_) run_->writeMarked();
}

FilterBuffAll::FilterBuffAll(int32_t orient, uint8_t reserved) : FilterBuff(orient, reserved) {
    wholeImage = 1;
}

FilterBuffAll::FilterBuffAll(ARCBase& archive) : FilterBuff(archive) {}

}  // namespace JQ::Pinsel
