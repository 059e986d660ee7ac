// The channel book's thumbnails in the running program's own loop: once the picture is open and
// the book shown, its idle time draws every channel's thumbnail without the user moving the
// mouse or pressing a key.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <filesystem>
#include <memory>

#include "platform/docview/mdi_frame_wnd.h"
#include "program/start/program_start.h"
#include "tests/ui/app/app_ui_test_support.h"
#include "ui/app/zud_app.h"
#include "ui/books/channel/ele_channel_view.h"
#include "ui/books/channel/uzud_ele_channel.h"
#include "ui/panel/book/book_box_pages.h"
#include "ui/panel/boxes/cp_book_box.h"

namespace {

// Whether the rows show the colour anywhere in the thumbnails' column.
bool thumbnailsShow(CEleChannelView& rows, QRgb colour) {
    const QImage shown = rows.grab().toImage();
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 24; x < std::min(56, shown.width()); ++x)
            if ((shown.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF)) return true;
    return false;
}

class BookIdleProgram : public appuitest::PrivateFoldersTest {};

TEST_F(BookIdleProgram, ChannelThumbnailsAreDrawnWithoutInput) {
    QImage picture(48, 32, QImage::Format_RGB32);
    picture.fill(qRgb(255, 0, 0));
    const std::filesystem::path path = files() / "red.png";
    ASSERT_TRUE(picture.save(QString::fromStdString(path.string())));
    auto app = std::make_unique<CZudApp>();
    installProgram(*app);
    app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash"),
                       QString::fromStdString(path.string())});

    // Once the book is shown nothing but the program's own loop runs; the red channel's
    // thumbnail is red, the others black, once drawn.
    bool shownTab = false, drawn = false;
    int ticks = 0;
    QTimer watch;
    watch.setInterval(20);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        CpBookBox* box = CpBookBox::instance();
        if (!app->m_pMainWnd || !box) return;
        if (!shownTab) {
            box->selectTab(kChannelBookTab);
            shownTab = true;
            return;
        }
        auto* page = dynamic_cast<UZudEleChannel*>(box->page(kChannelBookTab));
        drawn = page && thumbnailsShow(page->rows(), qRgb(255, 0, 0));
        if (drawn || ++ticks > 150) app->m_pMainWnd->close();
    });
    watch.start();
    app->Run();
    watch.stop();
    EXPECT_TRUE(shownTab);
    EXPECT_TRUE(drawn) << "the red channel's thumbnail after 3 s without input";
}

}  // namespace
