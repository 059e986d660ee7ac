/*
 * Limits reads from an outer archive to a fixed number of bytes, counting them down as they pass
 * through, so the outer position moves along with the record.
 */
#include "engine/storage/archive/record_arc.h"

#include "engine/bitmap/runtime/jq_err.h"

namespace JQ {

RecordArc::RecordArc(ARCBase& outer, int32_t length) : outer_(outer), left_(length) {
    formatLevel = outer.formatLevel;
    kindMask = outer.kindMask;
}

int32_t RecordArc::read(void* destination, int32_t n) {
    if (n <= 0) return 0;
    // Checked before the outer archive is touched, so a read that is too long consumes nothing.
    if (n > left_) throwError(errMalformed);
    outer_.read(destination, n);
    left_ -= n;
    return n;
}

int32_t RecordArc::write(const void* /*source*/, int32_t /*n*/) {
    throwError(errMalformed);
}

int64_t RecordArc::remaining() const {
    const int64_t outer = outer_.remaining();
    // A negative outer count sets no limit of its own; otherwise the smaller bound holds.
    return outer < 0 ? left_ : std::min(outer, left_);
}

void RecordArc::skipRest() {
    while (left_ > 0) {
        const auto piece = static_cast<int32_t>(std::min<int64_t>(left_, 1 << 30));
        skip(piece);
    }
}

}  // namespace JQ
