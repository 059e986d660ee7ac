/*
 * Builds a tool from its parameter record and makes the resulting command the engine's current
 * one. A record line is parsed into one Built, whose brush comes from a file or from the default
 * for the tool's kind, and buildTool then joins record, brush and a solid colour. Each Built stays
 * in built_ until the PaintRecordTools is destroyed, so the engine must not use its command after
 * that.
 */
#include "tests/tools/engine_probe/paint_record_tools.h"

#include <cstdio>

#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/pinsel/cmd.h"
#include "engine/pinsel/pen/ui_pen.h"
#include "tests/tools/engine_probe/probe_input.h"
#include "tools/params/brush/brush_para_base.h"
#include "tools/params/brush/data_brush_para_base.h"
#include "tools/params/data_color_para_base.h"
#include "tools/params/records/tool_records.h"

namespace engine_probe {

using namespace JQ;

// A result of 0 leaves run() with a null brush for buildTool, unless brush= gave one.
int32_t panelBrushKind(int32_t toolId) {
    switch (toolId) {
        case 2586:  // magic wand
        case 2602:  // paint can
            return brushKindFlood;
        case 2591:  // line, arcs, brush, eraser, stamp, automatic mask
        case 2592:
        case 2593:
        case 2600:
        case 2603:
        case 2607:
        case 2659:
            return brushKindSoft;
        case 2594:  // frame rectangle, ellipse, polygon
        case 2490:
        case 2491:
            return brushKindLine;
        case 2620:
            return brushKindBitmap;
        case 2601:
            return brushKindAir;
        case 2612:
            return brushKindImage;
        default:
            return 0;
    }
}

// The header only forward-declares the record types, so constructor and destructor are defined
// here, where the unique_ptr members of Built see complete types.
PaintRecordTools::PaintRecordTools() = default;

PaintRecordTools::~PaintRecordTools() = default;

namespace {

// The brush of a tagged block file; null (with the reason on stderr) when it cannot be had.
std::unique_ptr<DataBrushParaBase> recordToolBrushFile(const char* path) {
    std::vector<uint8_t> bytes;
    if (!readWholeFile(path, bytes)) {
        std::fprintf(stderr, "%s: cannot read\n", path);
        return nullptr;
    }
    MemArc arc(static_cast<const void*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    std::unique_ptr<BrushParaBase> block = BrushParaBase::readTagged(arc);
    // A block that could not be read leaves brush null, so both cases end in the one refusal
    // below.
    std::unique_ptr<DataBrushParaBase> brush =
        block ? DataBrushParaBase::create(block->kind) : nullptr;
    if (!brush || !brush->setBlock(block.get())) {
        std::fprintf(stderr, "%s: not a brush block\n", path);
        return nullptr;
    }
    return brush;
}

}  // namespace

bool PaintRecordTools::run(Pinsel::Engine& engine, const std::array<uint16_t, 3>& colour,
                           const std::vector<std::string>& words) {
    long id = 0;
    // The first word is the line's keyword, so four words are the ID and two options at most.
    if (words.size() < 2 || words.size() > 4 || !parseInt(words[1], 0, 99999, id)) return false;
    Built b;
    b.record = createToolRecord(static_cast<int32_t>(id));
    if (!b.record) return false;
    // A repeated block= is applied again to the same record; a repeated brush= replaces the
    // earlier brush.
    for (size_t i = 2; i < words.size(); ++i) {
        if (const char* file = optionValue(words[i].c_str(), "block")) {
            std::vector<uint8_t> bytes;
            if (!readWholeFile(file, bytes) || !b.record->setBlock(bytes.data(), bytes.size())) {
                std::fprintf(stderr, "%s: not a block of tool %ld\n", file, id);
                return false;
            }
        } else if (const char* brushFile = optionValue(words[i].c_str(), "brush")) {
            b.brush = recordToolBrushFile(brushFile);
            if (!b.brush) return false;
        } else {
            return false;
        }
    }
    if (!b.brush) {
        if (const int32_t kind = panelBrushKind(b.record->toolId))
            b.brush = DataBrushParaBase::create(kind);
    }
    b.colour = std::make_unique<DataColorParaBase>();
    ColorSpec drawing;
    drawing.setRGB(colour[0], colour[1], colour[2]);
    b.colour->setColor1(drawing);
    b.colour->rebuildSource();
    Pinsel::Cmd* command = b.record->buildTool(&engine, b.brush.get(), b.colour.get(), nullptr);
    // A null command passes through both casts harmlessly. The clock holds the engine by
    // reference, so the engine has to outlive the pen.
    if (auto* assembled = dynamic_cast<Pinsel::CmdStd*>(command)) {
        // The airbrush sprays on the script's ticks.
        if (auto* pen = dynamic_cast<Pinsel::UIPen*>(assembled->gesture))
            pen->clock = [&engine] { return engine.clock(); };
    }
    if (!command) std::printf("record none\n");
    engine.setCommand(command, 0);
    // Moving a Built moves only its pointers, so the objects the command refers to keep their
    // addresses, also when the vector grows.
    built_.push_back(std::move(b));
    return true;
}

}  // namespace engine_probe
