/*
 * Holds the single library object and the hooks around it: host environment, colour table
 * installer, idle sweepers and cache resizer. Feature flags are set during static construction;
 * init later connects the host and the reserve. The forwarding functions pass calls to the
 * registered environment or return a neutral value, and idle drives the sweepers. The hooks are
 * plain pointers without locking or ownership, so whatever they point to must outlive its
 * registration.
 */
#include "engine/bitmap/runtime/jq_global.h"

#if defined(__i386__)
#include <cpuid.h>
#include <xmmintrin.h>
#endif

namespace JQ {

constinit JQGlobal jqGlobal;

namespace {

constinit JQGlobal::Env* g_environment = nullptr;
constinit JQGlobal::CmmInstaller g_cmmInstaller = nullptr;
constinit uint32_t g_idleCalls = 0;
constinit JQGlobal::IdleSweeper* g_idleSweepers[2] = {nullptr, nullptr};
constinit JQGlobal::TileGroupCacheResizer g_tileGroupCacheResizer = nullptr;
constinit int32_t g_tileGroupCacheWanted = 20;
constinit bool g_tileGroupCachePending = true;

// Returns 0, meaning no features, when the processor does not offer leaf 1 or the build is not
// 32-bit x86.
uint32_t cpuidLeaf1Edx() {
#if defined(__i386__)
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d)) return d;
#endif
    return 0;
}

// Runs as a dynamic initialiser. Static constructors that run earlier can use jqGlobal, but see
// both feature flags still cleared.
[[maybe_unused]] const bool g_featuresApplied = [] {
    jqGlobal.applyProcessorFeatures(cpuFeatures());
    return true;
}();

}  // namespace

// Only a 32-bit x86 system reports the Pentium class.
int32_t systemProcessorType() {
#if defined(__i386__)
    return 586;
#elif defined(__x86_64__)
    return 8664;
#else
    return 0;
#endif
}

// The word counts only for type 586. An x86-64 build reports 8664, gets 0 here, and so leaves the
// MMX and SSE paths disabled.
uint32_t cpuFeatures(int32_t processorType, uint32_t cpuidLeaf1Edx) {
    return processorType == 586 ? cpuidLeaf1Edx : 0;
}

uint32_t cpuFeatures() {
    const int32_t type = systemProcessorType();
    return cpuFeatures(type, type == 586 ? cpuidLeaf1Edx() : 0);
}

void JQGlobal::applyProcessorFeatures(uint32_t featureWord) {
    // Cleared first, so a second call with a smaller word also turns paths off.
    mmxFlags[0] = mmxFlags[1] = 0;
    sseFlags[0] = sseFlags[1] = 0;
    if (featureWord & kFeatureMmx) mmxFlags[0] = mmxFlags[1] = 1;
    // Both bits, not bit 25 alone.
    if ((featureWord & kFeatureSseA) && (featureWord & kFeatureSseB)) {
        sseFlags[0] = sseFlags[1] = 1;
#if defined(__i386__)
        // Every SIMD exception masked and flush-to-zero on; rounding unchanged.
        _mm_setcsr(_mm_getcsr() | 0x9FBF);
#endif
    }
}

uint16_t JQGlobal::nextNoise() {
    // Cursors taken once and kept in range: two threads may draw noise at the same time.
    const int32_t a = noiseCursorA >= 0 && noiseCursorA <= 1023 ? noiseCursorA : 0;
    const int32_t b = noiseCursorB >= 0 && noiseCursorB <= 1022 ? noiseCursorB : 0;
    // Both values are at most 1023, so their XOR also fits in 10 bits.
    const uint32_t v = noiseTableA[a] ^ noiseTableB[b];
    noiseCursorA = a == 1023 ? 0 : a + 1;
    noiseCursorB = b == 1022 ? 0 : b + 1;
    // Stretches 0 .. 1023 to 0 .. 65535: 512 gives 33553920 / 1023 = 32799, and 1023 gives 65535.
    // The largest product, 67042305, fits in 32 bits. With table lengths 1024 and 1023, the cursor
    // pair repeats only after 1047552 draws.
    return static_cast<uint16_t>(v * 0xFFFF / 1023);
}

void JQGlobal::init(Env* environment) {
    // Stored before the reserve is allocated, because the allocator turns to the host when the
    // heap fails.
    g_environment = environment;
    allocReserveBlocks();
    // Runs only if setCmmInstaller was called before init; a later registration is not caught up.
    if (g_cmmInstaller) g_cmmInstaller(jqGlobal.cmmFileName);
}

JQGlobal::Env* JQGlobal::environment() {
    return g_environment;
}
void JQGlobal::setEnvironment(Env* environment) {
    g_environment = environment;
}
void JQGlobal::setCmmInstaller(CmmInstaller installer) {
    g_cmmInstaller = installer;
}

