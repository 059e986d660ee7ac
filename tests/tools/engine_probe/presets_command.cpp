/*
 * Prints what a parameter preset file holds, in a form that can be compared as text. The command
 * reads the file into one data object, prints its header fields, then walks the sets and turns
 * each value into a word for its type followed by the value.
 */
#include "tests/tools/engine_probe/presets_command.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "tests/tools/engine_probe/engine_probe.h"
#include "tools/params/files/param_file.h"

namespace engine_probe {

namespace {

std::string presetValueText(const CBaseParam& value) {
    if (const auto* l = dynamic_cast<const CLongParam*>(&value))
        return "long " + std::to_string(l->value);
    if (const auto* d = dynamic_cast<const CDoubleParam*>(&value)) {
        // 17 significant digits let a double be read back exactly; 0.1 appears as
        // 0.10000000000000001.
        char text[64];
        std::snprintf(text, sizeof text, "double %.17g", d->value);
        return text;
    }
    // Whatever is neither long nor double is taken as a string without a check, so a further
    // parameter type needs its own branch above.
    return "string " + static_cast<const CStringParam&>(value).value;
}

}  // namespace

int presetsCommand(int argc, char** argv) {
    if (argc != 2 || std::strcmp(argv[0], "read") != 0) {
        std::fprintf(stderr, "usage: engine_probe presets read FILE\n");
        return exitUsage;
    }
    ParamFileData data;
    const int32_t whole = data.read(argv[1]);
    // Printed even when the read did not complete; only the exit code depends on that.
    std::printf("read %d\ndescription %s\nsystem %d hidden %d secnum %d sets %d\n", whole,
                data.description.c_str(), data.system, data.hidden, data.setCount,
                data.sets.count());
    for (int32_t i = 0; i < data.sets.count(); ++i) {
        const CParamSet& set = data.sets.at(i);
        std::printf("set %d:", i);
        for (int32_t j = 0; j < set.count(); ++j)
            std::printf("%s %s", j ? "," : "", presetValueText(*set.at(j)).c_str());
        std::printf("\n");
    }
    return whole ? exitOk : exitEngineError;
}

}  // namespace engine_probe
