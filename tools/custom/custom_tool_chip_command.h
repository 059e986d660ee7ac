#pragma once
// One custom tool: a named snapshot of a command-panel tool (its id and, as the user chose, its
// parameter block, brush, drawing colour and tone), with a 32 x 32 button on a custom tool panel
// when it has an icon.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "tools/params/color_value.h"

namespace JQ {
class ARCBase;
class BrushParaBase;
class ColorParaBase;
class FBitmap;
class ToneParaBase;
}  // namespace JQ

class CCustomToolChipCommand {
  public:
    static constexpr int32_t kNoPanel = -1;
    static constexpr int32_t kDefaultToolId = 2600;
    static constexpr size_t kNameField = 260;
    // A tool block larger than this is refused when read (the largest tool block is far less).
    static constexpr int32_t kMaxToolBlock = 64 * 1024;

    int32_t panelId = kNoPanel;
    std::string name;  // CP932, at most 259 bytes
    int32_t x = 0;
    int32_t y = 0;
    JQ::ColorSpec labelColor = defaultLabelColor();
    std::unique_ptr<JQ::FBitmap> icon;
    std::unique_ptr<JQ::BrushParaBase> brushBlock;
    std::unique_ptr<JQ::ColorParaBase> colorBlock;
    std::unique_ptr<JQ::ToneParaBase> toneBlock;

    CCustomToolChipCommand();
    ~CCustomToolChipCommand();
    CCustomToolChipCommand(const CCustomToolChipCommand&) = delete;
    CCustomToolChipCommand& operator=(const CCustomToolChipCommand&) = delete;

    int32_t toolId() const { return toolId_; }
    // A held block of another tool goes, and the brush block with it.
    void setToolId(int32_t id);
    const std::vector<uint8_t>& toolBlock() const { return toolBlock_; }
    // Keeps the block and takes its tool id. A block shorter than its two leading int32 or whose
    // first int32 is not its size is not kept (false).
    bool setToolBlock(std::vector<uint8_t> block);
    void clearToolBlock() { toolBlock_.clear(); }

    // The tool record; throws JQ::Err when the archive fails.
    bool write(JQ::ARCBase& arc) const;
    // Reads a record into one holding the defaults; a short or malformed record throws JQ::Err
    // (the library's read error) with this object left partly filled.
    bool read(JQ::ARCBase& arc);

    static JQ::ColorSpec defaultLabelColor();

  private:
    int32_t toolId_ = kDefaultToolId;
    std::vector<uint8_t> toolBlock_;
};
