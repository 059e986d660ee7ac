/*
 * Answers the time from one replaceable clock function, kept in a function-local static so it is
 * constructed on first use, and from the steady clock while that function is empty.
 */
#include "books/shell/book_clock.h"

#include <chrono>
#include <utility>

namespace books {

namespace {

std::function<uint64_t()>& bookClockSlot() {
    static std::function<uint64_t()> clock;
    return clock;
}

}  // namespace

uint64_t clockMilliseconds() {
    if (const auto& clock = bookClockSlot()) return clock();
    using namespace std::chrono;
    return static_cast<uint64_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void setClock(std::function<uint64_t()> clock) {
    bookClockSlot() = std::move(clock);
}

}  // namespace books
