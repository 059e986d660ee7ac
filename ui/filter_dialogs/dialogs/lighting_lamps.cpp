/*
 * Does the lamp arithmetic behind the lighting dialog, with no drawing or controls. A geometry is
 * worked out from the square's side and the work area, and deriveLamp uses it to turn a lamp's
 * stored units into angles and picture pixels. Built-in sets and preset sets both become records
 * this way, so their derived values belong to the geometry passed in and go stale when it changes.
 * The comparison and range checks look at the stored fields only.
 */
#include "ui/filter_dialogs/dialogs/lighting_lamps.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

constexpr double kLightingDegrees = 180.0 / std::numbers::pi;

struct LightingSetLamp {
    int32_t kind, x, y, z, targetX, targetY, wingAngle, width, intensity;
};
// Only the first count entries of lamps are real; the remaining slots are zero-filled and would
// fail the range check, as z and width may not be 0.
struct LightingSetRow {
    const char* name;
    int32_t ambientY;
    std::array<LightingSetLamp, 3> lamps;
    int count;
};

constexpr int32_t kLampSpot = kLightingSpot, kLampParallel = kLightingParallel,
                  kLampPoint = kLightingPoint;
// Both lightingSetName and lightingLampSet index this table, so a row's position is its set number
// and reordering rows changes what a stored index selects.
const std::array<LightingSetRow, kLightingSetCount> kLightingSets{{
    {"ｽﾎﾟｯﾄﾗｲﾄ1灯", 500, {{{kLampSpot, 750, 650, 300, 0, -126, 40, 30, 100}}}, 1},
    {"ｽﾎﾟｯﾄﾗｲﾄ2灯",
     500,
     {{{kLampSpot, 800, 800, 300, 100, -126, 30, 30, 60},
       {kLampSpot, -800, 800, 300, -100, -126, 30, 30, 60}}},
     2},
    {"ｽﾎﾟｯﾄﾗｲﾄ3灯",
     500,
     {{{kLampSpot, 900, 900, 300, 100, -126, 20, 30, 60},
       {kLampSpot, -900, 900, 300, -100, -126, 20, 30, 60},
       {kLampSpot, 0, 1000, 300, 0, -126, 20, 30, 60}}},
     3},
    {"平行光源1灯", 500, {{{kLampParallel, 900, 800, 500, 0, -126, 40, 30, 100}}}, 1},
    {"平行光源2灯",
     500,
     {{{kLampParallel, 800, 800, 300, 0, -100, 30, 30, 80},
       {kLampParallel, -800, 800, 300, 0, -100, 30, 30, 80}}},
     2},
    {"平行光源3灯",
     500,
     {{{kLampParallel, 900, 900, 300, 100, -126, 20, 20, 60},
       {kLampParallel, -900, 900, 300, -100, -126, 20, 20, 60},
       {kLampParallel, 0, -900, 300, 0, -126, 20, 20, 60}}},
     3},
    {"点光源1灯", 0, {{{kLampPoint, 0, 0, 300, 0, 0, 40, 30, 150}}}, 1},
    {"点光源2灯",
     500,
     {{{kLampPoint, 300, 0, 150, 0, 0, 40, 30, 70}, {kLampPoint, -300, 0, 150, 0, 0, 40, 30, 70}}},
     2},
    {"点光源3灯",
     500,
     {{{kLampPoint, 250, -200, 120, 0, 0, 40, 30, 50},
       {kLampPoint, -250, -200, 120, 0, 0, 0, 30, 50},
       {kLampPoint, 0, 200, 120, 0, 0, 40, 30, 50}}},
     3},
}};

bool lightingInRange(int32_t v, int32_t lo, int32_t hi) {
    return v >= lo && v <= hi;
}

// The fields a control holds; intensity's range is the lamp's or the ambient's.
bool lightingSourceInRanges(const LightingSource& s, bool ambient) {
    return lightingInRange(s.kind, 0, 2) && lightingInRange(s.x, -1000, 1000) &&
           lightingInRange(s.y, -1000, 1000) && lightingInRange(s.z, 10, 1000) &&
           lightingInRange(s.targetX, -1000, 1000) && lightingInRange(s.targetY, -1000, 1000) &&
           // A built-in point light carries wing angle 0: unused by its kind, so allowed.
           (lightingInRange(s.wingAngle, 1, 89) ||
            (s.kind == kLightingPoint && s.wingAngle == 0)) &&
           lightingInRange(s.width, 1, 100) && lightingInRange(s.intensity, 1, ambient ? 100 : 200);
}

