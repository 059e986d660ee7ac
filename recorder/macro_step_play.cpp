/*
 * Plays a single step: its message may stop the playback or skip the step before the command runs.
 * Reconfiguring runs the same command with dialog and write-back forced on.
 */
#include "recorder/macro_step_play.h"

#include "recorder/macro_cmd.h"
#include "recorder/macro_playback.h"

MacroMessageHooks& macroMessageHooks() {
    static MacroMessageHooks hooks;
    return hooks;
}

int CMacroCmd::play(bool startStep) {
    if (!active()) return kMacroPlayDone;
    if (!command_) return kMacroPlayStop;
    // The step that playback starts from never shows its message.
    if (!startStep && messageOn()) {
        MacroMessageHooks& hooks = macroMessageHooks();
        if (continueAllowed()) {
            if (message_.empty()) return kMacroPlayStop;
            const MacroMessageAnswer answer =
                hooks.putMessage ? hooks.putMessage(*this) : MacroMessageAnswer::proceed;
            if (answer == MacroMessageAnswer::stop) return kMacroPlayStop;
            // Closing the message skips this command but lets the playback go on.
            if (answer == MacroMessageAnswer::closed) return kMacroPlayDone;
        } else {
            if (hooks.putMessageStop) hooks.putMessageStop(*this);
            return kMacroPlayStop;
        }
    }
    return command_->play(showDialog(), false);
}

int CMacroCmd::reconfigure() {
    // Tested before active(), so an inactive step without a dialog still gets the message.
    if (!command_ || !command_->hasDialog()) {
        if (const auto& show = macroMessageHooks().showMessage) show(kCannotReconfigureMessage);
        return kMacroPlayNotApplicable;
    }
    if (!active()) return kMacroPlayNotApplicable;
    return command_->play(true, true);
}
