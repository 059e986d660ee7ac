// The layer properties dialog: its 32-byte record laid out by hand, the dialog's opacity
// arithmetic against the figures worked out by hand, the controls a folder and a pixel layer
// open with, the three-state boxes read back, and the command's one undo step.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTimer>
#include <array>
#include <cstring>
#include <vector>

#include "layer_page_rig.h"
#include "ui/books/layer/adjustment_layer_maker.h"
#include "ui/books/layer/ele_layer_stat_dlg.h"
#include "ui/books/layer/layer_stat_apply.h"
#include "ui/books/layer/layer_stat_record.h"
#include "ui/controls/slider_custom_simple.h"

namespace {

// Overwrites four bytes of the block from offset at and leaves the rest alone. The copy has no
// bounds check, so at must not exceed 28 in a 32-byte block.
void put32(std::array<uint8_t, 32>& b, size_t at, int32_t v) {
    std::memcpy(b.data() + at, &v, 4);  // the test machine is little-endian like the file
}

TEST(LayerStatRecord, BytesFollowTheFrozenLayoutAndReservedBytesStay) {
    LayerStatRecord r;
    r.applyKind = 0;
    r.applyBlend = 1;
    r.applyOpacity = 1;
    r.applyEditProtection = 0;
    r.applyTransparencyProtection = 1;
    r.applyVisibility = 1;
    r.kind = 1;
    r.composeMode = 1;
    r.opacity = 32767;
    r.editProtection = 0;
    r.transparencyProtection = 1;
    r.visibility = 0;
    std::array<uint8_t, 32> want{};
    // The six apply flags take one byte each at offsets 0 to 5, in the order kind, blend, opacity,
    // edit protection, transparency protection, visibility. Bytes 6 and 7 are reserved, and the
    // six 32-bit values follow from offset 8 in that same order.
    want = {0, 1, 1, 0, 1, 1, 0xAB, 0xCD};
    put32(want, 8, 1);
    put32(want, 12, 1);
    put32(want, 16, 32767);
    put32(want, 20, 0);
    put32(want, 24, 1);
    put32(want, 28, 0);
    std::array<uint8_t, 32> got{};
    // The reserved bytes are marked before the write; a writeTo that cleared or filled them would
    // make the whole-array comparison fail.
    got[6] = 0xAB;
    got[7] = 0xCD;
    r.writeTo(got);
    EXPECT_EQ(got, want);
    // Reading the hand-built block, not the one writeTo produced, keeps a matching mistake in both
    // directions from cancelling out.
    const std::optional<LayerStatRecord> back = LayerStatRecord::readBlock(want);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->opacity, 32767);
    EXPECT_EQ(back->transparencyProtection, 1);
    EXPECT_EQ(back->applyKind, 0);
    // The size must be exactly 32: the same array is offered as 31 bytes and then as 33, and both
    // give an empty optional.
    const uint8_t longer[33] = {};
    EXPECT_FALSE(LayerStatRecord::readBlock(std::span<const uint8_t>(longer, 31)).has_value());
    EXPECT_FALSE(LayerStatRecord::readBlock(longer).has_value());
}

TEST(LayerStatRecord, DialogOpacityTruncatesAndNeverWraps) {
    struct Case {
        // The typed number is 64 bits wide so that the clamp can come before any narrowing: the
        // low 32 bits of 2^40 are zero, so narrowing first would give 0 instead of 65534.
        int64_t typed;
        int32_t want;
    } const cases[] = {
        {50, 32767},   // trunc(50 x 655.35)
        {1, 655},      //
        {99, 64879},   // the book's field rounds to 64880
        {100, 65534},  // truncated, as the dialog does
        {150, 65534},  // clamped first: unclamped it would wrap the word to 32766
        {-7, 0},       //
        {int64_t{1} << 40, 65534},
    };
    // The percent is clamped to 0..100, multiplied by 655.35 and cut, not rounded: 99 gives
    // 64879.65 and so 64879. The factor is a little below 655.35 in single precision, so 100 ends
    // just under 65535 and gives 65534.
    for (const Case& c : cases) EXPECT_EQ(layerStatOpacityOfPercent(c.typed), c.want) << c.typed;
}

