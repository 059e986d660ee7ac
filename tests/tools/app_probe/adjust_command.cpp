// app_probe adjust IN.pam|IN.zjx KIND OUT.zjx [record=FILE] [show=1]: the picture as a 16-bit
// layer under a new adjustment layer of KIND (as the layer book makes it), or a .zjx whose top
// layer is one of KIND. show=1 prints the record the kind's editor fills its dialog with;
// record= takes the dialog's record bytes through the editor's apply, as its OK does. The
// document is then saved as OUT.zjx through the native format handler.
#include "tests/tools/app_probe/adjust_command.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/native/file_io.h"
#include "app/native/native_file.h"
#include "app/native/zjx_io.h"
#include "app/shell_seams.h"
#include "app/tree/tree_builders.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/filter/adjust/adjustment_filter.h"
#include "engine/filter/point/filter_replace.h"
#include "engine/filter/point/point_filters.h"
#include "engine/filter/tone/filter_tone_curve.h"
#include "engine/tree/root/fbitmap_root.h"
#include "filters/hue/hue_adjustment_editors.h"
#include "tests/tools/app_probe/app_probe.h"
#include "tests/tools/engine_probe/pam_layer.h"
#include "ui/books/layer/adjustment_layer_maker.h"
#include "ui/colour/adjust/point_adjustment_editors.h"
#include "ui/colour/adjust/tone_curve_aja.h"

