/*
 * Works the JPEG save and open panels through their controls and checks the bytes they leave in
 * the options record. The save fixture builds a 28-byte record, loads it into the panel along with
 * a description of the image, changes controls as a user would, and calls storeInfo before most of
 * the byte checks. Quality, smoothing and sampling are kept separately for each of five presets,
 * so many tests check that a change reaches the bytes of the selected preset. The handler test at
 * the end of the plain tests ties both panels and record sizes to the JPEG format.
 */
#include "imgcore/dialogs/jpg_panels.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <array>
#include <functional>

#include "imgcore/core/format_table.h"
#include "qt_app.h"

using namespace JPG_FILE::JPGDLG;

namespace {

// The save record as the JPEG handler's defaults lay it out: preset 2 ("高画質"), not
// progressive, no conversion; quality, smoothing and sampling of the five presets.
std::array<uint8_t, 28> jpgDefaultSaveRecord() {
    // Starts out all zero, so bytes not set below are 0, among them byte 11 for progressive and
    // byte 12 for the RGB conversion.
    std::array<uint8_t, 28> r{};
    r[0] = 28;    // size
    r[2] = 0x00;  // flags 0x8200, little-endian
    r[3] = 0x82;
    r[7] = 2;  // background: the image's own
    // The index of the selected preset, counted from 0.
    r[10] = 2;
    const uint8_t quality[5] = {30, 50, 75, 95, 75}, smoothing[5] = {80, 50, 0, 0, 20},
                  sampling[5] = {1, 2, 2, 0, 0};
    for (int i = 0; i < 5; ++i) {
        // Three runs of five bytes, each indexed by preset: preset 2 has its quality in byte 15,
        // smoothing in 20 and sampling in 25.
        r[13 + i] = quality[i];
        r[18 + i] = smoothing[i];
        r[23 + i] = sampling[i];
    }
    return r;
}

iIMGIO::DLGINFO* asRecord(std::array<uint8_t, 28>& bytes) {
    // A view of the same bytes and not a copy, so what the panel writes appears in the array. The
    // array has to outlive the panel's use of it.
    return reinterpret_cast<iIMGIO::DLGINFO*>(bytes.data());
}

class JpgSavePanelTest : public ::testing::Test {
  public:
    // The colour model is set before loadInfo, which receives the description and fits the
    // sampling list and the RGB box to it. The controls have to exist by then, so create comes
    // first.
    void open(int model) {
        desc.pix.model = model;
        ASSERT_NE(panel.create(handleOf(&parent), 0), nullptr);
        panel.loadInfo(asRecord(record), &desc, 0);
    }
    QComboBox* combo(int id) { return static_cast<QComboBox*>(panel.panelWidget(id)); }
    QLineEdit* edit(int id) { return static_cast<QLineEdit*>(panel.panelWidget(id)); }
    QCheckBox* check(int id) { return static_cast<QCheckBox*>(panel.panelWidget(id)); }
    void choosePreset(int i) {
        combo(IDC_PRESET)->setCurrentIndex(i);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // signal is sent by hand.
        emit combo(IDC_PRESET)->activated(i);
    }
    void typeInto(int id, const char* text) {
        edit(id)->setText(text);
        // The panel limits a typed number when its field loses the focus, and setText alone does
        // not cause that.
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(edit(id), &out);
    }
    // Also runs after the tests that destroy the panel at the end of a loop, so destroy is called
    // a second time there.
    void TearDown() override { panel.destroy(); }

    QWidget parent;
    saveDlg panel;
    std::array<uint8_t, 28> record = jpgDefaultSaveRecord();
    SaveImageDesc desc;
};

}  // namespace

TEST_F(JpgSavePanelTest, DefaultsShowTheHighQualityPreset) {
    open(PIXMODEL_RGB);
    EXPECT_EQ(combo(IDC_PRESET)->currentText(), QString::fromUtf8("高画質"));
    EXPECT_EQ(edit(IDC_QUALITY)->text(), "75");
    EXPECT_EQ(edit(IDC_SMOOTHING)->text(), "0");
    EXPECT_EQ(combo(IDC_SAMPLING)->currentText(), "YUV 4:2:2");
    EXPECT_EQ(combo(IDC_SAMPLING)->count(), 3);
    // For an RGB source the box is checked and locked although byte 12 of the record is 0.
    EXPECT_TRUE(check(IDC_TO_RGB)->isChecked());
    EXPECT_FALSE(check(IDC_TO_RGB)->isEnabled());
    saveGrab(widgetOf(panel.window()), "jpeg_save_panel");
}