TEST(LayerStatRecord, ReplayedValuesOutOfRangeAreNotValid) {
    struct Case {
        // The lambdas capture nothing, so they convert to this plain function pointer.
        void (*spoil)(LayerStatRecord&);
        const char* why;
    } const cases[] = {
        {[](LayerStatRecord& r) { r.kind = 2; }, "kind"},
        {[](LayerStatRecord& r) { r.opacity = 65536; }, "opacity above"},
        {[](LayerStatRecord& r) { r.opacity = -1; }, "opacity below"},
        {[](LayerStatRecord& r) { r.composeMode = 1030; }, "mode not among the sixteen"},
        {[](LayerStatRecord& r) { r.editProtection = 2; }, "edit protection"},
        {[](LayerStatRecord& r) { r.transparencyProtection = -1; }, "transparency protection"},
        {[](LayerStatRecord& r) { r.visibility = 5; }, "visibility"},
    };
    // The defaults have to pass first; otherwise the refusals below would prove nothing about the
    // one field that was spoiled.
    EXPECT_TRUE(LayerStatRecord{}.valid()) << "the construction defaults";
    for (const Case& c : cases) {
        // A fresh default record for every case leaves a single bad field in it, so a failure
        // points at that field's check.
        LayerStatRecord r;
        c.spoil(r);
        EXPECT_FALSE(r.valid()) << c.why;
    }
}

class LayerStatDialog : public LayerPageRig {
  protected:
    // A dialog on the record, shown (initialised) without a modal loop.
    std::unique_ptr<CEleLayerStatDlg> openOn(const LayerStatRecord& r) {
        auto dialog = std::make_unique<CEleLayerStatDlg>();
        // The record has to be in place before show(), because showing is what fills the controls
        // from it; a later assignment would leave them on the defaults.
        dialog->record = r;
        dialog->show();
        return dialog;
    }
};

