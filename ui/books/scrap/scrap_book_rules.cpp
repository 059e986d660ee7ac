/*
 * Maps scrap commands to menu ids and decides from a plain state value whether each applies; the
 * page asks applies both when it fills its menu and before a jump.
 */
#include "ui/books/scrap/scrap_book_rules.h"

#include <array>

#include "ui/books/rowlist/book_row_rules.h"

namespace scrapbook {

uint32_t commandId(ScrapCommand command) {
    // The ids do not run in menu order.
    static constexpr std::array<uint32_t, kScrapCommandCount> kIds = {
        35074, 35075, 35139, 35076, 35077, 35078, 35079, 35080, 35083};
    // The enum's value is the index, without a range check, so table and enum must stay in step:
    // recallInSelection is 2 and gives 35139.
    return kIds[static_cast<size_t>(command)];
}

bool applies(ScrapCommand command, const ScrapBookState& s) {
    // With count 0 no index passes, so an empty book has no current scrap.
    const bool hasCurrent = s.current >= 0 && s.current < s.count;
    switch (command) {
        case ScrapCommand::record:
            return s.canRecord;
        case ScrapCommand::recall:
        case ScrapCommand::recallInSelection:
        case ScrapCommand::remove:
        case ScrapCommand::keep:
            return hasCurrent;
        case ScrapCommand::first:
            return bookrows::jumpApplies(bookrows::Jump::first, s.count, s.current);
        case ScrapCommand::up:
            return bookrows::jumpApplies(bookrows::Jump::up, s.count, s.current);
        case ScrapCommand::down:
            return bookrows::jumpApplies(bookrows::Jump::down, s.count, s.current);
        case ScrapCommand::last:
            return bookrows::jumpApplies(bookrows::Jump::last, s.count, s.current);
    }
    return false;
}

}  // namespace scrapbook