TEST_F(JpgSavePanelTest, EachPresetRemembersItsOwnSettings) {
    open(PIXMODEL_RGB);
    choosePreset(0);
    EXPECT_EQ(edit(IDC_QUALITY)->text(), "30");
    EXPECT_EQ(edit(IDC_SMOOTHING)->text(), "80");
    EXPECT_EQ(combo(IDC_SAMPLING)->currentText(), "YUV 4:1:1");
    // The value belongs to preset 0 and has to survive the visit to preset 1.
    typeInto(IDC_QUALITY, "40");
    choosePreset(1);
    EXPECT_EQ(edit(IDC_QUALITY)->text(), "50");
    choosePreset(0);
    EXPECT_EQ(edit(IDC_QUALITY)->text(), "40");
    typeInto(IDC_QUALITY, "150");  // clamped when the field is left
    EXPECT_EQ(edit(IDC_QUALITY)->text(), "100");
}

TEST_F(JpgSavePanelTest, ControlsLandOnTheirRecordBytes) {
    struct Case {
        const char* what;
        std::function<void(JpgSavePanelTest&)> change;
        std::vector<std::pair<int, uint8_t>> bytes;  // offset, value after storeInfo
    } cases[] = {
        {"preset", [](JpgSavePanelTest& t) { t.choosePreset(3); }, {{10, 3}}},
        {"progressive", [](JpgSavePanelTest& t) { t.check(IDC_PROGRESSIVE)->click(); }, {{11, 1}}},
        {"quality of preset 2",
         [](JpgSavePanelTest& t) { t.typeInto(IDC_QUALITY, "61"); },
         {{15, 61}, {10, 2}}},
        {"smoothing of preset 2",
         [](JpgSavePanelTest& t) { t.typeInto(IDC_SMOOTHING, "7"); },
         {{20, 7}}},
        {"sampling of preset 2",
         [](JpgSavePanelTest& t) { t.combo(IDC_SAMPLING)->setCurrentIndex(0); },
         {{25, 0}}},
        {"quality of preset 4",
         [](JpgSavePanelTest& t) {
             // The preset is chosen first, so the number goes to byte 13 + 4 = 17 while preset 2
             // keeps its 75 in byte 15.
             t.choosePreset(4);
             t.typeInto(IDC_QUALITY, "33");
         },
         {{17, 33}, {10, 4}, {15, 75}}},
        {"background",
         [](JpgSavePanelTest& t) { t.combo(IDC_BACKGROUND)->setCurrentIndex(1); },
         {{7, 1}}},
    };
    for (const Case& c : cases) {
        // Each case starts from the defaults, otherwise the changes of the case before would still
        // be in the record.
        record = jpgDefaultSaveRecord();
        open(PIXMODEL_RGB);
        c.change(*this);
        panel.storeInfo();
        for (const auto& [offset, value] : c.bytes)
            EXPECT_EQ(record[size_t(offset)], value) << c.what << " byte " << offset;
        EXPECT_EQ(record[12], 0) << c.what << ": byte 12 is kept for a non-CMYK source";
        panel.destroy();
    }
}

TEST_F(JpgSavePanelTest, ResetRestoresAllFivePresets) {
    // The value 1 is no preset's default quality or smoothing, so a byte that the reset misses
    // stands out.
    for (int i = 0; i < 5; ++i) record[size_t(13 + i)] = record[size_t(18 + i)] = 1;
    open(PIXMODEL_RGB);
    static_cast<QPushButton*>(panel.panelWidget(IDC_RESET))->click();
    panel.storeInfo();
    const auto want = jpgDefaultSaveRecord();
    // Compares only the preset bytes 13 to 27; the selected preset and the flags are not part of
    // this check.
    for (int i = 13; i < 28; ++i) EXPECT_EQ(record[size_t(i)], want[size_t(i)]) << i;
}

TEST_F(JpgSavePanelTest, CmykSourcesOfferTheCmykSampling) {
    open(PIXMODEL_CMYK);
    EXPECT_TRUE(check(IDC_TO_RGB)->isEnabled());
    EXPECT_FALSE(check(IDC_TO_RGB)->isChecked());
    // Without conversion a CMYK source has a single sampling to offer. Checking the box swaps in
    // the three YUV entries.
    ASSERT_EQ(combo(IDC_SAMPLING)->count(), 1);
    EXPECT_EQ(combo(IDC_SAMPLING)->currentText(), "CMYK 1:1:1:1");
    check(IDC_TO_RGB)->click();
    EXPECT_EQ(combo(IDC_SAMPLING)->count(), 3);
    // The click has already changed the record here, before storeInfo is called.
    EXPECT_EQ(record[12], 1);
    panel.storeInfo();
    EXPECT_EQ(record[12], 1);
}