// fillFrom switches off the groups a folder lacks, and the dialog turns each cleared flag into its
// control's state: an unchecked box with a disabled list for kind and blend, a partly checked box
// for the two protections. Opacity and visibility apply to a folder, so they show its real values.
TEST_F(LayerStatDialog, FolderOpensWithKindAndBlendClearAndProtectionsIndeterminate) {
    JQ::FBitmap* folder = addFolder(data(), "F");
    folder->setVisible(false);
    folder->setOpacity(32767);
    LayerStatRecord r;
    r.fillFrom(*folder);
    auto d = openOn(r);
    EXPECT_FALSE(d->kindCheck().isChecked());
    EXPECT_FALSE(d->kindList().isEnabled());
    EXPECT_FALSE(d->blendCheck().isChecked());
    EXPECT_FALSE(d->blendList().isEnabled());
    EXPECT_TRUE(d->opacityCheck().isChecked());
    // 32767 / 655.35 is 49.9992, so the field shows the nearest percent; cutting would show 49.
    EXPECT_EQ(d->opacityField().text(), "50");
    EXPECT_EQ(d->slider().value[0], 50);
    EXPECT_EQ(d->editProtect().checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(d->transparencyProtect().checkState(), Qt::PartiallyChecked);
    EXPECT_EQ(d->visible().checkState(), Qt::Unchecked);
    // The disabled list is still filled with the sixteen modes, so ticking the blend box has
    // something to offer.
    EXPECT_EQ(d->blendList().count(), 16);
}

TEST_F(LayerStatDialog, PixelLayerFillsEveryGroup) {
    JQ::FBitmap* layer = data()->child(0);
    layer->setEditable(false);
    layer->setOpacity(655);
    LayerStatRecord r;
    // These two flags are cleared beforehand so that the expectations below show fillFrom setting
    // them again for a pixel layer.
    r.applyKind = 0;
    r.applyEditProtection = 0;
    r.fillFrom(*layer);
    EXPECT_EQ(r.applyKind, 1);
    EXPECT_EQ(r.applyEditProtection, 1);
    // The kind comes from the layer's structure: 1 when it has an opequePlane, 0 when it has none.
    EXPECT_EQ(r.kind, layer->opequePlane ? 1 : 0);
    // Protection is the inverse of the layer's editable flag, which was set to false above.
    EXPECT_EQ(r.editProtection, 1);
    EXPECT_EQ(r.opacity, 655);
    auto d = openOn(r);
    // 655 / 655.35 is 0.9995, shown as 1.
    EXPECT_EQ(d->opacityField().text(), "1");
    EXPECT_EQ(d->editProtect().checkState(), Qt::Checked);
    EXPECT_EQ(d->visible().checkState(), Qt::Checked);
    EXPECT_TRUE(d->kindList().isEnabled());
}

TEST_F(LayerStatDialog, OkReadsTheControlsBackWithTheThreeStates) {
    auto d = openOn(LayerStatRecord{});
    d->kindCheck().click();  // off
    EXPECT_FALSE(d->kindList().isEnabled()) << "the list follows its check box";
    // The opacity box governs two controls, the slider and the number field, so both are checked
    // after switching it off; the second click restores them for the typing below.
    d->opacityCheck().click();
    EXPECT_FALSE(d->slider().isEnabled());
    EXPECT_FALSE(d->opacityField().isEnabled());
    d->opacityCheck().click();
    EXPECT_TRUE(d->opacityField().isEnabled());
    d->opacityField().setText("50");
    EXPECT_EQ(d->slider().value[0], 50) << "the typed number moves the slider";
    d->blendList().setCurrentIndex(1);
    // A partly checked box means "leave this attribute alone": on OK its apply flag becomes 0.
    d->editProtect().setCheckState(Qt::PartiallyChecked);
    d->transparencyProtect().setCheckState(Qt::Checked);
    d->visible().setCheckState(Qt::PartiallyChecked);
    d->accept();
    const LayerStatRecord& r = d->record;
    EXPECT_EQ(r.applyKind, 0);
    EXPECT_EQ(r.kind, 0);
    EXPECT_EQ(r.applyOpacity, 1);
    // 50 x 655.35 is 32767.5, cut to 32767.
    EXPECT_EQ(r.opacity, 32767);
    EXPECT_EQ(r.applyBlend, 1);
    // The record holds the mode code stored as the item's data, not the list index.
    EXPECT_EQ(r.composeMode, d->blendList().itemData(1).toInt());
    EXPECT_EQ(r.applyEditProtection, 0);
    // A protection left indeterminate reads back as 0, while visibility below reads back as 1;
    // with the apply flag at 0 neither value is applied.
    EXPECT_EQ(r.editProtection, 0);
    EXPECT_EQ(r.applyTransparencyProtection, 1);
    EXPECT_EQ(r.transparencyProtection, 1);
    EXPECT_EQ(r.applyVisibility, 0);
    EXPECT_EQ(r.visibility, 1) << "an indeterminate visibility reads as visible";
}

TEST_F(LayerStatDialog, SliderMovesTheNumberAndTypedOverflowIsClamped) {
    auto d = openOn(LayerStatRecord{});
    // Writing the value alone tells nobody; the notification below plays the end of a drag, and
    // the dialog answers it by updating the number.
    d->slider().value[0] = 20;
    d->slider().sendNotify(FCustomSimpleSlider::kEnd);
    EXPECT_EQ(d->opacityField().text(), "20");
    d->opacityField().setText("150");
    // OK converts the typed 150 through the same clamp as 100, hence 65534.
    d->accept();
    EXPECT_EQ(d->record.opacity, 65534);
}

TEST_F(LayerStatDialog, ReplayedBlockIsOneUndoStepAndBadBlocksChangeNothing) {
    showPage(200, 200);
    JQ::FBitmap* layer = rows().currentLayer();
    ASSERT_NE(layer, nullptr);
    LayerStatRecord only;
    // With the other five flags off, visibility is the one attribute that the block can change, so
    // the undo count below measures that change alone.
    only.applyKind = only.applyBlend = only.applyOpacity = 0;
    only.applyEditProtection = only.applyTransparencyProtection = 0;
    only.applyVisibility = 1;
    only.visibility = 0;
    std::array<uint8_t, 32> block{};
    only.writeTo(block);
    const int32_t before = doc->state.undo.undoCount();
    // The block is passed in directly, so no dialog has to be answered. The result is 1 when the
    // block was accepted and 2 for the invalid one further down.
    EXPECT_EQ(page->editProperties(false, false, block.data(), 32), 1);
    EXPECT_FALSE(layer->visible);
    EXPECT_EQ(doc->state.undo.undoCount(), before + 1);
    doc->state.undo.undo();
    EXPECT_TRUE(layer->visible) << "one undo step brings the visibility back";

    LayerStatRecord bad = only;
    // 1030 is not among the sixteen mode codes, and it spoils the record although applyBlend is 0:
    // validity covers the values of switched-off groups too.
    bad.composeMode = 1030;
    bad.writeTo(block);
    // The count is read again here because the undo above has moved the stack since the first
    // reading.
    const int32_t now = doc->state.undo.undoCount();
    EXPECT_EQ(page->editProperties(false, false, block.data(), 32), 2);
    EXPECT_TRUE(layer->visible);
    EXPECT_EQ(doc->state.undo.undoCount(), now);

    // An unchanged layer pushes nothing.
    only.visibility = 1;
    only.writeTo(block);
    // The undo made the layer visible again, so asking for visibility 1 succeeds without a
    // difference to record.
    EXPECT_EQ(page->editProperties(false, false, block.data(), 32), 1);
    EXPECT_EQ(doc->state.undo.undoCount(), now);
}

// Only the kind group applied.
std::array<uint8_t, 32> kindBlock(int32_t kind) {
    LayerStatRecord r;
    r.applyBlend = r.applyOpacity = r.applyEditProtection = 0;
    r.applyTransparencyProtection = r.applyVisibility = 0;
    r.applyKind = 1;
    r.kind = kind;
    std::array<uint8_t, 32> block{};
    r.writeTo(block);
    return block;
}

TEST_F(LayerStatDialog, BackgroundKindFlattensOntoThePaperInOneUndoStep) {
    JQ::FBitmap* original = addLayer(data(), "T");
    ASSERT_NE(original->opequePlane, nullptr);
    // One pixel is painted: full in plane 0 and full in the opequePlane, with planes 1 and 2 left
    // at 0. The other pixels stay transparent, so flattening has to show the paper there.
    original->plane(0)->setPixel({2, 3}, 0xFFFF, false);
    original->opequePlane->setPixel({2, 3}, 0xFFFF, false);
    // The three paper components differ, so a swapped plane would be noticed.
    doc->state.info.paperColor = ColorSpec::rgb(0x3333, 0x6666, 0x9999);
    showPage(200, 200);
    ASSERT_EQ(rows().currentLayer(), original);
    const int32_t count = data()->childCount();
    const int32_t steps = doc->state.undo.undoCount();

    std::array<uint8_t, 32> block = kindBlock(1);
    EXPECT_EQ(page->editProperties(false, false, block.data(), 32), 1);
    // Kind 1 asks for what the layer already is, so the same object stays and no undo step
    // appears.
    EXPECT_EQ(data()->child(count - 1), original) << "already transparent: not converted";
    EXPECT_EQ(doc->state.undo.undoCount(), steps);

    block = kindBlock(0);
    EXPECT_EQ(page->editProperties(false, false, block.data(), 32), 1);
    ASSERT_EQ(data()->childCount(), count);
    JQ::FBitmap* flat = data()->child(count - 1);
    // Conversion to kind 0 puts a new layer object at the same place instead of altering the old
    // one; name and current row carry over to it.
    ASSERT_NE(flat, original);
    EXPECT_EQ(flat->opequePlane, nullptr);
    EXPECT_STREQ(flat->name.c_str(), "T");
    EXPECT_EQ(rows().currentLayer(), flat);
    const uint16_t painted[3] = {0xFFFF, 0, 0};
    const uint16_t paper[3] = {0x3333, 0x6666, 0x9999};
    for (int p = 0; p < 3; ++p) {
        // The opaque pixel keeps its colour, while the transparent one at (0, 0) takes the paper's
        // three components.
        EXPECT_EQ(flat->plane(p)->getPixel({2, 3}), painted[p]) << "plane " << p;
        EXPECT_EQ(flat->plane(p)->getPixel({0, 0}), paper[p]) << "plane " << p;
    }
    EXPECT_EQ(doc->state.undo.undoCount(), steps + 1);
    doc->state.undo.undo();
    // Undo brings back the very same object, not a copy, so comparing pointers is enough.
    EXPECT_EQ(data()->child(count - 1), original);
    EXPECT_EQ(data()->childCount(), count);
}

TEST_F(LayerStatDialog, AdjustmentLayerKeepsTheLastRecordAndIsNeverConverted) {
    // An adjustment layer has no kind of its own: the dialog starts from the record it had (the
    // construction defaults, "背景ﾚｲﾔ", the first time), and no kind is forced on the layer.
    JQ::FBitmap* adjustment = makeAdjustmentLayer(3, kSide, kSide, 8).release();
    data()->appendChild(adjustment, true);
    LayerStatRecord kept;
    // These values differ from what filling from a layer would normally write, so any field that
    // fillFrom touched would show in the byte comparison.
    kept.kind = 1;
    kept.opacity = 1234;
    kept.applyEditProtection = 0;
    LayerStatRecord r = kept;
    r.fillFrom(*adjustment);
    std::array<uint8_t, 32> want{};
    std::array<uint8_t, 32> got{};
    kept.writeTo(want);
    r.writeTo(got);
    EXPECT_EQ(got, want) << "filling from an adjustment layer changes nothing";
    auto d = openOn(LayerStatRecord{});
    EXPECT_EQ(d->kindList().currentText(), QString::fromUtf8("背景ﾚｲﾔ"));

    showPage(200, 200);
    ASSERT_EQ(rows().currentLayer(), adjustment);
    const int32_t count = data()->childCount();
    for (int32_t kind : {0, 1}) {
        std::array<uint8_t, 32> block = kindBlock(kind);
        // Both kinds are tried because either could trigger a conversion; the command reports 1
        // each time, yet the child stays the same object.
        EXPECT_EQ(page->editProperties(false, false, block.data(), 32), 1);
        EXPECT_EQ(data()->child(count - 1), adjustment) << "kind " << kind;
        EXPECT_EQ(adjustment->kind(), JQ::kindFilter);
    }
}

// What the recorder was handed.
struct LayerStatRecorded {
    int32_t code = 0;
    std::vector<uint8_t> block;
};
// The hooks below capture nothing and reach this storage by name. It lasts for the whole test
// program, so a test that uses it must reset it first.
LayerStatRecorded& layerStatRecorded() {
    static LayerStatRecorded recorded;
    return recorded;
}

TEST_F(LayerStatDialog, MenuCommandRunsTheDialogAndRecordsItsBlockForReplay) {
    showPage(200, 200);
    JQ::FBitmap* layer = rows().currentLayer();
    ASSERT_NE(layer, nullptr);
    layerStatRecorded() = {};
    docHost().isRecording = [] { return true; };
    docHost().appendRecorderStep = [](int32_t code, const uint8_t* block, int32_t size) {
        layerStatRecorded().code = code;
        layerStatRecorded().block.assign(block, block + size);
    };
    // The user clears "表示する" and confirms.
    QTimer::singleShot(0, [] {
        auto* dialog = dynamic_cast<CEleLayerStatDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->windowTitle(), QString::fromUtf8("ﾚｲﾔの詳細設定"));
        dialog->visible().setCheckState(Qt::Unchecked);
        dialog->accept();
    });
    EXPECT_EQ(page->runCommand(34117), 1);
    EXPECT_FALSE(layer->visible);
    ASSERT_EQ(layerStatRecorded().code, 1116);
    ASSERT_EQ(layerStatRecorded().block.size(), 32u);
    // Byte 5 is the apply flag for visibility, and byte 28 is the low byte of the 32-bit
    // visibility value.
    EXPECT_EQ(layerStatRecorded().block[5], 1) << "apply visibility";
    EXPECT_EQ(layerStatRecorded().block[28], 0) << "visibility 0";

    // The layer is shown again so that the replay has a visible effect to prove, and recording is
    // switched off before it.
    layer->setVisible(true);
    docHost().isRecording = nullptr;
    EXPECT_EQ(page->replay(1116, false, false, layerStatRecorded().block), 1);
    EXPECT_FALSE(layer->visible) << "the replayed block hides the layer again";
    std::vector<uint8_t> shortBlock(layerStatRecorded().block.begin(),
                                    layerStatRecorded().block.end() - 1);
    layer->setVisible(true);
    EXPECT_EQ(page->replay(1116, false, false, shortBlock), 1);
    EXPECT_TRUE(layer->visible)
        << "a block of another size is refused: the kept record (none here: the defaults) applies";
}

