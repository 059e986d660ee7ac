/*
 * Stands in for the real option box and keeps a log instead of setting controls. Each override
 * appends one entry with its own name, the tool id and the arguments to a public list, and gives
 * nothing back to the caller. Equality between entries decides a comparison, and the stream
 * operator makes a mismatch readable. Nothing here empties the list, so a test that fills the same
 * box twice must clear it in between.
 */
#pragma once
// An option box that records every call in order, so a test compares a record's fillOptionBox
// against the table of calls it expects.

#include <cstdint>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "tools/params/seams/option_box.h"

namespace paramstest {

struct OptionBoxCall {
    std::string op;
    int32_t toolId = 0;
    int32_t value = 0;
    int32_t second = 0;  // setFixedSize's height
    std::string text;    // setTexture's and setTouch's path

    // Inside the initialisers the moved op is the parameter, which hides the field of the same
    // name.
    OptionBoxCall(std::string op, int32_t toolId, int32_t value, int32_t second = 0)
        : op(std::move(op)), toolId(toolId), value(value), second(second) {}
    // A quoted path selects this constructor, since a character pointer does not convert to an
    // integer. The numbers stay 0.
    OptionBoxCall(std::string op, int32_t toolId, std::string text)
        : op(std::move(op)), toolId(toolId), text(std::move(text)) {}

    // Compares all five fields, so those an operation does not use must keep their defaults in the
    // expected entry as well.
    bool operator==(const OptionBoxCall&) const = default;
};

// A size of 64 by 32 for tool 2600 prints as setFixedSize(2600, 64, 32). Text entries still print
// their value 0, and an empty text is left out.
inline std::ostream& operator<<(std::ostream& out, const OptionBoxCall& c) {
    out << c.op << "(" << c.toolId << ", " << c.value;
    if (c.op == "setFixedSize") out << ", " << c.second;
    if (!c.text.empty()) out << ", \"" << c.text << "\"";
    return out << ")";
}

class RecordingOptionBox : public JQ::OptionBoxSeam {
  public:
    std::vector<OptionBoxCall> calls;

// The logged name is made from the method name, so the two cannot drift apart, and override turns
// a misspelt name into a compile error.
#define PARAMSTEST_RECORD_VALUE(name)                   \
    void name(int32_t toolId, int32_t value) override { \
        calls.emplace_back(#name, toolId, value);       \
    }
    PARAMSTEST_RECORD_VALUE(setOperation)
    PARAMSTEST_RECORD_VALUE(setCondition)
    PARAMSTEST_RECORD_VALUE(setOpacity)
    PARAMSTEST_RECORD_VALUE(setBlendMode)
    PARAMSTEST_RECORD_VALUE(setBlur)
    PARAMSTEST_RECORD_VALUE(setFunction)
    PARAMSTEST_RECORD_VALUE(setCornerRadius)
    PARAMSTEST_RECORD_VALUE(setCornerCount)
    PARAMSTEST_RECORD_VALUE(setDivisions)
    PARAMSTEST_RECORD_VALUE(setSizeJitter)
    PARAMSTEST_RECORD_VALUE(setPositionJitter)
    PARAMSTEST_RECORD_VALUE(setStartScale)
    PARAMSTEST_RECORD_VALUE(setEndScale)
    PARAMSTEST_RECORD_VALUE(setStartOpacity)
    PARAMSTEST_RECORD_VALUE(setEndOpacity)
    PARAMSTEST_RECORD_VALUE(setSize)
    PARAMSTEST_RECORD_VALUE(setTolerance)
    PARAMSTEST_RECORD_VALUE(setAntialias)
    PARAMSTEST_RECORD_VALUE(setStrength)
    PARAMSTEST_RECORD_VALUE(setBrightness)
    PARAMSTEST_RECORD_VALUE(setDuplicate)
    PARAMSTEST_RECORD_VALUE(setNoise)
    PARAMSTEST_RECORD_VALUE(setFade)
    PARAMSTEST_RECORD_VALUE(setTransparent)
    PARAMSTEST_RECORD_VALUE(setShrink)
    PARAMSTEST_RECORD_VALUE(setPathSubTool)
    PARAMSTEST_RECORD_VALUE(setMoveToClick)
    PARAMSTEST_RECORD_VALUE(setStep)
    PARAMSTEST_RECORD_VALUE(setRange)
    PARAMSTEST_RECORD_VALUE(setRangeStart)
    PARAMSTEST_RECORD_VALUE(setRangeEnd)
    PARAMSTEST_RECORD_VALUE(setColorTolerance)
    PARAMSTEST_RECORD_VALUE(setToneTolerance)
    PARAMSTEST_RECORD_VALUE(setFeather)
    PARAMSTEST_RECORD_VALUE(setTextPathSubTool)
    PARAMSTEST_RECORD_VALUE(setFilterSubTool)
    PARAMSTEST_RECORD_VALUE(setLength)
    PARAMSTEST_RECORD_VALUE(setRangeExtension)
#undef PARAMSTEST_RECORD_VALUE

    void setFixedSize(int32_t toolId, int32_t width, int32_t height) override {
        calls.emplace_back("setFixedSize", toolId, width, height);
    }
    void setTexture(int32_t toolId, const char* path) override {
        // Building a string from null is undefined, so null is logged as empty text and looks the
        // same as an empty path. The copy keeps the entry valid after the caller's buffer is gone.
        calls.emplace_back("setTexture", toolId, std::string(path ? path : ""));
    }
    void setTouch(int32_t toolId, const char* path) override {
        calls.emplace_back("setTouch", toolId, std::string(path ? path : ""));
    }
};

}  // namespace paramstest
