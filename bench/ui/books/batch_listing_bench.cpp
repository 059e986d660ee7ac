// Listing the batch's load folder: 10,000 files (a quarter of them not images, some hidden) in
// one folder, which should stay under one second.
#include <benchmark/benchmark.h>

#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/native/zjx_io.h"
#include "imgcore/core/image_lib.h"
#include "ui/books/batch/macro_batch_run.h"

namespace {

namespace fs = std::filesystem;

// Walks the file types for the first one whose extension is exactly "png". A type with a null
// extension is passed over, and index 0 is the answer when none matches.
int pngTypeIndex(const ImageLIB::DLGOPT& options) {
    for (int i = 0; i < options.typeNum(); ++i)
        if (const char* e = options.fextName(i); e && std::string(e) == "png") return i;
    return 0;
}

void BM_BatchListsTenThousandFiles(benchmark::State& state) {
    const fs::path folder =
        fs::temp_directory_path() / ("lumicraft-batch-listing-" + std::to_string(::getpid()));
    fs::create_directories(folder);
    // Of each four files the last is a text file, so 2,500 of the 10,000 are not images. Each
    // hundredth gets a leading dot: 0 becomes ".0.png", 3 becomes "3.txt" and 100 becomes
    // ".100.png". As 100 divides by 4, the hidden files are all images.
    for (int i = 0; i < 10000; ++i) {
        const char* ext = i % 4 == 3 ? ".txt" : ".png";
        const std::string name = (i % 100 == 0 ? "." : "") + std::to_string(i) + ext;
        // The stream is a temporary, closed at the end of the statement, so no handles pile up.
        std::ofstream(folder / name) << 'x';
    }
    ZJXxIO native;
    ImageLIB::FileIO handlers;
    handlers.io[handlers.count++] = &native;
    ImageLIB::initFileDLGOPT(handlers, true);
    ImageLIB::FileDLGOPT open, save;
    ImageLIB::readFileDLGOPT("", &open, &save);  // no file: the library's defaults
    open.blob()->pathName(folder.c_str());
    open.blob()->typeIndx(pngTypeIndex(*open.blob()));
    size_t listed = 0;
    for (auto _ : state) {
        listed = listBatchFolder(*open.blob(), nullptr).size();
        benchmark::DoNotOptimize(listed);
    }
    state.counters["files"] = double(listed);
    // With an error code, a failed removal does not throw.
    std::error_code ec;
    fs::remove_all(folder, ec);
}
BENCHMARK(BM_BatchListsTenThousandFiles)->Unit(benchmark::kMillisecond);

}  // namespace
