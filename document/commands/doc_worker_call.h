#pragma once
// How a document command's worker is called: from the menu (dialog shown, no block) or from a
// recorded step (the step's block, the dialog shown or not, confirmed values written back).

#include <cstdint>
#include <span>

struct DocWorkerCall {
    bool showDialog = true;
    bool store = false;
    std::span<uint8_t> block;  // empty: none
};
