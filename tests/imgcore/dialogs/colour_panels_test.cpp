/*
 * Checks the save panels that reduce colours (BMP, GIF, PNG, TIFF) by operating their controls and
 * reading the record bytes that result. The table test runs create, loadInfo, a user action,
 * storeInfo and destroy for each row, always with an RGB source. Two further tests vary the
 * source's colour model, because it decides whether the CMYK note shows and how the TIFF
 * conversion box behaves. The panels are shared objects, so one must be destroyed before it is
 * created again.
 */
#include "imgcore/dialogs/colour_panels.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>
#include <functional>
#include <vector>

#include "qt_app.h"

namespace {

struct PanelCase {
    const char* format;
    // A pointer to the accessor, so the panel is fetched only when its row runs. The return type
    // must match exactly, as function pointers do not convert from a derived class to its base.
    ColourReductionPanel& (*panel)();
    int size;                                    // record size
    std::vector<std::pair<int, uint8_t>> start;  // record bytes before the panel shows
    std::function<void(QWidget*)> change;        // what the user does (on the panel window)
    std::vector<std::pair<int, uint8_t>> want;   // record bytes after storeInfo
};

QWidget* colourControl(QWidget* panel, int id) {
    return findControl(panel, id);
}

// Selects a row and raises activated by hand, since Qt does not emit it for a change made in code.
void pick(QWidget* panel, int id, int index) {
    auto* c = static_cast<QComboBox*>(colourControl(panel, id));
    c->setCurrentIndex(index);
    emit c->activated(index);
}

}  // namespace

// The accessor yields a TifSavePanel, so its address does not fit the table's function pointer
// type; this wrapper converts the reference to the base class.
ColourReductionPanel& tifPanel() {
    return TIF_FILE::TIFDLG::savePanel();
}

TEST(ColourPanels, ControlsLandOnTheirRecordBytes) {
    const PanelCase cases[] = {
        {"BMP",
         &BMP_FILE::BMPDLG::savePanel,
         12,
         {{10, 0}, {11, 1}},
         [](QWidget* p) { pick(p, 1087, 5); },
         {{10, 5}, {11, 1}}},
        {"BMP dither",
         &BMP_FILE::BMPDLG::savePanel,
         12,
         {{10, 3}, {11, 1}},
         [](QWidget* p) { pick(p, 1088, 0); },
         {{10, 3}, {11, 0}}},
        {"GIF",
         &GIF_FILE::GIFDLG::savePanel,
         13,
         {{10, 4}, {11, 1}, {12, 0}},
         [](QWidget* p) {
             pick(p, 1084, 7);
             // click toggles the box, so the result depends on the loaded state: byte 12 starts at
             // 0 and ends at 1.
             static_cast<QCheckBox*>(colourControl(p, 1086))->click();
         },
         {{10, 7}, {11, 1}, {12, 1}}},
        {"PNG",
         &PNG_FILE::PNGDLG::savePanel,
         14,
         {{10, 0}, {11, 1}, {12, 0}, {13, 0}},
         [](QWidget* p) {
             pick(p, 1099, 8);
             static_cast<QRadioButton*>(colourControl(p, 1125))->click();  // Paeth
             static_cast<QCheckBox*>(colourControl(p, 1101))->click();
         },
         {{10, 8}, {11, 1}, {12, 4}, {13, 1}}},
        {"TIFF",
         &tifPanel,
         15,
         {{10, 0}, {11, 1}, {12, 2}, {13, 0}, {14, 0}},
         [](QWidget* p) {
             // Together these two actions turn bytes 12 and 13 from 2 and 0 into 1 and 1, while
             // the colour row in byte 10 stays 0.
             pick(p, 1094, 1);
             static_cast<QRadioButton*>(colourControl(p, 1096))->click();
         },
         {{10, 0}, {11, 1}, {12, 1}, {13, 1}, {14, 0}}},  // byte 14 only for CMYK sources
        {"PNG filter kept",
         &PNG_FILE::PNGDLG::savePanel,
         14,
         {{10, 1}, {11, 0}, {12, 2}, {13, 1}},
         [](QWidget*) {},
         {{10, 1}, {11, 0}, {12, 2}, {13, 1}}},
    };
    QWidget parent;
    for (const PanelCase& c : cases) {
        std::vector<uint8_t> bytes(size_t(c.size), 0);
        bytes[0] = uint8_t(c.size);
        bytes[3] = 0x82;
        for (const auto& [offset, value] : c.start) bytes[size_t(offset)] = value;
        auto* rec = reinterpret_cast<iIMGIO::DLGINFO*>(bytes.data());
        ColourReductionPanel& panel = c.panel();
        ASSERT_NE(panel.create(handleOf(&parent), 0), nullptr) << c.format;
        // The panel receives a pointer to desc, so desc is declared outside the calls and lives
        // until after destroy.
        SaveImageDesc desc;
        desc.pix.model = PIXMODEL_RGB;
        panel.loadInfo(rec, &desc, 0);
        c.change(widgetOf(panel.window()));
        panel.storeInfo();
        for (const auto& [offset, value] : c.want)
            EXPECT_EQ(bytes[size_t(offset)], value) << c.format << " byte " << offset;
        panel.destroy();
    }
}

