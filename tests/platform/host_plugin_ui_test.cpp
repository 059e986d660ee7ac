// The plug-in host's Qt requests: interface colours from the palette, also when asked from a
// worker thread (answered on the user-interface thread), and a screen sample that never fails.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPalette>
#include <atomic>
#include <thread>

#include "platform/host/qt_plugin_host_ui.h"

using JQ::QtPluginHostUi;
using JQ::Pinsel::PluginRgb8;
using JQ::Pinsel::PluginUiColour;

namespace {

// Gives the application a known palette for the length of a test and puts the old one back on
// leaving, also when an assertion ends the test early. The five colours differ, so two roles mixed
// up would show.
struct PaletteScope {
    QPalette saved = QApplication::palette();
    PaletteScope() {
        QPalette p = saved;
        p.setColor(QPalette::Button, QColor(1, 2, 3));
        p.setColor(QPalette::Dark, QColor(4, 5, 6));
        p.setColor(QPalette::Midlight, QColor(7, 8, 9));
        p.setColor(QPalette::Light, QColor(10, 11, 12));
        p.setColor(QPalette::Shadow, QColor(13, 14, 15));
        QApplication::setPalette(p);
    }
    ~PaletteScope() { QApplication::setPalette(saved); }
};

}  // namespace

TEST(QtPluginHostUi, InterfaceColoursFromThePalette) {
    PaletteScope palette;
    QtPluginHostUi ui;
    const struct {
        PluginUiColour role;
        PluginRgb8 want;
    } cases[] = {
        {PluginUiColour::face, {1, 2, 3}},          {PluginUiColour::shadow, {4, 5, 6}},
        {PluginUiColour::light, {7, 8, 9}},         {PluginUiColour::highlight, {10, 11, 12}},
        {PluginUiColour::darkShadow, {13, 14, 15}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ui.interfaceColour(c.role), c.want) << static_cast<int>(c.role);
}

// The worker's request needs this thread to handle events, so the loop runs them until the worker
// is done. Joining first would leave both threads waiting for each other.
TEST(QtPluginHostUi, WorkerRequestsAreAnsweredOnTheUiThread) {
    PaletteScope palette;
    QtPluginHostUi ui;
    std::atomic<bool> done{false};
    PluginRgb8 answer;
    std::thread worker([&] {
        answer = ui.interfaceColour(PluginUiColour::shadow);
        ui.sampleScreen(0, 0);
        done = true;
    });
    while (!done) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    worker.join();
    // A plain value is enough for the answer: it is written before the flag is set and read after
    // the join.
    EXPECT_EQ(answer, (PluginRgb8{4, 5, 6}));
}

TEST(QtPluginHostUi, ScreenSampleOutsideEveryScreenIsBlackOrAColour) {
    QtPluginHostUi ui;
    // The point is far outside any usual screen. The colour is not checked, only that the call
    // returns.
    ui.sampleScreen(-100000, -100000);  // answers without failing
    SUCCEED();
}
