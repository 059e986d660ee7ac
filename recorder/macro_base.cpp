/*
 * Builds, stores and replays single recorded commands. A command's code gives its target kind, and
 * the kind picks the class from a table, so replay is an ordinary virtual call to play. Its
 * parameters are an opaque byte block here, saved behind the code and a length. Menu and book
 * commands replay through a dispatcher, while filter commands go through the installed
 * MacroFilterRunner and need an active view.
 */
#include "recorder/macro_base.h"

#include <cstring>

#include "engine/bitmap/runtime/jq_err.h"
#include "recorder/macro_byte_io.h"
#include "recorder/macro_command_table.h"
#include "recorder/macro_playback.h"

namespace {

template <class T>
std::unique_ptr<CMacroBase> makeMacroCommand() {
    return std::make_unique<T>();
}

using MacroMaker = std::unique_ptr<CMacroBase> (*)();

// By target kind.
constexpr MacroMaker kMacroMakers[kMacroKindCount] = {
    makeMacroCommand<CMacroDummy>,
    makeMacroCommand<CMacroAppMenu>,
    makeMacroCommand<CMacroMainFrameMenu>,
    makeMacroCommand<CMacroChildFrameMenu>,
    makeMacroCommand<CMacroDocMenu>,
    makeMacroCommand<CMacroViewMenu>,
    makeMacroCommand<CMacroFilterWithDialog>,
    makeMacroCommand<CMacroFilterNoDialog>,
    makeMacroCommand<CMacroToolBox>,
    makeMacroCommand<CMacroColorBox>,
    makeMacroCommand<CMacroBrushBox>,
    makeMacroCommand<CMacroCharPenBox>,
    makeMacroCommand<CMacroOptionBox>,
    makeMacroCommand<CMacroTSampleBox>,
    makeMacroCommand<CMacroTGradBox>,
    makeMacroCommand<CMacroTTextureBox>,
    makeMacroCommand<CMacroLayerBook>,
    makeMacroCommand<CMacroChannelBook>,
    makeMacroCommand<CMacroSelectBook>,
    makeMacroCommand<CMacroUndoBook>,
    makeMacroCommand<CMacroMacroBook>,
    makeMacroCommand<CMacroPathBook>,
    makeMacroCommand<CMacroScrapBook>,
    makeMacroCommand<CMacroFileBook>,
};

// Pairs a macro code with the filter the runner starts for it; these filters are run without the
// command's parameters.
struct OneShotRow {
    int32_t code;
    OneShotFilter filter;
};

constexpr OneShotRow kOneShotFilters[] = {
    {501, OneShotFilter::invert},      {504, OneShotFilter::autoLevels},
    {511, OneShotFilter::gray},        {516, OneShotFilter::sharp},
    {557, OneShotFilter::removeNoise}, {588, OneShotFilter::whiteToTransparent},
};

}  // namespace

bool CMacroBase::getName(std::string& name) const {
    const MacroCommandRow* row = macroRowOfCode(code_);
    name = row ? std::string(row->name) : std::string();
    return row != nullptr;
}

// Answers done rather than not applicable, so a command of kind 0 counts as played although
// nothing happens.
int CMacroBase::play(bool, bool) {
    return kMacroPlayDone;
}

bool CMacroBase::writeParams(MacroByteWriter& out) const {
    out.putBytes(params_);
    return true;
}

bool CMacroBase::readParams(MacroByteReader& in, int32_t length) {
    // Cleared before the checks, so a read that throws leaves an empty block and not the old
    // parameters.
    params_.clear();
    if (length < 0) JQ::throwError(JQ::errMalformed);
    params_ = in.getBytes(static_cast<size_t>(length));
    return true;
}

// The kind is the index into kMacroMakers, so the table's order must follow the kind numbers:
// CMacroLayerBook dispatches kind 16 and stands at index 16. A kind outside the table falls back
// to index 0, CMacroDummy. The code is kept even then, so such a command still writes back under
// its own code.
std::unique_ptr<CMacroBase> CMacroBase::createByCode(int32_t code) {
    const int32_t kind = targetKindOfCode(code);
    std::unique_ptr<CMacroBase> command =
        kMacroMakers[kind >= 0 && kind < kMacroKindCount ? kind : 0]();
    command->code_ = code;
    return command;
}

std::unique_ptr<CMacroBase> CMacroBase::read(MacroByteReader& in) {
    const int32_t code = in.getInt();
    const int32_t length = in.getInt();
    if (length < 0) JQ::throwError(JQ::errMalformed);
    // The length comes from the input, so it is checked against the bytes there before anything is
    // built or copied.
    in.require(static_cast<size_t>(length));
    std::unique_ptr<CMacroBase> command = createByCode(code);
    // A length of 0 skips readParams, as a new command's block is already empty. Null comes back
    // only when an override of readParams answers false; the base version answers true or throws.
    if (length != 0 && !command->readParams(in, length)) return nullptr;
    return command;
}

