/*
 * Forwards reads and writes to the caller's FileArchive and turns a short read into errMalformed.
 * Negative counts are refused before the cast to size_t, which would make them huge.
 */
#include "engine/bitmap/runtime/warc.h"

namespace JQ {

int32_t WARC::read(void* destination, int32_t n) {
    if (n < 0) throwError(errMalformed);
    if (static_cast<size_t>(n) != archive->read(destination, static_cast<size_t>(n)))
        throwError(errMalformed);
    return n;
}

int32_t WARC::write(const void* source, int32_t n) {
    if (n < 0) throwError(errMalformed);
    archive->write(source, static_cast<size_t>(n));
    return n;
}

int64_t WARC::remaining() const {
    return archive->isLoading() ? archive->remaining() : -1;
}

}  // namespace JQ
