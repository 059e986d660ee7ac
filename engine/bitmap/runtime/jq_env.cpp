/*
 * Gives each host operation its fallback for hosts that do not override it, and formats the
 * low-memory texts. warnMemory formats into a stack buffer through formatMemoryWarning, then hands
 * the result to the virtual showError, so a host that overrides only showError still receives the
 * warnings. The other defaults do nothing or return zero, false or null, except askYesNo, which
 * answers yes.
 */
#include <cstdio>

#include "engine/bitmap/runtime/jq_global.h"

namespace JQ {

size_t formatMemoryWarning(int32_t level, int32_t given, int32_t total, char* out,
                           size_t capacity) {
    // With no room at all, even the terminator written by the default case would not fit.
    if (capacity == 0) return 0;
    int n = 0;
    switch (level) {
        case 0:
            n = std::snprintf(out, capacity, "%s", "作業用メモリが不足しています。");
            break;
        case 1:
            n = std::snprintf(
                out, capacity,
                "メモリ不足です。必要なデータを保護し終了して下さい。警告レベル=%d / %d\n", given,
                total);
            break;
        case 2:
            n = std::snprintf(out, capacity, "%s",
                              "メモリが極端に不足しています。ただちに終了して下さい。");
            break;
        default:
            // n stays 0 here, which makes warnMemory show nothing.
            out[0] = 0;
            break;
    }
    // snprintf reports the untruncated length, so a result of capacity or more means the text was
    // cut.
    return n < 0 ? 0 : static_cast<size_t>(n);
}

JQGlobal::Env::~Env() = default;
void JQGlobal::Env::showInfo(const char*) {}
bool JQGlobal::Env::askYesNo(const char*) {
    return true;
}
void JQGlobal::Env::warnMemory(int32_t level, int32_t given, int32_t total) {
    // On the stack: the heap is exhausted already. UTF-8 needs more than the original 100 bytes.
    char text[kMemoryWarningCapacity];
    if (formatMemoryWarning(level, given, total, text, sizeof text) > 0) showError(text);
}
// Zero tells the allocator that nothing was released.
int32_t JQGlobal::Env::freeMemory(size_t) {
    return 0;
}
void JQGlobal::Env::showError(const char*) {}
FBitmap* JQGlobal::Env::textToMask(String) {
    return nullptr;
}
int32_t JQGlobal::Env::clock() {
    return 0;
}
bool JQGlobal::Env::capsLock() {
    return false;
}
int32_t JQGlobal::Env::mapKey(int32_t) {
    return 0;
}
bool JQGlobal::Env::clipboardHasImage() {
    return false;
}
FBitmap* JQGlobal::Env::pasteImage(void*) {
    return nullptr;
}
bool JQGlobal::Env::copyImage(FBitmap*, int32_t, void*, bool) {
    return false;
}
void JQGlobal::Env::copyImage2(FBitmap*, int32_t) {}
bool JQGlobal::Env::clipboardImageInfo(void*, int32_t*, int32_t*, int32_t*) {
    return false;
}
void JQGlobal::Env::createFont(const char*, int32_t, bool, int32_t) {}
void JQGlobal::Env::glyphOutline(uint32_t, TmpPolyPolygon&, float*) {}

}  // namespace JQ
