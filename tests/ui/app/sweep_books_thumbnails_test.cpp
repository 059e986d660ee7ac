// The books' thumbnails fill while the user keeps still: the channel book's plane thumbnails of a
// picture opened in the running program come to show their planes with no mouse or key input,
// only the program's own timers running.
#include <gtest/gtest.h>

#include <QImage>
#include <QTest>
#include <cstdlib>
#include <filesystem>

#include "document/zud_doc.h"
#include "tests/ui/app/sweep_books_support.h"
#include "ui/books/channel/channel_rows.h"
#include "ui/books/channel/ele_channel_view.h"
#include "ui/books/channel/uzud_ele_channel.h"
#include "ui/panel/book/book_box_pages.h"
#include "ui/panel/boxes/cp_book_box.h"

namespace sweep_books_thumbnails_test {

class BookThumbnails : public sweepbooks::BookStepsTest {
  protected:
    // The centre of a row's 32 x 32 thumbnail, as the book shows it.
    static QRgb thumbnailCentre(CEleChannelView& rows, int32_t row) {
        const QImage shown = rows.grab().toImage();
        return shown.pixel(QPoint(24 + 16, row * channelrows::kRowHeight + 3 + 16));
    }
};

TEST_F(BookThumbnails, ChannelThumbnailsFillWithoutInput) {
    // Three planes of clearly different levels.
    const std::filesystem::path a = plainPicture("a.png", qRgb(220, 30, 120), 64, 48);
    ASSERT_TRUE(startProgram({a.string()}));
    ASSERT_TRUE(documentAt(a));
    CpBookBox* box = CpBookBox::instance();
    ASSERT_TRUE(box);
    box->selectTab(kChannelBookTab);
    UZudEleChannel* book = bookAt<UZudEleChannel>(kChannelBookTab);
    ASSERT_TRUE(book);
    CEleChannelView& rows = book->rows();
    ASSERT_EQ(rows.channelCount(), 4) << "the layer and its three planes";

    // Each plane's thumbnail shows its level in its own colour.
    const auto shows = [&](int32_t row, QRgb wanted) {
        const QRgb c = thumbnailCentre(rows, row);
        return std::abs(qRed(c) - qRed(wanted)) <= 8 && std::abs(qGreen(c) - qGreen(wanted)) <= 8 &&
               std::abs(qBlue(c) - qBlue(wanted)) <= 8;
    };
    const auto filled = [&] {
        return shows(1, qRgb(220, 0, 0)) && shows(2, qRgb(0, 30, 0)) && shows(3, qRgb(0, 0, 120));
    };
    // Only timers run here: nothing a user does starts the idle work again.
    EXPECT_TRUE(QTest::qWaitFor(filled, 3000))
        << std::hex << thumbnailCentre(rows, 1) << " " << thumbnailCentre(rows, 2) << " "
        << thumbnailCentre(rows, 3);
}

}  // namespace sweep_books_thumbnails_test