TEST(JpgOpenPanel, GreyConversionIsByteTen) {
    QWidget parent;
    // A reference to the one panel that the JPEG handler hands out too, so it is destroyed at the
    // end of the test and not left open.
    loadDlg& panel = loadPanel();
    ASSERT_NE(panel.create(handleOf(&parent), 0), nullptr);
    // Eleven bytes, the size loadOpt reports for JPEG. The last one is 1, so the grey box starts
    // out checked.
    std::array<uint8_t, 11> bytes{11, 0, 0x00, 0x41, 0, 0, 0, 2, 0, 0, 1};
    auto* rec = reinterpret_cast<iIMGIO::DLGINFO*>(bytes.data());
    panel.loadInfo(rec, nullptr, 0);
    auto* grey = static_cast<QCheckBox*>(findControl(widgetOf(panel.window()), IDC_GREY));
    EXPECT_TRUE(grey->isChecked());
    grey->click();
    panel.storeInfo();
    EXPECT_EQ(bytes[10], 0);
    panel.destroy();
}

TEST(JpgPanels, TheJpegHandlerHandsThemOut) {
    iIMGIO* jpeg = nullptr;
    // A handler may have no load type, so the pointer is tested before its name is read.
    for (iIMGIO* io : builtinImgHandlers())
        if (io->loadType() && std::string(io->loadType()->name) == "JPEG") jpeg = io;
    ASSERT_NE(jpeg, nullptr);
    // The slots start as null and the handler fills in its panel at index 2.
    iIMGIO::DLGUI* panels[4] = {};
    EXPECT_EQ(jpeg->loadOpt(panels, 0), 11);
    EXPECT_EQ(panels[2], &loadPanel());
    iIMGIO::DLGUI* save[4] = {};
    EXPECT_EQ(jpeg->saveOpt(save, 0), 28);
    EXPECT_EQ(save[2], &savePanel());
}

TEST_F(JpgSavePanelTest, UpDownArrowsStepTheirFieldWithinItsRange) {
    struct Case {
        int edit, arrows;
        const char* typed;  // null: the preset's own value
        int steps;
        const char* want;
        int byte;
    };
    // The third and fourth cases step against the ends of the range: 100 stays 100 and 0 stays 0.
    const Case cases[] = {
        {IDC_QUALITY, IDC_QUALITY_SPIN, nullptr, 1, "76", 15},  // preset 2 shows 75
        {IDC_QUALITY, IDC_QUALITY_SPIN, "40", 2, "42", 15},     // from what was typed
        {IDC_QUALITY, IDC_QUALITY_SPIN, "100", 1, "100", 15},   // the top of 0..100
        {IDC_SMOOTHING, IDC_SMOOTHING_SPIN, nullptr, -1, "0", 20},
        {IDC_SMOOTHING, IDC_SMOOTHING_SPIN, "9", -3, "6", 20},
    };
    for (const Case& c : cases) {
        record = jpgDefaultSaveRecord();
        open(PIXMODEL_RGB);
        auto* arrows = qobject_cast<QSpinBox*>(panel.panelWidget(c.arrows));
        ASSERT_NE(arrows, nullptr);
        // QRect::right() is the field's last pixel column, so arrows that touch the field start
        // one further on.
        const QRect field = edit(c.edit)->geometry();
        EXPECT_EQ(arrows->geometry().left(), field.right() + 1) << "beside its field";
        EXPECT_EQ(arrows->geometry().top(), field.top());
        // Only the text is set and the field is not left, so the arrows have to start from the
        // text itself: 40 and two steps give 42.
        if (c.typed) edit(c.edit)->setText(c.typed);
        arrows->stepBy(c.steps);
        EXPECT_EQ(edit(c.edit)->text().toStdString(), c.want) << c.typed << " " << c.steps;
        panel.storeInfo();
        // The stepped value has to reach the record as well, in the byte of preset 2.
        EXPECT_EQ(record[size_t(c.byte)], std::stoi(c.want));
        panel.destroy();
    }
}

TEST_F(JpgSavePanelTest, ShowingAPresetMovesTheArrows) {
    open(PIXMODEL_RGB);
    choosePreset(0);  // 30, 80
    EXPECT_EQ(qobject_cast<QSpinBox*>(panel.panelWidget(IDC_QUALITY_SPIN))->value(), 30);
    EXPECT_EQ(qobject_cast<QSpinBox*>(panel.panelWidget(IDC_SMOOTHING_SPIN))->value(), 80);
    typeInto(IDC_QUALITY, "150");  // clamped on leaving: field and arrows at 100
    EXPECT_EQ(edit(IDC_QUALITY)->text(), "100");
    EXPECT_EQ(qobject_cast<QSpinBox*>(panel.panelWidget(IDC_QUALITY_SPIN))->value(), 100);
    saveGrab(panel.panelWidget(IDC_QUALITY)->parentWidget(), "jpg_save_panel");
}
