// app_probe place-text: the text tool's settings from a stored block or from keys, completed as
// the dialog's OK completes them, placed at a point of a one-layer document as the view places
// them after OK, the float committed, and the composite written.
#include "tests/tools/app_probe/place_text_command.h"

#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/shell_seams.h"
#include "app/text/cp932_convert.h"
#include "books/pinsel/uzud_pinsel.h"
#include "books/shell/doc_image_state.h"
#include "engine/tree/root/fbitmap_root.h"
#include "tests/tools/app_probe/app_probe.h"
#include "tests/tools/engine_probe/pam_layer.h"
#include "ui/dialogs/ddx/tenths_exchange.h"
#include "ui/dialogs/text/string_prop_fonts.h"
#include "ui/view/view_place_text.h"

namespace app_probe {

namespace {

int placeTextUsage(const char* why) {
    std::fprintf(stderr,
                 "app_probe place-text: %s\n"
                 "usage: app_probe place-text IN.pam X Y OUT.pam [block=F] [text=UTF8] [face=] "
                 "[points=P|pixels=N] [dpi=R] [align=0..5] [bold=] [italic=] [smooth=] "
                 "[line=%%] [char=%%] [colour=R,G,B] [opacity=] [dest=0|1]\n",
                 why);
    return exitUsage;
}

int placeTextRefused(const char* why) {
    std::fprintf(stderr, "app_probe place-text: JQ::Err 100005 %s\n", why);
    return exitRefused;
}

// Wants exactly three numbers. The trailing %c catches anything after the third, which makes the
// count 4 and refuses the text. Each value is widened to 16 bits, so 255,0,128 gives 65535, 0,
// 32896. On failure out keeps its old colour.
bool placeTextColour(const char* text, TextColour& out) {
    unsigned r = 0, g = 0, b = 0;
    char extra = 0;
    if (std::sscanf(text, "%u,%u,%u%c", &r, &g, &b, &extra) != 3) return false;
    if (r > 255 || g > 255 || b > 255) return false;
    out = {uint16_t(r * 257), uint16_t(g * 257), uint16_t(b * 257)};
    return true;
}

// Takes one key; false for an unknown key or a value its control cannot hold.
bool placeTextKey(const char* arg, TextToolSettings& s, long& dpi, TextColour& colour) {
    const char* v = nullptr;
    long n = 0;
    // Gives false both when the key has another name and when its value is out of range. The field
    // is written only on success, so a refused value leaves the setting as it was.
    const auto intKey = [&](const char* name, long lo, long hi, int32_t& field) {
        if (!(v = optionValue(arg, name))) return false;
        if (!parseInt(v, lo, hi, n)) return false;
        field = static_cast<int32_t>(n);
        return true;
    };
    if ((v = optionValue(arg, "text"))) {
        std::string utf8;
        for (const char* p = v; *p; ++p) {
            // A typed backslash followed by n becomes CR LF, the line end stored in the settings;
            // a backslash before any other character stays as it is. At the last character p[1] is
            // the terminating zero, so the look-ahead stays inside the string.
            if (p[0] == '\\' && p[1] == 'n') {
                utf8 += "\r\n";
                ++p;
            } else {
                utf8 += *p;
            }
        }
        auto cp932 = cp932FromUtf8(utf8);
        // The limit counts CP932 bytes, not characters, and is checked after the conversion
        // because a character may take two bytes there. A text of exactly kTextBytes is already
        // refused.
        if (!cp932 || cp932->size() >= size_t{TextToolSettings::kTextBytes}) return false;
        s.text = *cp932;
        return true;
    }
    if ((v = optionValue(arg, "face"))) {
        auto cp932 = cp932FromUtf8(v);
        if (!cp932 || cp932->size() >= size_t{TextToolSettings::kFaceBytes}) return false;
        s.face = *cp932;
        return true;
    }
    if ((v = optionValue(arg, "points"))) {
        // The size is kept in tenths of a point, so 10.5 is stored as 105. Only zero and negative
        // sizes are refused here; the real limits depend on the resolution and are checked in
        // placeTextCommand once all keys are known.
        const std::optional<int32_t> tenths = parseTenths(QString::fromUtf8(v));
        if (!tenths || *tenths <= 0) return false;
        s.tenths = *tenths;
        s.unit = TextToolSettings::unitPoints;
        return true;
    }
    if ((v = optionValue(arg, "dpi"))) return parseInt(v, 1, 65535, dpi);
    if ((v = optionValue(arg, "colour"))) return placeTextColour(v, colour);
    // Kept out of the chain below because this key also has to switch the unit. The unit changes
    // only after the value is accepted.
    if (optionValue(arg, "pixels")) {
        if (!intKey("pixels", TextToolSettings::kMinPixels, TextToolSettings::kMaxPixels, s.pixels))
            return false;
        s.unit = TextToolSettings::unitPixels;
        return true;
    }
    const int32_t lo = TextToolSettings::kMinSpacing, hi = TextToolSettings::kMaxSpacing;
    // The first key that matches and fits ends the chain. A value out of range falls through the
    // remaining names, none of which match, and the result is false as for an unknown key.
    return intKey("align", 0, 5, s.alignment) || intKey("bold", 0, 1, s.bold) ||
           intKey("italic", 0, 1, s.italic) || intKey("smooth", 0, 1, s.antiAlias) ||
           intKey("line", lo, hi, s.lineSpacing) || intKey("char", lo, hi, s.charSpacing) ||
           intKey("opacity", 0, 100, s.opacity) || intKey("dest", 0, 1, s.destination);
}

// Child slots that hold no node are passed over, so the result can be lower than childCount.
int32_t placeTextLayerCount(JQ::FBitmap& root) {
    int32_t n = 0;
    for (int32_t i = 0; i < root.childCount(); ++i)
        if (root.child(i)) ++n;
    return n;
}

}  // namespace

int placeTextCommand(int argc, char** argv) {
    if (argc < 4) return placeTextUsage("missing arguments");
    long x = 0, y = 0;
    // The range is well inside 32 bits, so the later casts to int32_t lose nothing.
    if (!parseInt(argv[1], -1000000, 1000000, x) || !parseInt(argv[2], -1000000, 1000000, y))
        return placeTextUsage("X and Y are whole numbers");
    TextToolSettings s = TextToolSettings::viewDefaults();
    long dpi = 72;
    TextColour colour{0, 0, 0};
    // Blocks are loaded in a pass of their own because a block replaces all the settings at once.
    // Read in argument order, a block after text= would wipe the text. With several blocks the
    // last one wins.
    for (int i = 4; i < argc; ++i) {
        const char* file = optionValue(argv[i], "block");
        if (!file) continue;
        std::ifstream in(file, std::ios::binary);
        if (!in) return placeTextUsage("the block file cannot be read");
        const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
        auto loaded = TextToolSettings::load(bytes);
        if (!loaded) return placeTextRefused("the block is refused");
        s = std::move(*loaded);
    }
    // The other keys now change single settings on top of the block or the defaults. Later keys
    // win: points=12 followed by pixels=40 leaves the unit at pixels.
    for (int i = 4; i < argc; ++i) {
        if (optionValue(argv[i], "block")) continue;
        if (!placeTextKey(argv[i], s, dpi, colour)) {
            std::fprintf(stderr, "app_probe place-text: unknown key or value %s\n", argv[i]);
            return exitRefused;
        }
    }
    // Has to be set before QApplication is constructed, which picks its platform then. The last
    // argument 0 keeps a platform the caller has already chosen.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    // QApplication holds on to the count and the argument array, so both live in this function for
    // as long as qt does.
    int qtArgc = 1;
    char name[] = "app_probe";
    char* qtArgv[] = {name, nullptr};
    QApplication qt(qtArgc, qtArgv);
    ensureEngineServices();
    std::string error;
    std::unique_ptr<JQ::FBitmap> picture = engine_probe::readPamLayer(argv[0], 16, error);
    if (!picture) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return exitUsage;
    }
    // The view's order: the document's resolution, then what OK computes.
    s.setResolution(static_cast<int32_t>(dpi));
    // Both sizes are checked whichever unit is in use. This must follow setResolution, because the
    // limits in tenths depend on the resolution.
    if (s.tenths < TextToolSettings::minTenths(s.resolution) ||
        s.tenths > TextToolSettings::maxTenths(s.resolution) ||
        s.pixels < TextToolSettings::kMinPixels || s.pixels > TextToolSettings::kMaxPixels)
        return placeTextRefused("the size is outside 8..2000 pixels at this resolution");
    s.completeSpacings();
    auto root = std::make_unique<JQ::FBitmapRoot>(picture->width, picture->height);
    root->initDefaults();
    // picture is empty after the release, so the plain pointer is kept for the engine, which has
    // to work on the very layer that goes into the tree.
    JQ::FBitmap* layer = picture.release();
    root->appendChild(layer, false);
    DocImageState doc;
    doc.resolution = static_cast<int32_t>(dpi);
    UZudPinsel engine(layer);
    engine.documentRoot = root.get();
    engine.displayRoot = root.get();
    // The colour is captured by value, so the installed source does not refer to a local of this
    // function. It gives the same colour whatever its argument.
    setTextColourSource([colour](int32_t) { return colour; });
    const TextPlaceResult placed =
        placeToolText(engine, &doc, s, stringPropCharSet(s.face), int32_t(x), int32_t(y), colour);
    // Only this outcome ends the command. Any other outcome without a placement goes on, prints
    // "placed 0" and still writes the composite.
    if (placed.outcome == TextPlaceOutcome::noMemory)
        return placeTextRefused("the text box is too large for a layer");
    // Has to come before the layer count and the composite, so that both describe the document
    // with the float already committed.
    engine.settleFloats(&doc, true);
    std::printf("placed %d\n", placed.outcome == TextPlaceOutcome::placed ? 1 : 0);
    std::printf("box %d %d %d %d\n", placed.box.left, placed.box.top, placed.box.right,
                placed.box.bottom);
    std::printf("layers %d\n", placeTextLayerCount(*root));
    if (!engine_probe::writeComposite(*root, argv[3])) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[3]);
        return exitUsage;
    }
    return exitOk;
}

}  // namespace app_probe
