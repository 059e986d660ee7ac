// A picture that is half transparent everywhere, or a layer whose opacity is lowered with
// nothing under it, shows in the running program's view as the picture over the checker across
// the whole picture, at 50, 100 and 200 %.
#include <gtest/gtest.h>

#include <QImage>
#include <QScrollBar>
#include <cstdlib>

#include "app/tree/tree_builders.h"
#include "document/zud_doc.h"
#include "engine/tree/root/fbitmap_root.h"
#include "platform/docview/mdi_child_wnd.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/program_test_support.h"
#include "ui/view/zud_view.h"

namespace {

using appuitest::pumpUntil;

constexpr int kSide = 300;

class PartialCoverageView : public appuitest::ProgramTest {
  protected:
    CZudView* startOn(const QImage& image) {
        const std::filesystem::path path = files() / "picture.png";
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        if (!startProgram({path.string()})) return nullptr;
        CMDIFrameWnd& main = *app->m_pMainWnd;
        auto* view = main.MDIGetActive()
                         ? dynamic_cast<CZudView*>(main.MDIGetActive()->GetActiveView())
                         : nullptr;
        if (!view) return nullptr;
        EXPECT_TRUE(pumpUntil([&] { return view->isActiveView() && !view->activationPending(); }));
        return view;
    }

    static QPoint deviceOf(const CZudView& view, double x, double y) {
        const ViewPoint o = view.centringOffset();
        const ViewPoint s = view.scrollOrigin();
        const double z = view.zoomFactor();
        return {int(x * z) - o.x - s.x, int(y * z) - o.y - s.y};
    }

    static QImage shown(CZudView& view) {
        view.grab();
        for (int i = 0; i < 1000 && view.drawProgressive(1000, false) > 0; ++i) {
        }
        return view.grab().toImage();
    }

    // Pure red laid over a grey checker by half: green and blue keep half the grey g, red is
    // g + (255 - g) / 2, so red follows from green; a bare checker pixel is grey.
    static void expectRedOverChecker(const CZudView& view, const QImage& image) {
        const double z = view.zoomFactor();
        // The picture's part of the window: the scroll bars cover the rest.
        QRect picture = image.rect();
        if (view.verticalBar() && view.verticalBar()->isVisible())
            picture.setRight(view.verticalBar()->geometry().left() - 1);
        if (view.horizontalBar() && view.horizontalBar()->isVisible())
            picture.setBottom(view.horizontalBar()->geometry().top() - 1);
        int checked = 0, wrong = 0;
        QString first;
        for (int y = 4; y < kSide - 4; y += 23)
            for (int x = 4; x < kSide - 4; x += 29) {
                const QPoint p = deviceOf(view, x, y);
                if (!picture.contains(p)) continue;
                ++checked;
                const QRgb c = image.pixel(p);
                const int g = qGreen(c);
                const bool right = qBlue(c) == g && g >= 0x40 && g <= 0x81 &&
                                   std::abs(qRed(c) - (2 * g + (255 - 2 * g) / 2)) <= 2;
                if (right) continue;
                if (wrong++ == 0)
                    first = QStringLiteral("%1,%2 shows %3 %4 %5")
                                .arg(x)
                                .arg(y)
                                .arg(qRed(c))
                                .arg(g)
                                .arg(qBlue(c));
            }
        EXPECT_GT(checked, 20) << "points of the picture on screen at " << z;
        EXPECT_EQ(wrong, 0) << "of " << checked << " points at " << z << ", first "
                            << first.toStdString();
    }
};

TEST_F(PartialCoverageView, HalfTransparentPictureShowsEverywhereAtEachZoom) {
    QImage image(kSide, kSide, QImage::Format_ARGB32);
    image.fill(qRgba(255, 0, 0, 128));
    CZudView* view = startOn(image);
    ASSERT_NE(view, nullptr);
    for (const double zoom : {0.5, 1.0, 2.0}) {
        view->setZoomKeepCentre(zoom);
        view->refreshAfterImageChange();
        expectRedOverChecker(*view, shown(*view));
    }
}

TEST_F(PartialCoverageView, LayerAtHalfOpacityOverNothingShowsEverywhereAtEachZoom) {
    QImage image(kSide, kSide, QImage::Format_ARGB32);
    image.fill(qRgba(255, 0, 0, 255));
    CZudView* view = startOn(image);
    ASSERT_NE(view, nullptr);
    auto* doc = dynamic_cast<CZudDoc*>(view->GetDocument());
    ASSERT_NE(doc, nullptr);
    JQ::FBitmap* data = dataGroupOf(*doc->state.root);
    ASSERT_TRUE(data && data->childCount() == 1);
    JQ::FBitmap* layer = data->child(0);
    // A picture without alpha opens as an opaque layer: under it there is nothing.
    layer->setOpacity(0x8080);
    for (const double zoom : {0.5, 1.0, 2.0}) {
        view->setZoomKeepCentre(zoom);
        view->refreshAfterImageChange();
        expectRedOverChecker(*view, shown(*view));
    }
}

}  // namespace
