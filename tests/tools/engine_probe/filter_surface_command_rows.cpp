/*
 * Builds and registers the filters of three commands from key=value options. Two of them map
 * option names to record fields through a fixed table. The curve builder differs because its
 * command keeps one record per mode: a first pass over the keys settles the mode, a second writes
 * the fields of that mode's record, and the command then supplies the engine. The curve records
 * are reached through a static accessor, so these writes go to shared state and not just to the
 * local command object.
 */
#include "tests/tools/engine_probe/filter_surface_command_rows.h"

#include <array>
#include <cstdlib>
#include <sstream>

#include "filters/surface/curve_command.h"
#include "filters/surface/surface_commands.h"
#include "tests/tools/engine_probe/filter_command_class.h"

namespace engine_probe {

namespace {

std::unique_ptr<JQ::Pinsel::Filter> buildProbeThorn(const ProbeKeys& keys, ProbeRunSetup&,
                                                    std::string& error) {
    static constexpr ProbeField fields[] = {{"size", 1}, {"strength", 2}, {"direction", 3}};
    return buildProbeRecordCommand<CFilterThorn>(keys, fields, error);
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeMozaic(const ProbeKeys& keys, ProbeRunSetup&,
                                                     std::string& error) {
    static constexpr ProbeField fields[] = {
        {"mode", 1}, {"first", 2}, {"second", 3}, {"rotate", 4}, {"phase", 5}};
    return buildProbeRecordCommand<CFilterMozaic>(keys, fields, error);
}

// The curve keys name a field of the current mode's record; tag= (or record=) picks the mode.
struct CurveProbeKey {
    const char* key;
    int32_t mode;
    // Position in the record's fields array. Position 0 takes the tag, so the rows below start at
    // 1.
    int32_t index;
};

// A name can occur under several modes with different positions: "strength" is field 2 for the
// sphere and the ripple but field 3 for the quarter ripple. A lookup therefore has to match both
// name and mode.
constexpr CurveProbeKey kCurveProbeKeys[] = {
    {"type", kCurveSphere, 1},
    {"strength", kCurveSphere, 2},
    {"count", kCurveRipple, 1},
    {"strength", kCurveRipple, 2},
    {"count", kCurveRippleQuarter, 1},
    {"corner", kCurveRippleQuarter, 2},
    {"strength", kCurveRippleQuarter, 3},
    {"count", kCurveZigzag, 1},
    {"angle", kCurveZigzag, 2},
    {"angle", kCurveEddy, 1},
    {"direction", kCurvePipe, 1},
    {"wall", kCurvePipe, 2},
    {"curvature", kCurvePipe, 3},
    {"viewpoint", kCurvePipe, 4},
    {"background", kCurveRaster, 1},
    {"vwave", kCurveRaster, 2},
    {"vcount", kCurveRaster, 3},
    {"vwidth", kCurveRaster, 4},
    {"hwave", kCurveRaster, 5},
    {"hcount", kCurveRaster, 6},
    {"hwidth", kCurveRaster, 7},
};

// Accepts a whole decimal number within int32 and leaves out untouched on failure.
bool curveProbeInt(const std::string& text, int32_t& out) {
    char* end = nullptr;
    const long long v = std::strtoll(text.c_str(), &end, 10);
    // An empty string needs its own test, because strtoll stops at its terminator and would pass
    // as 0. Numbers too large for long long come back clamped and fail the range test.
    if (text.empty() || *end != 0 || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int32_t>(v);
    return true;
}

// colors=R,G,B,A,R,G,B,A,R,G,B,A: colour 1, colour 2 and the background colour.
bool curveProbeColours(const std::string& text, CFilterCurve& command) {
    std::array<uint16_t, 12> v{};
    std::stringstream in(text);
    std::string part;
    size_t n = 0;
    while (std::getline(in, part, ',')) {
        int32_t x = 0;
        // The count is tested first, so a thirteenth number is refused before it could be stored
        // outside the array.
        if (n >= v.size() || !curveProbeInt(part, x) || x < 0 || x > 65535) return false;
        v[n++] = static_cast<uint16_t>(x);
    }
    // The command receives its colours only once all twelve channels are present, so a bad list
    // changes none of them.
    if (n != v.size()) return false;
    command.setColors(JQ::FColor16(v[0], v[1], v[2], v[3]), JQ::FColor16(v[4], v[5], v[6], v[7]),
                      JQ::FColor16(v[8], v[9], v[10], v[11]));
    return true;
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeCurve(const ProbeKeys& keys, ProbeRunSetup&,
                                                    std::string& error) {
    CFilterCurve command;
    // The mode first, so the field keys land in its record whatever their order.
    for (const auto& [key, value] : keys) {
        if (key == "record") {
            std::vector<uint8_t> bytes;
            if (!readProbeRecordFile(value, bytes) || !command.loadParams(bytes)) {
                error = "record= does not load: " + value;
                return nullptr;
            }
        } else if (key == "tag") {
            int32_t tag = 0;
            if (!curveProbeInt(value, tag)) {
                error = "bad tag=";
                return nullptr;
            }
            // The mode is the tag's distance from the first tag: kFirstTag + 2 gives mode 2. The
            // 64-bit subtraction cannot overflow, whatever int32 tag is given.
            const int64_t mode = int64_t{tag} - CurveRecord::kFirstTag;
            // A tag outside the seven modes leaves the current mode as it is, yet is still stored
            // in field 0 of that mode's record.
            if (mode >= 0 && mode < 7) CFilterCurve::records().current = static_cast<int32_t>(mode);
            CFilterCurve::records()
                .byMode[static_cast<size_t>(CFilterCurve::records().current)]
                .fields[0] = tag;
        }
    }
    // Read only after the first pass, since the tag may have changed the current mode. The
    // reference below stays bound to this one record.
    const int32_t mode = CFilterCurve::records().current;
    CurveRecord& record = CFilterCurve::records().byMode[static_cast<size_t>(mode)];
    for (const auto& [key, value] : keys) {
        if (key == "record" || key == "tag") continue;
        if (key == "colors") {
            if (!curveProbeColours(value, command)) {
                error = "bad colors=" + value;
                return nullptr;
            }
            continue;
        }
        bool known = false;
        for (const CurveProbeKey& k : kCurveProbeKeys) {
            // In pipe mode "wall=3" finds its row and sets field 2, while "strength=3" has no row
            // for that mode and is refused.
            if (key != k.key || k.mode != mode) continue;
            // Leaving the loop here keeps known false, so a bad number ends in the same error as
            // an unknown name.
            if (!curveProbeInt(value, record.fields[static_cast<size_t>(k.index)])) break;
            known = true;
        }
        if (!known) {
            error = "unknown key or value " + key + "=" + value;
            return nullptr;
        }
    }
    // A null engine is passed on as the result, together with an error text.
    std::unique_ptr<JQ::Pinsel::Filter> engine = command.lastEngine();
    if (!engine) error = "the record builds no engine";
    return engine;
}

}  // namespace

void registerProbeSurfaceCommands() {
    registerProbeCommandClass({"CFilterThorn", buildProbeThorn});
    registerProbeCommandClass({"CFilterCurve", buildProbeCurve});
    registerProbeCommandClass({"CFilterMozaic", buildProbeMozaic});
}

}  // namespace engine_probe
