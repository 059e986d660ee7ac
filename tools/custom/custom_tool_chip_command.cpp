/*
 * Holds the settings of one custom tool, with its optional button, and moves them to and from an
 * archive. Writing and reading walk the same fields in the same order, and a 0 or 1 flag announces
 * each optional parameter block, so the two must be changed together. The raw tool block carries
 * its own size and tool id, and the setters keep the stored id in step with it.
 */
#include "tools/custom/custom_tool_chip_command.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "engine/bitmap/runtime/arc_base.h"
#include "engine/storage/archive/layer_archive.h"
#include "tools/params/brush/brush_para_base.h"
#include "tools/params/brush/data_brush_para_base.h"
#include "tools/params/color_para_base.h"
#include "tools/params/tone_para_base.h"

namespace {

constexpr int32_t kBlockHeader = 8;  // int32 size, int32 tool id

// Lowest byte first: 34 12 00 00 reads as 0x1234. The caller must make sure that four bytes exist
// from the given place.
int32_t blockInt(const std::vector<uint8_t>& block, size_t at) {
    return int32_t(uint32_t(block[at]) | uint32_t(block[at + 1]) << 8 |
                   uint32_t(block[at + 2]) << 16 | uint32_t(block[at + 3]) << 24);
}

}  // namespace

CCustomToolChipCommand::CCustomToolChipCommand() = default;
CCustomToolChipCommand::~CCustomToolChipCommand() = default;

JQ::ColorSpec CCustomToolChipCommand::defaultLabelColor() {
    JQ::ColorSpec grey;
    grey.setRGB(0xD900, 0xD900, 0xD900);
    return grey;
}

// A block made for another tool is dropped together with the brush settings; setting the same id
// again keeps both.
void CCustomToolChipCommand::setToolId(int32_t id) {
    if (!toolBlock_.empty() && blockInt(toolBlock_, 4) != id) {
        toolBlock_.clear();
        brushBlock.reset();
    }
    toolId_ = id;
}

bool CCustomToolChipCommand::setToolBlock(std::vector<uint8_t> block) {
    // The block names its own size first: one that does not would be read past its end.
    if (block.size() < size_t(kBlockHeader) || blockInt(block, 0) != int32_t(block.size()))
        return false;
    // Read before the move, which takes the bytes out of the parameter. A refused block changes
    // nothing.
    toolId_ = blockInt(block, 4);
    toolBlock_ = std::move(block);
    return true;
}

bool CCustomToolChipCommand::write(JQ::ARCBase& arc) const {
    arc.writeInt(toolId_);
    arc.writeInt(int32_t(toolBlock_.size()));
    if (!toolBlock_.empty()) arc.write(toolBlock_.data(), int32_t(toolBlock_.size()));
    // Converted before the flag is written, so a brush that cannot be converted is recorded as
    // absent.
    std::unique_ptr<JQ::DataBrushParaBase> brush;
    if (brushBlock) {
        brush = JQ::DataBrushParaBase::create(brushBlock->kind);
        if (brush && !brush->setBlock(brushBlock.get())) brush.reset();
    }
    arc.writeInt(brush ? 1 : 0);
    if (brush) JQ::DataBrushParaBase::writeTagged(*brush, arc);
    arc.writeInt(colorBlock ? 1 : 0);
    if (colorBlock) JQ::ColorParaBase::writeTagged(*colorBlock, arc);
    arc.writeInt(toneBlock ? 1 : 0);
    if (toneBlock) JQ::ColorParaBase::writeTagged(*toneBlock, arc);
    // A tool has a button exactly when it has an icon.
    const int32_t panel = icon ? panelId : kNoPanel;
    arc.writeInt(panel);
    std::array<char, kNameField> field{};
    // Copies at most one byte less than the field, so the zero-filled array always ends in a zero.
    std::memcpy(field.data(), name.data(), std::min(name.size(), kNameField - 1));
    arc.write(field.data(), int32_t(field.size()));
    if (panel == kNoPanel) return true;
    arc.writeInt(x);
    arc.writeInt(y);
    labelColor.save(arc);
    JQ::saveLayer(*icon, arc, nullptr);
    return true;
}

bool CCustomToolChipCommand::read(JQ::ARCBase& arc) {
    int32_t value = 0;
    arc.readInt(value);
    toolId_ = value;
    int32_t blockSize = 0;
    arc.readInt(blockSize);
    // Checked before the size is used to allocate the buffer.
    if (blockSize < 0 || blockSize > kMaxToolBlock) JQ::throwError(JQ::errMalformed);
    if (blockSize > 0) {
        arc.require(blockSize);
        std::vector<uint8_t> block(static_cast<size_t>(blockSize));
        arc.read(block.data(), blockSize);
        // An accepted block replaces the id read above with its own.
        setToolBlock(std::move(block));
    }
    arc.readInt(value);
    if (value != 0) {
        if (std::unique_ptr<JQ::DataBrushParaBase> record =
                JQ::DataBrushParaBase::readTagged(arc)) {
            brushBlock = JQ::BrushParaBase::create(record->kind);
            if (brushBlock) record->getBlock(brushBlock.get());
        }
    }
    arc.readInt(value);
    if (value != 0) colorBlock = JQ::ColorParaBase::readTagged(arc);
    arc.readInt(value);
    if (value != 0) toneBlock = JQ::ToneParaBase::readTagged(arc);
    arc.readInt(panelId);
    std::array<char, kNameField> field{};
    arc.read(field.data(), int32_t(field.size()));
    // The bounded length copes with a field that has no zero byte.
    name.assign(field.data(), strnlen(field.data(), field.size()));
    if (panelId == kNoPanel) return true;
    arc.readInt(x);
    arc.readInt(y);
    labelColor.load(arc);
    icon = JQ::createFromArc(arc, nullptr);
    // Keeps the rule that a button exists only with an icon.
    if (!icon) panelId = kNoPanel;
    return true;
}
