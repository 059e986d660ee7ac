#pragma once
// The library's exception: an int32 code thrown by value and caught as JQ::Err.

#include <cstdint>

namespace JQ {

// Any other value is the non-zero result of a filter plug-in, passed on unchanged.
enum Err : int32_t {
    errMemory = 100001,        // the heap, the host and the whole reserve failed
    errNoTileBuffer = 100004,  // a tile reader found no buffer or block to read into
    errMalformed = 100005,     // an archive or data file is short or malformed
    errCancelled = 100015,     // the user cancelled through the progress callback
    errNoGestureRect = 900002  // a pen gesture step came without its rectangle
};

// Throws JQ::Err with the code; never returns.
[[noreturn]] void throwError(int32_t code);

}  // namespace JQ
