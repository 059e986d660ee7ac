#pragma once
// The document's file commands: save, save as, save a copy, save the layer or the selection,
// and close, from the menu and from a recorded step.

#include <cstdint>
#include <span>

class CZudDoc;

// Binds the file commands' handlers and update handlers into the document's message map.
void bindFileCommands(CZudDoc& doc);

// A recorded file step (codes 102-105, 108) played back. Without the dialog the path comes from
// the 260-byte block (one without a NUL is refused); with store the path chosen is written back.
// kCommandNotApplicable for other codes.
int runFileMacroCommand(CZudDoc& doc, int32_t code, bool showDialog, bool store,
                        std::span<uint8_t> block);
