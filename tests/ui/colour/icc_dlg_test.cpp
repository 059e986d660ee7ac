// The ICC settings: the 2100-byte block (damaged values brought into range, strings read within
// their 260 bytes, long descriptions cut on a character boundary, long paths dropped), the
// folder's profiles sorted into their lists (profiles written here byte by byte), OK storing the
// chosen profiles, and the gamma slider and strips against values computed here.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QSlider>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>

#include "engine/color/icc/icc_test_writer.h"
#include "ui/colour/icc/gamma_strips.h"
#include "ui/colour/icc/icc_dlg.h"
#include "ui/dialogs/dialog_item.h"

namespace {

// Writes v in place, lowest byte first; b must already reach at + 4. The cast to unsigned makes
// the shift well defined for negative values, so -1 becomes four FF bytes.
void iccPutInt(std::vector<uint8_t>& b, size_t at, int32_t v) {
    for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(uint32_t(v) >> (8 * i));
}

void iccWriteFile(const QString& path, const icc_test::Bytes& bytes) {
    // Binary mode keeps the profile bytes unaltered, and the stream closes on return, so the whole
    // file is on disk before a dialog reads the folder.
    std::ofstream out(path.toStdString(), std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

icc_test::Bytes iccProfileOf(const char* cls, const char* space, const char* pcs,
                             const std::string& description) {
    icc_test::Header h;
    h.deviceClass = cls;
    h.colorSpace = space;
    h.connectionSpace = pcs;
    std::vector<icc_test::Tag> tags{{"desc", icc_test::descTag(description)}};
    // Printer profiles also get a table tag for each direction, A2B0 and B2A0, each a two-point
    // curve from 0 to 65535; the other classes carry just their description.
    if (std::strcmp(cls, "prtr") == 0) {
        tags.push_back({"A2B0", icc_test::curveTag({0, 65535})});
        tags.push_back({"B2A0", icc_test::curveTag({0, 65535})});
    }
    return icc_test::profile(h, tags);
}

template <class W>
W* iccItem(QWidget& dialog, int id) {
    auto* w = dynamic_cast<W*>(dialogItem(dialog, id));
    EXPECT_NE(w, nullptr) << id;
    return w;
}

}  // namespace

TEST(IccSettingsBlock, DamagedValuesAndStringsAreBroughtIntoRange) {
    // The block is five 4-byte values, then four paths and four descriptions of 260 bytes each: 20
    // + 8 * 260 = 2100. The descriptions start at 20 + 4 * 260 = 1060, which puts the scanner's at
    // 1320 and the printer's at 1580.
    std::vector<uint8_t> raw(2100, 0);
    iccPutInt(raw, 0, 3);
    iccPutInt(raw, 4, -1);
    iccPutInt(raw, 8, 1);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    uint32_t bits = 0;
    // The float's bit pattern is copied, not converted, because the block stores gamma as raw
    // bytes and a NaN has no integer value.
    std::memcpy(&bits, &nan, 4);
    iccPutInt(raw, 12, int32_t(bits));
    iccPutInt(raw, 16, 9);
    std::memset(raw.data() + 20, 'p', 260);  // a monitor path without its NUL: dropped
    // A scanner description filling all 260 bytes, a two-byte character across byte 259.
    std::memset(raw.data() + 1320, 'a', 260);
    raw[1320 + 258] = 0x82;
    raw[1320 + 259] = 0xA0;
    // No terminator is copied: the zeros that raw was filled with end the string.
    std::memcpy(raw.data() + 1580, "printer", 7);
    IccSettingsBlock block;
    ASSERT_TRUE(block.load(raw));
    EXPECT_EQ(block.monitorMode, 0);
    EXPECT_EQ(block.scannerMode, 0);
    EXPECT_EQ(block.printerMode, 1);
    EXPECT_EQ(block.gamma, 2.2f);
    EXPECT_EQ(block.intent, 0);
    EXPECT_TRUE(block.paths[IccSettingsBlock::monitor].empty());
    // Byte 259 has to make room for the terminator. Cutting there would leave the first half of
    // the two-byte character at 258, so both halves go and 258 letters remain.
    EXPECT_EQ(block.descriptions[IccSettingsBlock::scanner], std::string(258, 'a'));
    EXPECT_EQ(block.descriptions[IccSettingsBlock::printer], "printer");

    struct Row {
        float gamma, want;
    };
    // Finite values move to the nearer end of 0.1 to 9.9, but minus infinity gets the default 2.2
    // and not the lower limit, just as the NaN did above.
    for (const Row r : {Row{0.0f, 0.1f}, Row{12.0f, 9.9f}, Row{1.8f, 1.8f},
                        Row{-std::numeric_limits<float>::infinity(), 2.2f}}) {
        IccSettingsBlock b;
        b.gamma = r.gamma;
        b.limit();
        EXPECT_EQ(b.gamma, r.want) << r.gamma;
    }
    // A refused block changes nothing.
    IccSettingsBlock kept;
    kept.intent = 2;
    // One byte short of 2100. The load must refuse before it writes any field, which the intent of
    // 2 set beforehand would reveal.
    EXPECT_FALSE(kept.load(std::span<const uint8_t>(raw.data(), 2099)));
    EXPECT_EQ(kept.intent, 2);
    // Round trip.
    std::vector<uint8_t> out(2100);
    // The block saved here has already been corrected, so the second load must return the
    // shortened description unchanged instead of cutting it again.
    ASSERT_TRUE(block.save(out));
    IccSettingsBlock again;
    ASSERT_TRUE(again.load(out));
    EXPECT_EQ(again.descriptions, block.descriptions);
    EXPECT_EQ(again.printerMode, 1);
}

TEST(IccDlg, EmptyFolderListsOnlyTheDefaultAndOkStoresEmpty) {
    QTemporaryDir folder;
    IccSettingsBlock block;
    // A leftover choice that no profile in the empty folder matches. The list falls back to its
    // default entry, and OK must then clear both strings rather than keep the old ones.
    block.paths[0] = "/somewhere/old.icc";
    block.descriptions[0] = "old";
    CIccDlg dialog(block, folder.path().toStdString());
    dialog.show();
    for (int id : {2776, 2782, 2784, 2786}) {
        auto* list = iccItem<QComboBox>(dialog, id);
        ASSERT_EQ(list->count(), 1) << id;
        EXPECT_EQ(list->itemText(0), QStringLiteral("ﾃﾞﾌｫﾙﾄ"));
    }
    dialog.accept();
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_TRUE(block.paths[k].empty());
        EXPECT_TRUE(block.descriptions[k].empty());
    }
}

TEST(IccDlg, ProfilesGoToTheirListsAndOkStoresTheChoice) {
    QTemporaryDir folder;
    iccWriteFile(folder.filePath("b-monitor.icc"), iccProfileOf("mntr", "RGB ", "XYZ ", "Screen"));
    iccWriteFile(folder.filePath("a-cmyk.icc"), iccProfileOf("prtr", "CMYK", "Lab ", "Press"));
    iccWriteFile(folder.filePath("c-printer.icc"), iccProfileOf("prtr", "RGB ", "Lab ", "Inkjet"));
    iccWriteFile(folder.filePath("d-scanner.icc"), iccProfileOf("scnr", "RGB ", "XYZ ", "Flatbed"));
    // Three bytes can't hold a profile header, and the next file has no description to show.
    // Neither may appear, which is why each list below counts exactly two: the default and one
    // profile.
    iccWriteFile(folder.filePath("e-broken.icc"), {1, 2, 3});
    iccWriteFile(folder.filePath("f-nodesc.icc"),
                 icc_test::profile(icc_test::Header{}, std::vector<icc_test::Tag>{}));
    IccSettingsBlock block;
    block.monitorMode = 2;
    block.scannerMode = 1;
    // Only the description is stored and the path stays empty, so the list has to find its item by
    // the text.
    block.descriptions[IccSettingsBlock::scanner] = "Flatbed";
    block.gamma = 2.2f;
    const std::string dir = folder.path().toStdString() + "/";
    CIccDlg dialog(block, dir);
    dialog.show();
    auto* monitor = iccItem<QComboBox>(dialog, CIccDlg::idMonitorList);
    auto* scanner = iccItem<QComboBox>(dialog, CIccDlg::idScannerList);
    auto* printer = iccItem<QComboBox>(dialog, CIccDlg::idPrinterList);
    auto* cmyk = iccItem<QComboBox>(dialog, CIccDlg::idCmykList);
    ASSERT_EQ(monitor->count(), 2);
    EXPECT_EQ(monitor->itemText(1), "Screen");
    ASSERT_EQ(cmyk->count(), 2);
    EXPECT_EQ(cmyk->itemText(1), "Press");
    ASSERT_EQ(printer->count(), 2);
    EXPECT_EQ(printer->itemText(1), "Inkjet");
    ASSERT_EQ(scanner->count(), 2);
    EXPECT_EQ(scanner->currentIndex(), 1);  // the stored description selects its item
    // Monitor mode 2 opens the profile list and greys the gamma slider, while printer mode 0 keeps
    // the printer list grey.
    EXPECT_TRUE(monitor->isEnabled());
    EXPECT_FALSE(iccItem<QSlider>(dialog, CIccDlg::idGamma)->isEnabled());
    EXPECT_FALSE(printer->isEnabled());
    EXPECT_FALSE(iccItem<QComboBox>(dialog, CIccDlg::idIntent)->isEnabled());
    // The intent becomes available with the CMYK choice alone; the printer mode is still 0.
    cmyk->setCurrentIndex(1);
    EXPECT_TRUE(iccItem<QComboBox>(dialog, CIccDlg::idIntent)->isEnabled());
    monitor->setCurrentIndex(1);
    dialog.accept();
    // The stored path is the folder string followed by the file name, so dir carries its own
    // closing slash. The block is the dialog's target and holds the choice only after accept().
    EXPECT_EQ(block.paths[IccSettingsBlock::monitor], dir + "b-monitor.icc");
    EXPECT_EQ(block.descriptions[IccSettingsBlock::monitor], "Screen");
    EXPECT_EQ(block.paths[IccSettingsBlock::cmyk], dir + "a-cmyk.icc");
    EXPECT_EQ(block.descriptions[IccSettingsBlock::scanner], "Flatbed");
    EXPECT_TRUE(block.paths[IccSettingsBlock::printer].empty());
}

TEST(IccDlg, GammaSliderAndStrips) {
    QTemporaryDir folder;
    IccSettingsBlock block;
    block.monitorMode = 1;
    block.gamma = 2.2f;
    CIccDlg dialog(block, folder.path().toStdString());
    dialog.show();
    auto* slider = iccItem<QSlider>(dialog, CIccDlg::idGamma);
    // The slider counts tenths of gamma: 2.2 is position 22, and position 35 reads 3.5.
    EXPECT_EQ(slider->value(), 22);
    EXPECT_EQ(iccItem<QLineEdit>(dialog, CIccDlg::idGammaEdit)->text(), "2.2");
    slider->setValue(35);
    EXPECT_EQ(iccItem<QLineEdit>(dialog, CIccDlg::idGammaEdit)->text(), "3.5");

    const QImage grey = dialogItem(dialog, CIccDlg::idGreyStrip)->grab().toImage();
    const int w = grey.width();
    for (int n = 0; n < GammaStrip::kColumns; ++n) {
        // Column n stands for the grey 255 * n / 16, raised to 1 / gamma. Column 8 is 127.5,
        // rounded to 128, and at gamma 3.5 it shows 255 * (128 / 255)^(1 / 3.5), about 209.
        const int v = int(std::lround(255.0 * n / 16));
        const int want = v == 0 ? 0 : int(255.0 * std::pow(v / 255.0, 1.0 / 3.5));
        const int x = (n * w / 17 + (n + 1) * w / 17) / 2;
        EXPECT_NEAR(qRed(grey.pixel(x, 3)), want, 1) << n;
    }
    const QImage dither = dialogItem(dialog, CIccDlg::idDitherStrip)->grab().toImage();
    // A 4 by 4 ordered dither: a pixel is white where its threshold is below n. Column 0 is all
    // black, column 16 all white, and column 5 has 5 white pixels in every 16.
    const int thresholds[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
    for (int n : {0, 5, 16}) {
        const int x0 = n * w / 17;
        for (int y = 0; y < 4; ++y)
            for (int x = x0; x < x0 + 4 && x < (n + 1) * w / 17; ++x) {
                // The pattern is anchored to the strip's own corner and not to the start of each
                // column, hence x % 4 and not (x - x0) % 4.
                const bool black = thresholds[y % 4][x % 4] >= n;
                EXPECT_EQ(qRed(dither.pixel(x, y)), black ? 0 : 255) << n << " " << x << " " << y;
            }
    }
    dialog.accept();
    EXPECT_FLOAT_EQ(block.gamma, 3.5f);
}
