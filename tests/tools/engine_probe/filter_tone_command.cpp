// FilterToneCurve in engine_probe filter. curve=FILE reads 256 whole numbers (0..65535,
// separated by white space) as the curve of the single record; channel=N picks its plane (-1
// every plane); curve=auto replaces the records with the levels curve of the layer when the run
// begins.
#include "tests/tools/engine_probe/filter_tone_command.h"

#include <array>
#include <fstream>
#include <memory>
#include <string>

#include "engine/filter/tone/filter_tone_curve.h"
#include "tests/tools/engine_probe/filter_command.h"
#include "tests/tools/engine_probe/probe_input.h"

namespace engine_probe {

namespace {

using namespace JQ;
using namespace JQ::Pinsel;

// Takes the levels curve from the target when the run begins.
struct ProbeToneCurve : FilterToneCurve {
    bool automatic = false;
    bool begin(DocImageState* doc, Engine& engine) override {
        if (automatic) autoLevels(engine);
        return FilterToneCurve::begin(doc, engine);
    }
};

bool toneProbeCurveFile(const std::string& path, std::array<int32_t, 256>& curve) {
    std::ifstream in(path);
    for (int32_t& v : curve) {
        long value = -1;
        if (!(in >> value) || value < 0 || value > 65535) return false;
        v = static_cast<int32_t>(value);
    }
    return true;
}

bool toneProbeKey(Filter& f, const std::string& key, const std::string& value) {
    auto& tone = static_cast<ProbeToneCurve&>(f);
    if (key == "channel") {
        long channel = 0;
        if (!parseInt(value, -1, 255, channel)) return false;
        tone.curves.setSingleChannel(static_cast<int32_t>(channel));
        return true;
    }
    if (key != "curve") return false;
    if (value == "auto") {
        tone.automatic = true;
        return true;
    }
    std::array<int32_t, 256> curve{};
    if (!toneProbeCurveFile(value, curve)) return false;
    tone.curves.setSingleCurve(curve.data());
    return true;
}

std::unique_ptr<Filter> toneProbeMake() {
    return std::make_unique<ProbeToneCurve>();
}

}  // namespace

void registerProbeToneCurve() {
    registerProbeFilterClass({"FilterToneCurve", toneProbeMake, toneProbeKey});
}

}  // namespace engine_probe