// Elements 0 to 8 are the fields in the order lightingPresetSets writes them, and 9 to 11 the
// colour. The cast keeps just the low 16 bits, so callers check the colour range first.
LightingSource lightingSourceOfSet(const LightingPresetSet& v, int32_t number) {
    LightingSource s;
    s.number = number;
    s.kind = v[0];
    s.x = v[1];
    s.y = v[2];
    s.z = v[3];
    s.targetX = v[4];
    s.targetY = v[5];
    s.wingAngle = v[6];
    s.width = v[7];
    s.intensity = v[8];
    for (size_t c = 0; c < 3; ++c) s.colour[c] = static_cast<uint16_t>(v[9 + c]);
    return s;
}

}  // namespace

int32_t LightingGeometry::D() const {
    return static_cast<int32_t>(
        std::sqrt(double(thumbW) * double(thumbW) + double(thumbH) * double(thumbH)));
}

std::array<int32_t, 2> LightingGeometry::toSquare(int32_t x, int32_t y) const {
    // Square pixels grow downwards while lamp y grows upwards, hence the minus. With c() 150 and
    // S() 100, the lamp point (500, 500) lands on pixel (200, 100).
    return {c() + S() * x / 1000, c() - S() * y / 1000};
}

std::array<int32_t, 2> LightingGeometry::toLampUnits(int32_t px, int32_t py) const {
    // Keeps the divisions below from dividing by zero when the square has no size.
    const int32_t s = std::max(S(), 1);
    return {(px - c()) * 1000 / s, (c() - py) * 1000 / s};
}

// Fits the work area into a box half the square's side, keeping its shape. A side of 400 and an
// area of 800 x 600 give a 200 x 150 thumbnail and k = 4 picture pixels per thumbnail pixel. The
// floors of 1 keep the divisors nonzero, and the 64-bit products avoid overflow on large areas.
LightingGeometry lightingGeometry(int32_t side, int32_t areaW, int32_t areaH) {
    LightingGeometry g;
    g.side = std::max(side, 0);
    const int32_t box = std::max(g.side / 2, 1);
    const int64_t w = std::max(areaW, 1), h = std::max(areaH, 1);
    if (w >= h) {
        g.thumbW = box;
        g.thumbH = static_cast<int32_t>(std::max<int64_t>(int64_t{box} * h / w, 1));
    } else {
        g.thumbH = box;
        g.thumbW = static_cast<int32_t>(std::max<int64_t>(int64_t{box} * w / h, 1));
    }
    g.k = static_cast<float>(w) / static_cast<float>(g.thumbW);
    return g;
}

void deriveLamp(LightingSource& lamp, const LightingGeometry& g) {
    const int32_t S = g.S();
    const auto P = g.toSquare(lamp.x, lamp.y);
    const auto T = g.toSquare(lamp.targetX, lamp.targetY);
    // Both differences run from lamp to target, with dy flipped so that up is positive.
    const double dx = T[0] - P[0], dy = P[1] - T[1];
    const double distance = std::sqrt(dx * dx + dy * dy);
    const int32_t height = S * lamp.z / 1000;
    // Tilt is 0 with the lamp straight above its target and nears 90 as it moves away; a distance
    // equal to the height gives 45.
    lamp.tilt = static_cast<float>(std::atan2(distance, double(height)) * kLightingDegrees);
    // Passing dx first measures the angle clockwise from straight up: a target to the right gives
    // 90, one to the left gives -90, which becomes 270.
    double azimuth = std::atan2(dx, dy) * kLightingDegrees;
    if (azimuth < 0) azimuth += 360.0;
    lamp.azimuth = static_cast<float>(azimuth);
    const auto scaled = [&](int32_t units) {
        return static_cast<int32_t>(static_cast<float>(units) * g.k);
    };
    // Units become whole thumbnail pixels before k enlarges them. With S 200 and k 4, x = 750
    // gives 150 and then 600.
    lamp.posX = scaled(lamp.x * S / 1000);
    lamp.posY = scaled(lamp.y * S / 1000);
    lamp.posZ = scaled(lamp.z * S / 1000);
    // Width is a percentage of the thumbnail's diagonal: for 200 x 150 the diagonal is 250, so 30
    // gives 75 and, with k 4, 300 picture pixels.
    lamp.widthPixels = scaled(g.D() * lamp.width / 100);
}

const char* lightingSetName(int index) {
    if (index < 0 || index >= kLightingSetCount) return "";
    return kLightingSets[static_cast<size_t>(index)].name;
}

