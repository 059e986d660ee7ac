/*
 * Turns stored curve settings into ready filter engines and moves them to and from byte blobs.
 * loadParams() checks a blob, stores it under its mode and makes that mode current; paramSize(),
 * saveParams() and lastEngine() then work on the current record. The records live in one static
 * object, so a load through one command changes what the others save and build. Values are stored
 * as they arrive, and curveBuild() maps them to engine settings when an engine is made.
 */
#include "filters/surface/curve_command.h"

#include <algorithm>

#include "engine/bitmap/runtime/little_endian.h"
#include "filters/surface/curve_engines.h"

namespace {

// Record sizes of the modes in tag order.
constexpr std::array<int32_t, 7> kCurveRecordSizes{12, 12, 16, 12, 8, 20, 56};

// Subtracts in 64 bits so that a tag near the int32 minimum cannot overflow; 3006 gives 6 and 3007
// gives -1.
int32_t curveModeOf(int32_t tag) {
    const int64_t mode = int64_t{tag} - CurveRecord::kFirstTag;
    return mode >= 0 && mode < 7 ? static_cast<int32_t>(mode) : -1;
}

// Colour slot 0..2 of the raster record as red, green, blue.
std::array<uint16_t, 4> curveRasterColour(const CurveRecord& r, int32_t slot) {
    // Slot 0 reads fields 8 and 9, slot 2 fields 12 and 13. The fourth value returned is alpha.
    const auto low = static_cast<uint32_t>(r.fields[8 + 2 * static_cast<size_t>(slot)]);
    const auto high = static_cast<uint32_t>(r.fields[9 + 2 * static_cast<size_t>(slot)]);
    return {static_cast<uint16_t>(low), static_cast<uint16_t>(low >> 16),
            static_cast<uint16_t>(high), static_cast<uint16_t>(high >> 16)};
}

std::unique_ptr<JQ::Pinsel::Filter> curveBuild(const CurveRecord& r, int32_t mode) {
    // Field 0 is the tag, so settings start at f[1]. Some are clamped below; the quarter ripple's
    // strength, the pipe's curvature and viewpoint and the raster's counts and widths pass through
    // as stored.
    const auto& f = r.fields;
    switch (mode) {
        case kCurveSphere: {
            auto e = std::make_unique<FilterSpherizeWithData>();
            // The dialog's "flat" is the engine's 2 and its "fish-eye" the engine's 1.
            e->surfaceType = f[1] == 1 ? curve::kSphereFlat
                                       : (f[1] == 2 ? curve::kSphereFishEye : curve::kSphereNormal);
            e->strength = std::clamp(f[2], -100, 100);
            return e;
        }
        case kCurveRipple: {
            auto e = std::make_unique<FilterRippleWithData>();
            e->waveCount = std::clamp(f[1], 1, 30);
            e->strength = std::clamp(f[2], 1, 100);
            return e;
        }
        case kCurveRippleQuarter: {
            auto e = std::make_unique<FilterRippleQuarterWithData>();
            e->waveCount = std::clamp(f[1], 1, 30);
            // The dialog's bottom-left is the engine's 2 and its top-right the engine's 1.
            e->corner = f[2] == 1 ? 2 : (f[2] == 2 ? 1 : (f[2] == 3 ? 3 : 0));
            e->strength = f[3];
            return e;
        }
        case kCurveZigzag: {
            auto e = std::make_unique<FilterZigzagWithData>();
            e->waveCount = std::clamp(f[1], 1, 100);
            e->angle = std::clamp(f[2], -360, 360);
            return e;
        }
        case kCurveEddy: {
            auto e = std::make_unique<FilterEddyWithData>();
            e->angle = std::clamp(f[1], -3600, 3600);
            return e;
        }
        case kCurvePipe: {
            auto e = std::make_unique<FilterPipeWithData>();
            e->pipe.direction = f[1] == 1 ? 1 : 0;
            // Keeps the low byte, so a stored 256 becomes 0, which the pipe's render takes as no
            // wall.
            e->wall = static_cast<uint8_t>(f[2] & 0xFF);
            e->pipe.curvature = f[3];
            e->pipe.viewpoint = f[4];
            return e;
        }
        default: {
            auto e = std::make_unique<FilterRasterWithData>();
            e->raster.treatment = f[1] >= 0 && f[1] <= 5 ? f[1] : curve::kRasterClear;
            // Fields 2 to 4 describe the vertical waves and 5 to 7 the horizontal ones; the two
            // switches become bits 0 and 1, so the defaults 1 and 0 give 1.
            e->raster.waveFlags = (f[2] != 0 ? 1 : 0) | (f[5] != 0 ? 2 : 0);
            e->raster.verticalCount = f[3];
            e->raster.verticalWidth = f[4];
            e->raster.horizontalCount = f[6];
            e->raster.horizontalWidth = f[7];
            // The colour treatments are consecutive, so the distance from the first is the colour
            // slot.
            if (e->raster.treatment >= curve::kRasterColour1)
                e->fillColour = curveRasterColour(r, e->raster.treatment - curve::kRasterColour1);
            return e;
        }
    }
}

}  // namespace

