#pragma once
// Load into the selection (33004): an image file pasted into the selection's shape as 16-bit
// RGB (or CMYK for a four-ink file). The worker takes a path in place of a parameter block:
// the recorder's step carries the path's bytes (up to a NUL); without the dialog and without a
// path there is nothing to load, so it does not apply.

#include <cstdint>
#include <span>
#include <string>

#include "ui/view/commands/view_command_table.h"

inline constexpr char kLoadIntoSelectionTitle[] = "選択領域へ読み込み";

bool canLoadIntoSelection(CZudView& view);
// The path a block carries: its bytes up to the first NUL.
std::string loadSelectionPath(std::span<const uint8_t> block);
int loadIntoSelectionWorker(CZudView& view, const ViewWorkerCall& call);
