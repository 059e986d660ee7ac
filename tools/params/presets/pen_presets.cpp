/*
 * Keeps the six brush preset lists in one file, each list writing and reading its own record
 * through an archive. Saving and loading walk the lists in the same order, which is all that
 * matches a record to its list. The plain loads leave behind what they read before a failure; the
 * user's load guards against that with a copy in memory, and start-up falls back to the factory
 * set instead. A separate builder fills the lists with the presets that the factory file is
 * written from.
 */
#include "tools/params/presets/pen_presets.h"

#include <system_error>

#include "engine/bitmap/runtime/file_archive.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/warc.h"
#include "engine/storage/archive/buff_arc.h"
#include "tools/params/presets/factory_brush_images.h"

namespace JQ {

std::array<ArrayBrushParaBase*, PenPresetLists::kListCount> PenPresetLists::lists() {
    // This order is the file layout. Exchanging penSoft and retouchSoft, which share a type, would
    // trade their presets when an existing file is read.
    return {&penSoft, &bitmap, &air, &line, &retouchSoft, &hard};
}

void PenPresetLists::clearAll() {
    for (ArrayBrushParaBase* list : lists()) list->clear();
}

bool savePenPresets(PenPresetLists& lists, const std::filesystem::path& path) {
    FileArchive file;
    if (!file.open(path, FileArchive::Mode::store)) return false;
    try {
        WARC arc(file);
        bool ok = true;
        for (ArrayBrushParaBase* list : lists.lists()) {
            if (!list->save(arc)) {
                ok = false;
                break;
            }
        }
        // Only a whole file replaces the old one: an unclosed store is dropped.
        if (ok) file.close();
        return ok;
    } catch (const std::system_error&) {
        return false;
    } catch (Err) {
        return false;
    }
}

namespace {

bool penPresetsRead(PenPresetLists& lists, const std::filesystem::path& path, bool replace) {
    FileArchive file;
    if (!file.open(path, FileArchive::Mode::load)) return false;
    try {
        WARC arc(file);
        for (ArrayBrushParaBase* list : lists.lists()) {
            // Both forms add to what the list already holds, so a caller that wants a true
            // replacement empties the lists first. Reading stops at the first failure because no
            // header marks where the next record begins.
            const bool ok = replace ? list->load(arc) : list->loadAppend(arc);
            if (!ok) return false;
        }
        return true;
    } catch (Err) {
        return false;
    }
}

}  // namespace

bool loadPenPresetsReplace(PenPresetLists& lists, const std::filesystem::path& path) {
    return penPresetsRead(lists, path, true);
}

bool loadPenPresetsAppend(PenPresetLists& lists, const std::filesystem::path& path) {
    return penPresetsRead(lists, path, false);
}

bool takePenPresets(PenPresetLists& lists, const std::filesystem::path& path, bool replace) {
    // The lists in their own record form, put back when the file fails part way.
    BuffArc kept(4096, 4096);
    try {
        // The copy is complete before any list changes, so a failure here returns with nothing to
        // undo.
        for (ArrayBrushParaBase* list : lists.lists())
            if (!list->save(kept)) return false;
    } catch (Err) {
        return false;
    }
    if (replace) lists.clearAll();
    if (penPresetsRead(lists, path, replace)) return true;
    // The append form needs this clearing too: if the file fails in its fourth list, the first
    // three already hold its presets, and loading the kept records would add to them. Those
    // records also bring back the top rows and current indexes, which clearAll leaves alone.
    lists.clearAll();
    try {
        for (ArrayBrushParaBase* list : lists.lists()) list->load(kept);
    } catch (Err) {
    }
    return false;
}

bool resetPenPresets(PenPresetLists& lists, const std::filesystem::path& defaultsFile) {
    lists.clearAll();
    loadPenPresetsReplace(lists, defaultsFile);
    return true;
}

bool loadStartupPenPresets(PenPresetLists& lists, const std::filesystem::path& userFile,
                           const std::filesystem::path& defaultsFile) {
    if (loadPenPresetsReplace(lists, userFile)) return true;
    // A user file that fails part way has already filled some lists; the reset empties them before
    // the factory presets go in, so the two sets do not mix.
    resetPenPresets(lists, defaultsFile);
    return false;
}

bool saveShutdownPenPresets(PenPresetLists& lists, const std::filesystem::path& envFolder) {
    return savePenPresets(lists, envFolder / kPenPresetFileName);
}

void fillFactoryPenPresets(PenPresetLists& lists) {
    struct Preset {
        ArrayBrushParaBase& list;
        std::initializer_list<int32_t> diameters;
    };
    // The bitmap list has no diameters but keeps its row so that its current index and top row are
    // set to 0 like the others; its three presets come from the images below.
    const Preset presets[] = {
        {lists.penSoft, {1, 3, 5, 10, 20, 40}},
        {lists.bitmap, {}},
        {lists.air, {10, 30, 60}},
        {lists.line, {1, 2, 4, 8}},
        {lists.retouchSoft, {5, 10, 20, 40}},
        {lists.hard, {3, 8, 16, 32}},
    };
    for (const Preset& p : presets) {
        for (int32_t diameter : p.diameters) {
            std::unique_ptr<DataBrushParaBase> record = DataBrushParaBase::create(p.list.kind());
            record->setDiameter(diameter);
            p.list.append(std::move(record));
        }
        p.list.setCurrent(0);
        p.list.setTopRow(0);
    }
    // The custom brush's tips are images: a round one, a flat nib and a spatter.
    std::unique_ptr<FBitmap> images[] = {roundBrushImage(10), flatNibBrushImage(20),
                                         spatterBrushImage(40)};
    for (std::unique_ptr<FBitmap>& image : images) {
        std::unique_ptr<DataBrushParaBase> record = DataBrushParaBase::create(brushKindBitmap);
        record->setImage(std::move(image));
        lists.bitmap.append(std::move(record));
    }
}

}  // namespace JQ
