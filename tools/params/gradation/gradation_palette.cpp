/*
 * Keeps a family's registered gradations as slots in memory and moves them to and from preset
 * files as flat sets of whole numbers. Loading goes through importPalette, which filters the sets
 * with belongs, asks or warns as its mode demands and fills the palette up to kSlots entries;
 * saving goes through exportPalette, which writes the used slots alone. Registering and deleting
 * change the slots first and then save the automatic file. The palette must be loaded or emptied
 * before use, since a new object has no slots.
 */
#include "tools/params/gradation/gradation_palette.h"

#include <algorithm>

namespace JQ {

namespace {

constexpr const char* kPaletteShapeNames[] = {"渦巻き", "反転渦巻き", "円", "ｻｲﾝｶｰﾌﾞ"};
constexpr const char* kPaletteTwoColourFiles[] = {"Grad2Eddy", "Grad2Nega", "Grad2Circle",
                                                  "Grad2Sin"};
// A set is these four values (type, subType, param1, param2) followed by five per stop (red,
// green, blue, spare, position), so four stops make 4 + 4 * 5 = 24 values.
constexpr int32_t kPaletteLeadingValues = 4;
constexpr int32_t kPaletteStopValues = 5;

const char* paletteShapeName(int32_t shape) {
    return kPaletteShapeNames[std::clamp(shape, 0, 3)];
}

// The family's messages of an import: the automatic load's warning, the user file's question
// and the user file's no-data message.
struct PaletteImportTexts {
    std::string warning, question, noData;
};

PaletteImportTexts paletteImportTexts(GradationPalette::Family family, int32_t shape) {
    switch (family) {
        case GradationPalette::Family::twoColour: {
            const std::string name = paletteShapeName(shape);
            return {"自動読み込みﾌｧｲﾙに2色ｸﾞﾗﾃﾞｰｼｮﾝ：" + name +
                        "以外のﾃﾞｰﾀが\n存在していますが、無視して読み込みました。",
                    "指定されたﾌｧｲﾙには2色ｸﾞﾗﾃﾞｰｼｮﾝ：" + name +
                        "以外のﾃﾞｰﾀが\n存在しています。無視して読み込みますか？",
                    "指定されたﾌｧｲﾙには2色ｸﾞﾗﾃﾞｰｼｮﾝ－" + name +
                        "ﾃﾞｰﾀが\n1つも存在しません。読み込みを中止します。"};
        }
        case GradationPalette::Family::fourColour:
            return {
                "自動読み込みﾌｧｲﾙに4色ｸﾞﾗﾃﾞｰｼｮﾝ以外のﾃﾞｰﾀが\n存在していますが、無視して読み込みまし"
                "た。",
                "指定されたﾌｧｲﾙには4色ｸﾞﾗﾃﾞｰｼｮﾝ－以外のﾃﾞｰﾀが\n存在しています。無視して読み込みます"
                "か？",
                "指定されたﾌｧｲﾙには4色ｸﾞﾗﾃﾞｰｼｮﾝ－ﾃﾞｰﾀが\n1つも存在しません。読み込みを中止します"
                "。"};
        case GradationPalette::Family::multiColour:
            break;
    }
    return {
        "自動読み込みﾌｧｲﾙに複数色ｸﾞﾗﾃﾞｰｼｮﾝ以外のﾃﾞｰﾀが\n存在していますが、無視して読み込みました。",
        "指定されたﾌｧｲﾙには複数色ｸﾞﾗﾃﾞｰｼｮﾝ－以外のﾃﾞｰﾀが\n存在しています。無視して読み込みますか？",
        "指定されたﾌｧｲﾙには複数色ｸﾞﾗﾃﾞｰｼｮﾝ－ﾃﾞｰﾀが\n1つも存在しません。読み込みを中止します。"};
}

// File values are 32-bit, and a plain cast would wrap 65536 to 0; clamping makes it 65535.
uint16_t paletteSample(int32_t v) {
    return static_cast<uint16_t>(std::clamp(v, 0, 0xFFFF));
}

}  // namespace

GradationParam::GradationParam() : stops(4) {
    for (GradationStop& s : stops) {
        s.red = s.green = s.blue = 0xFFFF;
        s.position = 0;
        s.spare = 0x0000FFFF;
    }
}

// Shapes follow the six four-corner kinds, so type 1 with shape 2 gives 8. Subtypes are not
// range-checked here.
int32_t gradationKind(int32_t type, int32_t subType) {
    switch (type) {
        case 0:
            return subType;
        case 1:
            return subType + 6;
        case 2:
            return ToolGradation::kindMulti;
        default:
            return 0;
    }
}

std::string GradationPalette::autoFileName() const {
    switch (family_) {
        case Family::twoColour:
            return kPaletteTwoColourFiles[std::clamp(shape, 0, 3)];
        case Family::fourColour:
            return "Grad4";
        case Family::multiColour:
            break;
    }
    return "GradN";
}

CParamCheck GradationPalette::fileCheck() const {
    CParamCheck check;
    switch (family_) {
        case Family::twoColour:
            check.expected.add(std::make_unique<CLongParam>(1));
            check.expected.add(std::make_unique<CLongParam>(shape));
            check.indexes = {0, 1};
            break;
        case Family::fourColour:
            check.expected.add(std::make_unique<CLongParam>(0));
            check.indexes = {0};
            break;
        case Family::multiColour:
            check.expected.add(std::make_unique<CLongParam>(2));
            check.indexes = {0};
            break;
    }
    return check;
}

// The fixed 0 for four colours matches belongs, which ignores that family's colour model.
int32_t GradationPalette::familyKind() const {
    switch (family_) {
        case Family::twoColour:
            return gradationKind(1, shape);
        case Family::fourColour:
            return 0;
        case Family::multiColour:
            break;
    }
    return ToolGradation::kindMulti;
}

// Decides whether importPalette may read a set: that method uses longAt without a null test and
// relies on the checks here. Stop positions sit at indexes 8, 13, 18 and so on.
bool GradationPalette::belongs(const CParamSet& set) const {
    // Four leading whole numbers at least; a set of other values is no gradation.
    if (set.count() < kPaletteLeadingValues) return false;
    for (int32_t i = 0; i < set.count(); ++i)
        if (!set.longAt(i)) return false;
    // A stop lies on the bar, in thousandths of its length; a set with one beyond is damaged.
    for (int32_t at = kPaletteLeadingValues + 4; at < set.count(); at += kPaletteStopValues)
        if (set.longAt(at)->value < 0 || set.longAt(at)->value > 1000) return false;
    const int32_t type = set.longAt(0)->value;
    const int32_t subType = set.longAt(1)->value;
    // The four-colour family takes every type-0 set whatever its colour model.
    if (family_ == Family::fourColour) return gradationKind(type, 0) == 0;
    return gradationKind(type, subType) == familyKind();
}

void GradationPalette::emptyPalette() {
    slots.assign(kSlots, GradationParam{});
}

void GradationPalette::loadPaletteAuto(GradationPaletteAsker& asker) {
    CParamFileIODlg io;
    io.folder = folder;
    io.extension = kExtension;
    io.name = autoFileName();
    if (io.loadFile() == CParamFileIODlg::kLoaded)
        importPalette(io.data, 1, asker);
    else
        emptyPalette();
    // importPalette returns early on a foreign description and leaves slots alone, so a palette
    // not filled before would have the wrong size here.
    if (static_cast<int32_t>(slots.size()) != kSlots) emptyPalette();
}

// Free slots are not written, so gaps close at the next load: used slots 0 and 2 come back as 0
// and 1.
bool GradationPalette::savePaletteAuto() {
    CParamFileIODlg io;
    io.folder = folder;
    io.extension = kExtension;
    io.name = autoFileName();
    io.data.description = kDescription;
    exportPalette(io.data.sets);
    return io.saveFile() == CParamFileIODlg::kSaved;
}

bool GradationPalette::savePaletteAuto(GradationPaletteAsker& asker) {
    if (savePaletteAuto()) return true;
    asker.message(CParamFileIODlg::kSaveFailed, "保存ｴﾗｰ", GradationPaletteAsker::Icon::stop);
    return false;
}

// Takes the first free slot. True means the entry is in memory; a failed save is reported by
// savePaletteAuto but does not undo it.
bool GradationPalette::registerParam(GradationPaletteAsker& asker) {
    for (int32_t i = 0; i < static_cast<int32_t>(slots.size()) && i < kSlots; ++i) {
        if (slots[static_cast<size_t>(i)].used) continue;
        GradationParam& slot = slots[static_cast<size_t>(i)];
        slot = current;
        // current may carry used 0, and a slot without the flag would be skipped by exportPalette
        // and overwritten by the next registration.
        slot.used = 1;
        currentIndex = i;
        savePaletteAuto(asker);
        return true;
    }
    asker.message("登録数が100を超えました。\nこれ以上は登録できません。", "登録ｴﾗｰ",
                  GradationPaletteAsker::Icon::stop);
    return false;
}

// Moves the later entries down one place and frees the last, so the count stays the same and
// currentIndex then points at the entry that followed. The range test also covers an empty vector,
// where back() would be undefined.
void GradationPalette::deletePaletteEntry(GradationPaletteAsker* asker) {
    const auto count = static_cast<int32_t>(slots.size());
    if (currentIndex < 0 || currentIndex >= count) return;
    for (int32_t i = currentIndex; i < count - 1; ++i)
        slots[static_cast<size_t>(i)] = slots[static_cast<size_t>(i) + 1];
    slots.back() = GradationParam{};
    if (asker)
        savePaletteAuto(*asker);
    else
        savePaletteAuto();
}

void GradationPalette::resetPalette(GradationPaletteAsker& asker) {
    if (!asker.ask("ｸﾞﾗﾃﾞｰｼｮﾝﾊﾟﾚｯﾄを初期化します。\nよろしいですか？", "初期値に戻す・警告",
                   GradationPaletteAsker::Icon::exclamation, true))
        return;
    CParamFileIODlg io;
    io.folder = folder;
    io.extension = kExtension;
    io.name = kDefaultFile;
    // Mode 2 drops foreign sets without a message. The automatic file is written below whether or
    // not the load succeeded.
    if (io.loadFile() == CParamFileIODlg::kLoaded)
        importPalette(io.data, 2, asker);
    else
        asker.message("初期化に必要なﾌｧｲﾙが読めません。\n初期化を中止します。", "初期値に戻す・ｴﾗｰ",
                      GradationPaletteAsker::Icon::stop);
    savePaletteAuto(asker);
}

// Whole-number division gives column and row: in a view at (10, 20) scrolled to row 2, a click at
// (80, 60) is column 2, row 2 + 1, slot 2 + 3 * 4 = 14. x must lie in the four columns, as a
// column of 4 would name the next row's first slot.
int32_t GradationPalette::cellIndexAt(int32_t x, int32_t y, int32_t viewLeft, int32_t viewTop,
                                      int32_t firstRow) {
    return (x - viewLeft) / 32 + (firstRow + (y - viewTop) / 32) * 4;
}

bool GradationPalette::selectPaletteCell(int32_t index) {
    if (index < 0 || index >= static_cast<int32_t>(slots.size()) || index >= kSlots) return false;
    const GradationParam& slot = slots[static_cast<size_t>(index)];
    if (!slot.used) return false;
    currentIndex = index;
    current = slot;
    return true;
}

// The order of values must match what importPalette reads back. tag, previewStep and used are not
// written; used is set again on import.
void GradationPalette::exportPalette(CParamPackage& package) const {
    for (const GradationParam& slot : slots) {
        if (!slot.used) continue;
        CParamSet& set = package.addSet();
        for (int32_t v : {slot.type, slot.subType, slot.param1, slot.param2})
            set.add(std::make_unique<CLongParam>(v));
        for (const GradationStop& s : slot.stops)
            for (int32_t v :
                 {int32_t{s.red}, int32_t{s.green}, int32_t{s.blue}, s.spare & 0xFFFF, s.position})
                set.add(std::make_unique<CLongParam>(v));
    }
}

// Builds the new palette directly in slots and puts the old one back when a user's load ends in no
// data or a refusal. A foreign description returns false before anything changes and without a
// message.
bool GradationPalette::importPalette(const ParamFileData& file, int32_t mode,
                                     GradationPaletteAsker& asker) {
    if (file.description != kDescription) return false;
    std::vector<GradationParam> saved = slots;
    slots.clear();
    bool others = false;
    for (int32_t i = 0; i < file.sets.count(); ++i) {
        const CParamSet& set = file.sets.at(i);
        if (!belongs(set)) {
            others = true;
            continue;
        }
        // A palette has room for 100; further gradations of the file are not taken.
        if (static_cast<int32_t>(slots.size()) >= kSlots) continue;
        GradationParam slot;
        slot.type = set.longAt(0)->value;
        slot.subType = set.longAt(1)->value;
        slot.param1 = set.longAt(2)->value;
        slot.param2 = set.longAt(3)->value;
        slot.used = 1;
        slot.stops.clear();
        // Left-over values short of a full stop are dropped: 26 values give (26 - 4) / 5 = 4
        // stops.
        const int32_t stopCount = (set.count() - kPaletteLeadingValues) / kPaletteStopValues;
        for (int32_t s = 0; s < stopCount; ++s) {
            const int32_t at = kPaletteLeadingValues + s * kPaletteStopValues;
            GradationStop stop;
            stop.red = paletteSample(set.longAt(at)->value);
            stop.green = paletteSample(set.longAt(at + 1)->value);
            stop.blue = paletteSample(set.longAt(at + 2)->value);
            stop.spare = set.longAt(at + 3)->value & 0xFFFF;
            stop.position = set.longAt(at + 4)->value;
            slot.stops.push_back(stop);
        }
        slots.push_back(std::move(slot));
    }
    const PaletteImportTexts texts = paletteImportTexts(family_, shape);
    // This comes before the question, so a user's file with foreign sets alone gets the no-data
    // message. In modes 1 and 2 an empty result passes on and becomes 100 free slots.
    if (slots.empty() && mode == 0) {
        asker.message(texts.noData, "読み込みｴﾗｰ", GradationPaletteAsker::Icon::stop);
        slots = std::move(saved);
        return false;
    }
    if (others) {
        if (mode == 1) {
            asker.message(texts.warning, "読み込み・警告",
                          GradationPaletteAsker::Icon::exclamation);
        } else if (mode == 0 &&
                   !asker.ask(texts.question, "読み込み・警告", GradationPaletteAsker::Icon::stop,
                              family_ == Family::twoColour)) {
            slots = std::move(saved);
            return false;
        }
    }
    while (static_cast<int32_t>(slots.size()) < kSlots) slots.emplace_back();
    currentIndex = 0;
    return true;
}

// dialog keeps a pointer to the caller's check, so check must outlive the dialog's use. The
// exported palette is put in as the data for a save.
void GradationPalette::prepareFileDialog(CParamFileIODlg& dialog, CParamCheck& check) const {
    dialog.folder = folder;
    dialog.extension = kExtension;
    dialog.name.clear();
    dialog.data = ParamFileData{};
    dialog.data.description = kDescription;
    exportPalette(dialog.data.sets);
    check = fileCheck();
    dialog.check = &check;
}

// Results other than kLoaded change nothing here. After an import the automatic file still holds
// the old palette until the next savePaletteAuto.
bool GradationPalette::afterFileDialog(int32_t result, const CParamFileIODlg& dialog,
                                       GradationPaletteAsker& asker) {
    if (result != CParamFileIODlg::kLoaded) return false;
    return importPalette(dialog.data, 0, asker);
}

}  // namespace JQ
