/*
 * Builds and registers the filters of eight picture commands. Seven go through a table of option
 * names and the common record builder. The stereogram cannot, because its record has named members
 * and a path instead of a plain array of fields: its builder edits a copy of the command's static
 * record key by key, installs a loader for the pattern picture and then applies the record. Both
 * ways end in a filter, or in null with an error text.
 */
#include "tests/tools/engine_probe/filter_third_picture_command_rows.h"

#include <array>
#include <span>
#include <string>
#include <vector>

#include "filters/third/commands/filter_blot_command.h"
#include "filters/third/commands/filter_bubble_command.h"
#include "filters/third/commands/filter_kaleidoscope_command.h"
#include "filters/third/commands/filter_kyoku_zahyo_command.h"
#include "filters/third/commands/filter_pale_color_command.h"
#include "filters/third/commands/filter_spread_command.h"
#include "filters/third/commands/filter_stereoview_command.h"
#include "filters/third/commands/filter_stone_pavement_command.h"
#include "filters/third/engines/filter_stereoview_pattern.h"
#include "tests/tools/engine_probe/filter_command_class.h"
#include "tests/tools/engine_probe/pam_layer.h"

namespace engine_probe {

namespace {

// The stereogram's pattern picture: a PAM file (RGB or RGB_ALPHA) named by the path's bytes.
std::unique_ptr<JQ::FBitmap> pictureProbePattern(const std::string& path) {
    // The reader's message ends with this call; the loader's caller sees only the returned bitmap
    // pointer.
    std::string error;
    return readPamLayer(path.c_str(), kAnyRgbPam, error);
}

// The stereogram's record carries a path: record=FILE is its parameter block (16 bytes and the
// path), path= sets the path.
std::unique_ptr<JQ::Pinsel::Filter> buildProbeStereoview(const ProbeKeys& keys, ProbeRunSetup&,
                                                         std::string& error) {
    // The indexes refer to the temporary array in the loop below, so the order here, in the array
    // and in the copying back must agree.
    static constexpr ProbeField fields[] = {
        {"tag", 0}, {"period", 1}, {"depth", 2}, {"marks", 3}, {"mode", 4}};
    // A copy, so the keys alter this record and not the static one it starts from.
    StereoviewRecord record = CFilterStereoview::staticRecord();
    for (const auto& [key, value] : keys) {
        // Filled again for each key, so that it holds what an earlier record= has loaded. Filled
        // once before the loop, it would let a later period= write the old numbers back over the
        // loaded ones.
        std::array<int32_t, 5> numbers{record.tag, record.period, record.depth, record.marks,
                                       record.mode};
        // Keys apply in the order given, so a record file belongs before the options that are to
        // change its values.
        if (key == "record") {
            std::vector<uint8_t> bytes;
            if (!readProbeRecordFile(value, bytes) || !record.load(bytes)) {
                error = "record= does not load: " + value;
                return nullptr;
            }
        } else if (key == "path") {
            // The path is taken as given, without a check; an empty one is accepted here as well.
            record.path = value;
        } else if (setProbeRecordField(numbers, fields, key, value)) {
            // With period=40 the setter changes numbers[1] and the other four return unchanged.
            record.tag = numbers[0];
            record.period = numbers[1];
            record.depth = numbers[2];
            record.marks = numbers[3];
            record.mode = numbers[4];
        } else {
            error = "unknown key or value " + key + "=" + value;
            return nullptr;
        }
    }
    // Set before apply, so the loader is in place for any pattern the engine asks for. It is a
    // plain function with no captured state, so the pointer stays valid for the whole run, and
    // nothing here resets it afterwards.
    setStereoPatternLoader(&pictureProbePattern);
    std::unique_ptr<JQ::Pinsel::Filter> engine = CFilterStereoview::apply(record);
    // The builder reports failure through a null result, and this gives it a message.
    if (!engine) error = "the record builds no engine";
    return engine;
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeKaleidoscope(const ProbeKeys& keys, ProbeRunSetup&,
                                                           std::string& error) {
    // Only angle sets the third member; the other rows leave it at its default.
    static constexpr ProbeField fields[] = {{"divisions", 1}, {"angle", 2, true}, {"reflect", 3}};
    return buildProbeRecordCommand<CFilterKaleidoscope>(keys, fields, error);
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeSpread(const ProbeKeys& keys, ProbeRunSetup&,
                                                     std::string& error) {
    static constexpr ProbeField fields[] = {{"rate", 1}, {"angle", 2}};
    return buildProbeRecordCommand<CFilterSpread>(keys, fields, error);
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeStonePavement(const ProbeKeys& keys, ProbeRunSetup&,
                                                            std::string& error) {
    static constexpr ProbeField fields[] = {{"size", 1}, {"joint", 2}, {"roundness", 3}};
    return buildProbeRecordCommand<CFilterStonePavement>(keys, fields, error);
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbePaleColor(const ProbeKeys& keys, ProbeRunSetup&,
                                                        std::string& error) {
    static constexpr ProbeField fields[] = {{"brightness", 1}, {"edge", 2}};
    return buildProbeRecordCommand<CFilterPaleColor>(keys, fields, error);
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeBlot(const ProbeKeys& keys, ProbeRunSetup&,
                                                   std::string& error) {
    static constexpr ProbeField fields[] = {{"size", 1}, {"threshold", 2}};
    return buildProbeRecordCommand<CFilterBlot>(keys, fields, error);
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeBubble(const ProbeKeys& keys, ProbeRunSetup&,
                                                     std::string& error) {
    // The reserved field can be set like the others, so the four names cover indexes 1 to 4
    // without a gap.
    static constexpr ProbeField fields[] = {
        {"size", 1}, {"reserved", 2}, {"variation", 3}, {"distortion", 4}};
    return buildProbeRecordCommand<CFilterBubble>(keys, fields, error);
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeKyokuZahyo(const ProbeKeys& keys, ProbeRunSetup&,
                                                         std::string& error) {
    static constexpr ProbeField fields[] = {{"mode", 1}};
    return buildProbeRecordCommand<CFilterKyokuZahyo>(keys, fields, error);
}

}  // namespace

// The builders are passed as function pointers and run only when called with a set of keys, so
// registering builds no filter.
void registerProbeThirdPictureCommands() {
    registerProbeCommandClass({"CFilterStereoview", buildProbeStereoview});
    registerProbeCommandClass({"CFilterKaleidoscope", buildProbeKaleidoscope});
    registerProbeCommandClass({"CFilterSpread", buildProbeSpread});
    registerProbeCommandClass({"CFilterStonePavement", buildProbeStonePavement});
    registerProbeCommandClass({"CFilterPaleColor", buildProbePaleColor});
    registerProbeCommandClass({"CFilterBlot", buildProbeBlot});
    registerProbeCommandClass({"CFilterBubble", buildProbeBubble});
    registerProbeCommandClass({"CFilterKyokuZahyo", buildProbeKyokuZahyo});
}

}  // namespace engine_probe
