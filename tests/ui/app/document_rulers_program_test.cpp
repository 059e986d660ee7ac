// The document window's rulers in the running program: over a picture marked with black bands
// every 100 pixels, each band the view shows lies on a long tick of the ruler beside it, on both
// rulers, at several zooms and scroll positions.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "tests/ui/app/program_test_support.h"
#include "ui/controls/gauge.h"
#include "ui/frame/zud_child_frame.h"
#include "ui/view/zud_view.h"

namespace {

constexpr uint32_t kRulers = 33218;
constexpr int kBand = 100;  // the picture's bands: rows and columns 100k and 100k + 1

bool rulerDark(QRgb c) {
    return qGray(c) < 100;
}

// The picture: light, with two-pixel black bands at every multiple of 100 across and down.
QImage rulerPicture() {
    QImage image(420, 330, QImage::Format_RGB32);
    image.fill(QColor(200, 220, 240));
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (x % kBand < 2 || y % kBand < 2) image.setPixel(x, y, qRgb(0, 0, 0));
    image.setDotsPerMeterX(2835);
    image.setDotsPerMeterY(2835);
    return image;
}

bool rulerPictureLight(QRgb c) {
    return std::abs(qRed(c) - 200) < 16 && std::abs(qGreen(c) - 220) < 16 &&
           std::abs(qBlue(c) - 240) < 16;
}

// Where the view shows the picture's inner bands along one axis, in global coordinates: the first
// screen row (or column) of each dark run with the picture on both sides, along the line of the
// view that holds the most picture.
std::vector<int> bandStarts(const QImage& shown, const QWidget& view, Qt::Orientation along) {
    const bool down = along == Qt::Vertical;
    const int length = down ? shown.height() : shown.width();
    const int across = down ? shown.width() : shown.height();
    const auto at = [&](int line, int i) {
        return down ? shown.pixel(line, i) : shown.pixel(i, line);
    };
    int best = 0, bestLight = -1;
    for (int line = 0; line < across; ++line) {
        int light = 0;
        for (int i = 0; i < length; ++i) light += rulerPictureLight(at(line, i)) ? 1 : 0;
        if (light > bestLight) {
            bestLight = light;
            best = line;
        }
    }
    std::vector<int> starts;
    for (int i = 1; i < length; ++i) {
        if (!rulerDark(at(best, i)) || !rulerPictureLight(at(best, i - 1))) continue;
        int end = i;
        while (end < length && rulerDark(at(best, end))) ++end;
        if (end == length || !rulerPictureLight(at(best, end))) continue;
        const QPoint global = view.mapToGlobal(down ? QPoint(0, i) : QPoint(i, 0));
        starts.push_back(down ? global.y() : global.x());
    }
    return starts;
}

// The long ticks of a ruler, in global coordinates: the lines it paints black across its whole
// thickness.
std::vector<int> longTicks(const Cmeter& meter, Qt::Orientation along) {
    const bool down = along == Qt::Vertical;
    const QImage drawn = const_cast<Cmeter&>(meter).grab().toImage();
    const int length = down ? drawn.height() : drawn.width();
    const int thickness = down ? drawn.width() : drawn.height();
    std::vector<int> ticks;
    for (int i = 0; i < length; ++i) {
        bool whole = true;
        for (int t = 0; t < thickness && whole; ++t)
            whole = rulerDark(down ? drawn.pixel(t, i) : drawn.pixel(i, t));
        if (!whole) continue;
        const QPoint global = meter.mapToGlobal(down ? QPoint(0, i) : QPoint(i, 0));
        ticks.push_back(down ? global.y() : global.x());
    }
    return ticks;
}

class DocumentRulers : public appuitest::ProgramTest {
  protected:
    void open() {
        const std::filesystem::path path = files() / "bands.png";
        ASSERT_TRUE(rulerPicture().save(QString::fromStdString(path.string())));
        ASSERT_TRUE(startProgram({path.string()}));
        view = dynamic_cast<CZudView*>(app->m_pMainWnd->GetActiveView());
        ASSERT_NE(view, nullptr);
        frame = dynamic_cast<CZudChildFrame*>(view->GetParentFrame());
        ASSERT_NE(frame, nullptr);
    }

    // What the view shows once every dirty tile is drawn.
    QImage shown() {
        QApplication::processEvents();
        view->grab();
        for (int i = 0; i < 1000 && view->drawProgressive(1000, false) > 0; ++i) {
        }
        return view->grab().toImage();
    }

    CZudView* view = nullptr;
    CZudChildFrame* frame = nullptr;
};

TEST_F(DocumentRulers, LongTicksLieOnThePicturesBands) {
    open();
    ASSERT_TRUE(app->m_pMainWnd->routeCommand(kRulers));
    ASSERT_TRUE(frame->rulersShown());
    frame->resize(520, 420);
    QApplication::processEvents();

    struct Case {
        double zoom;
        int scrollX, scrollY;
    } const cases[] = {{1.0, 0, 0}, {2.0, 130, 90}, {0.5, 0, 0}, {4.0, 190, 170}, {2.0, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "zoom " << c.zoom << " at " << c.scrollX << "," << c.scrollY);
        view->applyZoom(c.zoom);
        view->scrollToDocPoint(c.scrollX, c.scrollY);
        const QImage picture = shown();
        for (const Qt::Orientation along : {Qt::Vertical, Qt::Horizontal}) {
            SCOPED_TRACE(along == Qt::Vertical ? "vertical ruler" : "horizontal ruler");
            const Cmeter& meter = along == Qt::Vertical ? frame->verticalRuler()->meter()
                                                        : frame->horizontalRuler()->meter();
            const std::vector<int> ticks = longTicks(meter, along);
            const QPoint meterEnd = meter.mapToGlobal(QPoint(meter.width(), meter.height()));
            int checked = 0;
            for (const int band : bandStarts(picture, *view, along)) {
                if (band >= (along == Qt::Vertical ? meterEnd.y() : meterEnd.x())) continue;
                ++checked;
                const bool onTick = std::any_of(ticks.begin(), ticks.end(), [&](int tick) {
                    return std::abs(tick - band) <= 1;
                });
                EXPECT_TRUE(onTick)
                    << "band at " << band << ", nearest tick "
                    << (ticks.empty()
                            ? -1
                            : *std::min_element(ticks.begin(), ticks.end(), [&](int a, int b) {
                                  return std::abs(a - band) < std::abs(b - band);
                              }));
            }
            EXPECT_GE(checked, 1) << "no band in sight";
        }
    }
}

}  // namespace