namespace app_probe {

namespace {

// Runs an adjustment layer's editor from the command line and saves the result. adjustCommand
// checks the arguments, gets a tree by loading a .zjx or by building one from a PAM picture, and
// passes its filter layer to runEditorOf, which picks the editor by kind. That function reports a
// refusal as text, and only an empty text lets adjustSaveDocument write the output. The tree
// belongs to the local root in adjustCommand throughout the edit and the save.
constexpr const char* kAdjustUsage =
    "usage: app_probe adjust IN.pam|IN.zjx KIND OUT.zjx [record=FILE] [show=1]\n"
    "       KIND: nega tone colb brco repl hls1 hlsa mono\n";

int adjustUsage(const char* why) {
    std::fprintf(stderr, "app_probe adjust: %s\n%s", why, kAdjustUsage);
    return exitUsage;
}

// Refusals decided here, rather than thrown by the format handler, are printed under the
// errMalformed number and end with exit code 2.
int adjustRefused(const char* what, const char* why) {
    std::fprintf(stderr, "JQ::Err %d: %s: %s\n", static_cast<int>(JQ::errMalformed), what, why);
    return exitRefused;
}

// The length is compared first so that the subtraction cannot wrap when the text is shorter than
// the tail. Case matters: "a.ZJX" does not match ".zjx" and is therefore read as a PAM picture.
bool adjustEndsWith(const std::string& text, const char* tail) {
    const size_t n = std::strlen(tail);
    return text.size() >= n && text.compare(text.size() - n, n, tail) == 0;
}

// No value means the file could not be opened or is too long. An empty file gives an empty vector
// instead, which the size check in adjustFields then turns down.
std::optional<std::vector<uint8_t>> adjustReadBytes(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // Records are small; anything beyond a tone-curve state's size is no record.
    std::vector<uint8_t> bytes;
    char c;
    while (in.get(c)) {
        if (bytes.size() > (1u << 20)) return std::nullopt;
        bytes.push_back(static_cast<uint8_t>(c));
    }
    return bytes;
}

// Builds the value byte by byte, so neither the host's byte order nor the pointer's alignment
// matters. Each byte is widened to unsigned before its shift, which keeps a high top byte from
// overflowing a signed int. The bytes FE FF FF FF give -2.
int32_t adjustLoadInt(const uint8_t* p) {
    return static_cast<int32_t>(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 |
                                uint32_t(p[3]) << 24);
}

// Little-endian int32 fields of an exact size; empty when the size differs.
std::vector<int32_t> adjustFields(const std::vector<uint8_t>& bytes, size_t count) {
    // For a count of 5, just 20 bytes pass; 19 or 21 give an empty vector, so callers must test
    // for that before they read the first field.
    if (bytes.size() != count * 4) return {};
    std::vector<int32_t> fields(count);
    for (size_t i = 0; i < count; ++i) fields[i] = adjustLoadInt(bytes.data() + i * 4);
    return fields;
}

// Two casts have to succeed: the layer's filter must be an AdjustmentFilter, and the filter it
// holds must be of the wanted class. A miss on either gives null. No ownership passes to the
// caller.
template <class Filter>
Filter* adjustFilterOf(JQ::FBitmapFilterPixBlk& layer) {
    auto* held = dynamic_cast<JQ::Pinsel::AdjustmentFilter*>(layer.filter());
    return held ? dynamic_cast<Filter*>(&held->filter()) : nullptr;
}

void adjustPrintFields(std::initializer_list<int32_t> fields) {
    // Empty before the first value and a space afterwards, so the line has no leading or trailing
    // blank.
    const char* gap = "";
    for (int32_t v : fields) {
        std::printf("%s%d", gap, v);
        gap = " ";
    }
    std::printf("\n");
}

// The kind's editor on the layer: show prints the opening record, record goes through apply.
// An empty string when done, else why the record was refused.
std::string runEditorOf(const std::string& kind, JQ::FBitmapFilterPixBlk& layer, bool show,
                        const std::vector<uint8_t>* record) {
    // For these kinds show is accepted but prints nothing; a record is refused because there is no
    // editor to take it.
    if (kind == "nega" || kind == "mono")
        return record ? "this kind has no settings" : std::string();
    if (kind == "repl") {
        auto* filter = adjustFilterOf<JQ::Pinsel::FilterReplace>(layer);
        if (!filter) return "the layer's filter does not match its code";
        UZudColorChangeHueAja editor(layer, *filter);
        // Show runs before apply, so with both options given the printed line holds the settings
        // from before the record was applied. The other kinds keep the same order.
        if (show) {
            const HueReplaceParams r = editor.recordFromFilter();
            adjustPrintFields({r.sourceHue, r.sourceSaturation, r.sourceLightness, r.targetHue,
                               r.targetSaturation, r.targetLightness, r.tolerance, r.method,
                               r.preview});
        }
        if (!record) return {};
        HueReplaceParams r;
        if (!r.load(*record)) return "not a 36-byte record";
        editor.apply(&r);
        return {};
    }
    if (kind == "hls1" || kind == "hlsa") {
        auto* filter = adjustFilterOf<JQ::Pinsel::FilterHLS>(layer);
        if (!filter) return "the layer's filter does not match its code";
        // Both kinds share one filter class and one editor; the last argument alone tells them
        // apart, 1 for hls1 and 0 for hlsa.
        HueShiftAdjustment editor(layer, *filter, kind == "hls1" ? 1 : 0);
        if (show) {
            const HueShiftParams r = editor.recordFromFilter();
            adjustPrintFields({r.hue, r.lightness, r.saturation, r.preview});
        }
        if (!record) return {};
        HueShiftParams r;
        if (!r.load(*record)) return "not a 16-byte record";
        editor.apply(&r);
        return {};
    }
    if (kind == "colb") {
        auto* filter = adjustFilterOf<JQ::Pinsel::FilterColorBrance3>(layer);
        if (!filter) return "the layer's filter does not match its code";
        CFilterColorBalanceAja editor(layer, *filter);
        if (show) {
            const ColourBalanceOpening o = colourBalanceOpeningOf(*filter);
            std::printf("%d", o.range);
            for (int32_t v : o.values) std::printf(" %d", v);
            std::printf("\n");
        }
        if (!record) return {};
        const std::vector<int32_t> r = adjustFields(*record, 5);
        // The emptiness test must come first, since a record of the wrong size leaves no r[0] to
        // compare with the tag.
        if (r.empty() || r[0] != CFilterColorBalance::kTag) return "not a colour-balance record";
        editor.apply(r.data());
        return {};
    }
    if (kind == "brco") {
        auto* filter = adjustFilterOf<JQ::Pinsel::FilterBrightContrast>(layer);
        if (!filter) return "the layer's filter does not match its code";
        CFilterContrastAja editor(layer, *filter);
        // The printed line carries no tag, while the record read below needs kTag as the first of
        // its three fields.
        if (show) adjustPrintFields({filter->contrast, filter->brightness});
        if (!record) return {};
        const std::vector<int32_t> r = adjustFields(*record, 3);
        if (r.empty() || r[0] != CFilterContrast::kTag) return "not a brightness-contrast record";
        editor.apply(r.data());
        return {};
    }
    if (kind == "tone") {
        auto* filter = adjustFilterOf<JQ::Pinsel::FilterToneCurve>(layer);
        if (!filter) return "the layer's filter does not match its code";
        UZudToneCurveAja editor(layer, *filter);
        if (show) {
            // The dialog's model and its composite curve, 8-bit levels.
            if (!editor.state.loadFromFilter(*filter)) return "the stored curves are refused";
            const int32_t model = editor.state.effectiveModel();
            std::printf("%d", model);
            for (int32_t v : editor.state.table8(ToneCurveState::curveIndexOf(model, -1)))
                std::printf(" %d", v);
            std::printf("\n");
        }
        if (!record) return {};
        // apply receives a bare pointer with no length, so loadParams has to accept the bytes
        // before they are passed on.
        if (!editor.state.loadParams(*record)) return "not a tone-curve state";
        editor.apply(record->data());
        return {};
    }
    // adjustCommand has already turned down names that adjustmentKindOf does not know, so this is
    // reached by a known kind that has no branch above.
    return "unknown kind";
}

int adjustSaveDocument(FBitmapFileIO& document, const char* path) {
    ZJXxIO io;
    // The bytes are used through a DLGINFO pointer, so the buffer is aligned and zeroed, and
    // defSaveInfo fills in the defaults before saveFile reads them.
    alignas(4) uint8_t options[kZjxSaveOptionSize] = {};
    auto* info = reinterpret_cast<iIMGIO::DLGINFO*>(options);
    io.defSaveInfo(kZjxSaveOptionSize, info, 0);
    try {
        io.saveFile(path, &document, info, 0);
    } catch (const iXERR& e) {
        // The message can be null, which must not reach %s; the separator and the text then both
        // become empty strings.
        const char* text = e.xmsg();
        std::fprintf(stderr, "iXERR %d: %s%s%s\n", e.xerr(), path, text ? ": " : "",
                     text ? text : "");
        return exitRefused;
    }
    return exitOk;
}

}  // namespace

int adjustCommand(int argc, char** argv) {
    if (argc < 3) return adjustUsage("IN, KIND and OUT.zjx are needed");
    const std::string in = argv[0], kind = argv[1];
    const int32_t kindIndex = adjustmentKindOf(kind.c_str());
    if (kindIndex < 0) return adjustUsage("unknown KIND");
    const char* recordPath = nullptr;
    long show = 0;
    // Options start after the three positional arguments. When one is repeated, the last value
    // wins.
    for (int i = 3; i < argc; ++i) {
        const char* v = nullptr;
        bool ok = true;
        if ((v = optionValue(argv[i], "record")))
            recordPath = v;
        else if ((v = optionValue(argv[i], "show")))
            ok = parseInt(v, 0, 1, show);
        else
            ok = false;
        if (!ok) return adjustUsage("options: record=FILE show=1");
    }
    std::optional<std::vector<uint8_t>> record;
    // The file is read only if record= was given, and a failed read returns here. Past this point
    // an empty optional therefore means that no record was asked for.
    if (recordPath && !(record = adjustReadBytes(recordPath))) {
        std::fprintf(stderr, "%s: cannot read (or over 1 MiB)\n", recordPath);
        return exitUsage;
    }
    ensureEngineServices();

    FBitmapFileIO document;
    std::unique_ptr<JQ::FBitmap> root;
    JQ::FBitmapFilterPixBlk* layer = nullptr;
    if (adjustEndsWith(in, ".zjx")) {
        // This trial open separates a file that cannot be read, exit code 1, from one the format
        // handler refuses with an iXERR, exit code 2.
        if (std::FILE* f = std::fopen(in.c_str(), "rb"))
            std::fclose(f);
        else {
            std::fprintf(stderr, "%s: cannot read\n", in.c_str());
            return exitUsage;
        }
        ZJXxIO io;
        try {
            io.loadFile(in.c_str(), &document, nullptr, 0);
        } catch (const iXERR& e) {
            std::fprintf(stderr, "iXERR %d: %s\n", e.xerr(), in.c_str());
            return exitRefused;
        }
        root = document.takeTree();
        JQ::FBitmap* data = root ? dataGroupOf(*root) : nullptr;
        if (data && !data->children().empty()) {
            layer = dynamic_cast<JQ::FBitmapFilterPixBlk*>(data->children().back());
            const JQ::FBitmap* plane0 = layer ? layer->plane(0) : nullptr;
            // The kind is recognised by the name of plane 0, which must equal KIND exactly. A
            // mismatch clears the pointer, so a missing group, an empty group and a wrong layer
            // all end in the one refusal below.
            if (!plane0 || kind != plane0->name.c_str()) layer = nullptr;
        }
        if (!layer)
            return adjustRefused(in.c_str(), "the top layer is no adjustment layer of KIND");
    } else {
        std::string error;
        std::unique_ptr<JQ::FBitmap> picture = engine_probe::readPamLayer(in.c_str(), 16, error);
        if (!picture) {
            std::fprintf(stderr, "%s: %s\n", in.c_str(), error.c_str());
            return exitUsage;
        }
        const int32_t width = picture->width, height = picture->height;
        std::unique_ptr<JQ::FBitmapRoot> tree = createRootTree(width, height);
        std::unique_ptr<JQ::FBitmapFilterPixBlk> adjustment =
            makeAdjustmentLayer(kindIndex, width, height, 16);
        if (!adjustment) return adjustRefused(in.c_str(), "no adjustment layer of that size");
        // The plain pointer is taken before release() empties the unique_ptr, because the editor
        // still needs the layer once it is in the tree.
        layer = adjustment.get();
        // The picture is appended first, so the adjustment layer becomes the last child, the same
        // place where the .zjx branch looks for the top layer.
        dataGroupOf(*tree)->appendChild(picture.release(), false);
        dataGroupOf(*tree)->appendChild(adjustment.release(), false);
        // No loader has run on this path, so the document's header values are set by hand. The 16
        // bits must agree with the depth given to readPamLayer and makeAdjustmentLayer.
        document.info.width = width;
        document.info.height = height;
        document.info.resolution = 72;
        document.info.bitsPerChannel = 16;
        root = std::move(tree);
    }

    // Null stands for no record, whereas an empty record file still arrives as a pointer to zero
    // bytes and is checked. A refusal returns before the save, so nothing is written to OUT.
    const std::string refusal = runEditorOf(kind, *layer, show != 0, record ? &*record : nullptr);
    if (!refusal.empty())
        return adjustRefused(recordPath ? recordPath : in.c_str(), refusal.c_str());
    std::fflush(stdout);
    // The document gets a plain pointer while root keeps ownership, so root must stay alive until
    // the save has finished.
    document.tree = root.get();
    return adjustSaveDocument(document, argv[2]);
}

}  // namespace app_probe
