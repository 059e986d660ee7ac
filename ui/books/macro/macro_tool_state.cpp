/*
 * Packs the command panel's colour and tone, a tool's brush, or a tool's fixed parameters into a
 * byte block for a macro step, and puts such a block back when the step is played. The two
 * directions mirror each other: restoring must read the parts in the order recording wrote them,
 * so a change to one side needs the same change to the other. Recording fills a growing archive,
 * while restoring reads the caller's bytes in place. Archive errors end inside the two public
 * functions, as no block on one side and as "not applicable" on the other.
 */
#include "ui/books/macro/macro_tool_state.h"

#include <memory>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/storage/archive/buff_arc.h"
#include "recorder/macro_playback.h"
#include "tools/params/brush/brush_para_base.h"
#include "tools/params/color_para_base.h"
#include "tools/params/panel/command_panel.h"
#include "tools/params/tone_para_base.h"

namespace {

using JQ::CCommandPanel;

constexpr int32_t kToolStateGrowth = 256;

// Copies the bytes out, since the archive is a local of recordToolState and is gone when it
// returns.
std::vector<uint8_t> toolStateBytes(const JQ::BuffArc& arc) {
    return std::vector<uint8_t>(arc.bytes().begin(), arc.bytes().end());
}

// Gives the tool's slot in the panel, which brushAt takes, or -1 for an id the panel does not
// have.
int32_t toolStateIndexOf(const CCommandPanel& panel, int32_t toolId) {
    for (int32_t i = 0; i < CCommandPanel::kToolCount; ++i)
        if (panel.toolIdAt(i) == toolId) return i;
    return -1;
}

// The leading tool id of 1511 and 1512 blocks, when it names a tool of the panel.
std::optional<int32_t> toolStateTool(const CCommandPanel& panel, JQ::MemArc& arc) {
    int32_t toolId = 0;
    // A block shorter than the four bytes of the id is refused before the read.
    if (arc.remaining() < 4) return std::nullopt;
    arc.readInt(toolId);
    if (toolId == 0 || toolStateIndexOf(panel, toolId) < 0) return std::nullopt;
    return toolId;
}

// Both parts are read before the panel is touched, so a block with a good colour but an unreadable
// tone leaves the panel as it was.
int restoreColorTool(CCommandPanel& panel, JQ::MemArc& arc) {
    std::unique_ptr<JQ::ColorParaBase> colour = JQ::ColorParaBase::readTagged(arc);
    if (!colour) return kMacroPlayNotApplicable;
    std::unique_ptr<JQ::ToneParaBase> tone = JQ::ToneParaBase::readTagged(arc);
    if (!tone) return kMacroPlayNotApplicable;
    panel.selectToolWithParams(0, nullptr, 0, nullptr, colour.get(), tone.get());
    return kMacroPlayDone;
}

int restoreBrushOption(CCommandPanel& panel, JQ::MemArc& arc) {
    const std::optional<int32_t> toolId = toolStateTool(panel, arc);
    if (!toolId) return kMacroPlayNotApplicable;
    std::unique_ptr<JQ::BrushParaBase> brush = JQ::BrushParaBase::readTagged(arc);
    // The tool's own brush must be of the block's kind, or the tool would change alone.
    const JQ::DataBrushParaBase* own = panel.brushAt(toolStateIndexOf(panel, *toolId));
    // All three checks come before the selection: the block must read, the tool must have a brush,
    // and the two kinds must agree.
    if (!brush || !own || own->kind != brush->kind) return kMacroPlayNotApplicable;
    panel.selectToolWithParams(*toolId, nullptr, 0, brush.get(), nullptr, nullptr);
    return kMacroPlayDone;
}

int restoreToolDetails(CCommandPanel& panel, JQ::MemArc& arc, std::span<const uint8_t> block) {
    const std::optional<int32_t> toolId = toolStateTool(panel, arc);
    if (!toolId) return kMacroPlayNotApplicable;
    // The archive now stands just behind the id, so the rest of the block is the tool's
    // parameters: a 20-byte block leaves 16.
    const std::span<const uint8_t> details = block.subspan(size_t(arc.position));
    JQ::DataCmdParaBase* record = panel.recordOf(*toolId);
    // setBlock refuses a block of another tool or size without changing anything.
    if (!record || details.empty() || !record->setBlock(details.data(), details.size()))
        return kMacroPlayNotApplicable;
    panel.selectToolWithParams(*toolId, details.data(), details.size(), nullptr, nullptr, nullptr);
    return kMacroPlayDone;
}

}  // namespace

std::optional<std::vector<uint8_t>> recordToolState(CCommandPanel& panel, int32_t code) {
    JQ::BuffArc arc(kToolStateGrowth, kToolStateGrowth);
    try {
        switch (code) {
            case kMacroColorToolCode: {
                JQ::ColorParaBase colour;
                JQ::ToneParaBase tone;
                // Colour goes first and tone second, the order in which restoreColorTool reads
                // them back.
                if (!panel.colour().getBlock(&colour) || !panel.tone().getBlock(&tone) ||
                    !JQ::ColorParaBase::writeTagged(colour, arc) ||
                    !JQ::ColorParaBase::writeTagged(tone, arc))
                    return std::nullopt;
                return toolStateBytes(arc);
            }
            case kMacroBrushOptionCode: {
                JQ::DataCmdParaBase* record = panel.currentRecord();
                JQ::DataBrushParaBase* brush = panel.currentBrush();
                if (!record || !brush) return std::nullopt;
                // An empty block of the brush's own kind is made first, so that getBlock fills the
                // matching type; restoreBrushOption later compares that kind with the tool's
                // brush.
                std::unique_ptr<JQ::BrushParaBase> block = JQ::BrushParaBase::create(brush->kind);
                if (!block || brush->getBlock(block.get()) == 0) return std::nullopt;
                // The id leads the block because toolStateTool reads it before anything else.
                arc.writeInt(record->toolId);
                if (!JQ::BrushParaBase::writeTagged(*block, arc)) return std::nullopt;
                return toolStateBytes(arc);
            }
            case kMacroToolDetailsCode: {
                JQ::DataCmdParaBase* record = panel.currentRecord();
                if (!record) return std::nullopt;
                // Called with null, getBlock only answers the size; the second call below fills a
                // buffer of exactly that size.
                const int32_t size = record->getBlock(nullptr);
                if (size <= 0) return std::nullopt;
                std::vector<uint8_t> details(size_t(size), 0);
                record->getBlock(details.data());
                arc.writeInt(record->toolId);
                arc.write(details.data(), size);
                return toolStateBytes(arc);
            }
            default:
                return std::nullopt;
        }
    } catch (const JQ::Err&) {
        // Whatever was written before the error is dropped with the archive, so a caller gets a
        // whole block or none.
        return std::nullopt;
    }
}

int restoreToolState(CCommandPanel& panel, int32_t code, std::span<const uint8_t> block) {
    // The archive takes a 32-bit length, so a larger block is refused before the cast could cut
    // its size.
    if (block.size() > size_t(INT32_MAX)) return kMacroPlayNotApplicable;
    JQ::MemArc arc(static_cast<const void*>(block.data()), int32_t(block.size()));
    try {
        switch (code) {
            case kMacroColorToolCode:
                return restoreColorTool(panel, arc);
            case kMacroBrushOptionCode:
                return restoreBrushOption(panel, arc);
            case kMacroToolDetailsCode:
                return restoreToolDetails(panel, arc, block);
            default:
                return kMacroPlayNotApplicable;
        }
    } catch (const JQ::Err&) {
        return kMacroPlayNotApplicable;
    }
}
