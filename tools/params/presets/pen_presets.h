#pragma once
// The command panel's six brush preset lists and the pen preset file that holds them: no
// header, the six list records one after another in the panel's order. Env/PenBrush.dat keeps
// them between runs; DefPenBrush.dat beside the program is the factory set.

#include <array>
#include <filesystem>
#include <memory>

#include "tools/params/brush/array_brush_para_base.h"

namespace JQ {

constexpr const char* kPenPresetFileName = "PenBrush.dat";
constexpr const char* kDefaultPenPresetFileName = "DefPenBrush.dat";

struct PenPresetLists {
    static constexpr size_t kListCount = 6;

    ArrayBrushParaSoft penSoft;      // line, arcs, brush, eraser, path, auto-mask
    ArrayBrushParaBitmap bitmap;     // custom brush
    ArrayBrushParaAir air;           // airbrush
    ArrayBrushParaLine line;         // frame rectangle, ellipse, polygon
    ArrayBrushParaSoft retouchSoft;  // water drop, stamp, the filter pens
    ArrayBrushParaHard hard;         // smudge finger

    // In file order.
    std::array<ArrayBrushParaBase*, kListCount> lists();
    // Every list emptied; top rows and current indexes stay.
    void clearAll();
};

// Writes the six lists as the file (a new file put in its place when whole); false at the first
// list that fails or on a file error, the old file then as it was.
bool savePenPresets(PenPresetLists& lists, const std::filesystem::path& path);
// Each list takes the file's top row and current index and appends its elements. False when the
// file does not open (nothing changed) or at the first list that does not read (what was read
// before stays).
bool loadPenPresetsReplace(PenPresetLists& lists, const std::filesystem::path& path);
// The same, the file's top rows and current indexes dropped.
bool loadPenPresetsAppend(PenPresetLists& lists, const std::filesystem::path& path);
// The user's load: the file whole or not at all. A file that fails part way (or does not open)
// leaves every list as it was and answers false.
bool takePenPresets(PenPresetLists& lists, const std::filesystem::path& path, bool replace);
// Every list emptied, then the factory set in the replace form; always true.
bool resetPenPresets(PenPresetLists& lists, const std::filesystem::path& defaultsFile);

// Start-up: the user's file (Env/PenBrush.dat) in the replace form; when it does not read,
// exactly the factory set (DefPenBrush.dat beside the program). True when the user's file read.
bool loadStartupPenPresets(PenPresetLists& lists, const std::filesystem::path& userFile,
                           const std::filesystem::path& defaultsFile);
// Shut-down: the lists into envFolder/PenBrush.dat.
bool saveShutdownPenPresets(PenPresetLists& lists, const std::filesystem::path& envFolder);

// The factory set written at build time: a few presets in every list.
void fillFactoryPenPresets(PenPresetLists& lists);

}  // namespace JQ
