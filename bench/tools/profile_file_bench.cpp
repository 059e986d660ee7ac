// Preset files of 1 MiB in the shapes that cost most to look up: tens of thousands of empty
// sets (each "SectionNNNN" looked up by the reader), one section of many keys, and one set of
// many values. Reading any of them should take well under 0.2 s.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "tools/params/files/param_file.h"
#include "tools/params/files/profile_file.h"

namespace {

// Stays 64 bytes under the reader's limit; the builders below keep a further 64 in hand for the
// text added after their size check.
constexpr size_t kBytes = ProfileFile::kMaxFileBytes - 64;

std::string emptySets() {
    std::string text = "[Header]\r\nDescription=x\r\nSecNum=999999\r\n";
    char line[96];
    // One set takes 33 bytes, or 34 once the number outgrows its four digits at Section10000.
    // SecNum above claims far more sets than fit.
    for (int i = 0; text.size() + 64 < kBytes; ++i) {
        std::snprintf(line, sizeof line, "[Section%04d]\r\nKeyNum=0\r\nCheck=\r\n", i);
        text += line;
    }
    return text;
}

std::string oneSetOfManyValues() {
    std::string text = "[Header]\r\nDescription=x\r\nSecNum=1\r\n[Section0000]\r\n";
    std::string check;
    std::string keys;
    char line[64];
    int n = 0;
    // Keys are collected apart because KeyNum and Check precede them and depend on the final n:
    // for n = 3 they are 3 and 000. Check needs one character per key, so 2 * n more than covers
    // it.
    for (; text.size() + keys.size() + 2 * n + 64 < kBytes; ++n) {
        std::snprintf(line, sizeof line, "Key%04d=%d\r\n", n, n);
        keys += line;
    }
    return text + "KeyNum=" + std::to_string(n) + "\r\nCheck=" + std::string(size_t(n), '0') +
           "\r\n" + keys;
}

std::string oneSectionOfManyKeys() {
    std::string text = "[Only]\r\n";
    char line[64];
    for (int i = 0; text.size() + 64 < kBytes; ++i) {
        std::snprintf(line, sizeof line, "Name%06d=%d\r\n", i, i);
        text += line;
    }
    return text;
}

void readPreset(benchmark::State& state, const std::string& bytes) {
    for (auto _ : state) {
        // New objects in each iteration, so both the parse and the read into ParamFileData are
        // timed in full.
        ProfileFile file;
        file.parse(bytes);
        ParamFileData data;
        benchmark::DoNotOptimize(data.read(file));
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}

void lookUpEveryKey(benchmark::State& state, const std::string& bytes) {
    ProfileFile file;
    // Parsed once before the loop, so that the lookups alone are timed.
    file.parse(bytes);
    char key[32];
    for (auto _ : state) {
        int found = 0;
        // The 40000 names take at most 18 bytes a line, 720,000 in all, so each of them fits in
        // the 1 MiB text.
        for (int i = 0; i < 40000; ++i) {
            std::snprintf(key, sizeof key, "Name%06d", i);
            found += file.has("only", key) ? 1 : 0;
        }
        benchmark::DoNotOptimize(found);
    }
}

void BM_PresetOfEmptySets(benchmark::State& state) {
    // Static, because the benchmark library may call this function several times while it settles
    // the iteration count.
    static const std::string bytes = emptySets();
    readPreset(state, bytes);
}
void BM_PresetOfOneSetOfManyValues(benchmark::State& state) {
    static const std::string bytes = oneSetOfManyValues();
    readPreset(state, bytes);
}
void BM_ProfileOfOneSectionOfManyKeys(benchmark::State& state) {
    static const std::string bytes = oneSectionOfManyKeys();
    lookUpEveryKey(state, bytes);
}

BENCHMARK(BM_PresetOfEmptySets)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PresetOfOneSetOfManyValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ProfileOfOneSectionOfManyKeys)->Unit(benchmark::kMillisecond);

}  // namespace
