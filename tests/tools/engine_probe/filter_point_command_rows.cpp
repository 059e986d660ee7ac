/*
 * Registers probe builders for the point, blur, edge, noise and similar filter commands. Most are
 * one template instantiated with a command class and a table of its keys, which forwards to the
 * shared record builder. Scroll and the custom matrix have their own builders because some of
 * their values fill many fields at once, and they pass a handler for those keys.
 */
#include "tests/tools/engine_probe/filter_point_command_rows.h"

#include <sstream>

#include "filters/records/filter_point_commands.h"
#include "filters/records/filter_retouch_commands.h"
#include "tests/tools/engine_probe/filter_command_class.h"
#include "tests/tools/engine_probe/probe_input.h"

namespace engine_probe {

namespace {

// The number beside each key is the index of the record field it sets. The tables live at
// namespace scope because the row template takes them by reference as template arguments, which
// needs static storage.
constexpr ProbeField kBalanceFields[] = {{"range", 1}, {"cyan", 2}, {"magenta", 3}, {"yellow", 4}};
constexpr ProbeField kContrastFields[] = {{"contrast", 1}, {"brightness", 2}};
constexpr ProbeField kNichiFields[] = {{"threshold", 1}, {"method", 2}};
constexpr ProbeField kLevelsFields[] = {{"levels", 1}};
constexpr ProbeField kScrollFields[] = {{"dx", 1}, {"dy", 2}, {"background", 3}};
// The flag marks the radius as floating point. Four commands share this table: the three blurs and
// the unsharp mask.
constexpr ProbeField kBlurFields[] = {{"radius", 1, true}};
// Shared by the edge sharpener and the outline emphasis, whose records both keep the strength in
// field 1.
constexpr ProbeField kStrengthFields[] = {{"strength", 1}};
constexpr ProbeField kSoftFields[] = {{"radius", 1}};
constexpr ProbeField kOutlineFields[] = {{"type", 1}};
constexpr ProbeField kScratchFields[] = {{"direction", 1}, {"correct", 2}};
constexpr ProbeField kNoiseFields[] = {{"density", 1}, {"color", 2}};
constexpr ProbeField kRangeFields[] = {{"range", 1}};
constexpr ProbeField kInterlaceFields[] = {{"base", 1}, {"method", 2}};
constexpr ProbeField kCustomFields[] = {{"divisor", 1}, {"offset", 2}};

// Splits text at sep into whole numbers in lo..hi; false unless exactly count of them.
bool probeNumbers(const std::string& text, char sep, size_t count, long lo, long hi,
                  std::vector<long>& out) {
    std::stringstream in(text);
    std::string part;
    out.clear();
    while (std::getline(in, part, sep)) {
        long v = 0;
        // The range is tested for each part as it is read, and the count once at the end, so both
        // "1,2" and "1,2,3,4,5" fail when four numbers are wanted.
        if (!parseInt(part, lo, hi, v)) return false;
        out.push_back(v);
    }
    return out.size() == count;
}

// colors=R,G,B,A/R,G,B,A/R,G,B,A: the three drawing colours, as the runner hands them over.
bool probeScrollColours(CFilterScroll::Record& record, const std::string& key,
                        const std::string& value) {
    if (key != "colors") return false;
    std::stringstream in(value);
    std::string colour;
    std::array<std::array<uint16_t, 4>, 3> colours{};
    size_t n = 0;
    while (std::getline(in, colour, '/')) {
        std::vector<long> v;
        // The test n >= 3 has to come first: it stops a fourth colour before colours[n] would be
        // written past the end of the array.
        if (n >= 3 || !probeNumbers(colour, ',', 4, 0, 65535, v)) return false;
        for (size_t i = 0; i < 4; ++i) colours[n][i] = static_cast<uint16_t>(v[i]);
        ++n;
    }
    if (n != 3) return false;
    // setColors works on the command's static record, not on the one being built. The static
    // record is therefore saved, given the colours, read back and restored, so this key leaves no
    // trace in it. All parsing is done before this point, so a bad value returns without touching
    // it.
    const CFilterScroll::Record kept = CFilterScroll::staticRecord();
    CFilterScroll::setColors(colours);
    // Only the colour fields, 4 to 9, are copied, so dx, dy and background in fields 1 to 3 keep
    // what their own keys set.
    for (size_t i = 4; i < 10; ++i) record.fields[i] = CFilterScroll::staticRecord().fields[i];
    CFilterScroll::staticRecord() = kept;
    return true;
}

// weights=w1,...,w25: the 5 x 5 kernel row by row.
bool probeCustomWeights(CFilterCustum::Record& record, const std::string& key,
                        const std::string& value) {
    std::vector<long> v;
    if (key != "weights" || !probeNumbers(value, ',', 25, INT32_MIN, INT32_MAX, v)) return false;
    // The weights follow the divisor and offset and fill fields 3 to 27. The weight at row r,
    // column c, both from 0, lands in field 3 + 5 * r + c, so the centre one is field 15.
    for (size_t i = 0; i < 25; ++i) record.fields[3 + i] = static_cast<int32_t>(v[i]);
    return true;
}

// Passing the table as a template argument gives each command a plain function of the common
// builder type, so it can be stored in a row without any captured state.
template <class Command, const auto& Fields>
std::unique_ptr<JQ::Pinsel::Filter> buildProbeRow(const ProbeKeys& keys, ProbeRunSetup&,
                                                  std::string& error) {
    return buildProbeRecordCommand<Command>(keys, Fields, error);
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeScroll(const ProbeKeys& keys, ProbeRunSetup&,
                                                     std::string& error) {
    return buildProbeRecordCommand<CFilterScroll>(keys, kScrollFields, error, probeScrollColours);
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeCustum(const ProbeKeys& keys, ProbeRunSetup&,
                                                     std::string& error) {
    return buildProbeRecordCommand<CFilterCustum>(keys, kCustomFields, error, probeCustomWeights);
}

}  // namespace

// A new command without special keys needs just a table above and a row here. One with a value
// that spans fields also needs a handler and its own builder, as scroll has.
void registerProbePointCommands() {
    const ProbeCommandClass rows[] = {
        {"CFilterColorBalance", buildProbeRow<CFilterColorBalance, kBalanceFields>},
        {"CFilterContrast", buildProbeRow<CFilterContrast, kContrastFields>},
        {"CFilterNichi", buildProbeRow<CFilterNichi, kNichiFields>},
        {"CFilterPostalization", buildProbeRow<CFilterPostalization, kLevelsFields>},
        {"CFilterScroll", buildProbeScroll},
        {"CFilterShadingGauss", buildProbeRow<CFilterShadingGauss, kBlurFields>},
        {"CFilterShadingEdge", buildProbeRow<CFilterShadingEdge, kBlurFields>},
        {"CFilterShadingNoEdge", buildProbeRow<CFilterShadingNoEdge, kBlurFields>},
        {"CFilterUnSharpMask", buildProbeRow<CFilterUnSharpMask, kBlurFields>},
        {"CFilterSharpEdge", buildProbeRow<CFilterSharpEdge, kStrengthFields>},
        {"CFilterSoft", buildProbeRow<CFilterSoft, kSoftFields>},
        {"CFilterOutlineSampling", buildProbeRow<CFilterOutlineSampling, kOutlineFields>},
        {"CFilterOutlineEmphasis", buildProbeRow<CFilterOutlineEmphasis, kStrengthFields>},
        {"CFilterScratchnoise", buildProbeRow<CFilterScratchnoise, kScratchFields>},
        {"CFilterNoise", buildProbeRow<CFilterNoise, kNoiseFields>},
        {"CFilterMaxOfLight", buildProbeRow<CFilterMaxOfLight, kRangeFields>},
        {"CFilterMinOfLight", buildProbeRow<CFilterMinOfLight, kRangeFields>},
        {"CFilterInterlace", buildProbeRow<CFilterInterlace, kInterlaceFields>},
        {"CFilterCustum", buildProbeCustum},
    };
    for (const ProbeCommandClass& row : rows) registerProbeCommandClass(row);
}

}  // namespace engine_probe
