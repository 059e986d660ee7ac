// engine_probe: the engine from the command line.
//   engine_probe color CONV [cmm=F.ycm]                   (values on stdin, one colour a line)
//   engine_probe cmm-build OUT.ycm [fallback=F] [monitor=P] [scanner=P [linearize=1]]
//                [printer=P] [cmyk=P [intent=N] [threshold=T]]
//   engine_probe cmyk-preview KIND [cmm=F.ycm] [depth=8|16] IN.pam OUT.pam
//   engine_probe icc PROFILE info
//   engine_probe icc PROFILE to-xyz|from-xyz [intent=N]   (values on stdin, one colour a line)
//   engine_probe composite [mode=M] [opacity=O] [depth=8|16] [cmyk=1] BELOW.pam LAYER.pam OUT.pam
//   engine_probe render [count=N | scale=S] [MODE[:OPACITY]:]LAYER.pam... OUT.pam
//   engine_probe icon WxH IN.pam OUT.pam
//   engine_probe polygon [outline=1] [nonzero=1] [spans=1] WxH "x,y x,y ..." ["..."] OUT.pam
//   engine_probe soft-tip R HARDNESS ASPECT ANGLE OUT.pam
//   engine_probe zjx-write [version=0|1|2] [mask=M] [depth=8|16] [settings=FILE] IN.pam... OUT.zjx
//   engine_probe zjx-read [preview=1] IN.zjx OUT.pam
//   engine_probe zjx-info IN.zjx
#include <cstdio>
#include <cstring>

#include "engine/bitmap/runtime/jq_err.h"
#include "tests/tools/engine_probe/composite_command.h"
#include "tests/tools/engine_probe/engine_probe.h"
#include "tests/tools/engine_probe/icon_command.h"
#include "tests/tools/engine_probe/render_command.h"
#include "tests/tools/engine_probe/soft_tip_command.h"
#include "tests/tools/engine_probe/zjx_command.h"

namespace {

struct Subcommand {
    const char* name;
    int (*run)(int argc, char** argv);
};

constexpr Subcommand kSubcommands[] = {
    {"color", engine_probe::colorCommand},
    {"cmm-build", engine_probe::cmmBuildCommand},
    {"cmyk-preview", engine_probe::cmykPreviewCommand},
    {"icc", engine_probe::iccCommand},
    {"polygon", engine_probe::polygonCommand},
    {"composite", engine_probe::compositeCommand},
    {"soft-tip", engine_probe::softTipCommand},
    {"render", engine_probe::renderCommand},
    {"icon", engine_probe::iconCommand},
    {"zjx-write", engine_probe::zjxWriteCommand},
    {"zjx-read", engine_probe::zjxReadCommand},
    {"zjx-info", engine_probe::zjxInfoCommand},
};

int usage() {
    std::fputs(
        "usage: engine_probe color CONV [cmm=F.ycm]\n"
        "       engine_probe cmm-build OUT.ycm [fallback=F] [monitor=P] [scanner=P [linearize=1]]\n"
        "                    [printer=P] [cmyk=P [intent=N] [threshold=T]]\n"
        "       engine_probe cmyk-preview KIND [cmm=F.ycm] [depth=8|16] IN.pam OUT.pam\n"
        "       engine_probe icc PROFILE info\n"
        "       engine_probe icc PROFILE to-xyz|from-xyz [intent=N]\n"
        "       engine_probe composite [mode=M] [opacity=O] [depth=8|16] [cmyk=1] BELOW.pam "
        "LAYER.pam OUT.pam\n"
        "       engine_probe render [count=N | scale=S] [MODE[:OPACITY]:]LAYER.pam... OUT.pam\n"
        "       engine_probe icon WxH IN.pam OUT.pam\n"
        "       engine_probe polygon [outline=1] [nonzero=1] [spans=1] WxH \"x,y ...\" ... "
        "OUT.pam\n"
        "       engine_probe soft-tip R HARDNESS ASPECT ANGLE OUT.pam\n"
        "       engine_probe zjx-write [version=0|1|2] [mask=M] [depth=8|16] [settings=FILE] "
        "IN.pam... OUT.zjx\n"
        "       engine_probe zjx-read [preview=1] IN.zjx OUT.pam\n"
        "       engine_probe zjx-info IN.zjx\n",
        stderr);
    return engine_probe::exitUsage;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage();
    for (const Subcommand& s : kSubcommands) {
        if (std::strcmp(argv[1], s.name) != 0) continue;
        try {
            return s.run(argc - 2, argv + 2);
        } catch (JQ::Err e) {
            std::fprintf(stderr, "JQ::Err %d: %s\n", static_cast<int>(e),
                         e == JQ::errMemory ? "out of memory" : "engine error");
            return engine_probe::exitEngineError;
        }
    }
    return usage();
}
