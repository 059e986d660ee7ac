/*
 * Builds filter objects for seven effect commands from key=value pairs and registers each builder
 * under its command's class name. Six builders only pair key names with numbers and leave the
 * reading of the keys to buildProbeRecordCommand. The crack builder walks its keys itself, because
 * its record holds a list of points; it edits a local record and hands that to
 * CFilterCrack::apply. The builders sit in an unnamed namespace, so the registration function is
 * the way to reach them and has to run before a class name can be looked up.
 */
#include "tests/tools/engine_probe/filter_third_twopass_command_rows.h"

#include <charconv>
#include <string>
#include <vector>

#include "filters/third/commands/filter_color_quantize_command.h"
#include "filters/third/commands/filter_crack_command.h"
#include "filters/third/commands/filter_kaleidoscope2_command.h"
#include "filters/third/commands/filter_metallic_command.h"
#include "filters/third/commands/filter_radiation_grad_command.h"
#include "filters/third/commands/filter_radiation_mozaic_command.h"
#include "filters/third/commands/filter_self_copy_command.h"
#include "tests/tools/engine_probe/filter_command_class.h"

namespace engine_probe {

namespace {

// The unnamed ProbeRunSetup parameter is not needed here; it stays because the builders share the
// one signature that registration takes.
std::unique_ptr<JQ::Pinsel::Filter> buildProbeMetallic(const ProbeKeys& keys, ProbeRunSetup&,
                                                       std::string& error) {
    static constexpr ProbeField fields[] = {{"degree", 1}, {"basePoint", 2}};
    return buildProbeRecordCommand<CFilterMetallic>(keys, fields, error);
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeRadiationGrad(const ProbeKeys& keys, ProbeRunSetup&,
                                                            std::string& error) {
    static constexpr ProbeField fields[] = {
        {"centreX", 1}, {"centreY", 2}, {"gradation", 3}, {"lines", 4}, {"ringSize", 5}};
    return buildProbeRecordCommand<CFilterRadiationGrad>(keys, fields, error);
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeKaleidoscope2(const ProbeKeys& keys, ProbeRunSetup&,
                                                            std::string& error) {
    static constexpr ProbeField fields[] = {
        {"type", 1}, {"lines", 2}, {"left", 3}, {"top", 4}, {"size", 5}};
    return buildProbeRecordCommand<CFilterKaleidoscope2>(keys, fields, error);
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeSelfCopy(const ProbeKeys& keys, ProbeRunSetup&,
                                                       std::string& error) {
    static constexpr ProbeField fields[] = {{"ratio", 1},   {"angle", 2},   {"minRatio", 3},
                                            {"centreX", 4}, {"centreY", 5}, {"clip", 6}};
    return buildProbeRecordCommand<CFilterSelfCopy>(keys, fields, error);
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeRadiationMozaic(const ProbeKeys& keys, ProbeRunSetup&,
                                                              std::string& error) {
    // The numbers belong to this effect alone: type takes 1 here, which puts the centre at 2 and
    // 3, while the radiation gradation has it at 1 and 2 and the self copy at 4 and 5. A table
    // copied from another builder would send centreX to the wrong number.
    static constexpr ProbeField fields[] = {
        {"type", 1}, {"centreX", 2}, {"centreY", 3}, {"clearRate", 4}, {"changeRate", 5}};
    return buildProbeRecordCommand<CFilterRadiationMozaic>(keys, fields, error);
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeColorQuantize(const ProbeKeys& keys, ProbeRunSetup&,
                                                            std::string& error) {
    static constexpr ProbeField fields[] = {{"method", 1}, {"dither", 2}};
    return buildProbeRecordCommand<CFilterColorQuantize>(keys, fields, error);
}

// Accepts text only if the whole of it is one decimal number within lo..hi. Empty text, a leading
// blank or plus sign, and a tail as in "12x" all fail. A number outside the range is still written
// to out, so callers may use out only after true.
bool probeCrackNumber(const std::string& text, int64_t lo, int64_t hi, int64_t& out) {
    const char* end = text.data() + text.size();
    // Parsing into 64 bits lets a value just past 32 bits, such as 2147483648, be read exactly and
    // then refused by the range test.
    const auto [at, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && at == end && out >= lo && out <= hi;
}

// points=x,y/x,y/...: one to the record's point limit, each coordinate a whole number.
bool probeCrackPoints(const std::string& text, std::vector<FilterCrack::Point>& points) {
    // A repeated points= key replaces the earlier list instead of adding to it. After a failure
    // the list may hold the points read so far.
    points.clear();
    size_t start = 0;
    // The test is <= so that an empty piece at the end is still looked at: in "1,2/" start becomes
    // 4, equal to the size, and the empty item fails for want of a comma. Empty text fails the
    // same way.
    while (start <= text.size()) {
        const size_t slash = std::min(text.find('/', start), text.size());
        const std::string item = text.substr(start, slash - start);
        const size_t comma = item.find(',');
        int64_t x = 0, y = 0;
        // The missing comma is tested first because npos + 1 would wrap to 0. A second comma stays
        // in the y part, where the number parser refuses it.
        if (comma == std::string::npos ||
            !probeCrackNumber(item.substr(0, comma), INT32_MIN, INT32_MAX, x) ||
            !probeCrackNumber(item.substr(comma + 1), INT32_MIN, INT32_MAX, y))
            return false;
        points.push_back({static_cast<int32_t>(x), static_cast<int32_t>(y)});
        // Checked after the push, so exactly kPointLimit points pass and one more fails.
        if (static_cast<int32_t>(points.size()) > CrackRecord::kPointLimit) return false;
        start = slash + 1;
    }
    return !points.empty();
}

// The crack record has no tag and a variable length: its own keys.
std::unique_ptr<JQ::Pinsel::Filter> buildProbeCrack(const ProbeKeys& keys, ProbeRunSetup&,
                                                    std::string& error) {
    CrackRecord record = CFilterCrack::staticRecord();
    for (const auto& [key, value] : keys) {
        int64_t n = 0;
        if (key == "record") {
            std::vector<uint8_t> bytes;
            if (!readProbeRecordFile(value, bytes) || !record.load(bytes)) {
                error = "record= does not load: " + value;
                return nullptr;
            }
        } else if (key == "degree" && probeCrackNumber(value, INT32_MIN, INT32_MAX, n)) {
            record.degree = static_cast<int32_t>(n);
        } else if (key == "transparent" && probeCrackNumber(value, INT32_MIN, INT32_MAX, n)) {
            record.transparent = static_cast<int32_t>(n);
        } else if (key == "points" && probeCrackPoints(value, record.points)) {
        } else if (key == "seed" && probeCrackNumber(value, 0, UINT32_MAX, n)) {
            // The run counter the run seeds its random numbers with.
            FilterCrack::setRunCounter(static_cast<uint32_t>(n));
        } else {
            // A known key with a bad value also ends up here, since its parser is part of the
            // branch condition; one message therefore covers both cases.
            error = "unknown key or value " + key + "=" + value;
            return nullptr;
        }
    }
    // A seed= value went to the class's static run counter during the loop, so it is in place
    // before this call.
    return CFilterCrack::apply(record);
}

}  // namespace

void registerProbeThirdTwoPassCommands() {
    registerProbeCommandClass({"CFilterMetallic", buildProbeMetallic});
    registerProbeCommandClass({"CFilterRadiationGrad", buildProbeRadiationGrad});
    registerProbeCommandClass({"CFilterKaleidoscope2", buildProbeKaleidoscope2});
    registerProbeCommandClass({"CFilterSelfCopy", buildProbeSelfCopy});
    registerProbeCommandClass({"CFilterRadiationMozaic", buildProbeRadiationMozaic});
    registerProbeCommandClass({"CFilterCrack", buildProbeCrack});
    registerProbeCommandClass({"CFilterColorQuantize", buildProbeColorQuantize});
}

}  // namespace engine_probe
