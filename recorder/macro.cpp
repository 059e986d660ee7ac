/*
 * Copies a recorder and turns it into bytes and back. write and read must handle the same fields
 * in the same order, since the record carries no field tags. The header fields come first, then
 * the step count, then the steps, each of which reads and writes itself.
 */
#include "recorder/macro.h"

#include "engine/bitmap/runtime/jq_err.h"
#include "recorder/macro_byte_io.h"

namespace {

// The fixed bytes of a step record.
constexpr size_t kMinStepRecord = 17;

}  // namespace

std::unique_ptr<CMacro> CMacro::clone() const {
    auto copy = std::make_unique<CMacro>();
    copy->formatWord = formatWord;
    copy->name = name;
    copy->flagA = flagA;
    copy->flagB = flagB;
    copy->expanded = expanded;
    copy->key = key;
    copy->shift = shift;
    copy->ctrl = ctrl;
    copy->inMenu = inMenu;
    copy->steps.reserve(steps.size());
    // Steps are owned through unique_ptr, so each is cloned and the copy shares none with the
    // source.
    for (const auto& step : steps) copy->steps.push_back(step->clone());
    return copy;
}

void CMacro::write(MacroByteWriter& out) const {
    out.putInt(formatWord);
    out.putText(name);
    out.putByte(flagA);
    out.putByte(flagB);
    out.putByte(expanded);
    out.putInt(key);
    out.putByte(shift);
    out.putByte(ctrl);
    out.putByte(inMenu);
    // A step without a command writes nothing, so it is not counted.
    int32_t count = 0;
    for (const auto& step : steps) count += step->command() != nullptr;
    out.putInt(count);
    for (const auto& step : steps) step->write(out);
}

void CMacro::read(MacroByteReader& in) {
    formatWord = in.getInt();
    const int32_t nameLength = in.getInt();
    if (nameLength < 0 || nameLength > kMacroMaxTextLength) JQ::throwError(JQ::errMalformed);
    name = in.getText(size_t(nameLength));
    flagA = in.getByte();
    flagB = in.getByte();
    expanded = in.getByte();
    key = in.getInt();
    shift = in.getByte();
    ctrl = in.getByte();
    inMenu = in.getByte();
    const int32_t stepCount = in.getInt();
    // Checks the count against the bytes left before any step is built: with 40 bytes left, 40 /
    // 17 allows 2 steps, so a count of 3 throws. A zero or negative count passes and reads no
    // steps.
    if (stepCount > 0 && size_t(stepCount) > in.remaining() / kMinStepRecord)
        JQ::throwError(JQ::errMalformed);
    for (int32_t i = 0; i < stepCount; ++i) {
        auto step = std::make_unique<CMacroCmd>(0, true, true, false);
        step->read(in);
        steps.push_back(std::move(step));
    }
}
