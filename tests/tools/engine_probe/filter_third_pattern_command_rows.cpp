/*
 * Builds and registers the filters of eight pattern commands from key=value options. Five need no
 * more than a table from option names to record fields. Maze, woodcut and torn paper also pass a
 * callback for keys whose value is not a single number in a field, and their colours go through
 * one shared parser and template. Two options bypass the record: smoothing= is set on the finished
 * woodcut engine, and triangles= sets a static count of the pile-up filter.
 */
#include "tests/tools/engine_probe/filter_third_pattern_command_rows.h"

#include <cstdlib>
#include <string>

#include "filters/third/commands/filter_bumpy_command.h"
#include "filters/third/commands/filter_glass_command.h"
#include "filters/third/commands/filter_line_gradation_command.h"
#include "filters/third/commands/filter_maze_command.h"
#include "filters/third/commands/filter_pileup_command.h"
#include "filters/third/commands/filter_shake_command.h"
#include "filters/third/commands/filter_stained_glass_command.h"
#include "filters/third/commands/filter_woodcut_command.h"
#include "tests/tools/engine_probe/filter_command_class.h"

namespace engine_probe {

namespace {

// "R,G,B,A", each 0..65535.
bool patternParseColour(const std::string& text, RecordColour& out) {
    // p walks through the text, and each strtol call reports in end where its number stopped.
    const char* p = text.c_str();
    for (size_t i = 0; i < 4; ++i) {
        char* end = nullptr;
        const long v = std::strtol(p, &end, 10);
        // An unmoved end means there were no digits. A number too large for long comes back
        // clamped, which is still outside 0..65535.
        if (end == p || v < 0 || v > 65535) return false;
        out[i] = static_cast<uint16_t>(v);
        if (i < 3 && *end != ',') return false;
        // After the first three numbers p steps over the comma; after the fourth it stays where
        // the number ended, so the last test can check for the terminator. "1,2,3,4,5" thus stops
        // at a comma and is refused.
        p = end + (i < 3 ? 1 : 0);
    }
    return *p == '\0';
}

// kField is the index at which the colour starts in the record. The record is written only after
// the whole colour has parsed; false means either another key or a bad value.
template <class Record, size_t kField>
bool patternColourKey(const char* name, Record& record, const std::string& key,
                      const std::string& value) {
    RecordColour colour{};
    if (key != name || !patternParseColour(value, colour)) return false;
    setRecordColourAt(record.fields, kField, colour);
    return true;
}

// Fields 1 to 5 are plain numbers and the colour follows from field 6, so a field added to the
// table must not run into it.
std::unique_ptr<JQ::Pinsel::Filter> buildProbeMaze(const ProbeKeys& keys, ProbeRunSetup&,
                                                   std::string& error) {
    static constexpr ProbeField fields[] = {
        {"shape", 1}, {"size", 2}, {"fillDegree", 3}, {"colourRatio", 4}, {"drawColourOnly", 5}};
    return buildProbeRecordCommand<CFilterMaze>(
        keys, fields, error,
        [](CFilterMaze::Record& r, const std::string& k, const std::string& v) {
            return patternColourKey<CFilterMaze::Record, 6>("colour", r, k, v);
        });
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeLineGradation(const ProbeKeys& keys, ProbeRunSetup&,
                                                            std::string& error) {
    static constexpr ProbeField fields[] = {{"lineType", 1}, {"size", 2}};
    return buildProbeRecordCommand<CFilterLineGradation>(keys, fields, error);
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeBumpy(const ProbeKeys& keys, ProbeRunSetup&,
                                                    std::string& error) {
    static constexpr ProbeField fields[] = {{"levels", 1}, {"distance", 2}};
    return buildProbeRecordCommand<CFilterBumpy>(keys, fields, error);
}

// smoothing=0 turns the engine's final blur off (the command always turns it on), so the grain
// values show as drawn.
std::unique_ptr<JQ::Pinsel::Filter> buildProbeWoodcut(const ProbeKeys& keys, ProbeRunSetup&,
                                                      std::string& error) {
    static constexpr ProbeField fields[] = {{"simplicity", 1}, {"roughness", 2}, {"inkChoice", 3}};
    // smoothing= has no place in the record, so it is split off here and applied after the engine
    // exists.
    ProbeKeys recordKeys;
    bool smoothing = true;
    for (const auto& [key, value] : keys) {
        if (key != "smoothing") {
            recordKeys.emplace_back(key, value);
        } else if (value == "0" || value == "1") {
            // The value is already known to be "0" or "1", so one comparison settles it. A
            // repeated key overrides the earlier one.
            smoothing = value == "1";
        } else {
            error = "bad smoothing=";
            return nullptr;
        }
    }
    // The ink colour starts at field 4, right after the three numbers in the table.
    auto engine = buildProbeRecordCommand<CFilterWoodcut>(
        recordKeys, fields, error,
        [](CFilterWoodcut::Record& r, const std::string& k, const std::string& v) {
            return patternColourKey<CFilterWoodcut::Record, 4>("inkColour", r, k, v);
        });
    // A failed build gives null and is passed on as it is. The cast is unchecked and relies on
    // this command building a FilterWoodcut; should it build another engine type, this line has to
    // change too. Without the key the flag is set to true.
    if (engine) static_cast<FilterWoodcut&>(*engine).smoothing = smoothing;
    return engine;
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbePileup(const ProbeKeys& keys, ProbeRunSetup&,
                                                     std::string& error) {
    static constexpr ProbeField fields[] = {{"pieceType", 1}, {"pieceSize", 2}, {"scatter", 3}};
    return buildProbeRecordCommand<CFilterPileup>(
        keys, fields, error,
        [](CFilterPileup::Record& r, const std::string& k, const std::string& v) {
            // The count goes to the filter class and not to r, so it takes effect at once, even if
            // a later key makes the build fail.
            if (k == "triangles") {
                char* end = nullptr;
                const long n = std::strtol(v.c_str(), &end, 10);
                // Refuses an empty value, trailing text and negative numbers; zero is accepted.
                if (end == v.c_str() || *end != '\0' || n < 0 || n > INT32_MAX) return false;
                FilterPileup::setTriangleCount(static_cast<int32_t>(n));
                return true;
            }
            // Any key other than triangles ends here, so an unknown name is refused by the name
            // test in the template.
            return patternColourKey<CFilterPileup::Record, 4>("paperColour", r, k, v);
        });
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeShake(const ProbeKeys& keys, ProbeRunSetup&,
                                                    std::string& error) {
    static constexpr ProbeField fields[] = {{"amplitude", 1}, {"shakeRate", 2}};
    return buildProbeRecordCommand<CFilterShake>(keys, fields, error);
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeGlass(const ProbeKeys& keys, ProbeRunSetup&,
                                                    std::string& error) {
    // The four values keep neutral names and go to fields 2 to 5 in order, whatever the glass
    // type.
    static constexpr ProbeField fields[] = {
        {"glassType", 1}, {"value1", 2}, {"value2", 3}, {"value3", 4}, {"value4", 5}};
    return buildProbeRecordCommand<CFilterGlass>(keys, fields, error);
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeStainedGlass(const ProbeKeys& keys, ProbeRunSetup&,
                                                           std::string& error) {
    static constexpr ProbeField fields[] = {{"cellSize", 1}, {"edgeRatio", 2}, {"colourShift", 3}};
    return buildProbeRecordCommand<CFilterStainedGlass>(keys, fields, error);
}

}  // namespace

// The strings are the class names of the commands, and each must be paired with the builder for
// that same class.
void registerProbeThirdPatternCommands() {
    registerProbeCommandClass({"CFilterMaze", buildProbeMaze});
    registerProbeCommandClass({"CFilterLineGradation", buildProbeLineGradation});
    registerProbeCommandClass({"CFilterBumpy", buildProbeBumpy});
    registerProbeCommandClass({"CFilterWoodcut", buildProbeWoodcut});
    registerProbeCommandClass({"CFilterPileup", buildProbePileup});
    registerProbeCommandClass({"CFilterShake", buildProbeShake});
    registerProbeCommandClass({"CFilterGlass", buildProbeGlass});
    registerProbeCommandClass({"CFilterStainedGlass", buildProbeStainedGlass});
}

}  // namespace engine_probe
