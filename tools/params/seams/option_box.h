#pragma once
// What a tool record writes into the option box when its tool becomes current. The panel's
// option box implements it; every call names the calling record's tool id first, then the value.

#include <cstdint>

namespace JQ {

class OptionBoxSeam {
  public:
    virtual ~OptionBoxSeam() = default;

    virtual void setOperation(int32_t toolId, int32_t index) = 0;
    virtual void setCondition(int32_t toolId, int32_t index) = 0;
    virtual void setOpacity(int32_t toolId, int32_t value) = 0;
    virtual void setBlendMode(int32_t toolId, int32_t index) = 0;
    virtual void setBlur(int32_t toolId, int32_t value) = 0;
    virtual void setFunction(int32_t toolId, int32_t index) = 0;
    virtual void setCornerRadius(int32_t toolId, int32_t value) = 0;
    virtual void setCornerCount(int32_t toolId, int32_t value) = 0;
    virtual void setFixedSize(int32_t toolId, int32_t width, int32_t height) = 0;
    virtual void setDivisions(int32_t toolId, int32_t value) = 0;
    virtual void setSizeJitter(int32_t toolId, int32_t index) = 0;
    virtual void setPositionJitter(int32_t toolId, int32_t index) = 0;
    virtual void setStartScale(int32_t toolId, int32_t value) = 0;
    virtual void setEndScale(int32_t toolId, int32_t value) = 0;
    virtual void setStartOpacity(int32_t toolId, int32_t value) = 0;
    virtual void setEndOpacity(int32_t toolId, int32_t value) = 0;
    virtual void setSize(int32_t toolId, int32_t value) = 0;
    virtual void setTolerance(int32_t toolId, int32_t value) = 0;
    virtual void setAntialias(int32_t toolId, int32_t value) = 0;
    virtual void setStrength(int32_t toolId, int32_t value) = 0;
    virtual void setBrightness(int32_t toolId, int32_t value) = 0;
    virtual void setDuplicate(int32_t toolId, int32_t value) = 0;
    virtual void setNoise(int32_t toolId, int32_t value) = 0;
    // Texture and touch paths are CP932 bytes, NUL-terminated.
    virtual void setTexture(int32_t toolId, const char* path) = 0;
    virtual void setTouch(int32_t toolId, const char* path) = 0;
    // A negative length is the fade switched off, its magnitude kept for switching it on.
    virtual void setFade(int32_t toolId, int32_t value) = 0;
    virtual void setTransparent(int32_t toolId, int32_t value) = 0;
    virtual void setShrink(int32_t toolId, int32_t value) = 0;
    virtual void setPathSubTool(int32_t toolId, int32_t subTool) = 0;
    virtual void setMoveToClick(int32_t toolId, int32_t value) = 0;
    virtual void setStep(int32_t toolId, int32_t index) = 0;
    virtual void setRange(int32_t toolId, int32_t index) = 0;
    virtual void setRangeStart(int32_t toolId, int32_t value) = 0;
    virtual void setRangeEnd(int32_t toolId, int32_t value) = 0;
    virtual void setColorTolerance(int32_t toolId, int32_t value) = 0;
    virtual void setToneTolerance(int32_t toolId, int32_t value) = 0;
    virtual void setFeather(int32_t toolId, int32_t value) = 0;
    virtual void setTextPathSubTool(int32_t toolId, int32_t subTool) = 0;
    virtual void setFilterSubTool(int32_t toolId, int32_t subTool) = 0;
    virtual void setLength(int32_t toolId, int32_t value) = 0;
    virtual void setRangeExtension(int32_t toolId, int32_t value) = 0;
};

}  // namespace JQ