void JQGlobal::showInfo(const char* text) {
    if (g_environment) g_environment->showInfo(text);
}
void JQGlobal::showError(const char* text) {
    if (g_environment) g_environment->showError(text);
}
int32_t JQGlobal::clock() {
    return g_environment ? g_environment->clock() : 0;
}
bool JQGlobal::capsLock() {
    return g_environment ? g_environment->capsLock() : false;
}
int32_t JQGlobal::mapKey(int32_t virtualKey) {
    return g_environment ? g_environment->mapKey(virtualKey) : 0;
}
bool JQGlobal::clipboardHasImage() {
    return g_environment ? g_environment->clipboardHasImage() : false;
}
FBitmap* JQGlobal::pasteImage(void* window) {
    return g_environment ? g_environment->pasteImage(window) : nullptr;
}
bool JQGlobal::copyImage(FBitmap* bitmap, int32_t resolution, void* window, bool markAsOwn) {
    return g_environment ? g_environment->copyImage(bitmap, resolution, window, markAsOwn) : false;
}
void JQGlobal::copyImage2(FBitmap* bitmap, int32_t resolution) {
    if (g_environment) g_environment->copyImage2(bitmap, resolution);
}
bool JQGlobal::clipboardImageInfo(void* window, int32_t* width, int32_t* height,
                                  int32_t* resolution) {
    return g_environment ? g_environment->clipboardImageInfo(window, width, height, resolution)
                         : false;
}
void JQGlobal::createFont(const char* face, int32_t height, bool italic, int32_t segmentLength) {
    if (g_environment) g_environment->createFont(face, height, italic, segmentLength);
}
void JQGlobal::glyphOutline(uint32_t character, TmpPolyPolygon& outline, float* advance) {
    if (g_environment) g_environment->glyphOutline(character, outline, advance);
}

bool JQGlobal::idle(bool restart) {
    IdleSweeper* tiles8 = g_idleSweepers[0];
    IdleSweeper* tiles16 = g_idleSweepers[1];
    const uint32_t before = g_idleCalls++;
    // Tests the count before the increment, so the ring is drained on calls 64, 128 and so on,
    // ahead of any sweeping.
    if ((before & 63) == 63 && tiles8) tiles8->drainDeferredFree();
    // A restart follows new activity, which may have touched planes of either depth: both
    // tables sweep again (restarting the 8-bit table alone would leave new 16-bit tiles
    // unpacked for good once that table had reported no work).
    if (restart && tiles8) tiles8->restartSweep();
    if (restart && tiles16) tiles16->restartSweep();
    // The 16-bit table drains its own ring on every 64th of its own steps.
    const bool work8 = tiles8 ? tiles8->sweepStep() : false;
    // Both steps are stored before being combined. Calling sweepStep inside the || would skip the
    // 16-bit table for as long as the 8-bit one had work.
    const bool work16 = tiles16 ? tiles16->sweepStep() : false;
    return work8 || work16;
}

int32_t JQGlobal::idleCalls() {
    return static_cast<int32_t>(g_idleCalls);
}

// Null detaches a table. Detach a sweeper before destroying it, since idle calls any non-null
// entry.
void JQGlobal::setIdleSweeper(IdleTable table, IdleSweeper* sweeper) {
    g_idleSweepers[static_cast<int>(table)] = sweeper;
}

void JQGlobal::setTileGroupCacheResizer(TileGroupCacheResizer resizer) {
    g_tileGroupCacheResizer = resizer;
}

JQGlobal::TileGroupCacheResizer JQGlobal::tileGroupCacheResizer() {
    return g_tileGroupCacheResizer;
}

// A new count reaches the resizer at once, or is merely remembered if none is installed. The
// pending flag is untouched, so the first applyPendingTileGroupCacheSize still passes the count
// on. The count is stored last: if the resizer throws, the old one stays and the same request can
// be repeated.
void JQGlobal::setTileGroupCacheSize(int32_t count) {
    if (count == g_tileGroupCacheWanted) return;
    if (g_tileGroupCacheResizer) g_tileGroupCacheResizer(count);
    g_tileGroupCacheWanted = count;
}

void JQGlobal::applyPendingTileGroupCacheSize() {
    if (!g_tileGroupCachePending) return;
    if (g_tileGroupCacheResizer) g_tileGroupCacheResizer(g_tileGroupCacheWanted);
    // Cleared after the resizer returns, so a throw leaves the size pending. It is also cleared
    // when no resizer is installed, so register one before the first call.
    g_tileGroupCachePending = false;
}

int32_t JQGlobal::tileGroupCacheWanted() {
    return g_tileGroupCacheWanted;
}
bool JQGlobal::tileGroupCachePending() {
    return g_tileGroupCachePending;
}

}  // namespace JQ
