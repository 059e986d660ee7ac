// A plug-in that stops answering, in the running program: the program's start-up lets the
// plug-in runner ask for Esc while it waits on the GUI thread, so Esc ends the run a grace time
// after the press; the run is a plug-in error that leaves the document as it was, the wait
// cursor and the busy document last as long as the run, and the next plug-in runs again.
// The offscreen platform has no keyboard: the test stands in for the window system's watch of
// Esc, everything above it is the program's own.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <QApplication>
#include <QCursor>
#include <QImage>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include "document/zud_doc.h"
#include "engine/filter/plugin/runner/runner_process.h"
#include "engine/tree/render/render_tile.h"
#include "engine/tree/root/fbitmap_root.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "tests/ui/app/program_test_support.h"
#include "ui/view/filter/plugin_escape.h"
#include "ui/view/filter/view_filter_wiring.h"
#include "ui/view/zud_view.h"

namespace {

using appuitest::pumpUntil;
using Clock = std::chrono::steady_clock;

constexpr uint32_t kPluginFirstCommand = 35201;
// runner_probe.8bf's entries, in its table's order.
constexpr int32_t kProbeEntry = 0, kSpinEntry = 1, kChatterEntry = 3;
constexpr int kPluginPictureWidth = 40, kPluginPictureHeight = 30;

// What the run looked like each time the engine asked for Esc.
struct EscapeSeen {
    int asked = 0;
    bool waitCursorAlways = true;
    bool busyAlways = true;
};

// Esc pressed a moment after the run began, as the window system's watch reports it.
class EscapePressedSoon : public EscapeKeyWatch {
  public:
    EscapePressedSoon(EscapeSeen& seen, const CZudDoc& doc) : seen_(seen), doc_(doc) {}
    bool pressed() override {
        ++seen_.asked;
        const QCursor* cursor = QApplication::overrideCursor();
        seen_.waitCursorAlways &= cursor && cursor->shape() == Qt::WaitCursor;
        seen_.busyAlways &= doc_.busy != 0;
        return Clock::now() - begun_ >= std::chrono::milliseconds(200);
    }

  private:
    EscapeSeen& seen_;
    const CZudDoc& doc_;
    Clock::time_point begun_ = Clock::now();
};

// Ends every runner this process started once the time is up, so that a run nothing stops
// fails the test instead of holding it for ever.
class RunnerWatchdog {
  public:
    explicit RunnerWatchdog(std::chrono::seconds limit)
        : thread_([this, limit] {
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, limit, [this] { return finished_; })) killRunners();
          }) {}
    ~RunnerWatchdog() {
        {
            std::lock_guard lock(mutex_);
            finished_ = true;
        }
        done_.notify_all();
        thread_.join();
    }

  private:
    static void killRunners() {
        const std::string self = std::to_string(::getpid());
        for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
            std::ifstream stat(entry.path() / "stat");
            std::string pid, comm, state, parent;
            if (!(stat >> pid >> comm >> state >> parent) || parent != self) continue;
            if (comm.rfind("(lumicraft-8bf", 0) == 0) ::kill(std::stoi(pid), SIGKILL);
        }
    }

    std::mutex mutex_;
    std::condition_variable done_;
    bool finished_ = false;
    std::thread thread_;
};

uint16_t pictureRed(JQ::FBitmap& root, int32_t x, int32_t y) {
    JQ::RgbTiles colour;
    JQ::PixBlk16 coverage;
    JQ::renderTile(root, colour, coverage, {x & ~63, y & ~63}, 1, 1.0f);
    return colour.r.getPix(x & 63, y & 63);
}

std::vector<uint16_t> compositeReds(JQ::FBitmap& root) {
    std::vector<uint16_t> reds;
    for (int32_t y = 0; y < kPluginPictureHeight; ++y)
        for (int32_t x = 0; x < kPluginPictureWidth; ++x) reds.push_back(pictureRed(root, x, y));
    return reds;
}

