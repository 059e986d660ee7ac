#pragma once
// The base of every tool's parameter record: the tool id and how the view treats a press, the
// option setters the option box calls, the fixed parameter block kept by recorder steps and
// custom tools, and the build of the tool's engine command. A record owns every engine object
// it builds; setters and setBlock never rebuild, the owner asks for that.

#include <cstddef>
#include <cstdint>

#include "tools/params/cmd/param_block.h"

namespace JQ {
class FBitmap;
class DataBrushParaBase;
class DataColorParaBase;
class DataToneParaBase;
class OptionBoxSeam;
namespace Pinsel {
class Cmd;
class Engine;
}  // namespace Pinsel

// How the image view treats a press with the tool.
enum ViewMode : int32_t {
    viewModeEngine = 1,  // the press goes to the painting engine
    viewModePan = 4,     // the view scrolls the image itself (the hand)
    viewModePick = 6,    // the view picks a colour itself (the eyedropper)
};

class DataCmdParaBase {
  public:
    int32_t toolId;
    int32_t viewMode;

    DataCmdParaBase(int32_t toolId, int32_t viewMode = viewModeEngine)
        : toolId(toolId), viewMode(viewMode) {}
    DataCmdParaBase(const DataCmdParaBase&) = delete;
    DataCmdParaBase& operator=(const DataCmdParaBase&) = delete;

    // In the order of the records' table of operations; the base does nothing.
    virtual ~DataCmdParaBase() = default;
    virtual void reset() {}
    // The tool's command, owned by the record; null when the tool cannot be built.
    virtual Pinsel::Cmd* buildTool(Pinsel::Engine* pinsel, DataBrushParaBase* brush,
                                   DataColorParaBase* colour, DataToneParaBase* tone);
    virtual bool runPathCommand(int32_t mode, Pinsel::Engine* pinsel, DataBrushParaBase* brush,
                                DataColorParaBase* colour, DataToneParaBase* tone);
    virtual void fillOptionBox(OptionBoxSeam& box);
    // Takes every field of a block of this tool and size; available is how many bytes the
    // caller holds from block on. False (nothing changed) otherwise.
    virtual bool setBlock(const uint8_t* block, size_t available);
    // The block size; with out, the block is written first (padding bytes left as they are).
    virtual int32_t getBlock(uint8_t* out);
    virtual void setOperation(int32_t) {}
    virtual void setCondition(int32_t) {}
    virtual void setBlendMode(int32_t) {}
    virtual void setFunction(int32_t) {}
    virtual void setSizeJitter(int32_t) {}
    virtual void setPositionJitter(int32_t) {}
    virtual void setOpacity(int32_t) {}
    virtual void setBlur(int32_t) {}
    virtual void setCornerRadius(int32_t) {}
    virtual void setCornerCount(int32_t) {}
    virtual void setDivisions(int32_t) {}
    virtual void setStartOpacity(int32_t) {}
    virtual void setEndOpacity(int32_t) {}
    virtual void setSize(int32_t) {}
    virtual void setTolerance(int32_t) {}
    virtual void setAntialias(int32_t) {}
    virtual void setStrength(int32_t) {}
    virtual void setBrightness(int32_t) {}
    virtual void setFixedWidth(int32_t) {}
    virtual void setFixedHeight(int32_t) {}
    virtual void setStartScale(int32_t) {}
    virtual void setEndScale(int32_t) {}
    virtual void setDuplicate(int32_t) {}
    virtual void setNoise(int32_t) {}
    // Copies the CP932 text (at most 259 bytes, never half a double-byte character) and a NUL;
    // returns the bytes copied with the NUL. The base copies nothing and returns 0.
    virtual int32_t setTexture(const char*) { return 0; }
    virtual int32_t setTouch(const char*) { return 0; }
    virtual void setFade(int32_t) {}
    virtual void setTransparent(int32_t) {}
    virtual void setShrink(int32_t) {}
    virtual void setPathSubTool(int32_t) {}
    virtual void setColorTolerance(int32_t) {}
    virtual void setToneTolerance(int32_t) {}
    virtual void setFeather(int32_t) {}
    virtual void setTextPathSubTool(int32_t) {}
    virtual void setFilterSubTool(int32_t) {}
    virtual void setLength(int32_t) {}
    virtual void setRangeExtension(int32_t) {}
    virtual void setStep(int32_t) {}
    virtual void setRange(int32_t) {}
    virtual void setRangeStart(int32_t) {}
    virtual void setRangeEnd(int32_t) {}
    virtual void setMoveToClick(int32_t) {}
    // The document's reference layer (not owned; null for none).
    virtual void setReference(FBitmap*) {}
    // The view's grid snapping is off; stored in the record's pen gesture when it has one.
    virtual void setSnapOff(bool) {}
    virtual void setPenOptions(bool /*sizeCursor*/, bool /*alwaysShow*/) {}
};

// The engine's blend code of a blend-list index; 1 (normal) for an index outside 0..15.
int32_t blendCode(int32_t index);

}  // namespace JQ
