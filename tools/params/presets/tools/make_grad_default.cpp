// Writes GradDefault.YGR, the factory gradations a palette reset takes: a few of each dialog
// family, our own designs. Usage: make_grad_default OUT.YGR
#include <cstdio>
#include <initializer_list>

#include "tools/params/gradation/gradation_palette.h"

namespace {

// Colour parts run from 0 to 65535. Positions rise from 0 to 1000 in the colour runs, while the
// corner and two-colour designs give 0 for every stop.
struct FactoryStop {
    int32_t red, green, blue, position;
};

void addGradation(ParamFileData& data, int32_t type, int32_t subType, int32_t param1,
                  int32_t param2, std::initializer_list<FactoryStop> stops) {
    // The set is one flat run of numbers with no stop count: four leading values, then five for
    // each stop. Two stops make 14 values and six make 34, so an added or dropped value shifts the
    // meaning of all that follow.
    CParamSet& set = data.sets.addSet();
    for (int32_t v : {type, subType, param1, param2}) set.add(std::make_unique<CLongParam>(v));
    for (const FactoryStop& s : stops)
        for (int32_t v : {s.red, s.green, s.blue, 0xFFFF, s.position})
            set.add(std::make_unique<CLongParam>(v));
}

constexpr int32_t kFull = 65535;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_grad_default OUT.YGR\n");
        return 1;
    }
    ParamFileData data;
    data.description = JQ::GradationPalette::kDescription;
    // Four colours at the corners, one per colour model.
    const FactoryStop warm[] = {{kFull, 0, 0, 0}, {kFull, kFull, 0, 0}, {0, 0, kFull, 0},
                                {kFull, kFull, kFull, 0}};
    const FactoryStop cool[] = {{0, 16384, kFull, 0}, {0, kFull, 32768, 0}, {32768, 0, kFull, 0},
                                {0, 0, 0, 0}};
    for (int32_t model = 0; model < 6; ++model) {
        // Even models (0, 2, 4) take the warm corners and odd ones the cool, giving three sets of
        // each. Both arrays need four entries, as all four are read below.
        const FactoryStop* c = model % 2 == 0 ? warm : cool;
        addGradation(data, 0, model, 0, 0, {c[0], c[1], c[2], c[3]});
    }
    // Two colours for each shape.
    for (int32_t shape = 0; shape < 4; ++shape) {
        // Each shape gets two designs that differ in colours and in both parameters, so this loop
        // adds eight sets.
        addGradation(data, 1, shape, 3, 50, {{kFull, kFull, kFull, 0}, {0, 0, 0, 0}});
        addGradation(data, 1, shape, 6, 20, {{kFull, 32768, 0, 0}, {0, 8192, 32768, 0}});
    }
    // Colour runs.
    addGradation(data, 2, 0, 0, 0,
                 {{kFull, 0, 0, 0},
                  {kFull, kFull, 0, 200},
                  {0, kFull, 0, 400},
                  {0, kFull, kFull, 600},
                  {0, 0, kFull, 800},
                  {kFull, 0, kFull, 1000}});
    addGradation(data, 2, 0, 0, 0,
                 {{8192, 0, 24576, 0}, {kFull, 16384, 0, 550}, {kFull, 57344, 32768, 1000}});
    addGradation(data, 2, 0, 0, 0, {{0, 0, 0, 0}, {kFull, kFull, kFull, 1000}});
    // All 17 sets are gathered in memory before the one write; if it fails, the exit code of 1
    // tells the calling build step.
    if (!data.write(argv[1])) {
        std::fprintf(stderr, "make_grad_default: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
