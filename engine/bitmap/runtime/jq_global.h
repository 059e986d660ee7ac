#pragma once
// The library's global object: start-up tables, processor feature flags, the host environment
// and the idle step. One instance, JQ::jqGlobal, constant-initialised so that every static
// constructor of the program may already use it.

#include <cstddef>
#include <cstdint>

#include "engine/bitmap/runtime/jq_allocator.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/jq_string.h"

class TmpPolyPolygon;  // float polygons of the vector-path code

namespace JQ {

class FBitmap;

class JQGlobal {
  public:
    class Env;

    // One usage table swept by the idle step (the 8-bit and 16-bit super-tile tables).
    class IdleSweeper {
      public:
        virtual ~IdleSweeper() = default;
        // Gives every block waiting in the table's deferred-free ring back to its chunk.
        virtual void drainDeferredFree() {}
        // Starts a new sweep from the table's cursor.
        virtual void restartSweep() {}
        // Packs at most one idle super-tile; true while work may remain.
        virtual bool sweepStep() = 0;
    };
    enum class IdleTable { tiles8 = 0, tiles16 = 1 };

    // floor(0xFFFF0000 / j) mod 65536 for j = 0x8000 .. 0xFFFF, at index j - 0x8000.
    uint16_t reciprocalTable[32768];
    int32_t noiseCursorA;        // 0 .. 1023
    int32_t noiseCursorB;        // 0 .. 1022
    uint16_t noiseTableA[1024];  // values 0 .. 1023
    uint16_t noiseTableB[1023];  // values 0 .. 1023; coprime length with table A
    char cmmFileName[256];       // colour-matching table file read by init
    int32_t mmxFlags[2];         // [0] MMX paths enabled, [1] MMX present
    int32_t sseFlags[2];         // [0] integer-SSE paths enabled, [1] integer-SSE present

    // Tables and name; the feature flags start cleared (applyProcessorFeatures sets them).
    constexpr JQGlobal();

    // Sets the flags from the processor feature word (run once by static construction).
    void applyProcessorFeatures(uint32_t featureWord);

    // Next noise value 0 .. 65535 from both tables; advances both cursors.
    uint16_t nextNoise();

    // Start-up: stores the environment, allocates the reserve and installs the colour tables.
    static void init(Env* environment);
    static Env* environment();
    // Registers the environment alone (init without its other steps): for tests.
    static void setEnvironment(Env* environment);
    // Installs the colour-matching tables from a file name; set by the colour code.
    using CmmInstaller = void (*)(const char* fileName);
    static void setCmmInstaller(CmmInstaller installer);

    // Forwarding entry points; without an environment they do nothing.
    static void showInfo(const char* text);
    static void showError(const char* text);
    static int32_t clock();
    static bool capsLock();
    static int32_t mapKey(int32_t virtualKey);
    static bool clipboardHasImage();
    static FBitmap* pasteImage(void* window);
    static bool copyImage(FBitmap* bitmap, int32_t resolution, void* window, bool markAsOwn);
    static void copyImage2(FBitmap* bitmap, int32_t resolution);
    static bool clipboardImageInfo(void* window, int32_t* width, int32_t* height,
                                   int32_t* resolution);
    static void createFont(const char* face, int32_t height, bool italic, int32_t segmentLength);
    static void glyphOutline(uint32_t character, TmpPolyPolygon& outline, float* advance);

    // Idle step: true while idle work remains.
    static bool idle(bool restart);
    static int32_t idleCalls();
    static void setIdleSweeper(IdleTable table, IdleSweeper* sweeper);