TEST(ColourPanels, DitherOnlyForReducingRowsAndTheCmykNote) {
    QWidget parent;
    ColourReductionPanel& panel = PNG_FILE::PNGDLG::savePanel();
    ASSERT_NE(panel.create(handleOf(&parent), 0), nullptr);
    // A zeroed record selects row 0, the full colour row, which is the starting point for the
    // dither checks.
    std::vector<uint8_t> bytes(14, 0);
    bytes[0] = 14;
    SaveImageDesc desc;
    desc.pix.model = PIXMODEL_CMYK;
    panel.loadInfo(reinterpret_cast<iIMGIO::DLGINFO*>(bytes.data()), &desc, 0);
    QWidget* p = widgetOf(panel.window());
    EXPECT_FALSE(colourControl(p, 1100)->isEnabled());  // full colour: nothing to dither
    EXPECT_FALSE(colourControl(p, IDC_CMYK_NOTE)->isHidden());
    // Row 2 reduces the colours, so the dither list has to become usable at once, without another
    // loadInfo.
    pick(p, 1099, 2);
    EXPECT_TRUE(colourControl(p, 1100)->isEnabled());
    saveGrab(p, "png_save_panel");
    panel.destroy();
    // GIF always reduces: its dither list stays as the template has it.
    ColourReductionPanel& gif = GIF_FILE::GIFDLG::savePanel();
    ASSERT_NE(gif.create(handleOf(&parent), 0), nullptr);
    std::vector<uint8_t> gifBytes(13, 0);
    gifBytes[0] = 13;
    desc.pix.model = PIXMODEL_RGB;
    gif.loadInfo(reinterpret_cast<iIMGIO::DLGINFO*>(gifBytes.data()), &desc, 0);
    EXPECT_TRUE(colourControl(widgetOf(gif.window()), 1085)->isEnabled());
    // The source is now RGB, so the note that the CMYK source brought up in the PNG panel has to
    // be hidden here.
    EXPECT_TRUE(colourControl(widgetOf(gif.window()), IDC_CMYK_NOTE)->isHidden());
    gif.destroy();
}

TEST(ColourPanels, TiffConversionOfCmykSources) {
    QWidget parent;
    TifSavePanel& panel = TIF_FILE::TIFDLG::savePanel();
    ASSERT_NE(panel.create(handleOf(&parent), 0), nullptr);
    std::vector<uint8_t> bytes(15, 0);
    bytes[0] = 15;
    SaveImageDesc desc;
    desc.pix.model = PIXMODEL_CMYK;
    panel.loadInfo(reinterpret_cast<iIMGIO::DLGINFO*>(bytes.data()), &desc, 0);
    QWidget* p = widgetOf(panel.window());
    // Both pointers belong to the window made by this create and must not be used after destroy.
    auto* rows = static_cast<QComboBox*>(colourControl(p, 1090));
    auto* box = static_cast<QCheckBox*>(colourControl(p, 1116));
    EXPECT_EQ(rows->itemText(0), QString::fromUtf8(" CMYK ( 32ﾋﾞｯﾄ )"));
    EXPECT_TRUE(box->isEnabled());
    EXPECT_FALSE(box->isChecked());
    box->click();  // convert: the first row is full colour again
    EXPECT_EQ(rows->itemText(0), QString::fromUtf8(" ﾌﾙｶﾗｰ ( 24ﾋﾞｯﾄ )"));
    pick(p, 1090, 5);  // a palette row: the box no longer decides
    EXPECT_FALSE(box->isEnabled());
    // Going back to row 0 brings the box into play again, and its tick has survived the detour:
    // byte 14 is stored as 1.
    pick(p, 1090, 0);
    panel.storeInfo();
    EXPECT_EQ(bytes[14], 1);
    panel.destroy();
    // An RGB source: checked and disabled, and byte 14 is left alone.
    ASSERT_NE(panel.create(handleOf(&parent), 0), nullptr);
    // The first half left 1 here. The box will be ticked, so storing its state would write 1;
    // starting from 0 makes such a write visible.
    bytes[14] = 0;
    desc.pix.model = PIXMODEL_RGB;
    panel.loadInfo(reinterpret_cast<iIMGIO::DLGINFO*>(bytes.data()), &desc, 0);
    // The panel has a new window after the second create, so the box is looked up again.
    box = static_cast<QCheckBox*>(colourControl(widgetOf(panel.window()), 1116));
    EXPECT_TRUE(box->isChecked());
    EXPECT_FALSE(box->isEnabled());
    panel.storeInfo();
    EXPECT_EQ(bytes[14], 0);
    panel.destroy();
}
