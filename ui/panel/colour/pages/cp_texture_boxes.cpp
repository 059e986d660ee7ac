/*
 * Turns a chosen image into the texture of the drawing colour or of the tone, with two pages that
 * run the same steps on different record types. Both write through applyTextureTo, and both give
 * their preview a pattern read from the panel's record, not from the page's image. applyToPanel
 * changes the panel's record and then refreshes tool and swatches, while addSample fills a new
 * record for the sample box.
 */
#include "ui/panel/colour/pages/cp_texture_boxes.h"

#include "ui/panel/colour/pages/cp_color_sample_box.h"
#include "ui/panel/colour/pages/cp_tone_sample_box.h"

namespace {

constexpr TextureBoxBase::Ids kColorTextureIds{
    CpColorTextureBox::kDialogId, 2458, 2459, 2460, 2461, 2462, 2463, 2962, "ﾃｸｽﾁｬﾌｫﾙﾀﾞの選択"};
constexpr TextureBoxBase::Ids kToneTextureIds{
    CpToneTextureBox::kDialogId, 2464, 2465, 2466, 2467, 2468, 2469, 2871, "ﾄｰﾝﾌｫﾙﾀﾞの選択"};

// Both records take the texture the same way.
template <class Record>
bool applyTextureTo(Record* record, JQ::FBitmap* texture, float scale) {
    if (!record) return false;
    // The kind is set before the image is checked, so a record without an image still becomes a
    // texture, only with a null source.
    record->block().kind = JQ::colorKindTexture;
    if (!texture) return record->setTextureSource(nullptr);
    // The record is given a copy, so the image held by the page is not shared with it.
    return record->setTexture(JQ::copyTextureImage(texture), scale);
}

// The pattern a texture record repeats (the image resampled at its scale); null for another kind
// or a texture without a source.
template <class Record>
const JQ::FBitmap* panelTexturePattern(const Record& record) {
    if (record.block().kind != JQ::colorKindTexture) return nullptr;
    const JQ::FBitmapTexture* source = record.textureSource();
    // The plane is borrowed from the record's source and not copied, so a caller should ask again
    // after the record changes instead of keeping the pointer.
    return source ? source->contentPlane : nullptr;
}

}  // namespace

CpColorTextureBox::CpColorTextureBox(JQ::CCommandPanel& model, QWidget* parent)
    : CpColorTextureBox(model, nullptr, parent) {}

CpColorTextureBox::CpColorTextureBox(JQ::CCommandPanel& model, DialogDataList* store,
                                     QWidget* parent)
    : TextureBoxBase(kColorTextureIds, false, store, parent), model_(model) {
    addButton().setEnabled(false);
    // The function looks up the panel's colour each time it is called, so the preview follows
    // later changes to that record.
    preview().setPatternSource([this] { return panelTexturePattern(model_.colour()); });
}

bool CpColorTextureBox::applyTexture(JQ::DataColorParaBase* record) {
    return applyTextureTo(record, texture(), textureScale());
}

// A null record is passed on as a null image instead of leaving the call without effect.
void CpColorTextureBox::showRecord(JQ::DataColorParaBase* record) {
    showImage(record ? record->textureImage() : nullptr);
}

void CpColorTextureBox::setSampleBox(CpColorSampleBox* samples) {
    samples_ = samples;
    addButton().setEnabled(samples != nullptr);
}

void CpColorTextureBox::applyToPanel() {
    applyTexture(&model_.colour());
    model_.rebuildTool();
    model_.refreshColorBox();  // the swatches show what the tool now paints
}

// Does nothing without a sample box. The new record has the texture kind, 3, so the colour sample
// box files it in its third list.
void CpColorTextureBox::addSample() {
    if (!samples_) return;
    auto record = std::make_unique<JQ::DataColorParaBase>();
    applyTexture(record.get());
    samples_->addRecord(std::move(record));
}

CpToneTextureBox::CpToneTextureBox(JQ::CCommandPanel& model, QWidget* parent)
    : CpToneTextureBox(model, nullptr, parent) {}

CpToneTextureBox::CpToneTextureBox(JQ::CCommandPanel& model, DialogDataList* store, QWidget* parent)
    : TextureBoxBase(kToneTextureIds, true, store, parent), model_(model) {
    addButton().setEnabled(false);
    // This preview reads the panel's tone, so the pattern of the drawing colour has no effect on
    // it.
    preview().setPatternSource([this] { return panelTexturePattern(model_.tone()); });
}

bool CpToneTextureBox::applyTexture(JQ::DataToneParaBase* record) {
    return applyTextureTo(record, texture(), textureScale());
}

void CpToneTextureBox::showRecord(JQ::DataToneParaBase* record) {
    showImage(record ? record->textureImage() : nullptr);
}

void CpToneTextureBox::setSampleBox(CpToneSampleBox* samples) {
    samples_ = samples;
    addButton().setEnabled(samples != nullptr);
}

// The same order as on the colour page, with the tone as target: the record is written before the
// tool is rebuilt, and the drawing colour is not touched.
void CpToneTextureBox::applyToPanel() {
    applyTexture(&model_.tone());
    model_.rebuildTool();
    model_.refreshColorBox();  // the swatches show what the tool now paints
}

// The tone sample box has no solid tab, so this record of kind 3 goes to its second list, not a
// third.
void CpToneTextureBox::addSample() {
    if (!samples_) return;
    auto record = std::make_unique<JQ::DataToneParaBase>();
    applyTexture(record.get());
    samples_->addRecord(std::move(record));
}

QWidget* makeColorTexturePage(JQ::CCommandPanel& model, QWidget* parent) {
    return new CpColorTextureBox(model, parent);
}

QWidget* makeToneTexturePage(JQ::CCommandPanel& model, QWidget* parent) {
    return new CpToneTextureBox(model, parent);
}