int32_t CurveRecord::sizeOfTag(int32_t tag) {
    const int32_t mode = curveModeOf(tag);
    return mode < 0 ? 0 : kCurveRecordSizes[static_cast<size_t>(mode)];
}

CurveRecord CurveRecord::defaults(int32_t mode) {
    constexpr auto kOpaque = static_cast<int32_t>(0xFFFF0000u);  // black: alpha in the high half
    CurveRecord r;
    r.fields[0] = kFirstTag + mode;
    switch (mode) {
        case kCurveSphere:
            r.fields[1] = 0, r.fields[2] = 100;
            break;
        case kCurveRipple:
            r.fields[1] = 10, r.fields[2] = 20;
            break;
        case kCurveRippleQuarter:
            r.fields[1] = 10, r.fields[2] = 0, r.fields[3] = 20;
            break;
        case kCurveZigzag:
            r.fields[1] = 10, r.fields[2] = 45;
            break;
        case kCurveEddy:
            r.fields[1] = 180;
            break;
        case kCurvePipe:
            r.fields[1] = 0, r.fields[2] = 0, r.fields[3] = 100, r.fields[4] = 100;
            break;
        // Any mode without a case above gets the raster record, whose list also replaces the tag
        // set before the switch.
        default:
            r.fields = {kFirstTag + kCurveRaster,
                        0,
                        1,
                        5,
                        20,
                        0,
                        5,
                        20,
                        0,
                        kOpaque,
                        0,
                        kOpaque,
                        0,
                        kOpaque};
            break;
    }
    return r;
}

CFilterCurve::Records& CFilterCurve::records() {
    // Filled once, on the first call. A record that is merely constructed has tag 0, which apply()
    // answers with null, so the defaults must be put in here.
    static Records shared = [] {
        Records r;
        for (int32_t mode = 0; mode < 7; ++mode)
            r.byMode[static_cast<size_t>(mode)] = CurveRecord::defaults(mode);
        return r;
    }();
    return shared;
}

// Follows the current mode, so a size read before loadParams() may no longer fit afterwards.
int32_t CFilterCurve::paramSize() const {
    return kCurveRecordSizes[static_cast<size_t>(records().current)];
}

bool CFilterCurve::loadParams(std::span<const uint8_t> blob) {
    if (blob.size() < 4) return false;
    const int32_t tag = JQ::loadLEInt32(blob.data());
    const int32_t mode = curveModeOf(tag);
    // Nothing is written until both tag and length have passed, so a refused blob leaves the
    // current mode alone too.
    if (mode < 0 || blob.size() != static_cast<size_t>(CurveRecord::sizeOfTag(tag))) return false;
    CurveRecord loaded;
    // Fields beyond the mode's size stay 0: an 8-byte eddy blob fills the tag and the angle.
    for (size_t i = 0; i * 4 < blob.size(); ++i) loaded.fields[i] = JQ::loadLEInt32(&blob[i * 4]);
    records().byMode[static_cast<size_t>(mode)] = loaded;
    records().current = mode;
    return true;
}

void CFilterCurve::saveParams(std::span<uint8_t> blob) const {
    // Clearing comes first, so a blob of the wrong size returns as zeros and not with its old
    // content.
    std::fill(blob.begin(), blob.end(), uint8_t{0});
    if (blob.size() != static_cast<size_t>(paramSize())) return;
    const CurveRecord& r = records().byMode[static_cast<size_t>(records().current)];
    for (size_t i = 0; i * 4 < blob.size(); ++i) JQ::storeLEInt32(&blob[i * 4], r.fields[i]);
}

void CFilterCurve::setColors(const JQ::FColor16& first, const JQ::FColor16& second,
                             const JQ::FColor16& third) {
    // Writes to the raster record whichever mode is current, and leaves the current mode as it is.
    CurveRecord& r = records().byMode[kCurveRaster];
    const JQ::FColor16* colours[3] = {&first, &second, &third};
    for (size_t slot = 0; slot < 3; ++slot) {
        const JQ::FColor16& c = *colours[slot];
        // Red 0x1234 and green 0x5678 pack to 0x56781234, the layout curveRasterColour() takes
        // apart.
        r.fields[8 + 2 * slot] = static_cast<int32_t>(uint32_t{c.red} | uint32_t{c.green} << 16);
        r.fields[9 + 2 * slot] = static_cast<int32_t>(uint32_t{c.blue} | uint32_t{c.alpha} << 16);
    }
}

// Works from the record passed in and leaves the shared ones untouched.
std::unique_ptr<JQ::Pinsel::Filter> CFilterCurve::apply(const CurveRecord& record) {
    const int32_t mode = curveModeOf(record.tag());
    if (mode < 0) return nullptr;
    return curveBuild(record, mode);
}

std::unique_ptr<JQ::Pinsel::Filter> CFilterCurve::lastEngine() const {
    return apply(records().byMode[static_cast<size_t>(records().current)]);
}
