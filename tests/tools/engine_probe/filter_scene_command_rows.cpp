/*
 * Builds the lighting and 3D geometry filters from probe keys. Lighting has a record with a
 * growing lamp table, so its builder walks the keys itself, edits a copy of the static record and
 * asks the command for an engine. Geometry has numbered fields and uses the shared record builder,
 * with a handler for keys that carry points or colours. The small parsers at the top serve both
 * and return false on a wrong count or range.
 */
#include "tests/tools/engine_probe/filter_scene_command_rows.h"

#include <sstream>

#include "filters/solid/scene/geometry_command.h"
#include "filters/solid/scene/lighting_command.h"
#include "tests/tools/engine_probe/filter_command_class.h"
#include "tests/tools/engine_probe/probe_input.h"

namespace engine_probe {

namespace {

// The comma-separated parts of a value; false unless exactly count of them.
bool sceneProbeParts(const std::string& text, size_t count, std::vector<std::string>& out) {
    // Parts are kept as text, since a lamp mixes whole numbers and decimals and each caller
    // converts its own.
    std::stringstream in(text);
    std::string part;
    out.clear();
    while (std::getline(in, part, ',')) out.push_back(part);
    return out.size() == count;
}

bool sceneProbeInts(const std::string& text, size_t count, long lo, long hi,
                    std::vector<long>& out) {
    std::vector<std::string> parts;
    if (!sceneProbeParts(text, count, parts)) return false;
    // The list gets its full size before parsing, as parseInt writes straight into its slots.
    // After a false return the remaining slots are still zero.
    out.assign(count, 0);
    for (size_t i = 0; i < count; ++i)
        if (!parseInt(parts[i], lo, hi, out[i])) return false;
    return true;
}

// lamp=kind,x,y,h,tilt,azimuth,cone,width,intensity,R,G,B: a lamp in pixels appended to the
// table (x right and y up from the work area's centre, h its height).
bool sceneProbeLamp(const std::string& value, LightingSource& lamp) {
    std::vector<std::string> parts;
    if (!sceneProbeParts(value, 12, parts)) return false;
    std::vector<long> v(12, 0);
    double tilt = 0, azimuth = 0;
    for (size_t i = 0; i < 12; ++i) {
        // Parts 4 and 5, tilt and azimuth, are decimals and go to their own variables, so v[4] and
        // v[5] stay zero and are not used. Parts 9 to 11 are the colour and must lie in 0 to
        // 65535; the others may use the whole 32-bit range.
        if (i == 4 || i == 5) {
            if (!parseDouble(parts[i], i == 4 ? tilt : azimuth)) return false;
        } else if (!parseInt(parts[i], i >= 9 ? 0 : INT32_MIN, i >= 9 ? 65535 : INT32_MAX, v[i])) {
            return false;
        }
    }
    lamp.kind = static_cast<int32_t>(v[0]);
    lamp.posX = static_cast<int32_t>(v[1]);
    lamp.posY = static_cast<int32_t>(v[2]);
    lamp.posZ = static_cast<int32_t>(v[3]);
    lamp.tilt = static_cast<float>(tilt);
    lamp.azimuth = static_cast<float>(azimuth);
    lamp.wingAngle = static_cast<int32_t>(v[6]);
    lamp.widthPixels = static_cast<int32_t>(v[7]);
    lamp.intensity = static_cast<int32_t>(v[8]);
    for (size_t c = 0; c < 3; ++c) lamp.colour[c] = static_cast<uint16_t>(v[9 + c]);
    // Finiteness is tested on the stored floats, after the narrowing from double, because a value
    // such as 1e300 is finite as a double but too large for a float.
    return lamp.anglesFinite();
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeLighting(const ProbeKeys& keys, ProbeRunSetup&,
                                                       std::string& error) {
    // Keys change this copy. Lamps are added to those the static record or a loaded file already
    // holds, and do not replace them.
    LightingParams record = CFilterLighting::staticRecord();
    for (const auto& [key, value] : keys) {
        std::vector<long> v;
        if (key == "record") {
            std::vector<uint8_t> bytes;
            if (!readProbeRecordFile(value, bytes) || !record.load(bytes)) {
                error = "record= does not load: " + value;
                return nullptr;
            }
        } else if (key == "tag" && sceneProbeInts(value, 1, INT32_MIN, INT32_MAX, v)) {
            // The value is parsed within the condition, so a known key with a bad value falls
            // through to the last branch and gets the same message as an unknown key.
            record.tag = static_cast<int32_t>(v[0]);
        } else if (key == "lamp") {
            LightingSource lamp;
            if (!sceneProbeLamp(value, lamp)) {
                error = "bad lamp=" + value;
                return nullptr;
            }
            // The number is the table size before the lamp is added, so it equals the lamp's
            // index: with two lamps present the new one gets 2.
            lamp.number = static_cast<int32_t>(record.lamps.size());
            record.lamps.push_back(lamp);
        } else if (key == "ambient" && sceneProbeInts(value, 4, INT32_MIN, INT32_MAX, v) &&
                   v[1] >= 0 && v[1] <= 65535 && v[2] >= 0 && v[2] <= 65535 && v[3] >= 0 &&
                   v[3] <= 65535) {
            // One call parses all four numbers with the wide range that the intensity needs, so
            // the colour limits are tested separately. Those tests read v[1] to v[3] only after
            // the parse has succeeded, when four slots are certain to exist.
            record.ambient.intensity = static_cast<int32_t>(v[0]);
            for (size_t c = 0; c < 3; ++c)
                record.ambient.colour[c] = static_cast<uint16_t>(v[1 + c]);
        } else {
            error = "unknown key or value " + key + "=" + value;
            return nullptr;
        }
    }
    std::unique_ptr<JQ::Pinsel::Filter> engine = CFilterLighting::apply(record);
    // The keys can all be valid and the command still return no engine for the finished record, so
    // this case gets its own message.
    if (!engine) error = "the record builds no engine";
    return engine;
}

// These keys set single fields 1 to 6. The light position and the colours are left to the extra
// handler.
constexpr ProbeField kGeometryFields[] = {{"type", 1},    {"size", 2},    {"colour-mode", 3},
                                          {"density", 4}, {"scatter", 5}, {"ratio", 6}};

bool sceneProbeColour(const std::string& text, JQ::FColor16& out) {
    std::vector<long> v;
    if (!sceneProbeInts(text, 4, 0, 65535, v)) return false;
    out = JQ::FColor16(static_cast<uint16_t>(v[0]), static_cast<uint16_t>(v[1]),
                       static_cast<uint16_t>(v[2]), static_cast<uint16_t>(v[3]));
    return true;
}

// light=X,Y,Z, light-colour=R,G,B,A, colour=R,G,B,A (the solid colour of modes 1..3), and
// colors=R,G,B,A/R,G,B,A/R,G,B,A (the drawing colours the runner hands over).
bool probeGeometryExtra(CFilter3DGeometry::Record& record, const std::string& key,
                        const std::string& value) {
    std::vector<long> v;
    JQ::FColor16 colour;
    if (key == "light" && sceneProbeInts(value, 3, INT32_MIN, INT32_MAX, v)) {
        // X, Y and Z go to fields 11, 12 and 13.
        for (size_t i = 0; i < 3; ++i) record.fields[11 + i] = static_cast<int32_t>(v[i]);
        return true;
    }
    if (key == "light-colour" && sceneProbeColour(value, colour)) {
        // The command's own setter stores the colour, so the handler names the first field by
        // constant and need not know how the components are laid out.
        CFilter3DGeometry::setRecordColour(record, CFilter3DGeometry::kLightColourField, colour);
        return true;
    }
    if (key == "colour" && sceneProbeColour(value, colour)) {
        CFilter3DGeometry::setRecordColour(record, CFilter3DGeometry::kSolidColourField, colour);
        return true;
    }
    if (key == "colors") {
        std::stringstream in(value);
        std::string part;
        std::vector<JQ::FColor16> colours;
        while (std::getline(in, part, '/')) {
            // The count is tested after the loop, since colours collect in a vector that can grow;
            // two or four colours are refused before the static record is touched.
            if (!sceneProbeColour(part, colour)) return false;
            colours.push_back(colour);
        }
        if (colours.size() != 3) return false;
        // setColors acts on the static record, so the record being built is swapped in, given the
        // colours and taken out again, and the old static record is put back. The whole record
        // makes the trip, so values from earlier keys are in place when setColors runs. Leaving
        // out the last step would let one build change the starting values of the next.
        const CFilter3DGeometry::Record kept = CFilter3DGeometry::staticRecord();
        CFilter3DGeometry::staticRecord() = record;
        CFilter3DGeometry().setColors(colours[0], colours[1], colours[2]);
        record = CFilter3DGeometry::staticRecord();
        CFilter3DGeometry::staticRecord() = kept;
        return true;
    }
    return false;
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeGeometry(const ProbeKeys& keys, ProbeRunSetup&,
                                                       std::string& error) {
    return buildProbeRecordCommand<CFilter3DGeometry>(keys, kGeometryFields, error,
                                                      probeGeometryExtra);
}

}  // namespace

// Both builders have the same signature although one fills its record by hand, so the two can sit
// in one table and be registered alike.
void registerProbeSceneCommands() {
    const ProbeCommandClass rows[] = {
        {"CFilterLighting", buildProbeLighting},
        {"CFilter3DGeometry", buildProbeGeometry},
    };
    for (const ProbeCommandClass& row : rows) registerProbeCommandClass(row);
}

}  // namespace engine_probe
