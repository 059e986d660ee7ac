#pragma once
// The message a step shows before it plays. The dialogs live with the windows; without them a
// message with continue goes on and one without continue still stops the playback.

#include <functional>

class CMacroCmd;

enum class MacroMessageAnswer { proceed, stop, closed };

struct MacroMessageHooks {
    // The message with "続行" and "停止".
    std::function<MacroMessageAnswer(const CMacroCmd&)> putMessage;
    // The message with "停止" alone.
    std::function<void(const CMacroCmd&)> putMessageStop;
    // "このトラックは再設定できません" and the like.
    std::function<void(const char* utf8)> showMessage;
};

MacroMessageHooks& macroMessageHooks();

inline constexpr char kCannotReconfigureMessage[] = "このトラックは再設定できません";
