// Writes the factory recorders, Recorder.ini, beside the program at build time: the list the
// recorder book falls back to and restores with "初期値に戻す".
#include <cstdio>
#include <initializer_list>

#include "recorder/recorder_file.h"

namespace {

// A recorder in the Recorder menu with steps of the one-shot filters (no block, no dialog).
std::unique_ptr<CMacro> factoryRecorder(const char* cp932Name,
                                        std::initializer_list<int32_t> codes) {
    auto recorder = std::make_unique<CMacro>();
    recorder->name = cp932Name;
    recorder->inMenu = 1;
    recorder->expanded = 0;
    for (int32_t code : codes)
        recorder->steps.push_back(std::make_unique<CMacroCmd>(code, false, true, false));
    return recorder;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_default_recorders OUT\n");
        return 1;
    }
    MacroList list;
    // "グレー化" and "反転" in CP932, with the codes of the grey and invert filters.
    list.push_back(factoryRecorder("\x83\x4f\x83\x8c\x81\x5b\x89\xbb", {511}));
    list.push_back(factoryRecorder("\x94\xbd\x93\x5d", {501}));
    if (!saveRecorderFile(argv[1], list)) {
        std::fprintf(stderr, "make_default_recorders: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
