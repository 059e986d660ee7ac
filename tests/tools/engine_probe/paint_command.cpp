// engine_probe paint: IN (RGB_ALPHA or RGB, MAXVAL 255 or 65535) becomes a document of one RGB
// layer of that depth (its alpha the opacity plane; none for RGB). The script's lines drive the
// painting engine; OUT receives the layer composited with its floats (RGB_ALPHA, same MAXVAL)
// and SEL the selection channel 0 (GRAYSCALE, zeros when there is none). Exit 0 done, 1 usage
// or file, 2 the engine raised JQ::Err (its code on stderr), 3 a bad script line.
#include "tests/tools/engine_probe/paint_command.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/jq_global.h"
#include "engine/bitmap/tiles/pix_blk16.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/pinsel/capture/ui_drag.h"
#include "engine/pinsel/cmd.h"
#include "engine/pinsel/compose_bitmap.h"
#include "engine/pinsel/compose_erase.h"
#include "engine/pinsel/compose_selection.h"
#include "engine/pinsel/engine.h"
#include "engine/pinsel/forms/form_oval.h"
#include "engine/pinsel/forms/form_rect.h"
#include "engine/pinsel/info.h"
#include "engine/storage/storage_services.h"
#include "engine/tree/multi/fbitmap_rgb.h"
#include "engine/tree/ops/composite_tiles.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"
#include "engine/tree/solid/fbitmap_simple_color.h"
#include "engine/tree/undo/undo_list.h"
#include "tests/tools/engine_probe/engine_probe.h"
#include "tests/tools/engine_probe/paint_action_tools.h"
#include "tests/tools/engine_probe/paint_fill_tools.h"
#include "tests/tools/engine_probe/paint_pen_tools.h"
#include "tests/tools/engine_probe/paint_record_tools.h"
#include "tests/tools/engine_probe/paint_tool_extra_tools.h"
#include "tests/tools/engine_probe/pam_layer.h"
#include "tests/tools/engine_probe/probe_input.h"
#include "tests/tools/imgcore_probe/pam.h"

