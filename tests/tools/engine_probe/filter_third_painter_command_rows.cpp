/*
 * Builds and registers the filters of nine painter commands. Eight share one template, which
 * copies the keys, takes seed= out of the copy, applies it in the way chosen for that command and
 * builds the filter from the remaining keys. The neon light has its own builder, with a colour
 * parser and no seed. A seed goes either into the run setup or straight into a counter kept by the
 * filter class, and it is applied before the filter is built.
 */
#include "tests/tools/engine_probe/filter_third_painter_command_rows.h"

#include <charconv>
#include <optional>

#include "filters/third/commands/cfilter_blind.h"
#include "filters/third/commands/cfilter_carpet.h"
#include "filters/third/commands/cfilter_cellophane.h"
#include "filters/third/commands/cfilter_g_pen.h"
#include "filters/third/commands/cfilter_mesh.h"
#include "filters/third/commands/cfilter_neon_light.h"
#include "filters/third/commands/cfilter_ripples.h"
#include "filters/third/commands/cfilter_slash.h"
#include "filters/third/commands/cfilter_winding.h"
#include "tests/tools/engine_probe/filter_command_class.h"

namespace engine_probe {

namespace {

// What seed= sets for a command: the run's time in seconds, the thread's random state, or the
// filter's run counter.
enum class PainterSeed { time, randomState, windingCounter, ripplesCounter };

// Takes seed=N out of the keys and applies it; false (with error) for a bad value.
bool takePainterSeed(ProbeKeys& keys, PainterSeed kind, ProbeRunSetup& setup, std::string& error) {
    // Only the first seed= is taken. A second one stays in the keys and is treated like any other
    // option.
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        if (it->first != "seed") continue;
        int64_t n = 0;
        const std::string& v = it->second;
        const auto [end, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
        // Time may use the full positive int64 range; the other kinds are limited to 32 bits, at
        // most 4294967295.
        const int64_t most = kind == PainterSeed::time ? INT64_MAX : UINT32_MAX;
        if (ec != std::errc() || end != v.data() + v.size() || n < 0 || n > most) {
            error = "bad seed=" + v;
            return false;
        }
        switch (kind) {
            case PainterSeed::time:
                setup.timeSeconds = n;
                break;
            case PainterSeed::randomState:
                setup.randomState = static_cast<uint32_t>(n);
                break;
            case PainterSeed::windingCounter:
                // Values above INT32_MAX wrap to negative: 4294967295 sets the counter to -1. The
                // counter belongs to the class, so it changes at once and not through the setup.
                FilterWinding::setRunCounter(static_cast<int32_t>(n));
                break;
            case PainterSeed::ripplesCounter:
                FilterRipples::setRunCounter(static_cast<int32_t>(n));
                break;
        }
        // The erase has to come last, as v refers to the string inside this element, and the
        // return must follow because the iterator is no longer valid.
        keys.erase(it);
        return true;
    }
    // A missing seed is no error; the setup and the counters keep their values.
    return true;
}

// The field table is a template argument, so it must have static storage, as the namespace-level
// arrays below do. A pointer carries no length, hence kCount: too small a value hides the last
// names, too large a one reads past the array.
template <class Command, PainterSeed kSeed, const ProbeField* kFields, size_t kCount>
std::unique_ptr<JQ::Pinsel::Filter> buildPainter(const ProbeKeys& keys, ProbeRunSetup& setup,
                                                 std::string& error) {
    // The caller's keys are const and the seed has to be removed, so this works on a copy.
    ProbeKeys rest = keys;
    if (!takePainterSeed(rest, kSeed, setup, error)) return nullptr;
    return buildProbeRecordCommand<Command>(rest, std::span(kFields, kCount), error);
}

// colors=R,G,B/R,G,B: the neon and ground colours (16-bit, opaque).
bool neonProbeColours(CFilterNeonLight::Record& record, const std::string& key,
                      const std::string& value) {
    if (key != "colors") return false;
    int32_t v[6];
    const char* p = value.data();
    const char* end = value.data() + value.size();
    for (int32_t i = 0; i < 6; ++i) {
        if (i > 0) {
            // The fourth number begins the second colour, so a slash stands before it and commas
            // before the others: "1,2,3/4,5,6".
            if (p == end || *p != (i == 3 ? '/' : ',')) return false;
            ++p;
        }
        const auto [next, ec] = std::from_chars(p, end, v[i]);
        // The error code is tested first, because v[i] is not set when no number was read.
        if (ec != std::errc() || v[i] < 0 || v[i] > 65535) return false;
        p = next;
    }
    if (p != end) return false;
    // Slot 0 takes numbers 0 to 2 and slot 1 takes 3 to 5. The record is touched only now, so a
    // malformed list leaves both colours unchanged.
    for (int32_t slot = 0; slot < 2; ++slot)
        CFilterNeonLight::setColourOf(
            record, slot,
            JQ::FColor16(static_cast<uint16_t>(v[3 * slot]), static_cast<uint16_t>(v[3 * slot + 1]),
                         static_cast<uint16_t>(v[3 * slot + 2]), 0xFFFF));
    return true;
}

// The setup goes unused here: seed= is not taken out and is in neither the table nor the colour
// parser.
std::unique_ptr<JQ::Pinsel::Filter> buildNeonLight(const ProbeKeys& keys, ProbeRunSetup&,
                                                   std::string& error) {
    static constexpr ProbeField fields[] = {{"position", 1}, {"width", 2}};
    return buildProbeRecordCommand<CFilterNeonLight>(keys, fields, error, neonProbeColours);
}

// When a row is added to one of these tables, the count in its registration below has to grow with
// it.
constexpr ProbeField kCarpetFields[] = {{"size", 1}, {"jitter", 2}};
constexpr ProbeField kWindingFields[] = {{"type", 1}, {"strength", 2}, {"size", 3}};
constexpr ProbeField kRipplesFields[] = {{"waveCount", 1}, {"strength", 2}, {"size", 3}};
constexpr ProbeField kSlashFields[] = {
    {"type", 1}, {"size", 2}, {"randomSize", 3}, {"gradation", 4}};
constexpr ProbeField kBlindFields[] = {
    {"type", 1}, {"size", 2}, {"smoothing", 3}, {"direction", 4}};
constexpr ProbeField kMeshFields[] = {{"type", 1}, {"size", 2}, {"gradation", 3}};
constexpr ProbeField kCellophaneFields[] = {{"shape", 1}, {"size", 2}};
constexpr ProbeField kGPenFields[] = {{"type", 1}, {"amount", 2}, {"size", 3}, {"direction", 4}};

}  // namespace

// Each entry fixes the command class, the meaning of its seed, its table and the number of rows in
// that table.
void registerProbeThirdPainterCommands() {
    registerProbeCommandClass(
        {"CFilterCarpet", buildPainter<CFilterCarpet, PainterSeed::time, kCarpetFields, 2>});
    registerProbeCommandClass(
        {"CFilterWinding",
         buildPainter<CFilterWinding, PainterSeed::windingCounter, kWindingFields, 3>});
    registerProbeCommandClass(
        {"CFilterRipples",
         buildPainter<CFilterRipples, PainterSeed::ripplesCounter, kRipplesFields, 3>});
    registerProbeCommandClass(
        {"CFilterSlash", buildPainter<CFilterSlash, PainterSeed::randomState, kSlashFields, 4>});
    registerProbeCommandClass(
        {"CFilterBlind", buildPainter<CFilterBlind, PainterSeed::time, kBlindFields, 4>});
    registerProbeCommandClass(
        {"CFilterMesh", buildPainter<CFilterMesh, PainterSeed::time, kMeshFields, 3>});
    registerProbeCommandClass(
        {"CFilterCellophane",
         buildPainter<CFilterCellophane, PainterSeed::randomState, kCellophaneFields, 2>});
    registerProbeCommandClass(
        {"CFilterGPen", buildPainter<CFilterGPen, PainterSeed::time, kGPenFields, 4>});
    registerProbeCommandClass({"CFilterNeonLight", buildNeonLight});
}

}  // namespace engine_probe
