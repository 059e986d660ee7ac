#pragma once
// The open-file book's commands and row rules, free of any window.

#include <cstdint>
#include <string>
#include <string_view>

namespace filebook {

// The menu's commands in menu order; recorder codes 2300 + the index.
enum class FileCommand : int32_t { restore, maximize, newWindow, close };
inline constexpr int32_t kFileCommandCount = 4;
inline constexpr int32_t kFirstFileCode = 2300;
// The main frame's commands the last two run.
inline constexpr uint32_t kFrameNewWindow = 57648;
inline constexpr uint32_t kFrameClose = 57602;

// The command's id in menu 640.
uint32_t commandId(FileCommand command);
// Every command needs a current row.
bool applies(FileCommand command, int32_t count, int32_t current);

// The current row once a document's row left: kept, except that an index at or past the rows
// becomes the last one (-1 when none is left), so the commands never name a missing row.
int32_t currentAfterForget(int32_t current, int32_t count);

// A row's text: the document's title up to its first blank.
std::string rowTitle(std::string_view title);

}  // namespace filebook