namespace engine_probe {

namespace {

using namespace JQ;
using namespace JQ::Pinsel;

// Separate from the shared exit codes, so a caller can tell a script mistake from an error raised
// by the engine.
constexpr int exitBadLine = 3;

int paintUsage(const char* why) {
    std::fprintf(stderr,
                 "engine_probe paint: %s\n"
                 "usage: engine_probe paint IN.pam SCRIPT OUT.pam [selection=SEL.pam] "
                 "[layer=IMG.pam]...\n",
                 why);
    return exitUsage;
}

// The probe's environment: Caps Lock as the script sets it.
struct PaintEnv : JQGlobal::Env {
    bool caps = false;
    bool capsLock() override { return caps; }
    // Engine messages go to stdout in the same stream as the readouts, so they appear at the point
    // of the script where they were raised.
    void showError(const char* text) override { std::printf("message %s\n", text); }
    void showInfo(const char* text) override { std::printf("message %s\n", text); }
};

// The document's undo ring: committed lists in order, and how many of them stand.
struct PaintEngine : Engine {
    // Entries below standing are in effect, and those from standing on have been undone and can be
    // redone.
    std::vector<std::unique_ptr<FBitmap::UndoAry>> ring;
    size_t standing = 0;
    // The time the engine sees. Nothing but the script's tick lines moves it, so timed behaviour
    // does not depend on the speed of the machine.
    int32_t now = 0;
    // Takes ownership of the list. With three lists and two of them undone, standing is 1: the
    // resize deletes the two undone lists, the new one is added and standing becomes 2.
    void commitUndo(DocImageState*, Engine&, FBitmap::UndoAry* list) override {
        ring.resize(standing);  // a new step drops what was undone
        ring.emplace_back(list);
        standing = ring.size();
    }
    int32_t clock() override { return now; }
    void zoom(int32_t kind, const TmpPoint& from, const TmpPoint& to) override {
        printZoomRequest(kind, from, to);
    }
};

// One tool: its gesture, form and compositor, owned together as a tool record owns them.
struct PaintTool {
    // The command is built from bare pointers to the other parts. Being declared last it is
    // destroyed first, so keep it below them.
    std::unique_ptr<UIDrag> gesture;
    std::unique_ptr<UI> otherGesture;  // a tool that is not dragged (fill tools)
    std::unique_ptr<FormBase> form;
    std::unique_ptr<Compose> compose;
    std::unique_ptr<CmdStd> command;
};

// Writes one sample in the file's depth: the high byte alone at MAXVAL 255, or high byte then low
// byte, the order PAM requires. An 8-bit 200 widened to 51400 (200 * 257) comes back as 200.
void putSample(std::vector<uint8_t>& bytes, uint16_t v, int32_t maxval) {
    if (maxval == 255) {
        bytes.push_back(static_cast<uint8_t>(v >> 8));
    } else {
        bytes.push_back(static_cast<uint8_t>(v >> 8));
        bytes.push_back(static_cast<uint8_t>(v));
    }
}

// Works tile by tile, because the composite with the floats is read one tile at a time. Rows
// therefore reach the writer in pieces, each placed by its own position, and not from top to
// bottom of the picture.
bool writePaintLayer(FBitmap& layer, const char* path, int32_t maxval) {
    PamHeader header;
    header.width = layer.width;
    header.height = layer.height;
    header.depth = 4;
    header.maxval = maxval;
    header.tupltype = "RGB_ALPHA";
    PamWriter out;
    if (!out.create(path, header)) return false;
    std::vector<uint8_t> bytes;
    for (int32_t ty = 0; ty < layer.height; ty += kTileSide) {
        for (int32_t tx = 0; tx < layer.width; tx += kTileSide) {
            TileList tiles;
            PixBlk16 opacity;
            readCompositeTiles(layer, tiles, opacity, {tx, ty});
            // Tiles on the right and bottom edges reach past the picture, so just the part inside
            // it is written. With a side of 128, for example, a picture 300 wide would take 44
            // columns from its third tile.
            const int32_t rows = std::min(kTileSide, layer.height - ty);
            const int32_t cols = std::min(kTileSide, layer.width - tx);
            for (int32_t y = 0; y < rows; ++y) {
                bytes.clear();
                for (int32_t x = 0; x < cols; ++x) {
                    // A colour plane missing from the tile list is written as 0, which keeps four
                    // samples to a pixel.
                    for (int32_t ch = 0; ch < 3; ++ch)
                        putSample(bytes, tiles.count > ch ? tiles[ch].getPix(x, y) : 0, maxval);
                    putSample(bytes, opacity.getPix(x, y), maxval);
                }
                if (!out.put(tx, ty + y, bytes)) return false;
            }
        }
    }
    return out.finish();
}

// Walks the document's area rather than the channel's, so the output has the document's size
// wherever the channel lies.
bool writeSelection(FBitmapRoot& root, const char* path, int32_t maxval) {
    PamHeader header;
    header.width = root.width;
    header.height = root.height;
    header.depth = 1;
    header.maxval = maxval;
    header.tupltype = "GRAYSCALE";
    PamWriter out;
    if (!out.create(path, header)) return false;
    FBitmap* channel = root.plane(0);
    std::vector<uint8_t> bytes;
    for (int32_t y = 0; y < root.height; ++y) {
        bytes.clear();
        for (int32_t x = 0; x < root.width; ++x) {
            uint16_t v = 0;
            if (channel) {
                // The channel has its own origin and size. With an offset of 10,5 the document
                // pixel 12,5 is read at 2,0, and document pixels outside the channel stay 0.
                const IntPoint q{x - channel->offset.x, y - channel->offset.y};
                if (q.x >= 0 && q.y >= 0 && q.x < channel->width && q.y < channel->height)
                    v = channel->getPixel(q);
            }
            putSample(bytes, v, maxval);
        }
        if (!out.put(0, y, bytes)) return false;
    }
    return out.finish();
}

// The readout as the status bar shows it.
std::string infoText(const Info& info, bool eightBit) {
    // The kind decides which derived type info is cast to, so each case must match the class that
    // reports that kind.
    char text[160];
    const char* label = info.label() ? info.label() : "";
    // Takes the format from the caller and reads info as a point, so it is valid only for kinds
    // that are InfoPoint.
    auto two = [&](const char* fmt) {
        const auto& p = static_cast<const InfoPoint&>(info);
        std::snprintf(text, sizeof text, fmt, label, static_cast<double>(p.x),
                      static_cast<double>(p.y));
    };
    switch (info.kind()) {
        case 1: {
            const auto& c = static_cast<const InfoRGB&>(info);
            // Samples are held in 16 bits. An 8-bit document shows the high byte, so 51400 reads
            // as 200, while a 16-bit one shows the full number.
            if (eightBit)
                std::snprintf(text, sizeof text, "色 R:%3d,G:%3d,B:%3d", c.red >> 8, c.green >> 8,
                              c.blue >> 8);
            else
                std::snprintf(text, sizeof text, "色 R:%5d,G:%5d,B:%5d", c.red, c.green, c.blue);
            break;
        }
        case 2: {
            const auto& c = static_cast<const InfoCMYK&>(info);
            // Scales 0 .. 65535 to whole percent, rounding down: 65535 gives 100 and 32768 gives
            // 50.
            std::snprintf(text, sizeof text, "色 C:%3d,M:%3d,Y:%3d,K:%3d", c.cyan * 100 / 65535,
                          c.magenta * 100 / 65535, c.yellow * 100 / 65535, c.black * 100 / 65535);
            break;
        }
        case 3:
            // Unlike the RGB readout this one shows the high byte at either depth.
            std::snprintf(text, sizeof text, "%s C:%3d", label,
                          static_cast<const InfoGray&>(info).gray >> 8);
            break;
        case 11:
            two("%s X:%3.2f,Y:%3.2f");
            break;
        case 12:
        case 14:
        case 15: {
            const float v = static_cast<const InfoValue&>(info).value;
            // Kind 12 keeps two decimals. Kinds 14 and 15 drop the fraction and differ in their
            // letter, L or R.
            if (info.kind() == 12)
                std::snprintf(text, sizeof text, "%s %3.2f", label, static_cast<double>(v));
            else
                std::snprintf(text, sizeof text, info.kind() == 14 ? "%s L:%4d" : "%s R:%4d", label,
                              static_cast<int>(v));
            break;
        }
        // The buffer starts uninitialised, so an empty readout has to end the string itself.
        case -1:
            text[0] = 0;
            break;
        // Any kind not listed is read as an InfoPoint, so a new kind with other data needs a case
        // of its own. Coordinates lose their fraction: 12.7 shows as 12.
        default: {
            const auto& p = static_cast<const InfoPoint&>(info);
            std::snprintf(text, sizeof text, "%s X:%4d,Y:%4d", label, static_cast<int>(p.x),
                          static_cast<int>(p.y));
        }
    }
    return text;
}

// The state a script runs against.
struct PaintRun {
    // Members are destroyed from last to first, so the tools go before the colour source they
    // point to and the engine goes after the tools. Keep this in mind when moving a member.
    PaintEngine engine;
    PaintEnv env;
    std::unique_ptr<FBitmapRoot> root;
    FBitmapRGB* layer = nullptr;
    // The MAXVAL of IN. It sets the range of colour lines, the depth of both output files and the
    // form of the RGB readout.
    int32_t maxval = 255;
    // Held in 16 bits after widening. Record tools receive it directly, while the tools built here
    // draw from source.
    std::array<uint16_t, 3> colour{0, 0, 0};
    // Opacity and mode are read when a tool is built. A later opacity or mode line leaves the
    // current tool as it is and affects the next one.
    uint16_t opacity = 0xFFFF;
    int32_t mode = 1;
    // Shared by the tools through a bare pointer and recoloured in place, so a colour line also
    // reaches the tool already in use.
    std::unique_ptr<FBitmapSimpleColor> source;
    std::vector<std::unique_ptr<PaintTool>> tools;  // kept: the engine may still point at one
    PaintTool* tool = nullptr;
    PaintRecordTools records;  // tools built through their parameter records
    ExtraTools extras;