    // Buffers wanted for the shared ring of composite buffers, and whether still to apply.
    using TileGroupCacheResizer = void (*)(int32_t count);
    static void setTileGroupCacheResizer(TileGroupCacheResizer resizer);
    static TileGroupCacheResizer tileGroupCacheResizer();
    static void setTileGroupCacheSize(int32_t count);
    // Applies the wanted size once (called by the first bitmap node made).
    static void applyPendingTileGroupCacheSize();
    static int32_t tileGroupCacheWanted();
    static bool tileGroupCachePending();
};

// The host environment. The base class gives the default of each operation.
class JQGlobal::Env {
  public:
    virtual ~Env();
    virtual void showInfo(const char* text);
    virtual bool askYesNo(const char* text);  // default true
    // level 0 work memory short, 1 reserve block given back (given / total), 2 exhausted.
    virtual void warnMemory(int32_t level, int32_t given, int32_t total);
    // Releases memory if it can; non-zero when it did, so the allocator retries.
    virtual int32_t freeMemory(size_t bytesNeeded);
    virtual void showError(const char* text);
    virtual FBitmap* textToMask(String text);  // an 8-bit plane owned by the caller, or null
    virtual int32_t clock();                   // monotonic milliseconds
    virtual bool capsLock();
    virtual int32_t mapKey(int32_t virtualKey);
    virtual bool clipboardHasImage();
    virtual FBitmap* pasteImage(void* window);
    // The image goes out with the resolution (dots per inch) of the document it came from.
    virtual bool copyImage(FBitmap* bitmap, int32_t resolution, void* window, bool markAsOwn);
    virtual void copyImage2(FBitmap* bitmap, int32_t resolution);
    virtual bool clipboardImageInfo(void* window, int32_t* width, int32_t* height,
                                    int32_t* resolution);
    virtual void createFont(const char* face, int32_t height, bool italic, int32_t segmentLength);
    virtual void glyphOutline(uint32_t character, TmpPolyPolygon& outline, float* advance);
};

// Formats the text warnMemory shows for a level into out without allocating; returns its
// length, 0 for an unknown level.
inline constexpr size_t kMemoryWarningCapacity = 200;
size_t formatMemoryWarning(int32_t level, int32_t given, int32_t total, char* out, size_t capacity);

// The processor feature word by the start-up rule: 0 unless the processor type is 586.
uint32_t cpuFeatures(int32_t processorType, uint32_t cpuidLeaf1Edx);
// The processor type the system reports (586 for the Pentium class).
int32_t systemProcessorType();
// The feature word of this machine.
uint32_t cpuFeatures();
inline constexpr uint32_t kFeatureMmx = 1u << 23;
inline constexpr uint32_t kFeatureSseA = 1u << 9;
inline constexpr uint32_t kFeatureSseB = 1u << 25;

// The noise generator of the start-up tables: the C library's unseeded rand().
class StartupRand {
  public:
    constexpr int32_t next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int32_t>((state_ >> 16) & 0x7FFF);
    }

  private:
    uint32_t state_ = 1;
};

constexpr JQGlobal::JQGlobal()
    : reciprocalTable{},
      noiseCursorA(0),
      noiseCursorB(0),
      noiseTableA{},
      noiseTableB{},
      cmmFileName{},
      mmxFlags{0, 0},
      sseFlags{0, 0} {
    StartupRand rand;
    for (auto& v : noiseTableA) v = static_cast<uint16_t>(rand.next() * 1023 / 32767);
    for (auto& v : noiseTableB) v = static_cast<uint16_t>(rand.next() * 1023 / 32767);
    for (uint32_t j = 0x8000; j <= 0xFFFF; ++j)
        reciprocalTable[j - 0x8000] = static_cast<uint16_t>(0xFFFF0000u / j);
    const char name[] = "defaultCMM.ycm";
    for (size_t i = 0; i < sizeof name; ++i) cmmFileName[i] = name[i];
}

extern JQGlobal jqGlobal;

// The enabled words of the feature flags: every SIMD path of the library asks these.
inline bool mmxPathsEnabled() {
    return jqGlobal.mmxFlags[0] != 0;
}
inline bool integerSsePathsEnabled() {
    return jqGlobal.sseFlags[0] != 0;
}

}  // namespace JQ
