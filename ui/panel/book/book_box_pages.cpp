/*
 * Keeps one maker per tab in a table and runs it when a box asks for that page, so page.widget is
 * never null afterwards.
 */
#include "ui/panel/book/book_box_pages.h"

#include <array>

#include "platform/controls/control_id.h"

namespace {

// An empty page carries the dialog id of its book in the box: 847 + its tab.
constexpr int kFirstBookPageDialogId = 847;

std::array<BookBoxPageMaker, kBookBoxPageCount>& bookPageMakers() {
    // Built on the first call, so a maker can be installed even during another file's static
    // initialisation.
    static std::array<BookBoxPageMaker, kBookBoxPageCount> makers;
    return makers;
}

}  // namespace

void setBookBoxPageMaker(int tab, BookBoxPageMaker maker) {
    if (tab < 0 || tab >= kBookBoxPageCount) return;
    bookPageMakers()[size_t(tab)] = std::move(maker);
}

bool bookBoxPageMakerSet(int tab) {
    return tab >= 0 && tab < kBookBoxPageCount && bookPageMakers()[size_t(tab)] != nullptr;
}

BookBoxPage makeBookBoxPage(int tab, QWidget* parent) {
    BookBoxPage page;
    if (tab >= 0 && tab < kBookBoxPageCount && bookPageMakers()[size_t(tab)])
        page = bookPageMakers()[size_t(tab)](parent);
    // Also catches a maker that returned no widget; its hooks are kept.
    if (!page.widget) {
        page.widget = new QWidget(parent);
        platform::setControlId(*page.widget, kFirstBookPageDialogId + tab);
    }
    return page;
}
