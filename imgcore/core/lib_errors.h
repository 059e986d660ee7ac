#pragma once
// The forms in which the library's own failures travel. An allocation that fails raises
// iXERR IXERR_MEMORY (its default text), never std::bad_alloc, so every catcher of
// iXERR sees it; what leaves ImageLIB is always an ImageLIB::Err.
#include <cstddef>
#include <memory>
#include <new>
#include <stdexcept>

#include "imgcore/core/image_lib.h"

[[noreturn]] void throwOutOfMemory();

// A zeroed array of n elements from the library's allocation path.
template <typename T>
std::unique_ptr<T[]> allocArray(size_t n) {
    std::unique_ptr<T[]> p(new (std::nothrow) T[n]());
    if (!p) throwOutOfMemory();
    return p;
}

// Runs body; an allocation failure inside it (also a container asked for more than it can
// hold) becomes the library's memory error.
template <typename F>
decltype(auto) guarded(F&& body) {
    try {
        return body();
    } catch (const std::bad_alloc&) {
        throwOutOfMemory();
    } catch (const std::length_error&) {
        throwOutOfMemory();
    }
}

// Re-throws the exception in flight as an ImageLIB::Err: one as it is, another iXERR with
// its code and the default text of that code, an allocation failure as IXERR_MEMORY.
[[noreturn]] void rethrowAsLibErr();
