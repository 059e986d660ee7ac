/*
 * Turns key=value options into ready-made filters for five commands and registers each builder
 * under its class name. A builder keeps a constexpr table from option names to record field
 * indexes and hands it, with the keys and the error string, to buildProbeRecordCommand, which
 * gives back the filter. The tile builder does more: it takes seed= out for the run setup and adds
 * a parser for the colour list. The builders sit in an unnamed namespace, so the rest of the
 * program reaches them only through the registration at the end.
 */
#include "tests/tools/engine_probe/filter_solid_command_rows.h"

#include <charconv>
#include <sstream>

#include "filters/solid/solid_commands.h"
#include "filters/third/base/record_colour.h"
#include "tests/tools/engine_probe/filter_command_class.h"

namespace engine_probe {

namespace {

// colors=R,G,B,A/R,G,B,A/R,G,B,A: colour 1, colour 2 and the background colour (16-bit).
bool solidProbeTileColours(CFilterTile::Record& record, const std::string& key,
                           const std::string& value) {
    // False stands both for a key of another name and for a malformed value; the caller gets no
    // other sign of which it was.
    if (key != "colors") return false;
    std::stringstream in(value);
    std::string colour;
    size_t n = 0;
    while (std::getline(in, colour, '/')) {
        if (n >= 3) return false;
        RecordColour c{};
        const char* p = colour.data();
        const char* end = colour.data() + colour.size();
        for (size_t i = 0; i < 4; ++i) {
            if (i > 0) {
                // The end test comes before the dereference, so a short colour such as "1,2" is
                // refused without reading past its text.
                if (p == end || *p != ',') return false;
                ++p;
            }
            int32_t v = 0;
            const auto [next, ec] = std::from_chars(p, end, v);
            if (ec != std::errc() || v < 0 || v > 65535) return false;
            c[i] = static_cast<uint16_t>(v);
            p = next;
        }
        // Text left after the fourth channel, such as a fifth number, refuses the colour.
        if (p != end) return false;
        // The three colours start at fields 5, 7 and 9, after the four named fields. They are
        // stored one by one, so a fault in the second leaves the first already written.
        setRecordColourAt(record.fields, 5 + 2 * n, c);
        ++n;
    }
    return n == 3;
}

// seed=S: the seconds the tile engine seeds its offsets from (as time=).
std::unique_ptr<JQ::Pinsel::Filter> buildProbeTile(const ProbeKeys& keys, ProbeRunSetup& setup,
                                                   std::string& error) {
    static constexpr ProbeField fields[] = {
        {"shape", 1}, {"size", 2}, {"move", 3}, {"background", 4}};
    // seed= is no field of the record, so it is held back and only the other keys go on.
    ProbeKeys rest;
    for (const auto& [key, value] : keys) {
        if (key != "seed") {
            rest.emplace_back(key, value);
            continue;
        }
        int64_t seconds = 0;
        const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), seconds);
        // The end test refuses trailing text such as "12s", which from_chars alone would read as
        // 12.
        if (ec != std::errc() || end != value.data() + value.size() || seconds < 0) {
            error = "bad seed=" + value;
            return nullptr;
        }
        // With several seed= keys the last one counts.
        setup.timeSeconds = seconds;
    }
    return buildProbeRecordCommand<CFilterTile>(rest, fields, error, solidProbeTileColours);
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeTwist(const ProbeKeys& keys, ProbeRunSetup&,
                                                    std::string& error) {
    static constexpr ProbeField fields[] = {{"size", 1}, {"direction", 2}};
    return buildProbeRecordCommand<CFilterTwist>(keys, fields, error);
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbePatchwork(const ProbeKeys& keys, ProbeRunSetup&,
                                                        std::string& error) {
    // The names cover indexes 1 to 6; none of them reaches field 0.
    static constexpr ProbeField fields[] = {{"type", 1},      {"size", 2},  {"mode", 3},
                                            {"threshold", 4}, {"phase", 5}, {"steady", 6}};
    return buildProbeRecordCommand<CFilterPatchwork>(keys, fields, error);
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeBead(const ProbeKeys& keys, ProbeRunSetup&,
                                                   std::string& error) {
    static constexpr ProbeField fields[] = {{"size", 1}, {"transparent", 2}, {"texture", 3}};
    return buildProbeRecordCommand<CFilterBead>(keys, fields, error);
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeCircle(const ProbeKeys& keys, ProbeRunSetup&,
                                                     std::string& error) {
    static constexpr ProbeField fields[] = {{"size", 1}, {"enlarge", 2}};
    return buildProbeRecordCommand<CFilterCircle>(keys, fields, error);
}

}  // namespace

// A new builder needs a line here, since nothing else refers to it.
void registerProbeSolidCommands() {
    registerProbeCommandClass({"CFilterTile", buildProbeTile});
    registerProbeCommandClass({"CFilterTwist", buildProbeTwist});
    registerProbeCommandClass({"CFilterPatchwork", buildProbePatchwork});
    registerProbeCommandClass({"CFilterBead", buildProbeBead});
    registerProbeCommandClass({"CFilterCircle", buildProbeCircle});
}

}  // namespace engine_probe
