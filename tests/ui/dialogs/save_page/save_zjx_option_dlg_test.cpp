// The native save page as the library drives it: a window made under the library's dialog, a
// record loaded into it, and the choice stored back when the library asks or closes the window.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QTest>
#include <array>
#include <cstring>

#include "imgcore/dialogs/dialog_widget.h"
#include "imgcore/dialogs/w32_dialog.h"
#include "ui/dialogs/save_page/save_zjx_option_dlg.h"

namespace {

// The 16-byte save record: a 10-byte header, two zero bytes, the native option at byte 12.
struct ZjxPageRecord {
    alignas(4) std::array<uint8_t, 16> bytes{};
    explicit ZjxPageRecord(int32_t option) {
        bytes[0] = 16;
        bytes[3] = 0x82;
        for (int i = 0; i < 4; ++i) bytes[12 + size_t(i)] = uint8_t(uint32_t(option) >> (8 * i));
    }
    iIMGIO::DLGINFO* info() { return reinterpret_cast<iIMGIO::DLGINFO*>(bytes.data()); }
    int32_t option() const {
        return int32_t(uint32_t(bytes[12]) | uint32_t(bytes[13]) << 8 | uint32_t(bytes[14]) << 16 |
                       uint32_t(bytes[15]) << 24);
    }
};

TEST(SaveZjxOptionPage, LoadsSelectsAndStoresBack) {
    struct Case {
        int32_t option;
        int row;
        bool enabled;
        int32_t stored;
        const char* shown;
    };
    const Case cases[] = {
        {0, 0, true, 0, "Lumicraft形式"},
        {3, 3, true, 3, "Zarvoﾌﾚｰﾑ形式"},
        {4, 4, true, 4, "Zarvoﾃﾞｻﾞｲﾝﾌｧｲﾙ形式"},
        {-1, -1, false, -1, ""},
        // Outside -1..4 the list selects nothing, and nothing selected stores -1.
        {5, -1, true, -1, ""},
        {-7, -1, true, -1, ""},
    };
    QWidget host;
    CSaveZJXOptionDlg page;
    for (const Case& c : cases) {
        ZjxPageRecord record(c.option);
        HWND window = page.create(&host, 0);
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(page.loadInfo(record.info(), nullptr, 0), 1);
        QComboBox* list = host.findChild<QComboBox*>(QStringLiteral("1965"));
        ASSERT_NE(list, nullptr);
        EXPECT_EQ(list->currentIndex(), c.row) << c.option;
        EXPECT_EQ(list->isEnabled(), c.enabled) << c.option;
        EXPECT_EQ(list->currentText(), QString::fromUtf8(c.shown));
        // The library closes the page: its window's end stores the choice.
        record.bytes[12] = 0x55;
        page.destroy();
        EXPECT_EQ(record.option(), c.stored) << c.option;
        EXPECT_EQ(host.findChild<QComboBox*>(QStringLiteral("1965")), nullptr);
    }
}

TEST(SaveZjxOptionPage, AChoiceReachesTheRecordAndTheLibraryMessageIsAnswered) {
    QWidget host;
    CSaveZJXOptionDlg page;
    ZjxPageRecord record(0);
    page.create(&host, 7);
    page.loadInfo(record.info(), nullptr, 7);
    QComboBox* list = host.findChild<QComboBox*>(QStringLiteral("1965"));
    list->setFocus();
    QTest::keyClick(list, Qt::Key_Down);
    QTest::keyClick(list, Qt::Key_Down);
    EXPECT_EQ(page.storeInfo(), 1);
    EXPECT_EQ(record.option(), 2);
    EXPECT_EQ(sendDlgMessage(page.window(), 0x0400 + 200, 0, 0), 1);
    EXPECT_EQ(record.option(), 2) << "the panel message changes nothing";
    EXPECT_EQ(page.loadParam(), 7);
}

TEST(SaveZjxOptionPage, NoTemplateNoWindow) {
    struct NoPanel : JQFileSubDialog {
        NoPanel() : JQFileSubDialog(0) {}
        void buildControls(QWidget&) override {}
    } none;
    QWidget host;
    EXPECT_EQ(none.create(&host, 0), nullptr);
}

}  // namespace
