// A picture another program put on the clipboard pastes into a new document in the running
// program whatever depth its BMP has: Qt writes a picture of few colours with 1 or 4 bits, or
// 8 bits with a colour table, where Windows would offer a deep DIB.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>
#include <QMimeData>

#include "document/zud_doc.h"
#include "engine/tree/render/flatten.h"
#include "tests/ui/app/program_test_support.h"
#include "ui/frame/zud_main_frame.h"

namespace {

using appuitest::pumpUntil;

constexpr int kForeignWidth = 24, kForeignHeight = 10;

// Left half one colour, right half another, a third in a square at (2, 2)-(5, 5) when asked:
// Qt writes it with the fewest bits its colours need.
QImage indexedPicture(QImage::Format format, bool third) {
    QImage image(kForeignWidth, kForeignHeight, format);
    QList<QRgb> table{qRgb(0, 0, 255), qRgb(255, 255, 0)};
    if (third) table << qRgb(0, 160, 0);
    image.setColorTable(table);
    for (int y = 0; y < kForeignHeight; ++y)
        for (int x = 0; x < kForeignWidth; ++x)
            image.setPixel(x, y,
                           third && x >= 2 && x <= 5 && y >= 2 && y <= 5 ? 2
                           : x < kForeignWidth / 2                       ? 0
                                                                         : 1);
    return image;
}

QByteArray bmpOf(const QImage& image) {
    QByteArray file;
    QBuffer buffer(&file);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return file;
}

class SweepCoreForeignPaste : public appuitest::ProgramTest {};

TEST_F(SweepCoreForeignPaste, FewColourBitmapsOfOtherProgramsPasteAsDrawn) {
    struct Case {
        const char* name;
        QImage picture;
        int bits;  // what the BMP file holds
    };
    const Case cases[] = {
        {"two colours", indexedPicture(QImage::Format_Mono, false), 1},
        {"three colours", indexedPicture(QImage::Format_Indexed8, true), 4},
    };
    ASSERT_TRUE(startProgram());
    auto* frame = dynamic_cast<CZudMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bmp = bmpOf(c.picture);
        ASSERT_GT(bmp.size(), 30);
        ASSERT_EQ(uint8_t(bmp[28]), c.bits) << "the file as Qt writes it";
        auto* offered = new QMimeData;
        offered->setData(QStringLiteral("image/bmp"), bmp);
        QApplication::clipboard()->setMimeData(offered);

        CDocument* before = frame->GetActiveDocument();
        ASSERT_TRUE(frame->routeCommand(kPasteNewDocumentCommand));
        ASSERT_TRUE(pumpUntil([&] { return frame->GetActiveDocument() != before; }));
        auto* pasted = dynamic_cast<CZudDoc*>(frame->GetActiveDocument());
        ASSERT_NE(pasted, nullptr);
        ASSERT_TRUE(pasted->state.root);
        std::unique_ptr<JQ::FBitmap> flat =
            JQ::flattenToRGB(*pasted->state.root, 1, nullptr, false);
        ASSERT_TRUE(flat);
        ASSERT_EQ(flat->width, kForeignWidth);
        ASSERT_EQ(flat->height, kForeignHeight);
        int wrong = 0;
        for (int y = 0; y < kForeignHeight; ++y) {
            for (int x = 0; x < kForeignWidth; ++x) {
                const QRgb want = c.picture.pixel(x, y);
                const int got[3] = {flat->plane(0)->getPixel({x, y}) >> 8,
                                    flat->plane(1)->getPixel({x, y}) >> 8,
                                    flat->plane(2)->getPixel({x, y}) >> 8};
                if (got[0] != qRed(want) || got[1] != qGreen(want) || got[2] != qBlue(want))
                    ++wrong;
            }
        }
        EXPECT_EQ(wrong, 0) << "of " << kForeignWidth * kForeignHeight << " pixels";
    }
}

}  // namespace
