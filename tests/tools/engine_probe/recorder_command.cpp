/*
 * Loads recorder files to dump them as text or copy them, and lists the command table. Dump and
 * copy share one loader that tells an unopenable file from a refused one. They differ afterwards:
 * dump still prints what was read before a refusal, while copy stops.
 */
#include "tests/tools/engine_probe/recorder_command.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "app/text/cp932_convert.h"
#include "recorder/macro_command_table.h"
#include "recorder/recorder_file.h"
#include "tests/tools/engine_probe/engine_probe.h"

namespace {

// CP932 text as UTF-8, or as hex bytes in angle brackets when it is not valid CP932.
std::string recorderPrintable(const std::string& cp932) {
    if (std::optional<std::string> utf8 = utf8FromCp932Text(cp932)) return *utf8;
    std::string hex = "<";
    // Room for two hex digits and the terminator. The bytes 82 ff come out as <82ff>.
    char buffer[4];
    for (unsigned char c : cp932) {
        std::snprintf(buffer, sizeof buffer, "%02x", c);
        hex += buffer;
    }
    return hex + ">";
}

// Prints one line per recorder and an indented line per step. Names and messages are held as
// CP932, so they are converted for output.
void dumpRecorders(const MacroList& list) {
    std::printf("recorders %zu\n", list.size());
    for (const auto& r : list) {
        std::printf(
            "recorder \"%s\" format 0x%x flags %u %u expanded %u key %d shift %u ctrl %u "
            "menu %u steps %zu\n",
            recorderPrintable(r->name).c_str(), static_cast<unsigned>(r->formatWord), r->flagA,
            r->flagB, r->expanded, r->key, r->shift, r->ctrl, r->inMenu, r->steps.size());
        for (const auto& step : r->steps) {
            const CMacroBase& command = *step->command();
            std::string name;
            command.getName(name);
            std::printf(
                "  step %d kind %d dialog %d active %d reserved %d message-on %d "
                "continue %d params %d name \"%s\" message \"%s\"\n",
                command.getCode(), targetKindOfCode(command.getCode()), step->showDialog(),
                step->active(), step->reserved(), step->messageOn(), step->continueAllowed(),
                command.paramLength(), name.c_str(), recorderPrintable(step->getMessage()).c_str());
        }
    }
}

int recorderUsage() {
    std::fprintf(stderr, "usage: engine_probe recorder dump FILE | copy IN OUT | codes\n");
    return engine_probe::exitUsage;
}

// 1 when the file cannot be read at all, 3 when its header or records are refused.
int loadForProbe(const char* path, MacroList& list) {
    // Opened once just to tell a missing or unreadable file from one whose content is refused,
    // since the loader returns only true or false.
    if (FILE* f = std::fopen(path, "rb"))
        std::fclose(f);
    else {
        std::fprintf(stderr, "cannot open %s\n", path);
        return engine_probe::exitUsage;
    }
    if (loadRecorderFile(path, list)) return engine_probe::exitOk;
    // list keeps the recorders read before the refusal, and the count tells how many.
    std::fprintf(stderr, "refused: %s (%zu recorders read)\n", path, list.size());
    return engine_probe::exitRefused;
}

}  // namespace

namespace engine_probe {

int recorderCommand(int argc, char** argv) {
    if (argc < 1) return recorderUsage();
    if (std::strcmp(argv[0], "codes") == 0 && argc == 1) {
        // The name is printed by length, so it need not end in a null character.
        for (const MacroCommandRow& row : MacroCommandTable)
            std::printf("%d %d %d %d %.*s\n", row.code, row.kind, row.hasDialog ? 1 : 0,
                        row.commandId, static_cast<int>(row.name.size()), row.name.data());
        return exitOk;
    }
    if (std::strcmp(argv[0], "dump") == 0 && argc == 2) {
        MacroList list;
        const int status = loadForProbe(argv[1], list);
        // After a refusal the recorders already read are still printed, and the refused status is
        // returned. Only an unopenable file prints no list.
        if (status != exitUsage) dumpRecorders(list);
        return status;
    }
    if (std::strcmp(argv[0], "copy") == 0 && argc == 3) {
        MacroList list;
        // Anything but a full load returns before the save, so a partly read list never replaces
        // OUT.
        if (const int status = loadForProbe(argv[1], list); status != exitOk) return status;
        if (!saveRecorderFile(argv[2], list)) {
            std::fprintf(stderr, "cannot write %s\n", argv[2]);
            return exitUsage;
        }
        return exitOk;
    }
    return recorderUsage();
}

}  // namespace engine_probe
