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
    ColourReductionPanel& (*panel)();
    int size;                                    // record size
    std::vector<std::pair<int, uint8_t>> start;  // record bytes before the panel shows
    std::function<void(QWidget*)> change;        // what the user does (on the panel window)
    std::vector<std::pair<int, uint8_t>> want;   // record bytes after storeInfo
};

QWidget* colourControl(QWidget* panel, int id) {
    return findControl(panel, id);
}

void pick(QWidget* panel, int id, int index) {
    auto* c = static_cast<QComboBox*>(colourControl(panel, id));
    c->setCurrentIndex(index);
    emit c->activated(index);
}

}  // namespace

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
    std::vector<uint8_t> bytes(14, 0);
    bytes[0] = 14;
    SaveImageDesc desc;
    desc.pix.model = PIXMODEL_CMYK;
    panel.loadInfo(reinterpret_cast<iIMGIO::DLGINFO*>(bytes.data()), &desc, 0);
    QWidget* p = widgetOf(panel.window());
    EXPECT_FALSE(colourControl(p, 1100)->isEnabled());  // full colour: nothing to dither
    EXPECT_FALSE(colourControl(p, IDC_CMYK_NOTE)->isHidden());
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
    EXPECT_TRUE(colourControl(widgetOf(gif.window()), IDC_CMYK_NOTE)->isHidden());
    gif.destroy();
}
