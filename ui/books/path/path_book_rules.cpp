/*
 * Answers from the state's four values alone, so no page or document is needed to ask. The four
 * jumps take their rule from bookrows and add only that a document is bound.
 */
#include "ui/books/path/path_book_rules.h"

namespace pathbook {

bool applies(PathCommand command, const PathBookState& s) {
    const bool hasCurrent = s.bound && s.current >= 0 && s.current < s.count;
    switch (command) {
        case PathCommand::newPathLayer:
            return s.bound;
        case PathCommand::cut:
        case PathCommand::remove:
            // Cutting and removing need a second path, so neither can take the last one: with
            // count 1 both are refused while copy and duplicate still apply.
            return hasCurrent && s.count >= 2;
        case PathCommand::copy:
        case PathCommand::duplicate:
            return hasCurrent;
        case PathCommand::paste:
            return s.clipboard && s.bound;
        case PathCommand::first:
            return s.bound && bookrows::jumpApplies(bookrows::Jump::first, s.count, s.current);
        case PathCommand::up:
            return s.bound && bookrows::jumpApplies(bookrows::Jump::up, s.count, s.current);
        case PathCommand::down:
            return s.bound && bookrows::jumpApplies(bookrows::Jump::down, s.count, s.current);
        case PathCommand::last:
            return s.bound && bookrows::jumpApplies(bookrows::Jump::last, s.count, s.current);
    }
    return false;
}

}  // namespace pathbook