class PluginEscapeProgramTest : public appuitest::ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        const std::filesystem::path plugins = files() / "plugins";
        std::filesystem::create_directories(plugins);
        std::filesystem::copy_file(LUMICRAFT_TEST_RUNNER_PROBE, plugins / "runner_probe.8bf");
        appuitest::writeFile(
            folder / "config" / "Corvane" / "Lumicraft.ini",
            "[Status]\nPluginDirName1=" + plugins.string() + "\nPluginDirEnable1=1\n");
        JQ::Pinsel::setPluginRunnerPath(LUMICRAFT_TEST_PLUGIN_RUNNER);
        // As the program's main does: the Filter menu's plug-in items find the scanned list.
        installViewFilterSeams();
    }
    void TearDown() override {
        ProgramTest::TearDown();
        setPluginEscapeWatchMaker({});
        JQ::Pinsel::setPluginRunnerPath({});
    }

    // The program on a picture of red steps, its document active and the plug-ins found.
    CZudDoc* startOnPicture() {
        QImage image(kPluginPictureWidth, kPluginPictureHeight, QImage::Format_RGB32);
        for (int y = 0; y < kPluginPictureHeight; ++y)
            for (int x = 0; x < kPluginPictureWidth; ++x)
                image.setPixel(x, y, qRgb(x * 6, 90, 200));
        const std::filesystem::path path = files() / "picture.png";
        EXPECT_TRUE(image.save(QString::fromStdString(path.string())));
        if (!startProgram({path.string()})) return nullptr;
        auto* doc = dynamic_cast<CZudDoc*>(app->m_pMainWnd->GetActiveDocument());
        auto* view = dynamic_cast<CZudView*>(app->m_pMainWnd->GetActiveView());
        if (!doc || !view) return nullptr;
        EXPECT_TRUE(pumpUntil([&] { return view->isActiveView() && !view->activationPending(); }));
        EXPECT_TRUE(pumpUntil([&] { return !app->pluginScanRunning(); }, 20000));
        EXPECT_EQ(app->plugins().size(), 4u);
        if (app->plugins().size() != 4u) return nullptr;
        EXPECT_EQ(app->plugins()[kSpinEntry].name, "Spin");
        EXPECT_EQ(app->plugins()[kChatterEntry].name, "Chatter");
        return doc;
    }

    bool runEntry(int32_t entry) {
        return app->m_pMainWnd->routeCommand(kPluginFirstCommand + entry);
    }
};

TEST_F(PluginEscapeProgramTest, EscEndsAPluginThatStopsAnsweringAndTheDocumentStaysAsItWas) {
    CZudDoc* doc = startOnPicture();
    ASSERT_NE(doc, nullptr);
    JQ::FBitmapRoot& root = *doc->state.root;
    const std::vector<uint16_t> before = compositeReds(root);
    struct Case {
        int32_t entry;
        const char* why;
    };
    const Case cases[] = {
        {kSpinEntry, "never returns from a continue"},
        {kChatterEntry, "busy with progress calls, never looks at the abort flag"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        EscapeSeen seen;
        setPluginEscapeWatchMaker([&](const QWidget&) -> std::unique_ptr<EscapeKeyWatch> {
            return std::make_unique<EscapePressedSoon>(seen, *doc);
        });
        const auto started = Clock::now();
        {
            RunnerWatchdog watchdog(std::chrono::seconds(20));
            runEntry(c.entry);
        }
        const auto took = Clock::now() - started;
        EXPECT_GT(seen.asked, 0) << "the runner asked the program for Esc";
        // The press after 200 ms, the runner's grace of 1.5 s; a slow machine gets its time.
        EXPECT_LT(took, std::chrono::seconds(12)) << "Esc ended the run";
        EXPECT_GE(took, std::chrono::milliseconds(1500)) << "after the grace time";
        EXPECT_TRUE(seen.waitCursorAlways);
        EXPECT_TRUE(seen.busyAlways);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(doc->busy, 0);
        EXPECT_EQ(compositeReds(root), before);
        EXPECT_EQ(doc->state.undo.undoCount(), 0);
        EXPECT_FALSE(doc->IsModified());
    }

    // A plug-in that answers still runs: the inverted picture, one undo step.
    setPluginEscapeWatchMaker({});
    {
        RunnerWatchdog watchdog(std::chrono::seconds(20));
        ASSERT_TRUE(runEntry(kProbeEntry));
    }
    EXPECT_EQ(pictureRed(root, 10, 5), 0xFFFF - 60 * 257);
    EXPECT_EQ(doc->state.undo.undoCount(), 1);
}

}  // namespace
