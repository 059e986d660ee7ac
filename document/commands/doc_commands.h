#pragma once
// The document's menu commands (image, canvas, turns, conversions, selection, layer load,
// revert, page setup, duplicate, properties): their rows, the message-map entries made from
// them, and the playback of a recorded document step.

#include <cstdint>
#include <span>

class CZudDoc;

// Binds every row's command and update handler into the document's message map.
void bindDocCommands(CZudDoc& doc);

// The worker of a recorder code (the file codes through the file commands); codes without a
// worker answer kCommandNotApplicable.
int runDocMacroCommand(CZudDoc& doc, int32_t code, bool showDialog, bool store,
                       std::span<uint8_t> block);
