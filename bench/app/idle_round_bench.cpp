// The program's idle round after a change of the document, at 1, 24 and 100 megapixels: the time
// of the round (every menu item and tool-bar button updated, the tool bar's zoom box, the books'
// idle step) and the memory it takes above what the document holds. Goal: the same at every
// size, under 1 ms, no picture-sized memory. Then the user opening every menu of the menu bar,
// submenus included, after a change: every item's full answer (the closing of the menus is not
// timed). Goal: the same at every size, under 5 ms for all of them. The program runs offscreen
// with private folders.

#include <benchmark/benchmark.h>

#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "bench/app/private_program_folders.h"
#include "document/commands/content_bounds.h"
#include "document/zud_doc.h"
#include "platform/docview/mdi_frame_wnd.h"
#include "program/start/program_start.h"
#include "ui/app/zud_app.h"
#include "ui/books/book_pages_wiring.h"

namespace {

namespace fs = std::filesystem;

// A field of /proc/self/status in kB (VmRSS, VmHWM), 0 when unreadable.
int64_t idleBenchStatusKb(const std::string& field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field + ":", 0) == 0) return std::stoll(line.substr(field.size() + 1));
    return 0;
}

// Starts the peak resident set again from the current one.
void idleBenchResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// A photo-like picture of about the megapixels asked for, 4:3, with a white margin all round
// (so 余白を削除 has something to find), written as a JPEG.
bool idleBenchPicture(const fs::path& path, int64_t megapixels) {
    const int width = int(std::lround(std::sqrt(double(megapixels) * 1e6 * 4 / 3)));
    const int height = int(megapixels * 1000000 / width);
    QImage picture(width, height, QImage::Format_RGB888);
    picture.fill(Qt::white);
    for (int y = height / 10; y < height - height / 10; ++y) {
        uchar* row = picture.scanLine(y);
        for (int x = width / 10; x < width - width / 10; ++x) {
            const unsigned noise = (unsigned(x) * 2654435761u ^ unsigned(y) * 40503u) >> 28;
            row[3 * x] = uchar((x / 16 + noise) & 0xFF);
            row[3 * x + 1] = uchar((y / 12 + noise) & 0xFF);
            row[3 * x + 2] = uchar(((x + y) / 28) & 0xFF);
        }
    }
    return picture.save(QString::fromStdString(path.string()), "JPG", 90);
}

struct IdleBenchWorld {
    explicit IdleBenchWorld(int64_t megapixels) {
        folder = benchapp::makePrivateProgramFolders("idle_round_bench");
        const fs::path path = folder / "picture.jpg";
        if (!idleBenchPicture(path, megapixels)) return;
        installBookPages();
        app = std::make_unique<CZudApp>();
        installProgram(*app);
        app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash"),
                           QString::fromStdString(path.string())});
        if (!app->InitInstance() || !app->m_pMainWnd) return;
        doc = dynamic_cast<CZudDoc*>(app->m_pMainWnd->GetActiveDocument());
    }
    ~IdleBenchWorld() {
        if (app) app->ExitInstance();
        app.reset();
        fs::remove_all(folder);
    }

    // The first rounds after opening, and the books' thumbnails of the new picture (work a
    // change of the document does not bring back, each step held to its time budget).
    void settle() {
        for (int i = 0; i < 3; ++i) app->OnIdle(0);
        const auto& thumbnails = app->idleHooks().advanceThumbnails;
        for (int i = 0; i < 100000 && thumbnails && thumbnails(); ++i) {
        }
    }

    fs::path folder;
    std::unique_ptr<CZudApp> app;
    CZudDoc* doc = nullptr;
};

// Every popup of the menu bar, submenus included, in the order a user meets them.
std::vector<QMenu*> idleBenchMenus(CMDIFrameWnd& frame) {
    std::vector<QMenu*> menus;
    std::vector<QMenu*> pending;
    for (QAction* action : frame.menuBar()->actions())
        if (QMenu* menu = action->menu()) pending.push_back(menu);
    for (size_t i = 0; i < pending.size(); ++i) {
        menus.push_back(pending[i]);
        for (QAction* action : pending[i]->actions())
            if (QMenu* sub = action->menu()) pending.push_back(sub);
    }
    return menus;
}

void BM_IdleRoundAfterAChange(benchmark::State& state) {
    IdleBenchWorld world(state.range(0));
    if (!world.doc) {
        state.SkipWithError("the program or the picture could not be made");
        return;
    }
    world.settle();
    const int64_t residentKb = idleBenchStatusKb("VmRSS");
    idleBenchResetPeak();
    const uint64_t flattens = contentBoundsFlattenCount();
    for (auto _ : state) {
        state.PauseTiming();
        // A change outside the undo ring moves the document's change stamp as a stroke does.
        world.doc->state.setModifiedFlag();
        state.ResumeTiming();
        world.app->OnIdle(0);
    }
    const int64_t peakKb = idleBenchStatusKb("VmHWM");
    state.counters["peakMB"] = double(peakKb - residentKb) / 1024.0;
    state.counters["flattens"] =
        double(contentBoundsFlattenCount() - flattens) / double(state.iterations());
    state.counters["residentMB"] = double(residentKb) / 1024.0;
}
BENCHMARK(BM_IdleRoundAfterAChange)
    ->Arg(1)
    ->Arg(24)
    ->Arg(100)
    ->ArgName("megapixels")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(200);

void BM_OpenEveryMenuAfterAChange(benchmark::State& state) {
    IdleBenchWorld world(state.range(0));
    auto* frame = world.doc ? dynamic_cast<CMDIFrameWnd*>(world.app->m_pMainWnd) : nullptr;
    if (!frame) {
        state.SkipWithError("the program or the picture could not be made");
        return;
    }
    world.settle();
    const std::vector<QMenu*> menus = idleBenchMenus(*frame);
    const int64_t residentKb = idleBenchStatusKb("VmRSS");
    idleBenchResetPeak();
    const uint64_t flattens = contentBoundsFlattenCount();
    for (auto _ : state) {
        state.PauseTiming();
        // Closed again (the frame's status pane, untimed), then the change.
        for (QMenu* menu : menus) emit menu->aboutToHide();
        world.doc->state.setModifiedFlag();
        state.ResumeTiming();
        // What the menu bar does as each popup shows: its items' full answers.
        for (QMenu* menu : menus) emit menu->aboutToShow();
    }
    const int64_t peakKb = idleBenchStatusKb("VmHWM");
    state.counters["menus"] = double(menus.size());
    state.counters["peakMB"] = double(peakKb - residentKb) / 1024.0;
    state.counters["flattens"] =
        double(contentBoundsFlattenCount() - flattens) / double(state.iterations());
}
BENCHMARK(BM_OpenEveryMenuAfterAChange)
    ->Arg(1)
    ->Arg(24)
    ->Arg(100)
    ->ArgName("megapixels")
    ->Unit(benchmark::kMillisecond)
    ->Iterations(50);

}  // namespace
