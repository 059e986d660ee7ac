// Fuzz target of the parameter preset files: the bytes as a profile file read into a
// ParamFileData. A file that reads completely is written, and what is written reads again
// completely with the same sets and value kinds (reals may move in their 15th digit). Every
// gradation palette family imports it in each mode and keeps its 100 slots.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tools/params/files/param_file.h"
#include "tools/params/gradation/gradation_palette.h"

namespace {

struct SilentPaletteAsker : JQ::GradationPaletteAsker {
    bool answer = true;
    void message(const std::string&, const char*, Icon) override {}
    bool ask(const std::string&, const char*, Icon, bool) override { return answer = !answer; }
};

void importIntoEveryFamily(const ParamFileData& data) {
    using Family = JQ::GradationPalette::Family;
    SilentPaletteAsker asker;
    for (Family family : {Family::twoColour, Family::fourColour, Family::multiColour})
        for (int32_t mode = 0; mode < 3; ++mode) {
            JQ::GradationPalette palette(family);
            palette.shape = mode;
            palette.emptyPalette();
            palette.importPalette(data, mode, asker);
            if (palette.slots.size() != JQ::GradationPalette::kSlots) std::abort();
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ProfileFile file;
    if (!file.parse(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
    ParamFileData first;
    const bool whole = first.read(file) != 0;
    importIntoEveryFamily(first);
    if (!whole) return 0;
    ProfileFile written;
    first.writeTo(written);
    ParamFileData second;
    if (!second.read(written) || second.sets.count() != first.sets.count()) std::abort();
    for (int32_t i = 0; i < first.sets.count(); ++i) {
        const CParamSet& a = first.sets.at(i);
        const CParamSet& b = second.sets.at(i);
        if (a.count() != b.count()) std::abort();
        for (int32_t j = 0; j < a.count(); ++j) {
            if (a.at(j)->type() != b.at(j)->type()) std::abort();
            if (a.at(j)->type() != CBaseParam::kDouble && !a.at(j)->equals(*b.at(j)))
                std::abort();
        }
    }
    return 0;
}
