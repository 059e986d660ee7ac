/*
 * Drives a plug-in module through its selectors against an in-memory image and serves the
 * callbacks it makes meanwhile. The run fills a fresh record with the callback tables, and the
 * plug-in steers the loop by the rectangles it leaves in that record. Each advance collects the
 * previous output and then hands out new buffers. The callbacks get no context, so they reach
 * their state through one file-wide pointer that the constructor sets; a host must therefore exist
 * before any callback runs, and only one should be alive at a time.
 */
#include "tests/engine/filter/plugin/runner/runner_fake_host.h"

#include <cstring>

namespace runnertest {

namespace {

FakeHost* fakeHostNow = nullptr;

// A zeroed rectangle counts as empty, since its top equals its bottom. That is how a request for
// nothing is recognised.
bool fakeRectEmpty(const L8bfRect& r) {
    return r.top >= r.bottom || r.left >= r.right;
}

// Takes the output of the last advance as a whole buffer, not just the requested rectangle.
// Clearing lastOut afterwards means one output is collected only once.
void fakeWriteBack(FakeHost& h) {
    if (!fakeRectEmpty(h.lastOut) && !h.outBuffer.empty()) h.written = h.outBuffer;
    h.lastOut = L8bfRect{};
}

int16_t fakeAdvance() {
    FakeHost& h = fakeHost();
    FilterRecord& r = h.record;
    // Must come before the output buffer is refilled below, or the bytes the plug-in has just
    // produced would be lost.
    fakeWriteBack(h);
    r.inData = nullptr;
    r.outData = nullptr;
    if (!fakeRectEmpty(r.inRect)) {
        // The whole image whatever the rectangle: the probe asks for the filter rectangle.
        h.inBuffer = h.image;
        r.inData = h.inBuffer.data();
        // 3 columns of 3 interleaved planes give 9 bytes a row, so the sample at row 1, column 2,
        // plane 1 lies at 9 + 6 + 1 = 16.
        r.inRowBytes = FakeHost::kCols * FakeHost::kPlanes;
        r.inColumnBytes = FakeHost::kPlanes;
        r.inPlaneBytes = 1;
    }
    if (!fakeRectEmpty(r.outRect)) {
        // The buffer starts as 0x11 throughout, not as a copy of the image, so bytes the plug-in
        // leaves alone show up as 0x11 in the written output.
        h.outBuffer.assign(h.image.size(), 0x11);
        r.outData = h.outBuffer.data();
        r.outRowBytes = FakeHost::kCols * FakeHost::kPlanes;
        r.outColumnBytes = FakeHost::kPlanes;
        r.outPlaneBytes = 1;
        h.lastOut = r.outRect;
    }
    return 0;
}

int16_t fakeAbort() {
    return 0;
}
void fakeProgress(int32_t done, int32_t total) {
    fakeHost().progress.emplace_back(done, total);
}
void fakeProcessEvent(void*) {}

int16_t fakeDisplayPixels(const L8bfPixelMap* map, const L8bfRect* area, int32_t row, int32_t col,
                          L8bfDisplayTarget* target) {
    FakeHost& h = fakeHost();
    // Holds the verdict on the latest call only, and is set before the position check, so a
    // refused draw still updates it.
    h.drawnPixelSeen = map->imageMode == L8BF_IMAGE_RGB && map->bounds.bottom == 1 &&
                       map->bounds.right == 1 && area->bottom == 1 && area->right == 1 &&
                       map->baseAddr[0] == 10 && map->baseAddr[1] == 20 && map->baseAddr[2] == 30;
    if (row < 0 || row >= target->height || col < 0 || col >= target->width) return L8BF_ERR_PARAM;
    // The target has 4 bytes a pixel: row 1, column 2 starts at rowBytes + 8. Three colour bytes
    // are copied and the fourth is set to 255.
    uint8_t* px = target->pixels + row * target->rowBytes + col * 4;
    std::memcpy(px, map->baseAddr, 3);
    px[3] = 255;
    return 0;
}

int16_t fakeColorServices(L8bfColorServicesInfo* info) {
    if (info->selector == L8BF_COLOR_GET_SPECIAL) info->colorComponents[0] = 0x1234;
    return -1;
}

L8bfHandle fakeNewHandle(int32_t size) {
    FakeHost& h = fakeHost();
    // Token 0 means refusal; real tokens start at 100. The limit is 0 until the run sets it to
    // 1000, so before that only a size of 0 succeeds.
    if (size < 0 || size > h.record.maxSpace) return 0;
    h.handles[h.nextToken] = std::vector<uint8_t>(size_t(size), 0);
    // Handles and buffers draw from the same counter, so a handle and a buffer never share a
    // number.
    return h.nextToken++;
}
void fakeDisposeHandle(L8bfHandle handle) {
    fakeHost().handles.erase(handle);
}
int32_t fakeHandleSize(L8bfHandle handle) {
    auto& all = fakeHost().handles;
    auto it = all.find(handle);
    return it == all.end() ? 0 : int32_t(it->second.size());
}
int16_t fakeSetHandleSize(L8bfHandle handle, int32_t size) {
    auto& all = fakeHost().handles;
    auto it = all.find(handle);
    if (it == all.end()) return L8BF_ERR_FAILED;
    // Growing keeps the old bytes and appends zeros, but may move the storage, so a pointer from
    // an earlier lock must be fetched again.
    it->second.resize(size_t(size));
    return 0;
}
void* fakeLockHandle(L8bfHandle handle, uint8_t) {
    auto& all = fakeHost().handles;
    auto it = all.find(handle);
    return it == all.end() ? nullptr : it->second.data();
}
void fakeUnlockHandle(L8bfHandle) {}
void fakeRecoverSpace(int32_t) {}

int16_t fakeAllocateBuffer(int32_t size, L8bfBufferId* id) {
    FakeHost& h = fakeHost();
    if (size < 0 || size > h.record.maxSpace) return L8BF_ERR_MEM_FULL;
    h.buffers[h.nextToken] = std::vector<uint8_t>(size_t(size), 0);
    *id = h.nextToken++;
    return 0;
}
void* fakeLockBuffer(L8bfBufferId id, uint8_t) {
    auto& all = fakeHost().buffers;
    auto it = all.find(id);
    return it == all.end() ? nullptr : it->second.data();
}
void fakeUnlockBuffer(L8bfBufferId) {}
void fakeFreeBuffer(L8bfBufferId id) {
    fakeHost().buffers.erase(id);
}
int32_t fakeBufferSpace() {
    return 0x7FFFFFFF;
}

int16_t fakeCountResources(uint32_t type) {
    return type == L8BF_CODE('T', 'E', 'X', 'T') ? 1 : 0;
}
L8bfHandle fakeGetResource(uint32_t type, int16_t index) {
    if (type != L8BF_CODE('T', 'E', 'X', 'T') || index != 7) return 0;
    // Each request makes a new handle, which stays in the table until it is disposed of.
    L8bfHandle handle = fakeNewHandle(5);
    std::memcpy(fakeLockHandle(handle, 0), "hello", 5);
    return handle;
}
void fakeDeleteResource(uint32_t, int16_t) {}
int16_t fakeAddResource(uint32_t, L8bfHandle) {
    return -1;
}

int16_t fakeGetProperty(uint32_t, uint32_t key, int32_t, intptr_t* simple, L8bfHandle*) {
    // Other keys fail and leave the caller's value untouched.
    if (key != L8BF_CODE('n', 'u', 'c', 'h')) return -1;
    *simple = 3;
    return 0;
}
int16_t fakeSetProperty(uint32_t, uint32_t key, int32_t, intptr_t, L8bfHandle) {
    return key == L8BF_CODE('w', 't', 'c', 'h') ? 0 : -1;
}
int16_t fakeInterpolate(const void*, void*, const L8bfRect*, const int32_t*, int16_t) {
    return 0;
}

// In each of these tables the second number equals the count of functions after it: 5 here, then
// 7, 4, 2 and 2. Keep them in step when adding one.
const L8bfBufferProcs fakeBufferProcs{
    2, 5, fakeAllocateBuffer, fakeLockBuffer, fakeUnlockBuffer, fakeFreeBuffer, fakeBufferSpace};
const L8bfHandleProcs fakeHandleProcs{1,
                                      7,
                                      fakeNewHandle,
                                      fakeDisposeHandle,
                                      fakeHandleSize,
                                      fakeSetHandleSize,
                                      fakeLockHandle,
                                      fakeUnlockHandle,
                                      fakeRecoverSpace};
const L8bfResourceProcs fakeResourceProcs{
    3, 4, fakeCountResources, fakeGetResource, fakeDeleteResource, fakeAddResource};
const L8bfImageServicesProcs fakeImageServices{1, 2, fakeInterpolate, fakeInterpolate};
const L8bfPropertyProcs fakePropertyProcs{1, 2, fakeGetProperty, fakeSetProperty};

}  // namespace

FakeHost& fakeHost() {
    return *fakeHostNow;
}

FakeHost::FakeHost() {
    fakeHostNow = this;
    // Gives 18 bytes from 5 to 17 * 13 + 5 = 226. Nothing wraps, so every sample is different and
    // a misplaced one can be noticed.
    for (int i = 0; i < kRows * kCols * kPlanes; ++i) image.push_back(uint8_t(i * 13 + 5));
}

FakeHost::~FakeHost() {
    fakeHostNow = nullptr;
}

std::vector<uint8_t> FakeHost::handleBytes(L8bfHandle h) const {
    auto it = handles.find(h);
    return it == handles.end() ? std::vector<uint8_t>() : it->second;
}

int16_t FakeHost::run(JQ::Pinsel::PluginModule& module, const std::string& entry) {
    // Saved across the reset of the record, so a second run on the same host starts with the
    // parameters the first one left.
    L8bfHandle parameters = record.parameters;
    record = FilterRecord{};
    record.size = sizeof record;
    record.interfaceVersion = L8BF_INTERFACE_VERSION;
    record.abortProc = fakeAbort;
    record.progressProc = fakeProgress;
    record.parameters = parameters;
    record.imageSize = {kRows, kCols};
    record.planes = kPlanes;
    record.filterRect = {0, 0, kRows, kCols};
    record.maxSpace = 1000;
    record.hostSig = L8BF_CODE('8', 'B', 'I', 'M');
    record.platformData = &platform;
    record.bufferProcs = &fakeBufferProcs;
    record.resourceProcs = &fakeResourceProcs;
    record.processEvent = fakeProcessEvent;
    record.displayPixels = fakeDisplayPixels;
    record.handleProcs = &fakeHandleProcs;
    record.advanceState = fakeAdvance;
    record.colorServices = fakeColorServices;
    record.getPropertyObsolete = fakeGetProperty;
    record.imageServicesProcs = &fakeImageServices;
    record.propertyProcs = &fakePropertyProcs;
    record.inputRate = record.maskRate = 0x10000;
    record.depth = 8;
    intptr_t data = 0;
    auto call = [&](int16_t selector) {
        int16_t result = module.callFilter(entry, selector, record, data);
        // Results are appended and not cleared between runs, so a second run adds to the list of
        // the first.
        selectorResults.push_back(result);
        return result;
    };
    int16_t result = call(L8BF_SELECTOR_PARAMETERS);
    if (result == 0) result = call(L8BF_SELECTOR_PREPARE);
    if (result == 0) result = call(L8BF_SELECTOR_START);
    while (result == 0) {
        if (fakeRectEmpty(record.inRect) && fakeRectEmpty(record.outRect)) {
            // No advance follows the last continue, so its output has to be collected here. A
            // failing selector leaves the loop without this step.
            fakeWriteBack(*this);
            break;
        }
        fakeAdvance();
        result = call(L8BF_SELECTOR_CONTINUE);
    }
    // Finish is called even after a failure, but its result counts only when everything before it
    // returned 0.
    int16_t finish = call(L8BF_SELECTOR_FINISH);
    return result != 0 ? result : finish;
}

}  // namespace runnertest
