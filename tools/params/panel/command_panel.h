#pragma once
// The command panel's model: the parameter record of every tool, the brush records and preset
// lists they share, the drawing colour and tone records, the current tool, and how a tool
// becomes current: its record builds the painting engine's command with its brush, colour and
// tone, and the command is installed in the engine context. The boxes are told through an
// interface; the window is separate.

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

#include "tools/params/brush/array_brush_para_base.h"
#include "tools/params/brush/brush_kinds.h"
#include "tools/params/cmd/data_cmd_para_base.h"
#include "tools/params/data_color_para_base.h"
#include "tools/params/data_tone_para_base.h"
#include "tools/params/presets/pen_presets.h"

namespace JQ {

namespace Pinsel {
class ComposeErase;
}

class ColorParaBase;
class ToneParaBase;
class BrushParaBase;

// What the panel tells its boxes.
class CommandPanelBoxes {
  public:
    virtual ~CommandPanelBoxes() = default;
    virtual void reflectTool(int32_t /*toolId*/) {}
    virtual void showTool(DataCmdParaBase* /*record*/) {}
    virtual void penToolChanged(DataBrushParaBase* /*brush*/, ArrayBrushParaBase* /*list*/) {}
    virtual void setColorRecords(DataColorParaBase* /*colour*/, DataToneParaBase* /*tone*/) {}
    virtual void bookToolChanged(int32_t /*toolId*/) {}
    virtual void resetToolBox() {}
    virtual void refreshColorBox() {}
    virtual void setBitDepth(int32_t /*bits*/) {}
    virtual void setCmykDisplay(bool /*cmyk*/) {}
};

// The engine context the panel installs commands in, with its fill and erase compositors.
class CommandPanelEngine {
  public:
    virtual ~CommandPanelEngine() = default;
    virtual Pinsel::Engine* engine() = 0;
    // The fill compositor: first source cleared, the colour and tone sources set (either may
    // be null), made the context's current fill compositor.
    virtual void setFillSources(FBitmap* colourSource, FBitmap* toneSource) = 0;
    virtual void setEraseCompositor(Pinsel::ComposeErase* erase) = 0;
};

// The two pen-option preferences ("mouseBrushSize", "mouseBrushShow" equal to 1).
class CommandPanelPreferences {
  public:
    virtual ~CommandPanelPreferences() = default;
    virtual bool mouseBrushSize() const { return false; }
    virtual bool mouseBrushShow() const { return false; }
};

// Where the pen sample commands ask the user for a file: the window installs the dialogs; an
// answer of none is a cancel.
class PenPresetAsking {
  public:
    virtual ~PenPresetAsking() = default;
    virtual std::optional<std::filesystem::path> askPenSamplesToOpen() = 0;
    // Asks before overwriting an existing file.
    virtual std::optional<std::filesystem::path> askPenSamplesToSave() = 0;
    // A file that could not be read (the lists stay as they were) or written, by its name.
    virtual void tellPenSamplesNotRead(const std::filesystem::path& file) = 0;
    virtual void tellPenSamplesNotWritten(const std::filesystem::path& file) = 0;
};

class CCommandPanel {
  public:
    static constexpr int32_t kToolCount = 35;
    static constexpr int32_t kDefaultTool = 2600;

    // The seams are not owned and must outlive the panel.
    CCommandPanel(CommandPanelEngine& engine, CommandPanelBoxes& boxes,
                  const CommandPanelPreferences& preferences);
    CCommandPanel(const CCommandPanel&) = delete;
    CCommandPanel& operator=(const CCommandPanel&) = delete;

    // A group's id for a sub-tool id (path, path text, filter pens); other ids unchanged.
    static int32_t groupOf(int32_t toolId);

