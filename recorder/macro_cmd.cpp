/*
 * Holds one step: its owned command, five flags and a message. The constructor and setters admit a
 * flag only if the command supports it, while read takes flags as stored. write and read must keep
 * the same field order: flags, message, command.
 */
#include "recorder/macro_cmd.h"

#include "engine/bitmap/runtime/jq_err.h"
#include "recorder/macro_byte_io.h"

CMacroCmd::CMacroCmd(int32_t code, bool showDialog, bool active, bool reserved)
    : command_(CMacroBase::createByCode(code)) {
    setFlagDialog(showDialog);
    setFlagActive(active);
    setFlagReserved(reserved);
}

bool CMacroCmd::getName(std::string& name) const {
    if (!command_) {
        name.clear();
        return false;
    }
    return command_->getName(name);
}

void CMacroCmd::setFlagDialog(bool on) {
    // Without a command, or for one that has no dialog, the request silently leaves the flag off.
    showDialog_ = on && command_ && command_->hasDialog();
}
void CMacroCmd::setFlagActive(bool on) {
    active_ = on && command_;
}
void CMacroCmd::setFlagReserved(bool on) {
    reserved_ = on && command_ && command_->allowsReserved();
}
void CMacroCmd::setFlagContinue(bool on) {
    continueAllowed_ = on && command_;
}

// The constructor carries three flags; parameters, message and the other two flags are copied
// afterwards.
std::unique_ptr<CMacroCmd> CMacroCmd::clone() const {
    auto copy = std::make_unique<CMacroCmd>(command_ ? command_->getCode() : 0, showDialog(),
                                            active(), reserved());
    if (command_) {
        copy->command_->setParam(command_->params().data(), command_->paramLength());
        copy->messageOn_ = messageOn_;
        copy->continueAllowed_ = continueAllowed_;
    }
    copy->message_ = message_;
    return copy;
}

bool CMacroCmd::write(MacroByteWriter& out) const {
    if (!command_) return false;
    for (uint8_t flag : {showDialog_, active_, reserved_, messageOn_, continueAllowed_})
        out.putByte(flag);
    // An empty message has no text buffer and is stored as length 0.
    if (message_.empty())
        out.putInt(0);
    else
        out.putText(message_);
    command_->write(out);
    return true;
}

void CMacroCmd::read(MacroByteReader& in) {
    uint8_t flags[5];
    for (uint8_t& flag : flags) flag = in.getByte();
    const int32_t messageLength = in.getInt();
    // Checked before the text is read, so a corrupt length is refused. A negative length counts as
    // no message.
    if (messageLength > kMacroMaxTextLength) JQ::throwError(JQ::errMalformed);
    std::string message = messageLength > 0 ? in.getText(size_t(messageLength)) : std::string();
    std::unique_ptr<CMacroBase> command = CMacroBase::read(in);
    if (!command) JQ::throwError(JQ::errMalformed);
    // Nothing is assigned until every part has been read, so a throw above leaves the step as it
    // was.
    showDialog_ = flags[0];
    active_ = flags[1];
    reserved_ = flags[2];
    messageOn_ = flags[3];
    continueAllowed_ = flags[4];
    message_ = std::move(message);
    command_ = std::move(command);
}
