#pragma once
// Which of the scrap book's commands apply, free of any window, with their menu ids and codes.

#include <cstdint>

namespace scrapbook {

// The menu's commands in menu order; recorder codes 2200 + the index.
enum class ScrapCommand : int32_t {
    record,
    recall,
    recallInSelection,
    remove,
    first,
    up,
    down,
    last,
    keep,
};
inline constexpr int32_t kScrapCommandCount = 9;
inline constexpr int32_t kFirstScrapCode = 2200;

// The command's id in menu 639.
uint32_t commandId(ScrapCommand command);

struct ScrapBookState {
    bool canRecord = false;  // the engine has selected pixels of the bound document
    int32_t count = 0;       // scraps
    int32_t current = -1;    // -1: none
};
// Whether the command applies in the state (one that does not answers 2).
bool applies(ScrapCommand command, const ScrapBookState& state);

}  // namespace scrapbook
