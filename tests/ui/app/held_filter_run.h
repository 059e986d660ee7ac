#pragma once
// A filter for program tests whose run goes on until the test lets it end: it negates the layer
// at once (the user sees changed pixels while it runs), then reports progress step by step until
// the gate opens; a stop request ends it at its next step, as it ends a real filter's long run.
// Counts of what is alive tell whether a run ended and let go of its command.

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QImage>
#include <QKeyEvent>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <span>
#include <thread>

#include "document/zud_doc.h"
#include "engine/filter/point/point_filters.h"
#include "filters/filter_factory.h"
#include "filters/filter_makers.h"
#include "filters/run/cfilter_base.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/program_test_support.h"
#include "ui/filter_dialogs/filter_dialog_makers.h"

namespace heldrun {

struct Gate {
    static inline std::atomic<bool> open{false};
    static inline std::atomic<int> started{0};
    static inline std::atomic<int> finished{0};
    // Progress steps the view has handled (each step waits for its message to be handled).
    static inline std::atomic<int> steps{0};
    static inline std::atomic<int> commands{0};
    static void reset() {
        open = false;
        started = 0;
        finished = 0;
        steps = 0;
    }
};

class Negative : public JQ::Pinsel::FilterNega {
  public:
    void apply(JQ::Pinsel::Engine& engine, std::span<JQ::FBitmap* const> masks,
               const BoundRect* area) override {
        FilterNega::apply(engine, masks, area);
        ++Gate::started;
        engine.begin(1'000'000, "");
        for (int32_t i = 0; i < 1'000'000 && !Gate::open.load(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            engine.step(1);
            ++Gate::steps;
        }
        engine.end();
        ++Gate::finished;
    }
};

// The held filter as its menu item runs it (its dialog confirmed at once while the run has only
// begun) and as a recorded step without its dialog runs it.
class Command : public CFilterBase {
  public:
    Command() { ++Gate::commands; }
    ~Command() override { --Gate::commands; }
    bool runsFromMenu() const override { return true; }
    int runModal() override {
        startPreview(std::make_unique<Negative>());
        return 1;
    }
    void applyLast() override { startPreview(std::make_unique<Negative>()); }
};

inline std::unique_ptr<CFilterBase> makeCommand() {
    return std::make_unique<Command>();
}

// The program over a picture with the held filter in place of a Filter-menu command, its idle
// update running whenever the loop waits, as in the running program.
class HeldRunProgramTest : public appuitest::ProgramTest {
  public:
    void SetUp() override {
        ProgramTest::SetUp();
        Gate::reset();
    }
    void TearDown() override {
        Gate::open = true;
        QObject::disconnect(idle_);
        ProgramTest::TearDown();
        // The program's own makers back for the tests after this one.
        registerFilterCommandMakers();
        registerFilterDialogMakers();
        for (const FilterDialogCommandRow& row : filterDialogCommands()) row.registerMaker();
    }

    std::filesystem::path picturePath(const char* name = "picture.png") {
        const std::filesystem::path path = files() / name;
        if (!std::filesystem::exists(path)) {
            QImage image(48, 32, QImage::Format_RGB32);
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    image.setPixel(x, y, qRgb(x * 5, y * 7, 90));
            EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        }
        return path;
    }

    // Starts the program over the picture, the held filter run by the command given.
    void startHeld(uint32_t filterCommand) {
        // Esc is the run's cancel key, followed for the whole application: none left held.
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Escape, Qt::NoModifier);
        QCoreApplication::sendEvent(qApp, &release);
        ASSERT_TRUE(startProgram({picturePath().string()}));
        registerFilterMaker(filterCommand, &makeCommand);
        QObject::disconnect(idle_);
        idle_ = QObject::connect(QAbstractEventDispatcher::instance(),
                                 &QAbstractEventDispatcher::aboutToBlock, qApp, [this] {
                                     if (app) app->runIdleNow();
                                 });
        doc = dynamic_cast<CZudDoc*>(frame().GetActiveDocument());
        ASSERT_NE(doc, nullptr);
        before = picture("before.png");
    }

    CMDIFrameWnd& frame() const { return *app->m_pMainWnd; }

    // The document as it would be saved now.
    QImage picture(const char* name) {
        const std::filesystem::path path = files() / name;
        doc->saveTo(path);
        return QImage(QString::fromStdString(path.string())).convertToFormat(QImage::Format_RGB32);
    }

    CZudDoc* doc = nullptr;
    QImage before;

  private:
    QMetaObject::Connection idle_;
};

}  // namespace heldrun
