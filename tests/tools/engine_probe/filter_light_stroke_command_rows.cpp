/*
 * Builds the light and stroke filters from key=value pairs given to the probe. Each builder holds
 * a table that ties a key to a field number of the command's record and hands it to the shared
 * record builder, which returns the engine filter or sets error. Lens flare and cross light also
 * pass a handler for keys whose value fills several fields at once. The builders become reachable
 * by class name once the registration function at the end has run.
 */
#include "tests/tools/engine_probe/filter_light_stroke_command_rows.h"

#include <sstream>
#include <vector>

#include "filters/light/light_commands.h"
#include "filters/strokes/stroke_commands.h"
#include "tests/tools/engine_probe/filter_command_class.h"

namespace engine_probe {

namespace {

// Whole numbers separated by commas; false unless there are exactly count of them in range.
bool lightStrokeNumbers(const std::string& value, size_t count, int64_t low, int64_t high,
                        std::vector<int64_t>& out) {
    // The list is emptied first, so callers can reuse it. After a false return it may hold the
    // numbers read before the bad one, so the callers here read it only on success.
    out.clear();
    std::stringstream in(value);
    std::string part;
    while (std::getline(in, part, ',')) {
        if (part.empty()) return false;
        size_t used = 0;
        long long v = 0;
        // stoll throws both when a part has no digits and when the number does not fit a long
        // long. Either case becomes a plain false here, so bad input is reported like other bad
        // values and does not end the probe.
        try {
            v = std::stoll(part, &used);
        } catch (...) {
            return false;
        }
        // stoll stops at the first character it can't use, so the length test is what turns down a
        // part such as "12x", where used is 2 and the size is 3.
        if (used != part.size() || v < low || v > high) return false;
        out.push_back(v);
    }
    return out.size() == count;
}

// light=X,Y and end=X,Y: two IEEE singles each.
bool lensFlarePoint(CFilterLensFlare::Record& record, const std::string& key,
                    const std::string& value) {
    // The x goes to this field and the y to the next one: light fills 4 and 5, end fills 6 and 7.
    size_t field = 0;
    if (key == "light")
        field = 4;
    else if (key == "end")
        field = 6;
    else
        return false;
    const size_t comma = value.find(',');
    if (comma == std::string::npos) return false;
    // Both halves are parsed into a two-slot scratch array by the same field setter as single
    // keys, with the flag that marks a floating-point field. The record is written only after both
    // succeed, so light=3,abc leaves it unchanged.
    static constexpr ProbeField pair[] = {{"x", 0, true}, {"y", 1, true}};
    std::array<int32_t, 2> xy{};
    if (!setProbeRecordField(xy, pair, "x", value.substr(0, comma)) ||
        !setProbeRecordField(xy, pair, "y", value.substr(comma + 1)))
        return false;
    record.fields[field] = xy[0];
    record.fields[field + 1] = xy[1];
    return true;
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeLensFlare(const ProbeKeys& keys, ProbeRunSetup&,
                                                        std::string& error) {
    // Fields 4 to 7 are absent from the table because the point handler fills them in pairs.
    static constexpr ProbeField fields[] = {
        {"color-type", 1}, {"strength", 2}, {"shape", 3}, {"size", 8, true}};
    return buildProbeRecordCommand<CFilterLensFlare>(keys, fields, error, lensFlarePoint);
}

// threshold=LO,HI and colors=R,G,B,A,R,G,B,A (colour 1 and colour 2, 16-bit words).
bool crossLightExtra(CFilterCrossLight::Record& record, const std::string& key,
                     const std::string& value) {
    // Both keys check their whole list before the first write, so a refused value leaves the
    // record as it was. A false return also stands for a key that is not known here.
    std::vector<int64_t> n;
    if (key == "threshold") {
        if (!lightStrokeNumbers(value, 2, INT32_MIN, INT32_MAX, n)) return false;
        record.fields[6] = static_cast<int32_t>(n[0]);
        record.fields[7] = static_cast<int32_t>(n[1]);
        return true;
    }
    if (key == "colors") {
        if (!lightStrokeNumbers(value, 8, 0, 65535, n)) return false;
        for (int32_t slot = 0; slot < 2; ++slot) {
            // Each colour takes four numbers in a row: slot 0 starts at n[0] and slot 1 at n[4].
            // The range 0 to 65535 was checked above, so the narrowing casts lose nothing.
            const auto* c = &n[static_cast<size_t>(slot) * 4];
            CFilterCrossLight::setRecordColour(
                record, slot,
                JQ::FColor16(static_cast<uint16_t>(c[0]), static_cast<uint16_t>(c[1]),
                             static_cast<uint16_t>(c[2]), static_cast<uint16_t>(c[3])));
        }
        return true;
    }
    return false;
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeCrossLight(const ProbeKeys& keys, ProbeRunSetup&,
                                                         std::string& error) {
    // The table stops at field 5; the two threshold fields, 6 and 7, and the two colours are
    // reached through the extra handler.
    static constexpr ProbeField fields[] = {
        {"size", 1}, {"variation", 2}, {"brightness", 3}, {"rays", 4}, {"color", 5}};
    return buildProbeRecordCommand<CFilterCrossLight>(keys, fields, error, crossLightExtra);
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeLightAndShadow(const ProbeKeys& keys, ProbeRunSetup&,
                                                             std::string& error) {
    static constexpr ProbeField fields[] = {{"height", 1}, {"strength", 2}, {"light", 3}};
    return buildProbeRecordCommand<CFilterLightAndShadow>(keys, fields, error);
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeScratch(const ProbeKeys& keys, ProbeRunSetup&,
                                                      std::string& error) {
    static constexpr ProbeField fields[] = {{"length", 1}};
    return buildProbeRecordCommand<CFilterScratch>(keys, fields, error);
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeByLine(const ProbeKeys& keys, ProbeRunSetup&,
                                                     std::string& error) {
    static constexpr ProbeField fields[] = {{"length", 1}, {"divisions", 2}, {"angle", 3}};
    return buildProbeRecordCommand<CFilterByLine>(keys, fields, error);
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeWrinkles(const ProbeKeys& keys, ProbeRunSetup&,
                                                       std::string& error) {
    static constexpr ProbeField fields[] = {
        {"strength", 1}, {"level", 2}, {"type", 3}, {"smooth", 4}};
    return buildProbeRecordCommand<CFilterWrinkles>(keys, fields, error);
}

}  // namespace

// The name in each row is the key under which the builder is registered, so it has to match what
// the probe's user types as the command.
void registerProbeLightStrokeCommands() {
    registerProbeCommandClass({"CFilterLensFlare", buildProbeLensFlare});
    registerProbeCommandClass({"CFilterCrossLight", buildProbeCrossLight});
    registerProbeCommandClass({"CFilterLightAndShadow", buildProbeLightAndShadow});
    registerProbeCommandClass({"CFilterScratch", buildProbeScratch});
    registerProbeCommandClass({"CFilterByLine", buildProbeByLine});
    registerProbeCommandClass({"CFilterWrinkles", buildProbeWrinkles});
}

}  // namespace engine_probe
