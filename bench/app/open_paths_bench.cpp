// Opening a native document whose path list holds many paths (65,536 one-segment paths, the most
// a file may hold, make about 24 MB): the document alone, and in the program with its path book
// showing the list, up to the first idle moment. Both should grow linearly with the count.

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/tree/tree_builders.h"
#include "bench/app/private_program_folders.h"
#include "document/doc_host.h"
#include "document/new_doc_request.h"
#include "document/zud_doc.h"
#include "engine/stroke/unit_bez.h"
#include "engine/tree/root/fbitmap_root.h"
#include "platform/docview/doc_template.h"
#include "platform/docview/document.h"
#include "ui/app/zud_app.h"
#include "ui/app/zud_doc_template.h"
#include "ui/books/book_pages_wiring.h"
#include "ui/panel/book/book_box_pages.h"
#include "ui/panel/boxes/cp_book_box.h"

namespace {

namespace fs = std::filesystem;
using JQ::FStroke::Basis;
using JQ::FStroke::Pt;
using JQ::FStroke::UnitBez;

// A named path of one straight segment.
Basis* linePath(int32_t index) {
    auto* path = new Basis();
    path->name = JQ::String(("path " + std::to_string(index)).c_str());
    const float x = float(index % 1000);
    Pt* a = new Pt(TmpPoint{x, 0});
    Pt* c0 = new Pt(TmpPoint{x, 0});
    Pt* c1 = new Pt(TmpPoint{x + 10, 10});
    Pt* b = new Pt(TmpPoint{x + 10, 10});
    for (Pt* p : {a, c0, c1, b}) path->insert(p);
    path->insert(new UnitBez(a, c0, c1, b));
    return path;
}

// The program's private folders, and native files of `count` paths saved by the document.
struct PathsBenchWorld {
    PathsBenchWorld() { folder = benchapp::makePrivateProgramFolders("open_paths_bench"); }
    ~PathsBenchWorld() {
        if (app) app->ExitInstance();
        app.reset();
        fs::remove_all(folder);
    }
    // The file of `count` paths (the new document's own among them), saved once by the document.
    const std::string& file(int32_t count) {
        std::string& path = files[count];
        if (!path.empty()) return path;
        docHost() = DocHost{};
        newDocumentRequest().pendingTree = createStandardTree(64, 64, false, 8, false);
        CZudDoc doc;
        if (!doc.OnNewDocument()) return path;
        for (int32_t i = doc.state.root->paths.count; i < count; ++i)
            doc.state.root->addPath(linePath(i));
        const std::string name = (folder / ("paths" + std::to_string(count) + ".zjx")).string();
        if (doc.OnSaveDocument(name)) path = name;
        return path;
    }
    bool startProgram() {
        if (app) return true;
        installBookPages();
        app = std::make_unique<CZudApp>();
        app->setArguments({QStringLiteral("lumicraft"), QStringLiteral("-nosplash")});
        if (!app->InitInstance()) return false;
        if (CpBookBox* box = CpBookBox::instance()) box->selectTab(kPathBookTab);
        return true;
    }
    void closeAll() { benchapp::closeAllDocuments(*app); }

    fs::path folder;
    std::map<int32_t, std::string> files;
    std::unique_ptr<CZudApp> app;
};

void reportPeakMemory(benchmark::State& state) {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    state.counters["peakMB"] = double(usage.ru_maxrss) / 1024.0;  // of the whole process so far
}

void BM_OpenPathsDocument(benchmark::State& state) {
    PathsBenchWorld world;
    const std::string& file = world.file(int32_t(state.range(0)));
    if (file.empty()) {
        state.SkipWithError("the file could not be saved");
        return;
    }
    state.counters["fileMB"] = double(fs::file_size(file)) / (1 << 20);
    for (auto _ : state) {
        docHost() = DocHost{};
        CZudDoc doc;
        if (!doc.OnOpenDocument(file) || doc.state.root->paths.count != state.range(0)) {
            state.SkipWithError("the file did not open with its paths");
            break;
        }
    }
    reportPeakMemory(state);
}
BENCHMARK(BM_OpenPathsDocument)
    ->Arg(4096)
    ->Arg(65536)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

// From the file's path to the program's first idle moment with the path book on top.
void BM_OpenPathsInProgram(benchmark::State& state) {
    // The program ends before main's application object does.
    PathsBenchWorld world;
    const std::string& file = world.file(int32_t(state.range(0)));
    if (file.empty() || !world.startProgram()) {
        state.SkipWithError("the file or the program could not be made");
        return;
    }
    for (auto _ : state) {
        CDocument* doc = world.app->OpenDocumentFile(file.c_str());
        if (!doc) {
            state.SkipWithError("the file did not open");
            break;
        }
        QCoreApplication::processEvents();
        state.PauseTiming();
        world.closeAll();
        state.ResumeTiming();
    }
    reportPeakMemory(state);
}
BENCHMARK(BM_OpenPathsInProgram)
    ->Arg(4096)
    ->Arg(65536)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2)
    ->UseRealTime();

}  // namespace
