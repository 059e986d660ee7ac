// engine_probe: the engine from the command line; tests/tools/README.md describes each
// subcommand. A subcommand joins with one row of the table below.
#include <cstdio>
#include <cstring>

#include "engine/bitmap/runtime/jq_err.h"
#include "tests/tools/engine_probe/composite_command.h"
#include "tests/tools/engine_probe/dib_command.h"
#include "tests/tools/engine_probe/engine_probe.h"
#include "tests/tools/engine_probe/filter_command.h"
#include "tests/tools/engine_probe/fractal_command.h"
#include "tests/tools/engine_probe/gradation_command.h"
#include "tests/tools/engine_probe/gradient_command.h"
#include "tests/tools/engine_probe/histogram_command.h"
#include "tests/tools/engine_probe/icon_command.h"
#include "tests/tools/engine_probe/map3d_command.h"
#include "tests/tools/engine_probe/paint_command.h"
#include "tests/tools/engine_probe/palette_command.h"
#include "tests/tools/engine_probe/params_command.h"
#include "tests/tools/engine_probe/path_command.h"
#include "tests/tools/engine_probe/pen_presets_command.h"
#include "tests/tools/engine_probe/plugins_command.h"
#include "tests/tools/engine_probe/presets_command.h"
#include "tests/tools/engine_probe/recorder_command.h"
#include "tests/tools/engine_probe/region_command.h"
#include "tests/tools/engine_probe/render_command.h"
#include "tests/tools/engine_probe/resize_command.h"
#include "tests/tools/engine_probe/soft_tip_command.h"
#include "tests/tools/engine_probe/text3d_command.h"
#include "tests/tools/engine_probe/transform_command.h"
#include "tests/tools/engine_probe/undo_ring_command.h"
#include "tests/tools/engine_probe/view_command.h"
#include "tests/tools/engine_probe/zjx_command.h"
#include "tests/tools/engine_probe/zoom_command.h"
#include "tests/tools/engine_probe/zoom_step_command.h"

