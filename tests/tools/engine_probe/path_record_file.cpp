#include "tests/tools/engine_probe/path_record_file.h"

#include <fstream>
#include <iterator>
#include <vector>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/stroke/path_record.h"

namespace engine_probe {

std::unique_ptr<JQ::FStroke::Basis> readPathRecordFile(const char* file, std::string& error) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = "cannot read";
        return nullptr;
    }
    const std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    JQ::FStroke::installPathRecordReader();
    JQ::MemArc arc(static_cast<const void*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    // A record the reader drops (a point out of range) is refused as malformed here: the probe
    // reads one path and has nothing else to keep.
    std::unique_ptr<JQ::FStroke::Basis> path = JQ::FStroke::readPath(arc);
    if (!path) JQ::throwError(JQ::errMalformed);
    return path;
}

}  // namespace engine_probe
