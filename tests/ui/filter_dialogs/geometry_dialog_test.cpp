// The 3D geometry dialog: the colour source copying drawing colours and when it previews, the
// ratio following scatter, the light-colour swatch (its frame edge opens nothing, the opacity
// stays) and the blocks it takes.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <optional>

#include "tests/ui/filter_dialogs/filter_dialog_rig.h"
#include "ui/dialogs/ddx/color_choice_seam.h"
#include "ui/filter_dialogs/dialogs/geometry_dialog.h"

using namespace filterdialogtest;

namespace {

// Drives the geometry dialog through a rig that owns the record, a recording command and the
// dialog, then compares record words, control states and preview counts. Each dialog test builds
// its own rig, whose constructor puts the default values into both the record and the static
// last-previewed copy, so no test inherits another's comparison state. Before counting previews a
// test clicks button 3009 and drains the command, which leaves only what the later steps cause.
// The last test needs no dialog: it hands byte blocks straight to loadFilterRecord.
struct GeometryRig {
    std::vector<int32_t> record;
    RecordingCommand command{313, 14};
    std::unique_ptr<Filter3DGeometryDlg> dialog;
    GeometryRig() {
        const auto d = Filter3DGeometryDlg::dialogTable().record.defaults;
        record.assign(d.begin(), d.end());
        std::ranges::copy(d, Filter3DGeometryDlg::lastPreviewed().begin());
        dialog = std::make_unique<Filter3DGeometryDlg>(command, record);
        dialog->show();
    }
    // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the user, so
    // the signal is emitted by hand once the new index is in place.
    void source(int index) {
        auto* list = qobject_cast<QComboBox*>(dialogItem(*dialog, 3589));
        list->setCurrentIndex(index);
        emit list->activated(index);
    }
    // take() empties the command's log, so each call counts only the previews since the one
    // before.
    size_t previews() { return command.take().size(); }
};

// Two record words of a colour: red | green << 16, blue | opacity << 16.
std::pair<int32_t, int32_t> geoWords(uint16_t r, uint16_t g, uint16_t b, uint16_t a) {
    // The components are widened to uint32_t before the shift, because 65535 << 16 does not fit a
    // signed int. Opaque red gives 65535 and 0xFFFF0000, which is -65536 as a signed word.
    return {static_cast<int32_t>(uint32_t{r} | uint32_t{g} << 16),
            static_cast<int32_t>(uint32_t{b} | uint32_t{a} << 16)};
}

TEST(FilterGeometryDialog, ColourSourcePreviewsOnlyWhenThePictureChanges) {
    GeometryRig rig;
    const JQ::FColor16 red(65535, 0, 0, 65535), blue(0, 0, 65535, 65535);
    // The first two colours are equal on purpose: going from source 1 to source 2 then changes the
    // index in the record but not the colour, and must not preview.
    rig.dialog->setColors(red, red, blue);
    click(buttonOf(*rig.dialog, 3009));
    rig.command.take();
    struct Step {
        int source;
        size_t previews;
        std::pair<int32_t, int32_t> colour;
    };
    const Step steps[] = {
        {1, 1, geoWords(65535, 0, 0, 65535)},  // from the picture's colours
        {2, 0, geoWords(65535, 0, 0, 65535)},  // the same colour
        {3, 1, geoWords(0, 0, 65535, 65535)},
        {0, 1, geoWords(0, 0, 0, 65535)},  // back to the picture's colours
    };
    for (const Step& s : steps) {
        rig.source(s.source);
        EXPECT_EQ(rig.previews(), s.previews) << s.source;
        EXPECT_EQ(rig.record[3], s.source);
        // Word 3 holds the source index, words 7 and 8 the colour copied from it. Both are checked
        // even on the step without a preview, since the record must follow the list all the same.
        EXPECT_EQ((std::pair{rig.record[7], rig.record[8]}), s.colour) << s.source;
    }
    // Black as colour 1 is still a switch away from the picture's colours.
    rig.dialog->setColors(JQ::FColor16(0, 0, 0, 65535), red, blue);
    // The colour words are 0 and 0xFFFF0000 before and after this step, so the preview can only
    // come from the source leaving 0.
    rig.source(1);
    EXPECT_EQ(rig.previews(), 1u);
    rig.source(0);
    EXPECT_EQ(rig.previews(), 1u);
}

TEST(FilterGeometryDialog, RatioFollowsScatter) {
    GeometryRig rig;
    const auto enabled = [&] {
        return std::vector<bool>{dialogItem(*rig.dialog, 3586)->isEnabled(),
                                 dialogItem(*rig.dialog, 3587)->isEnabled(),
                                 dialogItem(*rig.dialog, 3588)->isEnabled()};
    };
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true}));
    click(buttonOf(*rig.dialog, 3009));
    rig.command.take();
    click(buttonOf(*rig.dialog, 3585));
    EXPECT_EQ(enabled(), (std::vector<bool>{false, false, false}));
    click(buttonOf(*rig.dialog, 3585));
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(rig.previews(), 2u);
    typeOver(editOf(*rig.dialog, 3590), "-300");
    // Both typed values lie outside their ranges and are stored at the nearer limit: -300 becomes
    // -200 and 7 becomes 8.
    typeOver(editOf(*rig.dialog, 3581), "7");
    EXPECT_EQ(rig.record[11], -200);
    EXPECT_EQ(rig.record[2], 8);
    // Scatter is switched once more so that the three ratio items are disabled when the reset
    // comes; the reset has to enable them again as well as put word 11 back from -200 to -70.
    click(buttonOf(*rig.dialog, 3585));
    click(buttonOf(*rig.dialog, 3010));
    EXPECT_EQ(enabled(), (std::vector<bool>{true, true, true}));
    EXPECT_EQ(rig.record[11], -70);
}

