// app_probe: the application shell without its windows, from the command line;
// tests/tools/README.md describes each subcommand. A subcommand joins with one row of the table.
#include "tests/tools/app_probe/app_probe.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "document/zud_doc.h"
#include "engine/color/matching/cmm_install.h"
#include "tests/tools/app_probe/adjust_command.h"
#include "tests/tools/app_probe/dialog_command.h"
#include "tests/tools/app_probe/dialog_data_command.h"
#include "tests/tools/app_probe/filter_dialog_command.h"
#include "tests/tools/app_probe/place_text_command.h"
#include "tests/tools/app_probe/zjx_command.h"

namespace app_probe {

const char* optionValue(const char* arg, const char* name) {
    const size_t n = std::strlen(name);
    if (std::strncmp(arg, name, n) != 0 || arg[n] != '=') return nullptr;
    return arg + n + 1;
}

bool parseInt(const char* text, long lo, long hi, long& out) {
    if (!*text) return false;
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text, &end, 10);
    if (errno || *end || v < lo || v > hi) return false;
    out = v;
    return true;
}

}  // namespace app_probe

namespace {

struct Subcommand {
    const char* name;
    int (*run)(int argc, char** argv);
    const char* usage;
};

constexpr Subcommand kSubcommands[] = {
    {"zjx-write", app_probe::zjxWriteCommand,
     "IN.pam OUT.zjx [mode=0..4] [depth=8|16] [resolution=N] [title=T] [manager=T] "
     "[path=RECORD ...]"},
    {"zjx-read", app_probe::zjxReadCommand, "IN.zjx OUT.pam [preview=1]"},
    {"zjx-info", app_probe::zjxInfoCommand, "IN.zjx"},
    {"load", app_probe::loadCommand, "IN OUT.pam"},
    {"dialog-data", app_probe::dialogDataCommand, "FILE"},
    {"dialog", app_probe::dialogCommand,
     "ID [block=FILE | record=HEX] [set=ID:VALUE | click=ID | state=ID | ok | cancel]..."},
    {"filter-dialog", app_probe::filterDialogCommand,
     "CLASS IN.pam OUT.pam [store=FILE] [colors=R,G,B,A/R,G,B,A/R,G,B,A] "
     "[set=ID:TEXT | pick=ID:N | click=ID | drag=ID:X,Y/... | rdrag=... | shift=0|1 | wait=MS | "
     "get=ID | grab=PNG | ok | cancel]..."},
    {"place-text", app_probe::placeTextCommand,
     "IN.pam X Y OUT.pam [block=F] [text=UTF8] [face=] [points=P|pixels=N] [dpi=R] [align=0..5] "
     "[bold=] [italic=] [smooth=] [line=%] [char=%] [colour=R,G,B] [opacity=] [dest=0|1]"},
    {"adjust", app_probe::adjustCommand, "IN.pam|IN.zjx KIND OUT.zjx [record=FILE] [show=1]"},
    {"icc", app_probe::iccCommand, "[folder=DIR] [apply=BLOCK]"},
};

int usage() {
    const char* lead = "usage:";
    for (const Subcommand& s : kSubcommands) {
        std::fprintf(stderr, "%-6s app_probe %s %s\n", lead, s.name, s.usage);
        lead = "";
    }
    return app_probe::exitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    // Documents read here keep their adjustment layers and paths: the program's services, as it
    // installs them at start.
    ensureDocumentServices();
    // CMYK documents are shown and written through the colour tables: those the program makes
    // from the plain rules when no table file is at hand.
    JQ::installPlainRuleTables();
    for (const Subcommand& s : kSubcommands)
        if (std::strcmp(argv[1], s.name) == 0) return s.run(argc - 2, argv + 2);
    return usage();
}
