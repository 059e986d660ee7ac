/*
 * Hands out the installed shell, or a static do-nothing one while the pointer is null, so callers
 * need no null test.
 */
#include "books/shell/book_shell.h"

#include "engine/tree/root/fbitmap_root.h"

namespace {

BookShell*& installedBookShell() {
    static BookShell* shell = nullptr;
    return shell;
}

}  // namespace

BookShell& bookShell() {
    static BookShell idle;
    BookShell* shell = installedBookShell();
    return shell ? *shell : idle;
}

void setBookShell(BookShell* shell) {
    installedBookShell() = shell;
}
