// The document's file commands.
#include "document/commands/doc_file_commands.h"

#include "document/commands/command_answer.h"
#include "document/zud_doc.h"

void bindFileCommands(CZudDoc&) {}

int runFileMacroCommand(CZudDoc&, int32_t, bool, bool, std::span<uint8_t>) {
    return kCommandNotApplicable;
}
