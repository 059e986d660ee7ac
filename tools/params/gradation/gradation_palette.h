#pragma once
// The palettes of the gradation dialogs: up to 100 registered gradations per dialog family,
// kept in preset files under Env/ (an automatic file per family, GradDefault for a reset, and
// files the user exchanges through the preset file dialog). The dialogs call these operations;
// their messages go through an asking interface.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/params/files/param_file_io.h"
#include "tools/params/gradation/tool_gradation.h"

namespace JQ {

// The description of one gradation: a palette slot, or what a dialog edits.
struct GradationParam {
    static constexpr int32_t kTag = 3380;
    int32_t tag = kTag;
    int32_t type = 0;     // 0 four-colour, 1 two-colour, 2 multi-colour
    int32_t subType = 0;  // colour model (type 0) or shape (type 1)
    int32_t param1 = 0;
    int32_t param2 = 0;
    int32_t previewStep = 1;
    std::vector<GradationStop> stops;
    int32_t used = 0;

    // Four white stops at position 0.
    GradationParam();
};

// The evaluator kind of a dialog family's record: type 0 its colour model, type 1 its shape
// + 6, type 2 the multi-colour kind; anything else 0.
int32_t gradationKind(int32_t type, int32_t subType);

// Message boxes of the palette: message with an OK button, ask with Yes and No.
class GradationPaletteAsker {
  public:
    enum class Icon { stop, exclamation };
    virtual ~GradationPaletteAsker() = default;
    virtual void message(const std::string& text, const char* title, Icon icon) = 0;
    virtual bool ask(const std::string& text, const char* title, Icon icon, bool noIsDefault) = 0;
};

class GradationPalette {
  public:
    enum class Family { twoColour, fourColour, multiColour };
    static constexpr int32_t kSlots = 100;
    // The preset files' description, CP932 bytes of "ﾂｰﾙ ｸﾞﾗﾃﾞｰｼｮﾝ ver 1.0".
    static constexpr const char* kDescription =
        "\xC2\xB0\xD9 \xB8\xDE\xD7\xC3\xDE\xB0\xBC\xAE\xDD ver 1.0";
    static constexpr const char* kExtension = ".YGR";
    static constexpr const char* kDefaultFile = "GradDefault";

    explicit GradationPalette(Family family) : family_(family) {}

    Family family() const { return family_; }
    // The two-colour family's current shape 0..3 (its files and checks follow it).
    int32_t shape = 0;
    // The Env folder (ending with '/').
    std::string folder;

    std::vector<GradationParam> slots;
    GradationParam current;
    int32_t currentIndex = 0;

    // The automatic file of the family (and shape), without folder or extension.
    std::string autoFileName() const;
    // The values a file's set must hold to be offered by the file dialog.
    CParamCheck fileCheck() const;

    void loadPaletteAuto(GradationPaletteAsker& asker);
    bool savePaletteAuto();
    // The same; a failed save is told through the asker (the old file stays as it was).
    bool savePaletteAuto(GradationPaletteAsker& asker);
    void emptyPalette();
    // False (with the message) when all slots are used.
    bool registerParam(GradationPaletteAsker& asker);
    // A failed save of the palette is told through the asker when one is given.
    void deletePaletteEntry(GradationPaletteAsker* asker = nullptr);
    void resetPalette(GradationPaletteAsker& asker);
    // The slot of a click in the palette view (32 x 32 cells, four to a row).
    static int32_t cellIndexAt(int32_t x, int32_t y, int32_t viewLeft, int32_t viewTop,
                               int32_t firstRow);
    // Makes a registered slot current; false for a free slot or an index past the palette.
    bool selectPaletteCell(int32_t index);
    void exportPalette(CParamPackage& package) const;
    // mode 0 a file the user loaded, 1 the automatic load, 2 a reset. False when the palette
    // was left as it was.
    bool importPalette(const ParamFileData& file, int32_t mode, GradationPaletteAsker& asker);
    // The preset file dialog as the file button sets it up, and what its result does.
    void prepareFileDialog(CParamFileIODlg& dialog, CParamCheck& check) const;
    bool afterFileDialog(int32_t result, const CParamFileIODlg& dialog,
                         GradationPaletteAsker& asker);

  private:
    int32_t familyKind() const;
    bool belongs(const CParamSet& set) const;
    Family family_;
};

}  // namespace JQ
