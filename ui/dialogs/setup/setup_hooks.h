#pragma once
// What the preferences pages reach outside themselves: the immediate buttons' actions and the
// machine's memory. Unset actions do nothing; the plug-in folder button stays greyed while no
// folder dialog is installed.

#include <cstdint>
#include <functional>

class QWidget;

struct SetupHooks {
    // Forget every stored dialog position and parameter block.
    std::function<void()> clearDialogData;
    // Empty every open document's undo ring.
    std::function<void()> clearAllUndo;
    // The main frame reloads its custom tool panels; then the command panel resets every tool.
    std::function<void()> resetCustomTools;
    std::function<void()> resetAllTools;
    // The plug-in folders dialog, run modally.
    std::function<void(QWidget* owner)> runPluginPath;
    // Installed physical memory in bytes; unset: the system's.
    std::function<int64_t()> totalMemory;
};
SetupHooks& setupHooks();

// The installed physical memory in bytes, in 64 bits (machines past 4 GiB are common).
int64_t setupTotalMemoryBytes();