void CMacroBase::write(MacroByteWriter& out) const {
    // Gathered first so the length goes before the bytes.
    MacroByteWriter block;
    block.bytes.reserve(params_.size());
    // writeParams is virtual and may write a size other than params_.size(), so the length below
    // is taken from what was gathered.
    writeParams(block);
    out.putInt(code_);
    out.putInt(static_cast<int32_t>(block.bytes.size()));
    out.putBytes(block.bytes);
}

void CMacroBase::setParam(const void* data, int32_t length) {
    params_.clear();
    if (length > 0 && data) {
        const auto* first = static_cast<const uint8_t*>(data);
        params_.assign(first, first + length);
    }
}

bool CMacroBase::copyParams(void* buffer, int32_t* length) const {
    // *length is the buffer's capacity on entry and the copied size on success: a capacity of 10
    // with a 6-byte block copies 6 bytes and sets it to 6. On failure it is left alone.
    if (!buffer || !length || *length < paramLength()) return false;
    // An empty vector's data may be null, which memcpy must not be given even for 0 bytes.
    if (!params_.empty()) std::memcpy(buffer, params_.data(), params_.size());
    *length = paramLength();
    return true;
}

bool CMacroRowDialog::hasDialog() const {
    return hasDialogOfCode(getCode());
}

template <int32_t Kind>
int CMacroDispatched<Kind>::play(bool showDialog, bool writeBack) {
    // The dispatcher gets a span over the block, so it can change parameter bytes in place but not
    // the block's size.
    return dispatchMacroStep(Kind, getCode(), showDialog, writeBack, mutableParams());
}

int CMacroBoxBase::play(bool, bool) {
    return kMacroPlayNotApplicable;
}

// Creates the filter for the code's command, loads the stored parameters into it and then runs it.
// A missing runner, view or filter ends the step as not applicable; only the missing view shows a
// message.
int CMacroFilterWithDialog::play(bool showDialog, bool writeBack) {
    MacroFilterRunner* runner = macroFilterRunner();
    if (!runner) return kMacroPlayNotApplicable;
    if (!runner->hasActiveView()) {
        runner->showMessage(kFilterCannotRunMessage);
        return kMacroPlayNotApplicable;
    }
    const int32_t commandId = commandOfCode(getCode());
    std::unique_ptr<CFilterBase> filter = runner->createFilter(commandId);
    if (!filter) return kMacroPlayNotApplicable;
    runner->prepareFilter(*filter, params());
    // Passes the block itself, unlike the dispatched commands, because a write-back may store a
    // record of another size.
    const int answer = runner->runFilterFromMacro(*filter, showDialog, writeBack, paramBlock());
    // Any other answer goes to the caller unchanged, and the last filter stays as it was.
    if (answer != kMacroPlayDone) return answer;
    runner->setLastFilter(commandId);
    runner->waitWhileDocumentBusy();
    return kMacroPlayDone;
}

int CMacroFilterNoDialog::play(bool, bool) {
    MacroFilterRunner* runner = macroFilterRunner();
    if (!runner) return kMacroPlayNotApplicable;
    if (!runner->hasActiveView()) {
        runner->showMessage(kFilterCannotRunMessage);
        return kMacroPlayNotApplicable;
    }
    // Finds the filter by macro code, so 504 runs autoLevels; a code without a row falls through
    // to not applicable.
    for (const OneShotRow& row : kOneShotFilters) {
        if (row.code != getCode()) continue;
        runner->runOneShotFilter(row.filter);
        return kMacroPlayDone;
    }
    return kMacroPlayNotApplicable;
}

// The body of play is visible only in this file, so these instantiations give other files that use
// the derived classes a definition to link to.
template class CMacroDispatched<kMacroApp>;
template class CMacroDispatched<kMacroMainFrame>;
template class CMacroDispatched<kMacroChildFrame>;
template class CMacroDispatched<kMacroDoc>;
template class CMacroDispatched<kMacroView>;
template class CMacroDispatched<kMacroLayerBook>;
template class CMacroDispatched<kMacroChannelBook>;
template class CMacroDispatched<kMacroSelectBook>;
template class CMacroDispatched<kMacroUndoBook>;
template class CMacroDispatched<kMacroMacroBook>;
template class CMacroDispatched<kMacroPathBook>;
template class CMacroDispatched<kMacroScrapBook>;
template class CMacroDispatched<kMacroFileBook>;
