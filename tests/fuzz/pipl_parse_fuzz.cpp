// Fuzz target of the plug-in resource reading: the input is split at its first byte into
// resources of the three kinds, whose entries are read as a module's would be. Every input
// reads without touching memory outside it, and every accepted entry keeps its invariants.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/filter/plugin/pipl_parse.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace JQ::Pinsel;
    if (size == 0) return 0;
    // First byte: how many resources; then each takes a length byte and that many bytes (or
    // what remains). Types cycle through the list form and the two older resources.
    const uint32_t types[] = {kResourcePiPL, kResourcePiMI, kResource8BFM, kResourcePiPL};
    std::vector<PluginResource> resources;
    size_t at = 1;
    for (uint32_t i = 0; i < (data[0] & 7u) && at < size; ++i) {
        const size_t length = std::min<size_t>(data[at], size - at - 1);
        ++at;
        PluginResource r;
        r.type = types[i % 4];
        r.data.assign(data + at, data + at + length);
        at += length;
        resources.push_back(std::move(r));
    }
    // The rest is one more list, read on its own too.
    std::vector<uint8_t> rest(data + at, data + size);
    if (auto single = parsePiPLData(rest)) {
        if (single->entryPointName.empty()) std::abort();
    }
    resources.push_back(PluginResource{kResourcePiPL, 0, std::nullopt, rest});
    const auto entries =
        readPluginEntries(resources, [](const std::string& name) { return name.size() % 2 == 0; });
    for (const PluginFilterEntry& e : entries) {
        if (e.entryPointName.size() % 2 != 0) std::abort();
        if (e.layoutMask & ~0xFE) std::abort();
    }
    return 0;
}