LightingParams lightingLampSet(int index, const LightingGeometry& g, float spare) {
    LightingParams r = LightingParams::defaults();
    r.spare = spare;
    // An unknown index yields the default record, with the caller's spare value already in place.
    if (index < 0 || index >= kLightingSetCount) return r;
    const LightingSetRow& row = kLightingSets[static_cast<size_t>(index)];
    for (int i = 0; i < row.count; ++i) {
        const LightingSetLamp& l = row.lamps[static_cast<size_t>(i)];
        LightingSource s;
        s.number = i + 1;
        s.kind = l.kind;
        s.x = l.x;
        s.y = l.y;
        s.z = l.z;
        s.targetX = l.targetX;
        s.targetY = l.targetY;
        s.wingAngle = l.wingAngle;
        s.width = l.width;
        s.intensity = l.intensity;
        deriveLamp(s, g);
        r.lamps.push_back(s);
    }
    r.ambient = LightingSource{};
    r.ambient.y = row.ambientY;
    r.ambient.intensity = 30;
    return r;
}

// Compares only what the lamp's kind uses: wing angle for a spot, width for a parallel light,
// neither for a point light. Number and derived values are left out, so a new geometry alone makes
// no difference.
bool lightingLampsEqual(const LightingSource& a, const LightingSource& b) {
    if (a.kind != b.kind || a.x != b.x || a.y != b.y || a.z != b.z || a.targetX != b.targetX ||
        a.targetY != b.targetY || a.intensity != b.intensity || a.colour != b.colour)
        return false;
    if (a.kind == kLightingSpot) return a.wingAngle == b.wingAngle;
    if (a.kind == kLightingParallel) return a.width == b.width;
    return true;
}

bool lightingRecordsDiffer(const LightingParams& a, const LightingParams& b) {
    // The size test also guards the loop, which indexes both lists. Lamps are matched by position,
    // so the same lamps in another order count as different.
    if (a.tag != b.tag || a.lamps.size() != b.lamps.size() || a.spare != b.spare) return true;
    for (size_t i = 0; i < a.lamps.size(); ++i)
        if (!lightingLampsEqual(a.lamps[i], b.lamps[i])) return true;
    return !lightingLampsEqual(a.ambient, b.ambient);
}

int lightingIconFrame(float azimuth) {
    static constexpr std::array<int, 8> kFrames{1, 6, 2, 4, 0, 5, 3, 7};
    // A non-finite or negative aim counts as straight up.
    const float a = std::isfinite(azimuth) && azimuth >= 0.0f ? azimuth : 0.0f;
    // Adding 22 centres each 45-degree sector on its direction, and the remainder wraps the last
    // one round: 90 gives 112 / 45, sector 2; 350 gives 372 / 45, sector 8, which becomes 0.
    const int sector = static_cast<int>(std::fmod(std::trunc((a + 22.0f) / 45.0f), 8.0f));
    return kFrames[static_cast<size_t>(std::clamp(sector, 0, 7))];
}

std::vector<LightingPresetSet> lightingPresetSets(const LightingParams& record) {
    std::vector<LightingPresetSet> sets;
    const auto add = [&](const LightingSource& s) {
        sets.push_back({s.kind, s.x, s.y, s.z, s.targetX, s.targetY, s.wingAngle, s.width,
                        s.intensity, s.colour[0], s.colour[1], s.colour[2]});
    };
    for (const LightingSource& s : record.lamps) add(s);
    // The ambient goes last, where lightingFromPresetSets expects it.
    add(record.ambient);
    return sets;
}

bool lightingFromPresetSets(const std::vector<LightingPresetSet>& sets, const LightingGeometry& g,
                            const LightingParams& record, LightingParams& out) {
    // The smallest valid list is one lamp plus the ambient, and the upper limit counts the ambient
    // too.
    if (sets.size() < 2 || sets.size() > LightingParams::kMaxBlocks) return false;
    LightingParams r;
    r.tag = record.tag;
    r.spare = record.spare;
    for (size_t i = 0; i + 1 < sets.size(); ++i) {
        // Has to come before the conversion: 65536 would be cut to 0 and pass unnoticed.
        for (size_t c = 9; c < 12; ++c)
            if (!lightingInRange(sets[i][c], 0, 65535)) return false;
        LightingSource s = lightingSourceOfSet(sets[i], static_cast<int32_t>(i));
        if (!lightingSourceInRanges(s, false)) return false;
        deriveLamp(s, g);
        r.lamps.push_back(s);
    }
    const LightingPresetSet& a = sets.back();
    for (size_t c = 9; c < 12; ++c)
        if (!lightingInRange(a[c], 0, 65535)) return false;
    r.ambient = lightingSourceOfSet(a, 0);
    if (!lightingSourceInRanges(r.ambient, true)) return false;
    // Reached only when every set has passed, so a refusal leaves out as it was.
    out = std::move(r);
    return true;
}

bool lightingRecordInRanges(const LightingParams& record) {
    if (record.lamps.empty()) return false;
    for (const LightingSource& s : record.lamps)
        if (!lightingSourceInRanges(s, false)) return false;
    return lightingSourceInRanges(record.ambient, true);
}
