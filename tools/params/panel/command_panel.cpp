/*
 * Turns a tool id into the command the painting engine runs. A table index ties together a tool's
 * record, its brush and its preset list, and several tools may share one brush. Selecting a tool
 * makes one entry current, tells the boxes, then builds the command from the record with the
 * current brush, colour and tone. The other operations reuse this current state: rebuilding
 * refreshes the colour sources first, and a temporary switch replaces only the record, so that it
 * can be undone. The pen preset commands work on the shared lists alone.
 */
#include "tools/params/panel/command_panel.h"

#include "engine/pinsel/engine.h"
#include "tools/params/color_para_base.h"
#include "tools/params/panel/zoom_step.h"
#include "tools/params/path/data_cmd_para_helpers.h"
#include "tools/params/path/data_cmd_para_path.h"
#include "tools/params/records/tool_records.h"
#include "tools/params/retouch/data_cmd_para_filter.h"
#include "tools/params/tone_para_base.h"

namespace JQ {

namespace {

// One key serves both brushAt and listAt. Soft pens and retouch tools have separate values
// although their records share a type, so changing one leaves the other alone; the two flood tools
// are split likewise.
enum class PanelBrush : uint8_t {
    none,
    penSoft,
    bitmap,
    air,
    line,
    retouchSoft,
    hard,
    image,
    wandFlood,
    paintFlood,
};

// Which brush record and preset list each table entry shares (the lists as the brushes but
// for the flood, image and tool-less entries).
constexpr PanelBrush kPanelBrushes[CCommandPanel::kToolCount] = {
    PanelBrush::wandFlood,   PanelBrush::none,        PanelBrush::none,
    PanelBrush::none,        PanelBrush::none,        PanelBrush::penSoft,
    PanelBrush::penSoft,     PanelBrush::penSoft,     PanelBrush::line,
    PanelBrush::line,        PanelBrush::line,        PanelBrush::none,
    PanelBrush::none,        PanelBrush::none,        PanelBrush::penSoft,
    PanelBrush::bitmap,      PanelBrush::air,         PanelBrush::paintFlood,
    PanelBrush::none,        PanelBrush::penSoft,     PanelBrush::hard,
    PanelBrush::retouchSoft, PanelBrush::retouchSoft, PanelBrush::retouchSoft,
    PanelBrush::retouchSoft, PanelBrush::retouchSoft, PanelBrush::retouchSoft,
    PanelBrush::image,       PanelBrush::none,        PanelBrush::none,
    PanelBrush::none,        PanelBrush::penSoft,     PanelBrush::penSoft,
    PanelBrush::none,        PanelBrush::retouchSoft,
};

constexpr int32_t kPathGroup = 2616, kTextPathGroup = 2740, kFilterGroup = 2760;

}  // namespace

// Record i comes from the i-th id, so the order of toolRecordIds must match kPanelBrushes, or a
// tool gets another tool's brush. If there are fewer ids than entries, the remaining records stay
// null.
CCommandPanel::CCommandPanel(CommandPanelEngine& engine, CommandPanelBoxes& boxes,
                             const CommandPanelPreferences& preferences)
    : engine_(engine), boxes_(boxes), preferences_(preferences) {
    const auto ids = toolRecordIds();
    for (int32_t i = 0; i < kToolCount && static_cast<size_t>(i) < ids.size(); ++i)
        records_[static_cast<size_t>(i)] = createToolRecord(ids[static_cast<size_t>(i)]);
}

// Ids outside the sub-tool ranges, a group's own id included, come back unchanged: 2763 gives
// 2760, and 2760 gives 2760.
int32_t CCommandPanel::groupOf(int32_t toolId) {
    if (toolId >= DataCmdParaPath::kFirstSubTool &&
        toolId < DataCmdParaPath::kFirstSubTool + DataCmdParaPath::kSubToolCount)
        return kPathGroup;
    if (toolId >= DataCmdParaTextPath::kFirstSubTool &&
        toolId < DataCmdParaTextPath::kFirstSubTool + DataCmdParaTextPath::kSubToolCount)
        return kTextPathGroup;
    if (toolId >= 2761 && toolId <= 2765) return kFilterGroup;
    return toolId;
}

DataCmdParaBase* CCommandPanel::recordAt(int32_t index) const {
    return index >= 0 && index < kToolCount ? records_[static_cast<size_t>(index)].get() : nullptr;
}

// 0 means the entry has no record or the index is out of range.
int32_t CCommandPanel::toolIdAt(int32_t index) const {
    const DataCmdParaBase* record = recordAt(index);
    return record ? record->toolId : 0;
}

// Matches the exact id, so a sub-tool id has to pass through groupOf first to find its group's
// record.
DataCmdParaBase* CCommandPanel::recordOf(int32_t toolId) const {
    for (int32_t i = 0; i < kToolCount; ++i)
        if (toolIdAt(i) == toolId) return recordAt(i);
    return nullptr;
}

// The pointer leads to a member of the panel, not a copy: entries with the same key return the
// same brush, and a change made through one tool shows in the others. The const_cast lets this
// const lookup hand out a brush that can be edited.
DataBrushParaBase* CCommandPanel::brushAt(int32_t index) const {
    if (index < 0 || index >= kToolCount) return nullptr;
    auto* self = const_cast<CCommandPanel*>(this);
    switch (kPanelBrushes[index]) {
        case PanelBrush::penSoft:
            return &self->penSoft_;
        case PanelBrush::bitmap:
            return &self->bitmap_;
        case PanelBrush::air:
            return &self->air_;
        case PanelBrush::line:
            return &self->line_;
        case PanelBrush::retouchSoft:
            return &self->retouchSoft_;
        case PanelBrush::hard:
            return &self->hard_;
        case PanelBrush::image:
            return &self->image_;
        case PanelBrush::wandFlood:
            return &self->wandFlood_;
        case PanelBrush::paintFlood:
            return &self->paintFlood_;
        case PanelBrush::none:
            break;
    }
    return nullptr;
}

// A flood or image tool has a brush but no list, so a non-null brush does not imply a non-null
// list.
ArrayBrushParaBase* CCommandPanel::listAt(int32_t index) {
    if (index < 0 || index >= kToolCount) return nullptr;
    switch (kPanelBrushes[index]) {
        case PanelBrush::penSoft:
            return &presets_.penSoft;
        case PanelBrush::bitmap:
            return &presets_.bitmap;
        case PanelBrush::air:
            return &presets_.air;
        case PanelBrush::line:
            return &presets_.line;
        case PanelBrush::retouchSoft:
            return &presets_.retouchSoft;
        case PanelBrush::hard:
            return &presets_.hard;
        default:
            return nullptr;
    }
}

// Sets all four fields together because reinstallTool and rebuildTool find the record by index but
// build it with currentBrush_; the two must describe the same entry.
void CCommandPanel::takeEntry(int32_t index) {
    currentIndex_ = index;
    currentRecord_ = recordAt(index);
    currentBrush_ = brushAt(index);
    currentList_ = listAt(index);
}

// A null record installs a null command, which is how an unknown tool id ends up with no tool. The
// brush comes from currentBrush_, so takeEntry has to run before this.
void CCommandPanel::installCommand(DataCmdParaBase* record) {
    Pinsel::Cmd* command =
        record ? record->buildTool(engine_.engine(), currentBrush_, &colour_, &tone_) : nullptr;
    if (Pinsel::Engine* engine = engine_.engine()) engine->setCommand(command, 0);
}

// Reads the current record, brush and list, so they must be settled before the call. The id may be
// a sub-tool's while the record is its group's.
void CCommandPanel::notifyBoxes(int32_t toolId) {
    boxes_.reflectTool(toolId);
    boxes_.showTool(currentRecord_);
    boxes_.penToolChanged(currentBrush_, currentList_);
    boxes_.setColorRecords(&colour_, &tone_);
    boxes_.bookToolChanged(toolId);
}

void CCommandPanel::setFillCompositor() {
    engine_.setFillSources(colour_.colorSource(), tone_.toneSource());
}

// Clearing the current state first means an id without an entry leaves no tool selected, rather
// than the previous one. For 2763 the entry of 2760 is taken and its record told to use 2763,
// while the boxes still receive 2763.
Pinsel::Engine* CCommandPanel::selectTool(int32_t toolId) {
    currentRecord_ = nullptr;
    currentBrush_ = nullptr;
    currentList_ = nullptr;
    currentIndex_ = -1;
    const int32_t group = groupOf(toolId);
    for (int32_t i = 0; i < kToolCount; ++i)
        if (toolIdAt(i) == group) {
            takeEntry(i);
            break;
        }
    // Done before the command is built, so that the record already holds the chosen sub-tool.
    // Selecting the group's own id skips this and leaves the record's sub-tool as it was.
    if (currentRecord_ && group != toolId) {
        if (group == kPathGroup)
            currentRecord_->setPathSubTool(toolId);
        else if (group == kTextPathGroup)
            currentRecord_->setTextPathSubTool(toolId);
        else
            currentRecord_->setFilterSubTool(toolId);
    }
    // The preferences are read at each selection, so a changed preference reaches a record when
    // its tool is next selected here.
    if (currentRecord_)
        currentRecord_->setPenOptions(preferences_.mouseBrushSize(), preferences_.mouseBrushShow());
    notifyBoxes(toolId);
    installCommand(currentRecord_);
    setFillCompositor();
    return engine_.engine();
}

// Restores a tool from stored blocks. Id 0 keeps the current tool, and a null block leaves the
// matching values untouched. Colour and tone are applied even when no tool results.
bool CCommandPanel::selectToolWithParams(int32_t toolId, const uint8_t* toolBlock,
                                         size_t toolBlockBytes, const BrushParaBase* brushBlock,
                                         const ColorParaBase* colourBlock,
                                         const ToneParaBase* toneBlock) {
    if (toolId != 0) {
        // Exactly the id: a sub-tool id names no entry.
        currentRecord_ = nullptr;
        currentBrush_ = nullptr;
        currentList_ = nullptr;
        currentIndex_ = -1;
        for (int32_t i = 0; i < kToolCount; ++i)
            if (toolIdAt(i) == toolId) {
                takeEntry(i);
                break;
            }
    } else if (currentRecord_) {
        toolId = currentRecord_->toolId;
    }
    if (currentRecord_ && toolBlock) currentRecord_->setBlock(toolBlock, toolBlockBytes);
    // A brush block is ignored for a tool without a brush. The tip is built after the block is
    // set, so that it follows the new values.
    if (currentRecord_ && brushBlock && currentBrush_) {
        currentBrush_->setBlock(brushBlock);
        currentBrush_->buildTip();
        if (currentList_) {
            currentList_->setCurrent(-1);
            currentList_->setWorkingFromBlock(brushBlock);
        }
    }
    if (colourBlock) {
        colour_.setBlock(colourBlock);
        colour_.rebuildSource();
    }
    if (toneBlock) {
        tone_.setBlock(toneBlock);
        tone_.rebuildSource();
    }
    // Without a tool (id 0 before any tool, or an id of no entry) only the colours apply.
    if (!currentRecord_) return true;
    // The boxes need the sub-tool, which the record holds: with id 2760 and a filter record whose
    // currentId is 2762, they are told 2762.
    int32_t shown = toolId;
    if (const auto* path = dynamic_cast<const DataCmdParaPath*>(currentRecord_))
        shown = path->values.subTool;
    else if (const auto* textPath = dynamic_cast<const DataCmdParaTextPath*>(currentRecord_))
        shown = textPath->values.subTool;
    else if (const auto* filter = dynamic_cast<const DataCmdParaFilter*>(currentRecord_))
        shown = filter->currentId;
    notifyBoxes(shown);
    installCommand(currentRecord_);
    engine_.setEraseCompositor(&colour_.eraseCompose());
    return true;
}

// Goes by the index, which a temporary switch does not change, so it builds the selected entry's
// record and not the switched one.
void CCommandPanel::reinstallTool() {
    if (currentIndex_ == -1) return;
    installCommand(recordAt(currentIndex_));
    engine_.setEraseCompositor(&colour_.eraseCompose());
}

// The colour and tone sources are rebuilt before the command and the fill compositor that take
// them. Without an engine only the two paints are skipped.
void CCommandPanel::rebuildTool() {
    if (currentIndex_ == -1) return;
    colour_.rebuildSource();
    tone_.rebuildSource();
    installCommand(recordAt(currentIndex_));
    engine_.setEraseCompositor(&colour_.eraseCompose());
    if (Pinsel::Engine* engine = engine_.engine()) {
        const auto paintOf = [](const FColor16& c) {
            Pinsel::Paint p;
            p.mode = 2;
            p.color[0] = c.red;
            p.color[1] = c.green;
            p.color[2] = c.blue;
            p.color[3] = 0xFFFF;
            return p;
        };
        // Colour 1 becomes the main paint and colour 3 the sub paint.
        FColor16 fore, back;
        colour_.color1As16(fore);
        colour_.color3As16(back);
        engine->setPaint(paintOf(fore));
        engine->setSubPaint(paintOf(back));
    }
    setFillCompositor();
}

// Only the record changes; index, brush and list stay for restoreSwitchedTool. One level is
// remembered, so restore before switching again. An id without a record keeps the present tool,
// and a later restore just reinstalls it.
bool CCommandPanel::switchToolTemporarily(int32_t toolId) {
    switchedFrom_ = currentRecord_;
    DataCmdParaBase* record = recordOf(toolId);
    if (!record) return true;
    currentRecord_ = record;
    Pinsel::Cmd* command = record->buildTool(engine_.engine(), nullptr, nullptr, nullptr);
    if (Pinsel::Engine* engine = engine_.engine()) engine->setCommand(command, 0);
    return true;
}

// Needs an earlier switchToolTemporarily: switchedFrom_ starts as null, and restoring null
// installs no command.
bool CCommandPanel::restoreSwitchedTool() {
    currentRecord_ = switchedFrom_;
    installCommand(currentRecord_);
    return true;
}

bool CCommandPanel::setReferenceForAll(FBitmap* reference) {
    for (auto& record : records_)
        if (record) record->setReference(reference);
    return true;
}

// The records are reset before the default tool is selected, so its command is built from the
// reset values. Brushes, colours and preset lists are not touched here.
void CCommandPanel::resetAllTools() {
    for (auto& record : records_)
        if (record) record->reset();
    boxes_.resetToolBox();
    selectTool(kDefaultTool);
}

bool CCommandPanel::loadStartupPresets(const std::filesystem::path& envFolder,
                                       const std::filesystem::path& programFolder) {
    // Kept whether or not the load succeeds, because resetPenPresets looks for the factory file in
    // this folder.
    programFolder_ = programFolder;
    return loadStartupPenPresets(presets_, envFolder / kPenPresetFileName,
                                 programFolder / kDefaultPenPresetFileName);
}

bool CCommandPanel::importPenPresets() {
    return takePenPresetFile(false);
}

// A cancel returns false silently; only a failed write is reported to the user.
bool CCommandPanel::exportPenPresets() {
    if (!asking_) return false;
    const auto path = asking_->askPenSamplesToSave();
    if (!path) return false;
    if (savePenPresets(presets_, *path)) return true;
    asking_->tellPenSamplesNotWritten(*path);
    return false;
}

bool CCommandPanel::replacePenPresets() {
    return takePenPresetFile(true);
}

bool CCommandPanel::takePenPresetFile(bool replace) {
    if (!asking_) return false;
    const auto path = asking_->askPenSamplesToOpen();
    if (!path) return false;
    if (takePenPresets(presets_, *path, replace)) return true;
    asking_->tellPenSamplesNotRead(*path);
    return false;
}

// Works without the asking seam, which is needed here only to report a failure.
bool CCommandPanel::resetPenPresets() {
    const std::filesystem::path defaults = programFolder_ / kDefaultPenPresetFileName;
    if (takePenPresets(presets_, defaults, true)) return true;
    if (asking_) asking_->tellPenSamplesNotRead(defaults);
    return false;
}

double CCommandPanel::nextZoomFactor(double scale, bool up) const {
    // A missing loupe record falls back to setting 1, steps of 100 percent. The JQ:: below is
    // required, since the member of the same name hides the free function.
    const auto* lupe = dynamic_cast<const DataCmdParaLupe*>(recordOf(2614));
    return JQ::nextZoomFactor(scale, up, lupe ? lupe->values.step : 1);
}

}  // namespace JQ
