/*
 * Keeps colour samples in three lists, one tab each for solid colours, gradients and textures, and
 * copies records in both directions. A chosen sample goes from the visible tab's list through
 * applySelected into the panel's colour; addRecord takes in new records and files them by kind.
 * Tab i holds kind i + 1, an order that kKinds and addRecord both depend on.
 */
#include "ui/panel/colour/pages/cp_color_sample_box.h"

#include <QAbstractButton>

#include "ui/panel/buttons/cc_cmd_button.h"

namespace {

std::vector<SampleBoxBase::Tab> colorSampleTabs() {
    return {{2448, 2452, 2453, 1, {2, 5, 58, 19}, {4, 29, 213, 110}, {217, 32, 16, 104}},
            {2449, 2454, 2456, 2, {62, 5, 61, 19}, {4, 29, 213, 111}, {217, 32, 16, 105}},
            {2451, 2455, 2457, 3, {125, 5, 57, 19}, {4, 29, 213, 111}, {217, 32, 16, 105}}};
}

SampleBoxBase::Words colorSampleWords() {
    return {QString::fromUtf8("ｶﾗｰｻﾝﾌﾟﾙ(*.YRC)"), "*.YRC", "YRC",
            QString::fromUtf8("ｶﾗｰｻﾝﾌﾟﾙ読み込み"), QString::fromUtf8("ｶﾗｰｻﾝﾌﾟﾙ保存")};
}

std::vector<std::unique_ptr<SampleListModel>> colorSampleLists() {
    std::vector<std::unique_ptr<SampleListModel>> lists;
    // One list model per tab, so the count has to match the entries of colorSampleTabs.
    for (int i = 0; i < 3; ++i) lists.push_back(std::make_unique<CcColorSampleListPara>());
    return lists;
}

}  // namespace

CpColorSampleBox::CpColorSampleBox(JQ::CCommandPanel& model, QWidget* parent)
    : CpColorSampleBox(model, sampleFilesNamed(kUserFileName, kDefaultFileName), parent) {}

CpColorSampleBox::CpColorSampleBox(JQ::CCommandPanel& model, SampleFiles files, QWidget* parent)
    : SampleBoxBase(kDialogId, colorSampleTabs(), colorSampleWords(), std::move(files),
                    colorSampleLists(), false, parent),
      model_(model) {}

void CpColorSampleBox::setHideTabs(bool hide) {
    hideTabs_ = hide;
    for (int i = 0; i < tabCount(); ++i) tabButton(i).setVisible(!hide);
}

CcColorSampleListPara& CpColorSampleBox::colorList(int index) {
    // The cast holds because colorSampleLists creates every model as this type; a different model
    // there would make it invalid.
    return static_cast<CcColorSampleListPara&>(list(index));
}

void CpColorSampleBox::clearSelection(JQ::DataColorParaBase& record) {
    // Hidden tabs are cleared too, so switching tabs later does not bring an old selection back.
    for (int i = 0; i < tabCount(); ++i) grid(i).select(-1);
    record.rebuildSource();
}

void CpColorSampleBox::applySelected(JQ::DataColorParaBase& record) {
    static constexpr int kKinds[] = {JQ::colorKindSolid, JQ::colorKindGradient,
                                     JQ::colorKindTexture};
    CcColorSampleListPara& samples = colorList(currentTab());
    const int32_t index = samples.selected();
    JQ::DataColorParaBase* sample = index >= 0 ? samples.elementAt(index) : nullptr;
    // With nothing selected, or a sample of another kind than the tab's, the record is left
    // untouched and its source is not rebuilt.
    if (!sample || sample->block().kind != kKinds[currentTab()]) return;
    if (currentTab() == 0) {
        JQ::ColorSpec colour;
        sample->color1(colour);
        record.colorBlock().kind = JQ::colorKindSolid;
        record.setColor1(colour);
    } else {
        JQ::ColorParaBase block;
        sample->getBlock(&block);
        record.setBlock(&block);
    }
    record.rebuildSource();
}

bool CpColorSampleBox::addRecord(std::unique_ptr<JQ::DataColorParaBase> record) {
    if (!record) return false;
    const int kind = record->block().kind;
    for (int i = 0; i < tabCount(); ++i) {
        // A gradient, kind 2, matches at i = 1 and goes to the second list. The record is moved
        // only on a match; otherwise it is destroyed with the parameter when false is returned.
        if (i + 1 != kind) continue;
        colorList(i).append(std::move(record));
        // The list has just grown, so the grid's scrolling is brought up to date before the
        // repaint.
        grid(i).updateScroll();
        grid(i).update();
        return true;
    }
    return false;
}

// The tool and swatches are refreshed even when applySelected found nothing to copy.
void CpColorSampleBox::sampleChosen() {
    applySelected(model_.colour());
    model_.rebuildTool();
    model_.refreshColorBox();  // the swatches show what the tool now paints
}

QWidget* makeColorSamplePage(JQ::CCommandPanel& model, QWidget* parent) {
    return new CpColorSampleBox(model, parent);
}
