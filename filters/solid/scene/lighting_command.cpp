/*
 * Holds one lamp record shared by all instances, moves it to and from byte blobs and builds
 * lighting engines from it. Loading replaces the shared record, and applyLast then builds from
 * whatever it holds. The target size is kept per instance and does not enter the record.
 */
#include "filters/solid/scene/lighting_command.h"

#include <cstdlib>

#include "books/pinsel/uzud_pinsel.h"
#include "engine/tree/root/fbitmap_root.h"

CFilterLighting::Record& CFilterLighting::staticRecord() {
    static Record record = defaultRecord();
    return record;
}

bool CFilterLighting::loadParams(const uint8_t* blob, int32_t size) {
    if (!blob || size < 4) return false;
    return staticRecord().load({blob, static_cast<size_t>(size)});
}

bool CFilterLighting::saveParams(uint8_t* blob, int32_t size) {
    // A larger blob is accepted, and save clears the bytes beyond the record.
    if (!blob || size < staticRecord().size()) return false;
    staticRecord().save({blob, static_cast<size_t>(size)});
    return true;
}

void CFilterLighting::applyLast() {
    std::unique_ptr<FilterLightingWithData> engine = lastEngine();
    if (engine) engine->progressShown = 1;
    startPreview(std::move(engine));
}

void CFilterLighting::setTarget(UZudPinsel* pinsel) {
    targetWidth = targetHeight = kNoTargetSide;
    if (!pinsel) return;
    BoundRect bounds;
    pinsel->selectionBounds(bounds, true);
    if (bounds.valid()) {
        // Both edges belong to the selection, hence the added 1: left 10 and right 19 make 10
        // pixels.
        targetWidth = std::abs(bounds.right - bounds.left) + 1;
        targetHeight = std::abs(bounds.bottom - bounds.top) + 1;
        return;
    }
    if (const JQ::FBitmapRoot* root = pinsel->root()) {
        targetWidth = root->width;
        targetHeight = root->height;
    }
}

std::unique_ptr<FilterLightingWithData> CFilterLighting::apply(const Record& record) {
    if (record.tag != kTag) return nullptr;
    auto engine = std::make_unique<FilterLightingWithData>();
    std::vector<LightingLamp> lamps;
    // Block 0 is passed over, so a record with a single lamp gives an engine lit by the ambient
    // alone.
    for (size_t i = 1; i < record.lamps.size(); ++i)
        lamps.push_back(LightingLamp::fromSource(record.lamps[i], false));
    engine->setLamps(lamps, LightingLamp::fromSource(record.ambient, true),
                     FilterLighting::kGlowDivisor);
    return engine;
}
