// UZudToneCurveDlg in engine_probe filter. The command's state starts at its defaults, takes the
// block of record=FILE through loadParams, then the levels of levels= on the curve of channel=
// (-1 the RGB composite, 0..2 red, green, blue); the engine is the one the command hands to its
// run when it applies its state without the window (the recorder's way), on an RGB target.
#include "tests/tools/engine_probe/filter_tone_command_row.h"

#include <memory>
#include <string>
#include <vector>

#include "filters/tone_curve/uzud_tone_curve_dlg.h"
#include "tests/tools/engine_probe/filter_command.h"
#include "tests/tools/engine_probe/filter_command_class.h"
#include "tests/tools/engine_probe/probe_input.h"

namespace engine_probe {

namespace {

// Keeps the engine the command starts instead of running it on a view.
class ProbeToneCommand : public UZudToneCurveDlg {
  public:
    std::unique_ptr<JQ::Pinsel::Filter> started;

    void startPreview(std::unique_ptr<JQ::Pinsel::Filter> filter) override {
        started = std::move(filter);
    }
    int32_t targetColorModel() override { return toneModelRGB; }
};

// IB,IW or IB,IW,OB,OW on the 0..255 scale, input black at most input white; gamma 1.00.
bool toneCommandLevels(const std::string& text, ToneCurveLevels& levels) {
    std::vector<long> v;
    if (!filterProbeList(text, v, 0, 255) || (v.size() != 2 && v.size() != 4) || v[0] > v[1])
        return false;
    levels = ToneCurveLevels{};
    levels.inputBlack = static_cast<int32_t>(v[0]);
    levels.inputWhite = static_cast<int32_t>(v[1]);
    if (v.size() == 4) {
        levels.outputBlack = static_cast<int32_t>(v[2]);
        levels.outputWhite = static_cast<int32_t>(v[3]);
    }
    return true;
}

std::unique_ptr<JQ::Pinsel::Filter> buildProbeToneCommand(const ProbeKeys& keys, ProbeRunSetup&,
                                                          std::string& error) {
    ProbeToneCommand command;
    std::vector<uint8_t> block;
    bool haveBlock = false, haveLevels = false;
    ToneCurveLevels levels;
    long channel = -1;
    for (const auto& [key, value] : keys) {
        bool ok = true;
        if (key == "record") {
            ok = readProbeRecordFile(value, block);
            haveBlock = ok;
        } else if (key == "levels") {
            ok = toneCommandLevels(value, levels);
            haveLevels = ok;
        } else if (key == "channel") {
            ok = parseInt(value, -1, 2, channel);
        } else {
            ok = false;
        }
        if (!ok) {
            error = "unknown key or value " + key + "=" + value;
            return nullptr;
        }
    }
    if (haveBlock && !command.loadParams(block.data(), static_cast<int32_t>(block.size()))) {
        error = "record= does not load";
        return nullptr;
    }
    if (haveLevels) {
        if (command.state.colorModel == toneModelNone) command.state.colorModel = toneModelRGB;
        const int index =
            ToneCurveState::curveIndexOf(command.state.colorModel, static_cast<int32_t>(channel));
        if (index < 0) {
            error = "channel= names no curve of the record's model";
            return nullptr;
        }
        command.state.editMode = toneEditLevels;
        command.state.levels[static_cast<size_t>(index)] = levels;
    }
    command.applyLast();
    if (!command.started) error = "the command builds no engine";
    return std::move(command.started);
}

}  // namespace

void registerProbeToneCommand() {
    registerProbeCommandClass({"UZudToneCurveDlg", buildProbeToneCommand});
}

}  // namespace engine_probe
