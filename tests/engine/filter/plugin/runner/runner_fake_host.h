#pragma once
// A host without the engine for the runner's tests: a 2 x 3 RGB image, buffers for the requested
// rectangles, handle and buffer tables, and callbacks that note what they were asked and answer
// fixed values. The selector loop is the host's: parameters, prepare, start, then advance and
// continue until the plug-in asks for nothing, then finish.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/filter/plugin/lumicraft_8bf.h"
#include "engine/filter/plugin/plugin_module.h"

namespace runnertest {

struct FakeHost {
    static constexpr int32_t kRows = 2, kCols = 3, kPlanes = 3;
    static constexpr uint64_t kWindowId = 0xBEEF;

    FakeHost();
    ~FakeHost();
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    // Runs the entry through the module as the host's run does; the last nonzero result, or 0.
    int16_t run(JQ::Pinsel::PluginModule& module, const std::string& entry);
    std::vector<uint8_t> handleBytes(L8bfHandle h) const;

    FilterRecord record{};
    L8bfPlatformData platform{kWindowId};
    std::vector<uint8_t> image;    // rows x cols x planes, interleaved
    std::vector<uint8_t> written;  // the output the host wrote back last
    std::vector<std::pair<int32_t, int32_t>> progress;
    std::vector<int16_t> selectorResults;
    std::map<uint64_t, std::vector<uint8_t>> handles, buffers;
    uint64_t nextToken = 100;
    std::vector<uint8_t> inBuffer, outBuffer;
    L8bfRect lastOut{};
    bool drawnPixelSeen = false;
};

// The host of the callbacks now running (they receive no context).
FakeHost& fakeHost();

}  // namespace runnertest