    // Multiplying by 257 maps 0 .. 255 exactly onto 0 .. 65535: 128 becomes 32896 and 255 becomes
    // 65535. 16-bit values pass unchanged.
    uint16_t widen(long v) const { return static_cast<uint16_t>(maxval == 255 ? v * 257 : v); }
};

// On failure out keeps its old value, which is how defaults set before the call survive.
bool parseFloat(const std::string& s, float& out) {
    double d = 0;
    if (!parseDouble(s, d)) return false;
    out = static_cast<float>(d);
    return true;
}

// Gives the tool the run's opacity and makes it the engine's command.
bool adoptTool(PaintRun& run, std::unique_ptr<PaintTool> t) {
    t->compose->opacity = run.opacity;
    // At full opacity the mask is left unset; below it a plane of constant value stands in for
    // one.
    if (run.opacity != 0xFFFF) t->compose->opacityMask = new FBitmapSimpleColor(run.opacity);
    // buildTool creates a drag gesture for every tool, so otherGesture must win when a fill or pen
    // tool has brought its own.
    UI* gesture = t->otherGesture ? t->otherGesture.get() : t->gesture.get();
    t->command = std::make_unique<CmdStd>(t->compose.get(), gesture, t->form.get());
    run.tool = t.get();
    run.engine.setCommand(run.tool->command.get(), 0);
    // Moving the unique_ptr does not move the tool itself, so the pointers given to the engine
    // just above stay valid.
    run.tools.push_back(std::move(t));
    return true;
}

// Builds a tool from its name and key=value options; false for an unknown name or key.
bool buildTool(PaintRun& run, const std::vector<std::string>& w) {
    // The caller has made sure that a second word exists.
    const std::string& name = w[1];
    auto t = std::make_unique<PaintTool>();
    t->gesture = std::make_unique<UIDrag>();
    std::map<std::string, std::string> keys;
    for (size_t i = 2; i < w.size(); ++i) {
        const size_t eq = w[i].find('=');
        if (eq == std::string::npos) return false;
        keys[w[i].substr(0, eq)] = w[i].substr(eq + 1);
    }
    // Extra tools install themselves and return without passing through adoptTool, so the run's
    // opacity and mode are not handed to them.
    if (isExtraTool(name)) return buildExtraTool(name, keys, run.engine, run.extras);
    if (isFillTool(name)) {
        FillToolParts fill;
        // A refusal leaves the engine with the command it had, because the command changes only in
        // adoptTool.
        if (!buildFillTool(name, keys, run.source.get(), run.mode, fill)) return false;
        t->otherGesture = std::move(fill.gesture);
        t->form = std::move(fill.form);
        t->compose = std::move(fill.compose);
        return adoptTool(run, std::move(t));
    }
    if (isPenTool(name)) {
        PenToolParts pen;
        if (!buildPenTool(name, keys, run.source.get(), run.mode, run.engine, pen)) return false;
        t->otherGesture = std::move(pen.gesture);
        t->form = std::move(pen.form);
        t->compose = std::move(pen.compose);
        return adoptTool(run, std::move(t));
    }
    // Used for keys the line leaves out. The remaining names are shapes, put together below from a
    // form and a compositor.
    long corner = 0, count = 0, centre = 0, sizeMode = 0, outline = 1, feather = 0;
    float width = 10.0f, fw = 100.0f, fh = 100.0f;
    int32_t sel = selectNew;
    // All shapes accept the same keys and use what applies: corner matters to rectangles, count to
    // ellipses, width to frames and sel to selections. Feather has no effect on erasing.
    for (const auto& [k, v] : keys) {
        bool ok = true;
        if (k == "corner")
            ok = parseInt(v, 0, 100000, corner);
        else if (k == "count")
            ok = parseInt(v, 0, 100000, count);
        else if (k == "width")
            ok = parseFloat(v, width) && width > 0;
        else if (k == "centre")
            ok = parseInt(v, 0, 1, centre);
        else if (k == "size-mode")
            ok = parseInt(v, 0, 4, sizeMode);
        else if (k == "outline")
            ok = parseInt(v, 0, 1, outline);
        else if (k == "feather")
            ok = parseInt(v, 0, ComposeBitmap::kMaxFeather, feather);
        else if (k == "fixed") {
            // "fixed=120x80" is cut at the first 'x' and sets fw to 120 and fh to 80.
            const size_t x = v.find('x');
            ok = x != std::string::npos && parseFloat(v.substr(0, x), fw) &&
                 parseFloat(v.substr(x + 1), fh);
        } else if (k == "sel") {
            // An unknown word becomes -1, and the test below turns that into a refusal.
            sel = v == "new"   ? selectNew
                  : v == "add" ? selectAdd
                  : v == "sub" ? selectSubtract
                               : -1;
            ok = sel >= 0;
        } else {
            ok = false;
        }
        if (!ok) return false;
    }
    t->gesture->centreMode = centre != 0;
    t->gesture->sizeMode = static_cast<int32_t>(sizeMode);
    t->gesture->fixedWidth = fw;
    t->gesture->fixedHeight = fh;
    t->gesture->outlineMode = static_cast<uint8_t>(outline);
    // The name is read in parts: "ellipse" anywhere picks the oval, the ending "-frame" the
    // outline, and the start "select-" or "erase-" the compositor. "select-ellipse" thus becomes a
    // FormOval with a ComposeSelection.
    const bool oval = name.find("ellipse") != std::string::npos;
    const bool frame = name.ends_with("-frame");
    if (oval) {
        if (frame) {
            auto f = std::make_unique<FormOvalLine>(static_cast<int32_t>(count));
            f->lineWidth = width;
            t->form = std::move(f);
        } else {
            t->form = std::make_unique<FormOval>(static_cast<int32_t>(count));
        }
    } else {
        if (frame) {
            auto f = std::make_unique<FormRectLine>(static_cast<float>(corner));
            f->lineWidth = width;
            t->form = std::move(f);
        } else {
            t->form = std::make_unique<FormRect>(static_cast<float>(corner));
        }
    }
    // Selecting and erasing need no colour source or mode. Plain shapes paint, so they take both
    // from the run.
    if (name.starts_with("select-")) {
        auto c = std::make_unique<ComposeSelection>();
        c->selectionMode = sel;
        c->featherRadius = static_cast<int32_t>(feather);
        t->compose = std::move(c);
    } else if (name.starts_with("erase-")) {
        t->compose = std::make_unique<ComposeErase>();
    } else {
        auto c = std::make_unique<ComposeBitmap>();
        c->colorSource = run.source.get();
        c->mode = run.mode;
        c->featherRadius = static_cast<int32_t>(feather);
        t->compose = std::move(c);
    }
    // The tests above would turn any name into some shape: "triangle" would come out as a plain
    // rectangle. This list refuses such names, and also mixtures such as "select-rect-frame",
    // before the engine sees the tool.
    const std::string known[] = {"rect",        "ellipse",        "rect-frame", "ellipse-frame",
                                 "select-rect", "select-ellipse", "erase-rect", "erase-ellipse"};
    if (std::find(std::begin(known), std::end(known), name) == std::end(known)) return false;
    return adoptTool(run, std::move(t));
}

// Returns -1 for a name it does not know, which the key verb treats as a bad line.
int32_t keyCode(const std::string& k) {
    if (k == "shift") return keyShift;
    if (k == "ctrl") return keyControl;
    if (k == "tab") return keyTab;
    if (k == "left") return keyLeft;
    if (k == "right") return keyRight;
    if (k == "up") return keyUp;
    if (k == "down") return keyDown;
    return -1;
}

// Runs one script line; false when the line is not understood.
bool runLine(PaintRun& run, const std::vector<std::string>& w) {
    // Each verb checks its words before it touches the run or the engine, so a refused line of
    // this kind changes nothing here.
    Engine& e = run.engine;
    const std::string& verb = w[0];
    long a = 0, b = 0, c = 0;
    if (verb == "colour") {
        // Values are in the file's own scale, 0 .. 255 or 0 .. 65535, and are widened once all
        // three have passed.
        if (w.size() != 4 || !parseInt(w[1], 0, run.maxval, a) ||
            !parseInt(w[2], 0, run.maxval, b) || !parseInt(w[3], 0, run.maxval, c))
            return false;
        run.colour = {run.widen(a), run.widen(b), run.widen(c)};
        run.source->setColor(FColor16(run.colour[0], run.colour[1], run.colour[2], 0xFFFF));
        return true;
    }
    if (verb == "opacity") {
        // Opacity is in 16 bits at either depth, so half is about 32768 even for an 8-bit picture.
        if (w.size() != 2 || !parseInt(w[1], 0, 65535, a)) return false;
        run.opacity = static_cast<uint16_t>(a);
        return true;
    }
    if (verb == "mode") {
        // The range test alone is not enough, since numbers inside it need not be modes;
        // isComposeBitmapMode has the last word.
        if (w.size() != 2 || !parseInt(w[1], 1, 2047, a) || !isComposeBitmapMode(int32_t(a)))
            return false;
        run.mode = static_cast<int32_t>(a);
        return true;
    }
    if (verb == "tool") return w.size() >= 2 && buildTool(run, w);
    if (verb == "record") return run.records.run(e, run.colour, w);
    if (verb == "source") return pickCloneSource(e, w);
    if (verb == "action") return runPaintAction(run.engine, w);
    static const std::map<std::string, int> pointer{
        {"press", 0}, {"move", 1}, {"release", 2}, {"dblclick", 3}, {"rpress", 4}, {"rrelease", 5}};
    if (auto it = pointer.find(verb); it != pointer.end()) {
        float x = 0, y = 0;
        // The pressure is an optional fourth word, so "press 10 20" arrives at full pressure and
        // "press 10 20 30000" at 30000.
        long p = kFullPressure;
        if ((w.size() != 3 && w.size() != 4) || !parseFloat(w[1], x) || !parseFloat(w[2], y) ||
            (w.size() == 4 && !parseInt(w[3], 0, 65535, p)))
            return false;
        const auto pr = static_cast<int32_t>(p);
        // The numbers come from the table above, so the default can only be rrelease. A new verb
        // needs both an entry and a case.
        switch (it->second) {
            case 0:
                e.buttonDown(nullptr, x, y, pr, 0, -1);
                break;
            case 1:
                e.mouseMove(nullptr, x, y, pr, 0, -1);
                break;
            case 2:
                e.buttonUp(nullptr, x, y, pr, 0, -1);
                break;
            case 3:
                e.doubleClick(nullptr, x, y, pr, 0, -1);
                break;
            case 4:
                e.rightButtonDown(nullptr, x, y, pr, 0, -1);
                break;
            default:
                e.rightButtonUp(nullptr, x, y, pr, 0, -1);
                break;
        }
        return true;
    }
    if (verb == "key") {
        if (w.size() != 3 || (w[1] != "down" && w[1] != "up")) return false;
        const int32_t k = keyCode(w[2]);
        if (k < 0) return false;
        if (w[1] == "down")
            e.keyDown(nullptr, k, 1);
        else
            e.keyUp(nullptr, k, 1);
        return true;
    }
    if (verb == "caps") {
        if (w.size() != 2 || (w[1] != "on" && w[1] != "off")) return false;
        run.env.caps = w[1] == "on";
        return true;
    }
    if (verb == "grid") {
        float gx = 0, gy = 0;
        // Written as !(gx > 0) so that NaN is refused along with zero and negative steps.
        if (w.size() != 4 || !parseFloat(w[1], gx) || !parseFloat(w[2], gy) || !(gx > 0) ||
            !(gy > 0) || (w[3] != "on" && w[3] != "off"))
            return false;
        // Even "off" needs two valid steps, and they are stored for a later use of the grid.
        e.gridX = gx;
        e.gridY = gy;
        e.gridSnap = w[3] == "on";
        return true;
    }
    if (verb == "tick") {
        if (w.size() != 2 || !parseInt(w[1], 0, 1000000, a)) return false;
        // The clock moves before the timer call, so the engine sees the new time in it. "tick 0"
        // runs the timer without letting time pass.
        run.engine.now += static_cast<int32_t>(a);
        e.timer(nullptr);
        return true;
    }
    if (verb == "idle" && w.size() == 1) {
        e.idle(nullptr);
        return true;
    }
    if (verb == "info" && w.size() == 1) {
        // Prints one line for each readout the engine holds at this moment, in its order, and
        // nothing if it holds none.
        for (Info* info : e.readouts)
            std::printf("info %s\n", infoText(*info, run.maxval == 255).c_str());
        return true;
    }
    if ((verb == "undo" || verb == "redo") && w.size() == 1) {
        // Pending actions are finished first, so that the step taken back or redone comes after
        // them and not from under them.
        e.commitAllAids();
        // Undo lowers standing and then applies that list; redo applies the list at standing and
        // then raises it. With three lists standing, undo applies ring[2] and leaves 2, and redo
        // applies ring[2] again and returns to 3. At either end the line succeeds and does
        // nothing.
        if (verb == "undo" && run.engine.standing > 0)
            run.engine.ring[--run.engine.standing]->apply(true);
        else if (verb == "redo" && run.engine.standing < run.engine.ring.size())
            run.engine.ring[run.engine.standing++]->apply(true);
        return true;
    }
    if (verb == "op" && w.size() >= 2) {
        const std::string& op = w[1];
        if (op == "paste") {
            float x = 0, y = 0;
            // Either no position or both coordinates: "op paste" and "op paste 40 30" pass, and
            // "op paste 40" is refused.
            if (w.size() != 2 && (w.size() != 4 || !parseFloat(w[2], x) || !parseFloat(w[3], y)))
                return false;
            const TmpPoint centre{x, y};
            // A null centre tells the engine that no position was given, which differs from the
            // point 0,0.
            e.paste(nullptr, w.size() == 4 ? &centre : nullptr, nullptr, false, nullptr);
            return true;
        }
        if (w.size() != 2) return false;
        FBitmapRoot* r = run.root.get();
        if (op == "copy")
            e.copy(nullptr, nullptr);
        else if (op == "cut")
            e.cut(nullptr, nullptr);
        else if (op == "clear")
            e.clear(nullptr, false);
        else if (op == "dup")
            e.duplicate(nullptr);
        else if (op == "deselect")
            e.clearSelection(nullptr, r->activeChannel);
        else if (op == "invert")
            e.invertSelection(nullptr, r->activeChannel);
        else if (op == "float-to-selection")
            e.floatToSelection(nullptr, r->activeChannel, true);
        else if (op == "selection-to-float")
            e.selectionToFloat(true, true);
        else
            return false;
        // Reached after an operation that ran. Paste has returned earlier and does not come
        // through here.
        e.closeBusyDisplays();
        return true;
    }
    return false;
}

}  // namespace

int paintCommand(int argc, char** argv) {
    if (argc < 3) return paintUsage("three files are needed");
    // Both sets of services are installed before any picture is read, including the source layers
    // loaded while the options are parsed.
    installTreeServices();
    installStorageServices();
    PaintRun run;
    const char* selPath = nullptr;
    for (int i = 3; i < argc; ++i) {
        std::string why;
        // A second selection= fails this test and, not being a layer either, ends in the usage
        // message. layer= may be repeated, and the images are added in the order given.
        if (const char* sel = optionValue(argv[i], "selection"); sel && !selPath) {
            selPath = sel;
        } else if (const char* img = optionValue(argv[i], "layer")) {
            if (!run.extras.addSourceLayer(img, why)) {
                std::fprintf(stderr, "%s: %s\n", img, why.c_str());
                return exitUsage;
            }
        } else {
            return paintUsage("options are selection=SEL.pam and layer=IMG.pam");
        }
    }
    // The environment is global and holds a pointer into run, so it must be taken back before run
    // goes away.
    JQGlobal::setEnvironment(&run.env);
    // Declared after run, so it is destroyed before it on every return below and the global does
    // not keep a pointer to a dead environment.
    struct EnvReset {
        ~EnvReset() { JQGlobal::setEnvironment(nullptr); }
    } envReset;
    std::string error;
    PamLayerForm form;
    form.acceptRgb = true;
    // Also fills in run.maxval, which the colour lines and both writers depend on.
    std::unique_ptr<FBitmap> layer = readPamLayer(argv[0], form, error, &run.maxval);
    if (!layer) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.c_str());
        return exitUsage;
    }
    std::ifstream script(argv[1]);
    if (!script) {
        std::fprintf(stderr, "%s: cannot read\n", argv[1]);
        return exitUsage;
    }
    run.root = std::make_unique<FBitmapRoot>(layer->width, layer->height);
    // The typed pointer is taken before release empties the unique_ptr. From then on run.layer is
    // a borrowed pointer to a child of the root.
    run.layer = static_cast<FBitmapRGB*>(layer.get());
    run.root->appendChild(layer.release(), false);
    run.source = std::make_unique<FBitmapSimpleColor>(FColor16(0, 0, 0, 0xFFFF));
    // The tools work on the layer, while the display and the document are both the one root made
    // above.
    run.engine.target = run.layer;
    run.engine.displayRoot = run.root.get();
    run.engine.documentRoot = run.root.get();
    std::string line;
    int number = 0;
    try {
        while (std::getline(script, line)) {
            ++number;
            // Cuts from '#' to the end, wherever it stands in the line. The line number has
            // already gone up, so error messages count comment and blank lines too.
            if (const size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
            std::istringstream words(line);
            std::vector<std::string> w;
            for (std::string word; words >> word;) w.push_back(word);
            if (w.empty()) continue;
            if (!runLine(run, w)) {
                std::fprintf(stderr, "%s:%d: cannot run: %s\n", argv[1], number, line.c_str());
                // Takes the tool away from the engine before run is destroyed, because the tools
                // go before the engine. The other ways out after the script do the same.
                run.engine.setCommand(nullptr, 0);
                // The script stops at its first bad line and no output file is written, whatever
                // the earlier lines painted.
                return exitBadLine;
            }
        }
        // Finishes pending work so that it shows in the files. It stays inside the try because the
        // engine can raise an error here as well.
        run.engine.commitAllAids();
    } catch (Err code) {
        std::fprintf(stderr, "engine_probe paint: error %d\n", static_cast<int>(code));
        // An engine error ends the run without writing OUT or SEL.
        run.engine.setCommand(nullptr, 0);
        return exitEngineError;
    }
    run.engine.setCommand(nullptr, 0);
    if (!writePaintLayer(*run.layer, argv[2], run.maxval)) {
        std::fprintf(stderr, "%s: cannot write\n", argv[2]);
        return exitUsage;
    }
    // OUT is written first, so it is already in place if writing the selection fails.
    if (selPath && !writeSelection(*run.root, selPath, run.maxval)) {
        std::fprintf(stderr, "%s: cannot write\n", selPath);
        return exitUsage;
    }
    return exitOk;
}

}  // namespace engine_probe
