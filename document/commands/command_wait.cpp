/*
 * Brackets long work with the shell's wait cursor, which goes off even when the work throws.
 */
#include "document/commands/command_wait.h"

#include "books/shell/book_shell.h"

CommandWait::CommandWait(bool repaintStatusBar) {
    if (repaintStatusBar) bookShell().repaintStatusBar();
    bookShell().showWaitCursor(true);
}

CommandWait::~CommandWait() {
    bookShell().showWaitCursor(false);
}
