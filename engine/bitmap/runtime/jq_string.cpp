/*
 * Owns a C string in a block from the library allocator. Copies go through set, while moves take
 * over the block and leave the source null with zero length.
 */
#include "engine/bitmap/runtime/jq_string.h"

#include <cstring>
#include <utility>

#include "engine/bitmap/runtime/jq_allocator.h"
#include "engine/bitmap/runtime/jq_err.h"

namespace JQ {

String::String(const char* s) {
    set(s);
}

String::String(const String& other) {
    set(other.text);
}

String::String(String&& other) noexcept
    : text(std::exchange(other.text, nullptr)),
      length(std::exchange(other.length, 0)),
      capacity(std::exchange(other.capacity, 0)) {}

String& String::operator=(const String& other) {
    if (this != &other) set(other.text);
    return *this;
}

String& String::operator=(String&& other) noexcept {
    // A self-move would otherwise free the block and keep pointing to it.
    if (this != &other) {
        freeMemory(text);
        text = std::exchange(other.text, nullptr);
        length = std::exchange(other.length, 0);
        capacity = std::exchange(other.capacity, 0);
    }
    return *this;
}

String::~String() {
    freeMemory(text);
}

// The returned length includes the terminator: "abc" gives 4, "" gives 1 and null gives 0 with no
// block. If allocation throws, the old text is still intact.
int32_t String::set(const char* s) {
    if (s == nullptr) {
        freeMemory(text);
        text = nullptr;
        length = capacity = 0;
        return 0;
    }
    const size_t n = std::strlen(s) + 1;
    if (n > INT32_MAX) throwError(errMemory);
    // Allocate before freeing: s may point into the old text.
    char* block = static_cast<char*>(allocMemory(n));
    std::memcpy(block, s, n);
    freeMemory(text);
    text = block;
    length = capacity = static_cast<int32_t>(n);
    return length;
}

bool operator==(const String& a, const String& b) {
    // Matching characters are not enough; both must also agree on empty().
    return std::strcmp(a.c_str(), b.c_str()) == 0 && a.empty() == b.empty();
}

}  // namespace JQ
