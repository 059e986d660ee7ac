/*
 * Runs one text rendering from the command line: it reads the options into a raster, creates the
 * font and loads the input layer, then measures, prints the rectangle, renders and writes the
 * layer. Each stage depends on the one before, and the first failure ends the run with its own
 * exit code. Nothing is written to the output path until rendering has succeeded.
 */
#include "tests/tools/engine_probe/filter_text_raster_command.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/text/cp932_convert.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/scans/tree_services.h"
#include "filters/text/text_raster.h"
#include "platform/host/glyph_outline.h"
#include "tests/tools/engine_probe/engine_probe.h"
#include "tests/tools/engine_probe/filter_command.h"
#include "tests/tools/engine_probe/probe_input.h"
#include "tests/tools/engine_probe/region_pam.h"

namespace engine_probe {

namespace {

// Returns the exit code as well as printing, so a caller can report and leave in one return
// statement.
int textRasterUsage(const char* why) {
    std::fprintf(stderr,
                 "engine_probe filter TextRaster: %s\n"
                 "usage: engine_probe filter TextRaster IN.pam OUT.pam text=UTF8 [face=NAME] "
                 "[points=P] [dpi=D] [layout=0..5] [bold=0|1] [italic=0|1] [smooth=0|1] "
                 "[line-spacing=N] [char-spacing=N] [frame=L,T,R,B]\n",
                 why);
    return exitUsage;
}

}  // namespace

int textRasterCommand(int argc, char** argv) {
    // argv[1] and argv[2] are the input and output paths, so both must exist before the options,
    // which start at index 3.
    if (argc < 3) return textRasterUsage("missing arguments");
    TextRaster raster;
    // The two strings differ in encoding: text holds CP932 after its conversion, while face is
    // passed on just as it was given.
    std::string text, face = "ＭＳ ゴシック";
    bool hasText = false;
    long points = 12, dpi = 72;
    for (int i = 3; i < argc; ++i) {
        // The split is at the first equals sign, so "text=a=b" sets the text to "a=b".
        const char* eq = std::strchr(argv[i], '=');
        if (!eq) return textRasterUsage("options are name=value");
        const std::string key(argv[i], static_cast<size_t>(eq - argv[i]));
        const std::string value(eq + 1);
        long v = 0;
        std::vector<long> list;
        // Writes the field only after the value has parsed as 0 or 1; v is scratch space shared by
        // the number options.
        const auto flag = [&](int32_t& field) {
            if (!parseInt(value, 0, 1, v)) return false;
            field = static_cast<int32_t>(v);
            return true;
        };
        bool ok = true;
        if (key == "text") {
            const auto cp932 = cp932FromUtf8(value);
            if (!cp932) return textRasterUsage("text= is no CP932 text");
            text = *cp932;
            hasText = true;
        } else if (key == "face") {
            face = value;
        } else if (key == "points") {
            ok = parseInt(value, 1, 1000, points);
        } else if (key == "dpi") {
            ok = parseInt(value, 1, 2400, dpi);
        } else if (key == "layout") {
            ok = parseInt(value, 0, 5, v);
            // Stored even when parsing failed, which has no effect because the check after the
            // chain returns before the raster is used.
            raster.layout = static_cast<int32_t>(v);
        } else if (key == "bold") {
            ok = flag(raster.bold);
        } else if (key == "italic") {
            ok = flag(raster.italic);
        } else if (key == "smooth") {
            ok = flag(raster.smoothing);
        } else if (key == "line-spacing") {
            ok = parseInt(value, -10000, 10000, v);
            raster.lineSpacing = static_cast<int32_t>(v);
        } else if (key == "char-spacing") {
            ok = parseInt(value, -10000, 10000, v);
            raster.charSpacing = static_cast<int32_t>(v);
        } else if (key == "frame") {
            // The size test guards the four indexed reads below.
            ok = filterProbeList(value, list, -100000, 100000) && list.size() == 4;
            if (ok)
                raster.frame = {static_cast<int32_t>(list[0]), static_cast<int32_t>(list[1]),
                                static_cast<int32_t>(list[2]), static_cast<int32_t>(list[3])};
        } else {
            ok = false;
        }
        if (!ok) {
            std::fprintf(stderr, "engine_probe filter: unknown key or value %s\n", argv[i]);
            return exitRefused;
        }
    }
    // A separate flag tells a missing option from an empty one: "text=" counts as given.
    if (!hasText) return textRasterUsage("text= is required");
    JQ::installTreeServices();
    JQ::installStorageServices();
    // The dialog's font height: the resolution times the size in tenths of a point over 720.
    const auto height = static_cast<int32_t>(-(dpi * points * 10 / 720));
    // The height is negative and cut to a whole number: 12 points at 72 dpi give -12, and at 96
    // dpi -16.
    std::unique_ptr<JQ::GlyphFont> font =
        JQ::GlyphFont::create(face.c_str(), height, raster.italic != 0, 1);
    if (!font) return textRasterUsage("no font for face=");
    std::unique_ptr<JQ::FBitmap> layer = readPamLayer(argv[1]);
    if (!layer) return exitUsage;
    // The text must be set before measuring, and the rectangle measured here is what render takes
    // as its place.
    raster.setText(text.c_str());
    TextRasterRect rect;
    if (!raster.measure(*font, &rect)) {
        std::fprintf(stderr, "engine_probe filter TextRaster: the text does not measure\n");
        return exitEngineError;
    }
    // Printed before rendering, so the rectangle reaches standard output even when a glyph then
    // fails.
    std::printf("%d %d %d %d\n", rect.left, rect.top, rect.right, rect.bottom);
    if (!raster.render(*font, *layer, rect)) {
        std::fprintf(stderr, "engine_probe filter TextRaster: a glyph could not be made\n");
        return exitEngineError;
    }
    return writePamLayer(*layer, argv[2]) ? exitOk : exitUsage;
}

}  // namespace engine_probe
