#pragma once
// The book box's eight pages, made through a registry so each book's own code installs its maker
// (the pages stand above this library). Tabs: 0 layer, 1 channel and display mask, 2 path,
// 3 selection, 4 scrap, 5 undo, 6 recorder, 7 open file. A tab without a maker gets an empty page.

#include <QWidget>
#include <cstdint>
#include <functional>

class ZudDocImageState;

inline constexpr int kBookBoxPageCount = 8;
inline constexpr int kLayerBookTab = 0;
inline constexpr int kChannelBookTab = 1;
inline constexpr int kPathBookTab = 2;
inline constexpr int kSelectionBookTab = 3;
inline constexpr int kScrapBookTab = 4;
inline constexpr int kUndoBookTab = 5;
inline constexpr int kRecorderBookTab = 6;
inline constexpr int kFileBookTab = 7;
// The idle refresh's budget, in milliseconds of thumbnail rendering.
inline constexpr int32_t kBookIdleBudgetMs = 5;

// How the box drives a page; an unset hook does nothing (a refresh answers 0).
struct BookBoxPageHooks {
    // Every book but the recorder book, whose recorders belong to the program, not a document.
    std::function<void(ZudDocImageState*)> setDocument;
    // The file book forgets a document that closes; the other books list no documents.
    std::function<void(ZudDocImageState&)> forgetDocument;
    // Idle thumbnail refresh within the budget (milliseconds); nonzero when something was drawn.
    // Unset for the recorder book, which has no thumbnails.
    std::function<int32_t(int32_t budget)> refreshIdle;
    // Unset for the recorder book, which shows no tool.
    std::function<void(int32_t toolId)> toolChanged;
    // Just before the page's tab is shown: the layer book re-selects its current row (and the
    // channel book its first row). Unset for the others: the undo book brings its rows up to
    // date when it is shown.
    std::function<void()> beforeShow;
    // Layer book: its rows and scroll range follow the document again, the row at the index
    // current (-1: the row it has).
    std::function<void(int32_t row)> refreshRows;
    // Layer book, after a file opened: every row's thumbnail drawn to the end.
    std::function<void()> completeThumbnails;
};

struct BookBoxPage {
    QWidget* widget = nullptr;  // owned by the parent given to the maker
    BookBoxPageHooks hooks;
};

using BookBoxPageMaker = std::function<BookBoxPage(QWidget* parent)>;

// Installs the maker of a tab's page (a tab outside 0..7 is ignored; null removes it).
void setBookBoxPageMaker(int tab, BookBoxPageMaker maker);
// Whether the tab has a maker of its own.
bool bookBoxPageMakerSet(int tab);
// The page of the tab: its maker's page, or an empty page named by its dialog id (847 + tab).
BookBoxPage makeBookBoxPage(int tab, QWidget* parent);