TEST(LayerStatApply, EachAttributeOnlyWhereTheLayerCarriesIt) {
    ensureDocumentServices();
    auto folder = createGroup(4, 4);
    LayerStatRecord r;
    r.composeMode = 2;
    // A raw 16-bit opacity, not a percent.
    r.opacity = 100;
    r.editProtection = 1;
    r.visibility = 1;
    // The result tells whether anything changed. Opacity goes from its former value to 100 here,
    // while the mode and the edit protection are passed over for a folder.
    EXPECT_TRUE(applyLayerStat(r, *folder));
    EXPECT_EQ(folder->opacity, 100);
    EXPECT_EQ(folder->composeMode, 1) << "a folder keeps its compose mode";
    EXPECT_EQ(folder->editable, 1) << "a folder has no edit protection";

    auto layer = createRgbLayer(4, 4, true, false, 8);
    ASSERT_NE(layer->opequePlane, nullptr);
    r.transparencyProtection = 1;
    EXPECT_TRUE(applyLayerStat(r, *layer));
    EXPECT_EQ(layer->composeMode, 2);
    // Edit protection 1 clears the layer's editable flag; transparency protection does the same to
    // the opequePlane alone.
    EXPECT_EQ(layer->editable, 0);
    EXPECT_EQ(layer->opequePlane->editable, 0);
    EXPECT_FALSE(applyLayerStat(r, *layer)) << "the same values again change nothing";
}

}  // namespace
