/*
 * Runs one gradation import from the command line and prints its messages, its questions with
 * their answers, the outcome and the used slots. The family word chooses the palette's kind and
 * shape, and the options set the mode and the answer. The file is read only after that, so a bad
 * argument is reported first. PrintingPaletteAsker answers in place of a dialog, so the import
 * never waits for a user.
 */
#include "tests/tools/engine_probe/palette_command.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "tests/tools/engine_probe/engine_probe.h"
#include "tests/tools/engine_probe/probe_input.h"
#include "tools/params/gradation/gradation_palette.h"

namespace engine_probe {

namespace {

// Prints every message and question and answers the questions as told.
struct PrintingPaletteAsker : JQ::GradationPaletteAsker {
    // One answer serves every question of the run; it is yes unless answer=no is given.
    bool answer = true;
    void message(const std::string& text, const char* title, Icon) override {
        std::printf("message %s: %s\n", title, text.c_str());
    }
    bool ask(const std::string& text, const char* title, Icon, bool) override {
        std::printf("question %s: %s -> %s\n", title, text.c_str(), answer ? "yes" : "no");
        return answer;
    }
};

int paletteUsage(const char* why) {
    std::fprintf(stderr,
                 "engine_probe palette: %s\nusage: engine_probe palette two0|two1|two2|two3|four|"
                 "multi import FILE [mode=0|1|2] [answer=yes|no]\n",
                 why);
    return exitUsage;
}

}  // namespace

int paletteCommand(int argc, char** argv) {
    // argv holds the family, the operation and the file, in that order; options start at index 3.
    if (argc < 3 || std::strcmp(argv[1], "import") != 0) return paletteUsage("missing arguments");
    const std::string family = argv[0];
    JQ::GradationPalette::Family kind = JQ::GradationPalette::Family::twoColour;
    int32_t shape = 0;
    if (family == "four") {
        kind = JQ::GradationPalette::Family::fourColour;
    } else if (family == "multi") {
        kind = JQ::GradationPalette::Family::multiColour;
    } else if (family.size() == 4 && family.compare(0, 3, "two") == 0 && family[3] >= '0' &&
               family[3] <= '3') {
        // two2 gives shape 2. The four and multi families keep shape 0.
        shape = family[3] - '0';
    } else {
        return paletteUsage("unknown family");
    }
    long mode = 0;
    PrintingPaletteAsker asker;
    for (int i = 3; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg.rfind("mode=", 0) == 0) {
            if (!parseInt(arg.substr(5), 0, 2, mode)) return paletteUsage("mode=0|1|2");
        } else if (arg == "answer=yes" || arg == "answer=no") {
            asker.answer = arg == "answer=yes";
        } else {
            // An unknown option ends with exitRefused, whereas a bad mode value counts as a usage
            // error.
            std::fprintf(stderr, "engine_probe palette: unknown key or value %s\n", argv[i]);
            return exitRefused;
        }
    }
    ParamFileData file;
    if (!file.read(argv[2])) {
        std::printf("the file does not read\n");
        return exitEngineError;
    }
    JQ::GradationPalette palette(kind);
    palette.shape = shape;
    // The palette is emptied before the import, so the slots printed below show what the import
    // made.
    palette.emptyPalette();
    const bool changed = palette.importPalette(file, static_cast<int32_t>(mode), asker);
    std::printf("%s\n", changed ? "imported" : "unchanged");
    for (size_t i = 0; i < palette.slots.size(); ++i) {
        const JQ::GradationParam& slot = palette.slots[i];
        // The number printed is the slot's place in the palette, so skipped slots leave gaps in
        // the numbering.
        if (!slot.used) continue;
        std::printf("slot %zu: type %d sub %d params %d %d stops %zu", i, slot.type, slot.subType,
                    slot.param1, slot.param2, slot.stops.size());
        for (const JQ::GradationStop& s : slot.stops)
            std::printf(" %u,%u,%u@%d", s.red, s.green, s.blue, s.position);
        std::printf("\n");
    }
    return exitOk;
}

}  // namespace engine_probe
