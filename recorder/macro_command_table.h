#pragma once
// The recorder command table: every recordable command's macro code, the kind of target that
// replays it, whether it has a dialog playback can show again, its menu command and its name.

#include <array>
#include <cstdint>
#include <string_view>

// Target kinds: each selects a command class (macro_base.h).
enum MacroTargetKind : int32_t {
    kMacroNoTarget = 0,
    kMacroApp = 1,
    kMacroMainFrame = 2,
    kMacroChildFrame = 3,
    kMacroDoc = 4,
    kMacroView = 5,
    kMacroFilterWithDialog = 6,
    kMacroFilterNoDialog = 7,
    kMacroToolBox = 8,
    kMacroColorBox = 9,
    kMacroBrushBox = 10,
    kMacroCharPenBox = 11,
    kMacroOptionBox = 12,
    kMacroTSampleBox = 13,
    kMacroTGradBox = 14,
    kMacroTTextureBox = 15,
    kMacroLayerBook = 16,
    kMacroChannelBook = 17,
    kMacroSelectBook = 18,
    kMacroUndoBook = 19,
    kMacroMacroBook = 20,
    kMacroPathBook = 21,
    kMacroScrapBook = 22,
    kMacroFileBook = 23,
    kMacroKindCount = 24
};

struct MacroCommandRow {
    int32_t code;
    int32_t kind;
    bool hasDialog;
    int32_t commandId;      // 0: no menu command records this code
    std::string_view name;  // UTF-8 program text
};

inline constexpr size_t kMacroCommandRowCount = 335;
// The first row is all zero; lookups scan from it and take the first match.
extern const std::array<MacroCommandRow, kMacroCommandRowCount> MacroCommandTable;

// The code recorded by a menu command; 0 when no row matches or the row has no target.
int32_t macroCodeOfCommand(int32_t commandId);
// 0, 0, false and null when the code has no row.
int32_t targetKindOfCode(int32_t code);
int32_t commandOfCode(int32_t code);
bool hasDialogOfCode(int32_t code);
const MacroCommandRow* macroRowOfCode(int32_t code);
// Whether the step closes documents (閉じる, すべてを閉じる, the open-file book's 閉じる).
bool macroCodeClosesDocuments(int32_t code);
// Whether the step acts on the document in front (its window, view, layers, selection, paths, or
// a picture put into it); steps that make documents or act on the program do not.
bool macroCodeActsOnDocument(int32_t code);