// The chooser is installed as a plain function, which can capture nothing, so what it saw is kept
// at namespace scope and the counter is zeroed by the test that uses it.
std::array<int32_t, 3> geoChooserStart{};
int geoChooserCalls = 0;
std::optional<ColorSpec> geoChooseGreen(QWidget*, const ColorSpec& current) {
    ++geoChooserCalls;
    geoChooserStart = {current.red, current.green, current.blue};
    return ColorSpec::rgb(0x1234, 0xABCD, 0x0F00);
}

TEST(FilterGeometryDialog, SwatchOpensTheColourChoiceInsideItsFrame) {
    GeometryRig rig;
    // The light colour with a half opacity, kept through the choice.
    const auto [low, high] = geoWords(0x8000, 0x4000, 0x2000, 0x7FFF);
    // The words are written after the dialog is already shown and no setter is called, so the
    // swatch has to read the record when it paints and when it is clicked.
    rig.record[9] = low;
    rig.record[10] = high;
    setColorChooser(&geoChooseGreen);
    geoChooserCalls = 0;
    QWidget* swatch = dialogItem(*rig.dialog, Filter3DGeometryDlg::kSwatchId);
    const int w = swatch->width(), h = swatch->height();
    ASSERT_GT(w, 10);
    ASSERT_GT(h, 10);
    // The swatch shows the colour's high bytes inside its frame.
    QImage shot(swatch->size(), QImage::Format_RGB32);
    swatch->render(&shot);
    EXPECT_EQ(shot.pixel(w / 2, h / 2), qRgb(0x80, 0x40, 0x20));
    // The first two points miss the inside on one axis only and the third on both. The last column
    // and row that open the choice are w - 6 and h - 6, clicked further down.
    for (const QPoint at : {QPoint(w - 5, h / 2), QPoint(w / 2, h - 5), QPoint(w - 1, h - 1)})
        QTest::mouseClick(swatch, Qt::LeftButton, {}, at);
    EXPECT_EQ(geoChooserCalls, 0);
    click(buttonOf(*rig.dialog, 3009));
    rig.command.take();
    QTest::mouseClick(swatch, Qt::LeftButton, {}, QPoint(w - 6, h - 6));
    EXPECT_EQ(geoChooserCalls, 1);
    EXPECT_EQ(geoChooserStart, (std::array<int32_t, 3>{0x8000, 0x4000, 0x2000}));
    EXPECT_EQ((std::pair{rig.record[9], rig.record[10]}), geoWords(0x1234, 0xABCD, 0x0F00, 0x7FFF));
    EXPECT_EQ(rig.previews(), 1u);
    swatch->render(&shot);
    EXPECT_EQ(shot.pixel(w / 2, h / 2), qRgb(0x12, 0xAB, 0x0F));
    // The chooser outlives the rig, so it is removed here to keep later tests from reaching it.
    setColorChooser(nullptr);
}

// Writes each word low byte first: 3580 is 0x0DFC and becomes FC 0D 00 00. The unsigned cast lets
// negative values such as -200 be split in the same way, into 38 FF FF FF.
std::vector<uint8_t> geoBlock(std::vector<int32_t> fields) {
    std::vector<uint8_t> out;
    for (int32_t f : fields)
        for (int b = 0; b < 4; ++b) out.push_back(uint8_t(uint32_t(f) >> (8 * b)));
    return out;
}

TEST(FilterGeometryDialog, LoadedBlocks) {
    const FilterRecordTable& sheet = Filter3DGeometryDlg::dialogTable().record;
    const std::vector<int32_t> start(sheet.defaults.begin(), sheet.defaults.end());
    struct Case {
        const char* what;
        size_t field;
        int32_t value;
        bool taken;
    };
    // Each case changes one word of an otherwise valid default block, so a refusal can only be due
    // to that word. Word 0 is the tag.
    for (const Case& c :
         {Case{"start", 0, 3580, true}, Case{"size 400", 2, 400, true}, Case{"size 7", 2, 7, false},
          Case{"shape 3", 1, 3, false}, Case{"source 4", 3, 4, false},
          Case{"density 11", 4, 11, false}, Case{"light X 201", 11, 201, false},
          Case{"light Z -200", 13, -200, true}, Case{"any colour", 9, 12345, true}}) {
        std::vector<int32_t> fields = start;
        fields[c.field] = c.value;
        std::vector<int32_t> record(14, 9);
        EXPECT_EQ(loadFilterRecord(sheet, record, geoBlock(fields)), c.taken) << c.what;
    }
    std::vector<int32_t> record(14, 9);
    std::vector<uint8_t> shortBlock = geoBlock(start);
    // A full block is 14 words or 56 bytes; 52 bytes are exactly 13 words, so the block is refused
    // for a missing word and not for a broken one.
    shortBlock.resize(52);
    EXPECT_FALSE(loadFilterRecord(sheet, record, shortBlock));
}

}  // namespace
