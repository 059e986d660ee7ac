// Fuzz target of the parameter preset files: the bytes as a profile file read into a
// ParamFileData. A file that reads completely is written, and what is written reads again
// completely with the same sets and value kinds (reals may move in their 15th digit).

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "tools/params/files/param_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ProfileFile file;
    if (!file.parse(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
    ParamFileData first;
    if (!first.read(file)) return 0;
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
