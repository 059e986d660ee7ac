// The preview a native file carries, saved by the running program: a picture larger than the
// preview's 128 pixels is drawn by the zoom engine at the preview's scale, smoothed and
// averaged, as the view draws a picture at a zoom.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <filesystem>

#include "app/native/native_file.h"
#include "document/zud_doc.h"
#include "engine/bitmap/tiles/tile_list.h"
#include "engine/display/zoom/fb_free_blk.h"
#include "engine/tree/render/flatten.h"
#include "platform/docview/doc_template.h"
#include "tests/ui/app/program_test_support.h"
#include "ui/app/zud_doc_template.h"

namespace {

namespace fs = std::filesystem;

// 150 x 200 makes a preview of 96 x 128: scale 0.64 on both axes.
constexpr int kPreviewedWidth = 150, kPreviewedHeight = 200, kPreviewWidth = 96,
              kPreviewHeight = 128;

QImage noisePicture() {
    QImage image(kPreviewedWidth, kPreviewedHeight, QImage::Format_RGB32);
    uint32_t s = 12345;
    for (int y = 0; y < kPreviewedHeight; ++y)
        for (int x = 0; x < kPreviewedWidth; ++x) {
            s = s * 1103515245u + 12345u;
            image.setPixel(x, y, qRgb(int(s >> 24), int(s >> 16) & 0xFF, int(s >> 8) & 0xFF));
        }
    return image;
}

class SweepCorePreview : public appuitest::ProgramTest {};

TEST_F(SweepCorePreview, ANativeFilesPreviewIsTheZoomEnginesPicture) {
    const fs::path png = files() / "noise.png", zjx = files() / "noise.zjx";
    ASSERT_TRUE(noisePicture().save(QString::fromStdString(png.string())));
    ASSERT_TRUE(startProgram({png.string()}));
    CZudDoc* doc = nullptr;
    for (const auto& d : app->docTemplate()->documents())
        if (d->GetPathName() == png.string()) doc = dynamic_cast<CZudDoc*>(d.get());
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(doc->OnSaveDocument(zjx.string()));

    std::unique_ptr<JQ::FBitmap> preview = readNativePreview(zjx, nullptr);
    ASSERT_TRUE(preview);
    ASSERT_EQ(preview->width, kPreviewWidth);
    ASSERT_EQ(preview->height, kPreviewHeight);

    // The zoom engine over the picture at full size at the preview's scale, all three options on.
    std::unique_ptr<JQ::FBitmap> flat = JQ::flattenToRGB(*doc->state.root, 1, nullptr, true);
    ASSERT_TRUE(flat);
    JQ::FBFreeBlk engine(flat.get(), double(kPreviewWidth) / kPreviewedWidth,
                         double(kPreviewHeight) / kPreviewedHeight, true, true, true);
    int differing = 0;
    for (int ty = 0; ty * 64 < kPreviewHeight; ++ty) {
        for (int tx = 0; tx * 64 < kPreviewWidth; ++tx) {
            JQ::RgbTiles colour;
            JQ::PixBlk16 alpha;
            engine.renderRGB({64 * tx, 64 * ty}, colour, alpha);
            const JQ::PixBlk16* planes[3] = {&colour.r, &colour.g, &colour.b};
            for (int y = 0; y < 64 && 64 * ty + y < kPreviewHeight; ++y)
                for (int x = 0; x < 64 && 64 * tx + x < kPreviewWidth; ++x)
                    for (int c = 0; c < 3; ++c) {
                        const int want = planes[c]->getPix(x, y) >> 8;
                        const int got =
                            preview->plane(c)->getPixel({64 * tx + x, 64 * ty + y}) >> 8;
                        if (want != got) ++differing;
                    }
        }
    }
    EXPECT_EQ(differing, 0) << "of " << 3 * kPreviewWidth * kPreviewHeight << " samples";
}

}  // namespace
