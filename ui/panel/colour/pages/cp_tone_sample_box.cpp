/*
 * Keeps tone samples in two lists, gradients on the first tab and textures on the second, and
 * copies a chosen one into the panel's tone before the tool and swatches are refreshed. addRecord
 * files new records by kind. Solid colours have no tab here, so tab i holds kind i + 2.
 */
#include "ui/panel/colour/pages/cp_tone_sample_box.h"

namespace {

std::vector<SampleBoxBase::Tab> toneSampleTabs() {
    return {{2470, 2472, 2473, 2, {2, 5, 117, 19}, {4, 29, 213, 111}, {217, 32, 16, 105}},
            {2471, 2474, 2475, 3, {121, 5, 117, 19}, {4, 29, 213, 111}, {217, 32, 16, 105}}};
}

SampleBoxBase::Words toneSampleWords() {
    return {QString::fromUtf8("ﾄｰﾝｻﾝﾌﾟﾙ(*.YRT)"), "*.YRT", "YRT",
            QString::fromUtf8("ﾄｰﾝｻﾝﾌﾟﾙ読み込み"), QString::fromUtf8("ﾄｰﾝｻﾝﾌﾟﾙ保存")};
}

std::vector<std::unique_ptr<SampleListModel>> toneSampleLists() {
    std::vector<std::unique_ptr<SampleListModel>> lists;
    // The number of models has to match the two tabs of toneSampleTabs.
    for (int i = 0; i < 2; ++i) lists.push_back(std::make_unique<CcToneSampleListPara>());
    return lists;
}

}  // namespace

CpToneSampleBox::CpToneSampleBox(JQ::CCommandPanel& model, QWidget* parent)
    : CpToneSampleBox(model, sampleFilesNamed(kUserFileName, kDefaultFileName), parent) {}

CpToneSampleBox::CpToneSampleBox(JQ::CCommandPanel& model, SampleFiles files, QWidget* parent)
    : SampleBoxBase(kDialogId, toneSampleTabs(), toneSampleWords(), std::move(files),
                    toneSampleLists(), true, parent),
      model_(model) {}

CcToneSampleListPara& CpToneSampleBox::toneList(int index) {
    // The cast relies on toneSampleLists creating only this type of model.
    return static_cast<CcToneSampleListPara&>(list(index));
}

void CpToneSampleBox::clearSelection(JQ::DataToneParaBase& record) {
    // Clears the hidden tab's grid as well as the visible one.
    for (int i = 0; i < tabCount(); ++i) grid(i).select(-1);
    record.rebuildSource();
}

void CpToneSampleBox::applySelected(JQ::DataToneParaBase& record) {
    CcToneSampleListPara& samples = toneList(currentTab());
    const int32_t index = samples.selected();
    JQ::DataToneParaBase* sample = index >= 0 ? samples.elementAt(index) : nullptr;
    const int kind = currentTab() == 0 ? JQ::colorKindGradient : JQ::colorKindTexture;
    // A missing sample or one of the wrong kind leaves the tone as it was.
    if (!sample || sample->block().kind != kind) return;
    JQ::ToneParaBase block;
    sample->getBlock(&block);
    // The whole block is replaced for both kinds, with no case like the solid colour's, where only
    // one colour is taken over.
    record.setBlock(&block);
    record.rebuildSource();
}

bool CpToneSampleBox::addRecord(std::unique_ptr<JQ::DataToneParaBase> record) {
    if (!record) return false;
    const int kind = record->block().kind;
    for (int i = 0; i < tabCount(); ++i) {
        // Kind 2 matches at i = 0 and kind 3 at i = 1. A solid record, kind 1, matches neither, so
        // it is destroyed on return and the caller gets false.
        if (i + 2 != kind) continue;
        toneList(i).append(std::move(record));
        grid(i).updateScroll();
        grid(i).update();
        return true;
    }
    return false;
}

// The rebuild and refresh run even if no sample was copied.
void CpToneSampleBox::sampleChosen() {
    applySelected(model_.tone());
    model_.rebuildTool();
    model_.refreshColorBox();  // the swatches show what the tool now paints
}

QWidget* makeToneSamplePage(JQ::CCommandPanel& model, QWidget* parent) {
    return new CpToneSampleBox(model, parent);
}
