#include "engine/storage/archive/declared_bytes.h"

#include <algorithm>

#include "engine/bitmap/runtime/jq_err.h"

namespace JQ {

namespace {

// Large enough that a real block needs few steps, small enough that a false claim costs little.
constexpr int32_t kReadStep = 1 << 16;

}  // namespace

std::vector<uint8_t> readDeclaredBytes(ARCBase& arc, int32_t n) {
    arc.require(n);
    std::vector<uint8_t> bytes;
    for (int32_t done = 0; done < n;) {
        const int32_t step = std::min(n - done, kReadStep);
        bytes.resize(static_cast<size_t>(done) + static_cast<size_t>(step));
        arc.read(bytes.data() + done, step);
        done += step;
    }
    return bytes;
}

}  // namespace JQ
