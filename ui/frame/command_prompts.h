#pragma once
// The status texts of the commands, by command id: before the line break the prompt that pane 0
// of the status bar shows while the item is highlighted in an open menu, after it the tip of the
// command's tool-bar button.

#include <cstdint>
#include <span>

class QObject;
class QString;

struct CommandStatusText {
    uint32_t id;
    const char* text;  // UTF-8, "prompt\ntip"
};

std::span<const CommandStatusText> commandStatusTexts();
// The part before the line break, and the part after it; empty for a command without a text.
QString commandPromptOf(uint32_t id);
QString commandTipOf(uint32_t id);
// Every command action under root whose command has a status text gets its prompt as status tip
// and its tip as tool tip (which a tool-bar button made from the action shows).
void applyCommandStatusTexts(QObject& root);
