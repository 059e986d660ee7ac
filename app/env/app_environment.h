#pragma once
// The application's side of the library's environment: low-memory warnings that release one of
// five cushion blocks kept for the purpose, and the memory release the allocator asks for before
// it retries (dropping the oldest undo record of all documents, through a seam until the undo
// rings live here).

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/host/w_global_env.h"

// Set while a memory warning is shown: idle work, timers and drawing wait.
bool memoryWarningShown();

class TXWGlobalEnv : public JQ::WGlobalEnv {
  public:
    static constexpr size_t kCushionBlocks = 5;
    static constexpr size_t kCushionBlockSize = 65536;

    explicit TXWGlobalEnv(JQ::MessageBoxes* boxes = nullptr) : JQ::WGlobalEnv(boxes) {}

    // Allocates the cushion blocks (start-up).
    void allocateCushion();
    size_t cushionBlocksLeft() const;

    // Releases the first cushion block still held, then shows the level's text.
    void warnMemory(int32_t level, int32_t given, int32_t total) override;
    // Non-zero when the undo rings gave something up.
    int32_t freeMemory(size_t bytesNeeded) override;

    // dropOldestUndoRecord of the undo rings; unset: nothing can be released.
    std::function<bool()> dropOldestUndoRecord;

  private:
    std::array<std::unique_ptr<uint8_t[]>, kCushionBlocks> cushion_;
};

// Hands the environment to the library (its reserve, once per process) and installs the
// colour-matching tables from the Env folder: userCMM.ycm, else defaultCMM.ycm, else the plain
// rules' tables when neither reads. Then sets the display colour mode 0.
void initLibraryEnvironment(TXWGlobalEnv& environment);
