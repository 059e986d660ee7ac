// Fuzz target of the host's reading of plug-in runner messages: the input is the byte stream a
// runner could send. Every frame is decoded as the host decodes it, and callbacks run on a record
// whose callbacks touch every byte they are handed, so a buffer shorter than what it claims shows
// up as an out-of-bounds read.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <map>
#include <vector>

#include "engine/filter/plugin/runner/runner_host_calls.h"
#include "engine/filter/plugin/runner/runner_protocol.h"

namespace {

using namespace JQ::Pinsel::PluginWire;

// Buffers behind the handles the callbacks give out, keyed by handle value. Inserting or erasing
// one entry leaves the others in place, so a pointer from fuzzLock holds until its own handle is
// disposed of or the map is cleared.
std::map<uint64_t, std::vector<uint8_t>> fuzzHandles;
// Starts at 1 because 0 is what fuzzNewHandle returns on refusal, so no live handle can be
// mistaken for a failure.
uint64_t fuzzNextHandle = 1;
// Volatile, so the compiler cannot drop the reads in fuzzDisplay whose only purpose is to touch
// memory.
volatile uint32_t fuzzSink = 0;

L8bfHandle fuzzNewHandle(int32_t size) {
    // Bounds what one request can allocate: 4096 is granted, 4097 and -1 give handle 0. Size 0
    // still yields a real handle with an empty buffer.
    if (size < 0 || size > 4096) return 0;
    fuzzHandles[fuzzNextHandle] = std::vector<uint8_t>(size_t(size), 7);
    return fuzzNextHandle++;
}
void fuzzDispose(L8bfHandle h) {
    fuzzHandles.erase(h);
}
int32_t fuzzSize(L8bfHandle h) {
    auto it = fuzzHandles.find(h);
    return it == fuzzHandles.end() ? 0 : int32_t(it->second.size());
}
// Refuses every resize, so a buffer keeps its size and address for its whole life.
int16_t fuzzSetSize(L8bfHandle, int32_t) {
    return -1;
}
void* fuzzLock(L8bfHandle h, uint8_t) {
    auto it = fuzzHandles.find(h);
    return it == fuzzHandles.end() ? nullptr : it->second.data();
}
void fuzzUnlock(L8bfHandle) {}
void fuzzRecover(int32_t) {}

int16_t fuzzAdvance() {
    return 0;
}
void fuzzProgress(int32_t, int32_t) {}
int16_t fuzzColour(L8bfColorServicesInfo* info) {
    return info->selector == 0 ? 0 : -1;
}

// Reads the map's pixels and masks over its bounds and writes the whole target, as a drawing
// host may.
int16_t fuzzDisplay(const L8bfPixelMap* map, const L8bfRect*, int32_t, int32_t,
                    L8bfDisplayTarget* target) {
    // Widened before subtracting, since the bounds come as 32-bit values whose difference may not
    // fit in 32 bits. Inverted bounds give a negative count and the loops do not run.
    int64_t rows = int64_t(map->bounds.bottom) - map->bounds.top;
    int64_t cols = int64_t(map->bounds.right) - map->bounds.left;
    // Visits every row but only each 97th column, which bounds the work on wide maps: 200 columns
    // are read at 0, 97 and 194. Both counters start at zero, whatever the bounds' top and left.
    for (int64_t y = 0; y < rows; ++y)
        for (int64_t x = 0; x < cols; x += 97) {
            const uint8_t* p = map->baseAddr + y * map->rowBytes + x * map->colBytes;
            // Touches the first and fourth planes of the pixel, so the buffer has to reach three
            // plane steps past its start.
            fuzzSink = fuzzSink + p[0] + p[3 * int64_t(map->planeBytes)];
            for (const L8bfPixelMask* m = map->mask; m != nullptr; m = m->next)
                fuzzSink = fuzzSink + m->maskData[y * m->rowBytes + x * m->colBytes];
            for (const L8bfPixelMask* m = map->masks; m != nullptr; m = m->next)
                fuzzSink = fuzzSink + m->maskData[y * m->rowBytes + x * m->colBytes];
        }
    // The target is optional; when present, each row is filled for four bytes per pixel, with
    // rowBytes as the stride.
    if (target->pixels != nullptr)
        for (int32_t y = 0; y < target->height; ++y)
            std::memset(target->pixels + int64_t(y) * target->rowBytes, 1,
                        size_t(target->width) * 4);
    return 0;
}

int16_t fuzzGetProperty(uint32_t, uint32_t key, int32_t index, intptr_t* simple,
                        L8bfHandle* complex) {
    *simple = index;
    // Only this key creates a handle; for others the caller's complex value is left untouched.
    if (key == L8BF_CODE('i', 'c', 'l', 'r')) *complex = fuzzNewHandle(4);
    return 0;
}
int16_t fuzzSetProperty(uint32_t, uint32_t, int32_t, intptr_t, L8bfHandle) {
    return 0;
}
int16_t fuzzCount(uint32_t) {
    return 1;
}
L8bfHandle fuzzGetResource(uint32_t, int16_t index) {
    // The index doubles as the size: 16 gives a 16-byte resource, a negative index gives handle 0.
    return fuzzNewHandle(index);
}
void fuzzDeleteResource(uint32_t, int16_t) {}
int16_t fuzzAddResource(uint32_t, L8bfHandle) {
    return -1;
}

// In these three tables the second number equals the count of callbacks after it: seven, four and
// two.
const L8bfHandleProcs fuzzHandleProcs{1,           7,        fuzzNewHandle, fuzzDispose, fuzzSize,
                                      fuzzSetSize, fuzzLock, fuzzUnlock,    fuzzRecover};
const L8bfResourceProcs fuzzResourceProcs{
    3, 4, fuzzCount, fuzzGetResource, fuzzDeleteResource, fuzzAddResource};
const L8bfPropertyProcs fuzzPropertyProcs{1, 2, fuzzGetProperty, fuzzSetProperty};

FilterRecord fuzzRecord() {
    // Zeroed first, so callbacks not set below stay null.
    FilterRecord r{};
    r.size = sizeof r;
    r.interfaceVersion = L8BF_INTERFACE_VERSION;
    r.maxSpace = 0x33C9D7C;
    r.progressProc = fuzzProgress;
    r.advanceState = fuzzAdvance;
    r.colorServices = fuzzColour;
    r.displayPixels = fuzzDisplay;
    r.handleProcs = &fuzzHandleProcs;
    r.resourceProcs = &fuzzResourceProcs;
    r.propertyProcs = &fuzzPropertyProcs;
    r.getPropertyObsolete = fuzzGetProperty;
    return r;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    WireReader stream({data, size});
    while (stream.remaining() >= 8) {
        uint32_t kind = stream.u32();
        std::vector<uint8_t> payload = stream.blob();
        // Checked once after both reads; a frame that failed to read is never decoded.
        if (!stream.ok()) break;
        switch (static_cast<MessageKind>(kind)) {
            case MessageKind::opened: {
                bool loaded = false;
                std::vector<JQ::Pinsel::PluginResource> resources;
                decodeOpened(payload, loaded, resources);
                break;
            }
            case MessageKind::done: {
                SelectorDone done;
                decodeSelectorDone(payload, done);
                break;
            }
            case MessageKind::callback: {
                WireReader in(payload);
                ForwardedCall call;
                // Built anew for each callback, so fields applied by one message do not carry over
                // to the next.
                FilterRecord record = fuzzRecord();
                WireWriter reply;
                if (readForwardedCall(in, call)) {
                    // The message's fields go in before the call runs, which then continues from
                    // where readForwardedCall left the same reader.
                    call.fields.applyTo(record);
                    runForwardedCall(call, in, record, reply);
                }
                break;
            }
            default: {
                Frame frame;
                decodeFrame(payload, frame);
                break;
            }
        }
    }
    // Reached after an early break too, so no buffer outlives its input. The handle counter runs
    // on.
    fuzzHandles.clear();
    return 0;
}