namespace {

// One command line verb. main matches name and calls run, while usage() prints name and usage.
// Nothing checks the usage text against what run parses, so the two must be changed together.
struct Subcommand {
    const char* name;
    // Receives the arguments after the subcommand's name, so argv[0] is its first own argument and
    // not a program name. The result becomes the exit code of the process.
    int (*run)(int argc, char** argv);
    const char* usage;  // the arguments after the name; further lines start with '\n'
};

// The order here is the order of the usage listing. main takes the first row whose name matches,
// so a second row with the same name would never be reached. The rows hold plain function pointers
// and literals, which lets the table be constexpr. Several rows may come from one header, as the
// three zjx rows do.
constexpr Subcommand kSubcommands[] = {
    {"color", engine_probe::colorCommand, "CONV [cmm=F.ycm]"},
    {"cmm-build", engine_probe::cmmBuildCommand,
     "OUT.ycm [fallback=F] [monitor=P] [scanner=P [linearize=1]]\n"
     "    [printer=P] [cmyk=P [intent=N] [threshold=T]]"},
    {"cmyk-preview", engine_probe::cmykPreviewCommand,
     "KIND [cmm=F.ycm] [depth=8|16] IN.pam OUT.pam"},
    {"icc", engine_probe::iccCommand, "PROFILE info | to-xyz|from-xyz [intent=N]"},
    {"polygon", engine_probe::polygonCommand,
     "[outline=1] [nonzero=1] [spans=1] WxH \"x,y ...\" ... OUT.pam"},
    {"composite", engine_probe::compositeCommand,
     "[mode=M] [opacity=O] [depth=8|16] [cmyk=1] BELOW.pam LAYER.pam OUT.pam"},
    {"render", engine_probe::renderCommand,
     "[count=N | scale=S] [MODE[:OPACITY]:]LAYER.pam... OUT.pam"},
    {"icon", engine_probe::iconCommand, "WxH IN.pam OUT.pam"},
    {"soft-tip", engine_probe::softTipCommand, "R HARDNESS ASPECT ANGLE OUT.pam"},
    {"transform", engine_probe::transformCommand, "OP IN.pam OUT.pam"},
    {"resize", engine_probe::resizeCommand, "KIND WxH IN.pam OUT.pam"},
    {"region", engine_probe::regionCommand,
     "grow:N|shrink:N|border:OUT:IN|colour-range:R,G,B:RANGE IN.pam OUT.pam"},
    {"histogram", engine_probe::histogramCommand, "[per-channel=1] IN.pam"},
    {"gradation", engine_probe::gradationCommand,
     "kind=K stops=R,G,B[@POS];... [param1=N] [param2=N] [size=N] OUT.pam"},
    {"fractal", engine_probe::fractalCommand,
     "kind=K window=X0,X1,Y0,Y1 [k=RE,IM] [max=N] [size=N] OUT.pam"},
    {"zoom-step", engine_probe::zoomStepCommand, "STEP SCALE up|down"},
    {"gradient", engine_probe::gradientCommand,
     "[smooth=0|1] SHAPE x0,y0 x1,y1 START END SPACE WxH OUT.pam"},
    {"dib-read", engine_probe::dibReadCommand, "IN.bmp OUT.pam"},
    {"dib-write", engine_probe::dibWriteCommand, "IN.pam OUT.bmp"},
    {"zjx-write", engine_probe::zjxWriteCommand,
     "[version=0|1|2] [mask=M] [depth=8|16] [settings=FILE] IN.pam... OUT.zjx"},
    {"zjx-read", engine_probe::zjxReadCommand, "[preview=1] IN.zjx OUT.pam"},
    {"zjx-info", engine_probe::zjxInfoCommand, "IN.zjx"},
    {"path", engine_probe::pathCommand,
     "SCRIPT [record=OUT.bin] [read=IN.bin] [points=OUT.txt] [fill=W,H,OUT.pam] [dump=OUT.txt]"},
    {"zoom", engine_probe::zoomCommand,
     "IN.pam SCALE OUT.pam [scaley=S] [smooth=0|1] [avg=0|1] [intavg=0|1]"},
    {"view", engine_probe::viewCommand,
     "IN.pam ZOOM OUT.pam [smooth=0|1] [direct=0|1] [mode=0|1|2] [gamma=G]\n"
     "[dither=0|1] [truedither=0|1] [grid=N]"},
    {"paint", engine_probe::paintCommand, "IN.pam SCRIPT OUT.pam [selection=SEL.pam]"},
    {"params", engine_probe::paramsCommand, "get ID OUT.bin | set ID IN.bin [OUT.bin]"},
    {"pen-presets", engine_probe::penPresetsCommand, "IN [startup=1] [out=OUT]"},
    {"presets", engine_probe::presetsCommand, "read FILE"},
    {"palette", engine_probe::paletteCommand,
     "two0|two1|two2|two3|four|multi import FILE [mode=0|1|2] [answer=yes|no]"},
    {"recorder", engine_probe::recorderCommand, "dump FILE | copy IN OUT | codes"},
    {"undo-ring", engine_probe::undoRingCommand, "SCRIPT|-"},
    {"filter", engine_probe::filterCommand, "CLASS IN.pam OUT.pam [name=value ...]"},
    {"plugins", engine_probe::pluginsCommand, "DIR..."},
    {"map3d", engine_probe::map3dCommand,
     "OUT.pam (size=W,H | final=DOCW,DOCH) [settings=F.Y3M] [texture=IN.pam]\n"
     "[drawing=R,G,B,A] [FIELD=VALUE ...]"},
    {"settings3d", engine_probe::settings3dCommand,
     "mapping load FILE | mapping save FILE [FIELD=VALUE ...]\n"
     "text load FILE | text save FILE [FIELD=VALUE ...]"},
    {"text3d", engine_probe::text3dCommand,
     "OUT.pam (size=M | final=DOCW,DOCH) [settings=F.Y3S] [texture=IN.pam]\n"
     "[drawing=R,G,B,A] [fine=0|1] [premultiply=1] [FIELD=VALUE ...]"},
};

// Prints one entry for each table row to stderr and returns the usage exit code, so main can
// return the call directly.
int usage() {
    // The first entry carries the word usage: and later ones an empty string. The %-6s below pads
    // both to six columns, which is the length of that word, so the entries line up.
    const char* lead = "usage:";
    for (const Subcommand& s : kSubcommands) {
        std::fprintf(stderr, "%-6s engine_probe %s ", lead, s.name);
        // The text is copied character by character so that an indent can follow each line break
        // inside it. Rows therefore write a bare '\n' and need not know the width of the left
        // margin. Extra spaces after the break, as in the cmm-build row, add to that indent.
        for (const char* c = s.usage; *c; ++c) {
            std::fputc(*c, stderr);
            if (*c == '\n') std::fputs("                   ", stderr);
        }
        std::fputc('\n', stderr);
        lead = "";
    }
    return engine_probe::exitUsage;
}

}  // namespace

// Without a subcommand there is no argv[1] to compare, so the usage text comes first. Otherwise
// the matching row's return value is the result of the program.
int main(int argc, char** argv) {
    if (argc < 2) return usage();
    for (const Subcommand& s : kSubcommands) {
        // The comparison is exact and case-sensitive: zoom does not select zoom-step, nor the
        // other way round.
        if (std::strcmp(argv[1], s.name) != 0) continue;
        try {
            // The program name and the subcommand are cut off. For "engine_probe dib-read a.bmp
            // b.pam" argc is 4, and run gets 2 with argv[0] being a.bmp. This is why
            // dibReadCommand can test for exactly two arguments.
            return s.run(argc - 2, argv + 2);
        } catch (JQ::Err e) {
            // Engine errors are thrown as JQ::Err values and end here, so a subcommand need not
            // catch them itself. The number is printed for telling the errors apart, since the
            // text names just the memory error and calls the others an engine error. The exit code
            // is the same for all of them.
            std::fprintf(stderr, "JQ::Err %d: %s\n", static_cast<int>(e),
                         e == JQ::errMemory ? "out of memory" : "engine error");
            return engine_probe::exitEngineError;
        }
    }
    // Reached when no row matched; an unknown name is answered like a missing one.
    return usage();
}
