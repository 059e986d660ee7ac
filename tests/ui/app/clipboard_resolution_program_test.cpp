// What the running program's copies tell other programs about the picture's resolution, read
// back from the clipboard's "image/bmp" bytes by a small BMP reader of this test; and a picture
// another program stores top-down (negative height) pastes into a new document like any other.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QMdiArea>
#include <QMimeData>

#include <optional>

#include "document/zud_doc.h"
#include "engine/tree/render/flatten.h"
#include "engine/tree/root/fbitmap_root.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/mdi_child_wnd.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "platform/docview/view.h"
#include "tests/ui/app/menu_command_ids.h"
#include "tests/ui/app/program_test_support.h"
#include "ui/app/zud_doc_template.h"
#include "ui/frame/zud_main_frame.h"

namespace {

using appuitest::pumpUntil;

uint32_t le32(const QByteArray& b, int at) {
    return uint8_t(b[at]) | uint8_t(b[at + 1]) << 8 | uint8_t(b[at + 2]) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

// The size and the two resolutions of a BMP file with a 40-byte header; none when the bytes
// are no such file.
struct BmpFacts {
    int32_t width, height;
    uint32_t xPelsPerMetre, yPelsPerMetre;
};
std::optional<BmpFacts> readBmp(const QByteArray& file) {
    if (file.size() < 54 || file.left(2) != "BM" || le32(file, 14) != 40) return std::nullopt;
    return BmpFacts{int32_t(le32(file, 18)), int32_t(le32(file, 22)), le32(file, 38),
                    le32(file, 42)};
}

class ClipboardResolutionProgramTest : public appuitest::ProgramTest {
  protected:
    // A 40 x 24 picture of the resolution (dots per metre as a PNG keeps them).
    std::string picture(const char* name, int dotsPerMetre) {
        QImage image(40, 24, QImage::Format_RGB32);
        image.fill(qRgb(30, 120, 200));
        image.setDotsPerMeterX(dotsPerMetre);
        image.setDotsPerMeterY(dotsPerMetre);
        const std::string path = (files() / name).string();
        EXPECT_TRUE(image.save(QString::fromStdString(path)));
        return path;
    }
    CZudDoc* documentAt(const std::string& path) {
        for (const auto& d : app->docTemplate()->documents())
            if (d->GetPathName() == path) return dynamic_cast<CZudDoc*>(d.get());
        return nullptr;
    }
    // What another program reads from the clipboard now.
    static std::optional<BmpFacts> clipboardBmp() {
        const QMimeData* data = QApplication::clipboard()->mimeData();
        if (!data) return std::nullopt;
        return readBmp(data->data(QStringLiteral("image/bmp")));
    }
};

// Ctrl+A, Ctrl+C, and Ctrl+C of the float a paste made: pixels per metre trunc(dpi x 39.36111).
TEST_F(ClipboardResolutionProgramTest, CopiesCarryTheDocumentsResolution) {
    struct Case {
        int dotsPerMetre;  // the file's
        int dpi;           // as the program reads it
        uint32_t copied;   // pixels per metre of the copy
    };
    const Case cases[] = {{11811, 300, 11808}, {2835, 72, 2833}};
    std::vector<std::string> paths;
    for (const Case& c : cases)
        paths.push_back(picture(("at" + std::to_string(c.dpi) + ".png").c_str(), c.dotsPerMetre));
    ASSERT_TRUE(startProgram(paths));
    auto* frame = dynamic_cast<CZudMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    for (size_t i = 0; i < paths.size(); ++i) {
        SCOPED_TRACE(paths[i]);
        CZudDoc* doc = documentAt(paths[i]);
        ASSERT_NE(doc, nullptr);
        ASSERT_EQ(doc->state.resolution, cases[i].dpi);
        frame->mdiArea()->setActiveSubWindow(doc->views().front()->GetParentFrame());
        ASSERT_TRUE(pumpUntil([&] { return frame->GetActiveDocument() == doc; }));

        ASSERT_TRUE(frame->routeCommand(kSelectAll));
        ASSERT_TRUE(frame->routeCommand(kCopy));
        std::optional<BmpFacts> copied = clipboardBmp();
        ASSERT_TRUE(copied) << "the selection's copy";
        EXPECT_EQ(copied->width, 40);
        EXPECT_EQ(copied->height, 24);
        EXPECT_EQ(copied->xPelsPerMetre, cases[i].copied);
        EXPECT_EQ(copied->yPelsPerMetre, cases[i].copied);

        ASSERT_TRUE(frame->routeCommand(kPaste));
        ASSERT_EQ(doc->state.root->editList.count, 1) << "the paste made a float";
        ASSERT_TRUE(frame->routeCommand(kCopy));
        copied = clipboardBmp();
        ASSERT_TRUE(copied) << "the float's copy";
        EXPECT_EQ(copied->xPelsPerMetre, cases[i].copied);
        EXPECT_EQ(copied->yPelsPerMetre, cases[i].copied);
    }
}

// A 24-bit DIB stored top-down: 新規ﾄﾞｷｭﾒﾝﾄへ貼り付け is offered and the new document is the
// picture the right way up (red top row, blue bottom row).
TEST_F(ClipboardResolutionProgramTest, ATopDownBitmapPastesIntoANewDocument) {
    constexpr int w = 5, h = 3, stride = 16;
    QByteArray file(54 + stride * h, '\0');
    auto put = [&](int at, uint32_t v, int n) {
        for (int i = 0; i < n; ++i) file[at + i] = char(v >> (8 * i));
    };
    file[0] = 'B', file[1] = 'M';
    put(2, uint32_t(file.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, w, 4);
    put(22, uint32_t(-h), 4);  // rows stored top first
    put(26, 1, 2);
    put(28, 24, 2);
    put(38, 2834, 4);
    put(42, 2834, 4);
    for (int row = 0; row < h; ++row)
        for (int x = 0; x < w; ++x) {
            const int at = 54 + row * stride + 3 * x;  // blue, green, red
            file[at] = char(row == h - 1 ? 255 : 0);
            file[at + 2] = char(row == 0 ? 255 : 0);
        }
    ASSERT_TRUE(startProgram());
    auto* frame = dynamic_cast<CZudMainFrame*>(app->m_pMainWnd);
    ASSERT_NE(frame, nullptr);
    auto* offered = new QMimeData;
    offered->setData(QStringLiteral("image/bmp"), file);
    QApplication::clipboard()->setMimeData(offered);

    EXPECT_TRUE(frame->queryCommand(kPasteNewDocumentCommand).enabled());
    CDocument* before = frame->GetActiveDocument();
    ASSERT_TRUE(frame->routeCommand(kPasteNewDocumentCommand));
    ASSERT_TRUE(pumpUntil([&] { return frame->GetActiveDocument() != before; }));
    auto* pasted = dynamic_cast<CZudDoc*>(frame->GetActiveDocument());
    ASSERT_NE(pasted, nullptr);
    std::unique_ptr<JQ::FBitmap> flat = JQ::flattenToRGB(*pasted->state.root, 1, nullptr, false);
    ASSERT_TRUE(flat);
    ASSERT_EQ(flat->width, w);
    ASSERT_EQ(flat->height, h);
    EXPECT_EQ(flat->plane(0)->getPixel({2, 0}) >> 8, 255) << "red top row";
    EXPECT_EQ(flat->plane(2)->getPixel({2, 0}) >> 8, 0);
    EXPECT_EQ(flat->plane(2)->getPixel({2, h - 1}) >> 8, 255) << "blue bottom row";
}

}  // namespace