    Pinsel::Engine* selectTool(int32_t toolId);
    bool selectToolWithParams(int32_t toolId, const uint8_t* toolBlock, size_t toolBlockBytes,
                              const BrushParaBase* brushBlock, const ColorParaBase* colourBlock,
                              const ToneParaBase* toneBlock);
    void rebuildTool();
    void reinstallTool();
    bool switchToolTemporarily(int32_t toolId);
    bool restoreSwitchedTool();
    bool setReferenceForAll(FBitmap* reference);
    void resetAllTools();
    double nextZoomFactor(double scale, bool up) const;
    // The start-up pen presets: envFolder/PenBrush.dat, else the factory set beside the
    // program; true when the user's file read.
    bool loadStartupPresets(const std::filesystem::path& envFolder,
                            const std::filesystem::path& programFolder);

    // The pen sample commands. Without an asking seam they do nothing and give false.
    void setPenPresetAsking(PenPresetAsking* asking) { asking_ = asking; }
    PenPresetAsking* penPresetAsking() const { return asking_; }
    // The chosen file appended to the lists; true when it read whole. A file that does not
    // changes nothing and is told to the user by its name, as is a failed write.
    bool importPenPresets();
    // The lists written to the chosen file; false on cancel or a write error.
    bool exportPenPresets();
    // The chosen file in place of the lists; true when it read whole.
    bool replacePenPresets();
    // The factory set beside the program in place of the lists; true when it read whole.
    bool resetPenPresets();

    void refreshColorBox() { boxes_.refreshColorBox(); }
    void setDocumentDepth(int32_t bits) { boxes_.setBitDepth(bits); }
    void setDocumentCmyk(bool cmyk) { boxes_.setCmykDisplay(cmyk); }

    // The table entry's record (0 <= index < 35), or the record of a tool id.
    DataCmdParaBase* recordAt(int32_t index) const;
    DataCmdParaBase* recordOf(int32_t toolId) const;
    int32_t toolIdAt(int32_t index) const;
    DataBrushParaBase* brushAt(int32_t index) const;
    ArrayBrushParaBase* listAt(int32_t index);

    int32_t currentIndex() const { return currentIndex_; }
    DataCmdParaBase* currentRecord() const { return currentRecord_; }
    DataBrushParaBase* currentBrush() const { return currentBrush_; }
    ArrayBrushParaBase* currentList() const { return currentList_; }
    DataColorParaBase& colour() { return colour_; }
    DataToneParaBase& tone() { return tone_; }
    PenPresetLists& penPresets() { return presets_; }

  private:
    // The chosen file into the lists (appended or in their place); a failure is told.
    bool takePenPresetFile(bool replace);
    // Takes the entry as current (record, brush, list, index).
    void takeEntry(int32_t index);
    // Builds the record's command with the current brush, colour and tone and installs it.
    void installCommand(DataCmdParaBase* record);
    void notifyBoxes(int32_t toolId);
    void setFillCompositor();

    CommandPanelEngine& engine_;
    CommandPanelBoxes& boxes_;
    const CommandPanelPreferences& preferences_;

    std::array<std::unique_ptr<DataCmdParaBase>, kToolCount> records_;
    DataBrushParaSoft penSoft_;
    DataBrushParaBitmap bitmap_;
    DataBrushParaAir air_;
    DataBrushParaLine line_;
    DataBrushParaSoft retouchSoft_;
    DataBrushParaHard hard_;
    DataBrushParaImage image_;
    DataBrushParaFlood wandFlood_;
    DataBrushParaFlood paintFlood_;
    PenPresetLists presets_;
    DataColorParaBase colour_;
    DataToneParaBase tone_;

    int32_t currentIndex_ = -1;
    DataCmdParaBase* currentRecord_ = nullptr;
    DataBrushParaBase* currentBrush_ = nullptr;
    ArrayBrushParaBase* currentList_ = nullptr;
    DataCmdParaBase* switchedFrom_ = nullptr;
    PenPresetAsking* asking_ = nullptr;
    // Where the factory pen presets lie; set by the start-up load.
    std::filesystem::path programFolder_;
};

}  // namespace JQ
