// The host callbacks and suites a plug-in reaches through its record. They run inside the
// plug-in's frames, so none lets an exception out, and every token, size and pointer the
// plug-in passes is checked first.

#include <algorithm>
#include <cstring>

#include "engine/bitmap/runtime/jq_err.h"
#include "engine/filter/plugin/filter_ps_plugin.h"
#include "engine/filter/plugin/plugin_colour_services.h"
#include "engine/filter/plugin/plugin_display.h"
#include "engine/filter/plugin/plugin_host_ui.h"
#include "engine/filter/plugin/plugin_module.h"
#include "engine/filter/plugin/plugin_run_state.h"
#include "engine/pinsel/engine.h"

namespace JQ::Pinsel {

namespace {

// The largest int32_t, reported as free space however much has been allocated.
constexpr int32_t kBufferSpace = 0x7FFFFFFF;
// What handleGetSize answers in place of a negative size.
constexpr int32_t kBlockSizeUnknown = 0;

template <typename R, typename Fn>
R guarded(R fallback, Fn&& fn) {
    // Runs the body and turns whatever it throws into the fallback, so the plug-in sees an
    // ordinary error value. R is named at the call because a lambda's own return type may differ
    // from the callback's.
    try {
        return fn();
    } catch (...) {
        return fallback;
    }
}

int16_t callbackAbort() {
    // Reports the flag that callbackProgress raises; with no active run the answer is 0, meaning
    // carry on.
    const PluginRunState* s = activePluginRun();
    return s && s->abortRequested ? 1 : 0;
}

void callbackProgress(int32_t done, int32_t total) {
    PluginRunState* s = activePluginRun();
    if (!s || !s->engine || total <= 0) return;  // no total: no step
    // Progress in thousandths: 30 of 200 gives 150. Widening to 64 bits first matters because done
    // * 1000 overflows 32 bits once done passes about 2.1 million.
    const int64_t position = static_cast<int64_t>(done) * 1000 / total;
    // Repeated or backward reports are dropped, so the position does not move back.
    if (position <= s->progressPosition) return;
    // The engine takes increments, not positions. From 100, a report of 150 steps by 50; from 990,
    // a report of 1200 is capped at 1000 and steps by 10.
    const auto step = static_cast<int32_t>(std::min<int64_t>(position, 1000) - s->progressPosition);
    // Reached when the position already stands at 1000 and the plug-in reports more than its
    // total.
    if (step <= 0) return;
    // Recorded before the engine is called, so a step that throws is not sent a second time.
    s->progressPosition += step;
    // The exception must not cross the plug-in's frames; it becomes a flag that the plug-in learns
    // of through callbackAbort.
    try {
        s->engine->step(step);
    } catch (Err) {
        s->abortRequested = true;  // the user cancelled through the progress display
    } catch (...) {
        s->abortRequested = true;
    }
}

void callbackProcessEvent(void*) {}

int16_t callbackAdvanceState() {
    return pluginAdvanceState();
}

int16_t callbackDisplayPixels(const L8bfPixelMap* source, const L8bfRect* srcRect, int32_t dstRow,
                              int32_t dstCol, L8bfDisplayTarget* target) {
    // Answers 0 whether or not something was drawn: null arguments and exceptions look the same to
    // the plug-in as success.
    return guarded<int16_t>(0, [&] {
        if (source && srcRect && target)
            drawPluginPixels(*source, *srcRect, dstRow, dstCol, *target);
        return int16_t{0};
    });
}

// ---- colour services ----

int16_t callbackColorServices(L8bfColorServicesInfo* info) {
    return guarded<int16_t>(-1, [&] {
        // May be null: the special-colour case alone reads the run, so the other selectors work
        // without one.
        PluginRunState* s = activePluginRun();
        if (!info) return int16_t{-1};
        PluginColourResult result;
        switch (info->selector) {
            case L8BF_COLOR_CHOOSE: {
                PluginColourResult rgb;
                // The chooser works on 8-bit RGB, so the plug-in's starting colour is converted
                // first. If that fails, no dialog opens and the record stays as it was.
                if (!convertPluginColour(info->sourceSpace, info->colorComponents, L8BF_SPACE_RGB,
                                         rgb))
                    break;
                PluginRgb8 colour{static_cast<uint8_t>(rgb.components[0]),
                                  static_cast<uint8_t>(rgb.components[1]),
                                  static_cast<uint8_t>(rgb.components[2])};
                // A refused dialog leaves the plug-in's components untouched. After acceptance the
                // choice is read back from the same variable.
                if (!pluginHostUi().chooseColour(colour)) break;
                // RGB fills three of the four components; the last is set to 0 so that no stray
                // value is converted.
                const int16_t chosen[4] = {colour.red, colour.green, colour.blue, 0};
                if (convertPluginColour(L8BF_SPACE_RGB, chosen, info->resultSpace, result))
                    std::copy(result.components, result.components + 4, info->colorComponents);
                break;
            }
            case L8BF_COLOR_CONVERT:
                if (convertPluginColour(info->sourceSpace, info->colorComponents, info->resultSpace,
                                        result)) {
                    std::copy(result.components, result.components + 4, info->colorComponents);
                    // Written for an out-of-gamut result alone, and when the plug-in marked the
                    // field as valid; otherwise its value stays.
                    if (info->resultGamutInfoValid && !result.inGamut) info->resultInGamut = 0;
                }
                break;
            case L8BF_COLOR_SAMPLE_POINT: {
                const PluginRgb8 c =
                    pluginHostUi().sampleScreen(info->samplePoint.h, info->samplePoint.v);
                const int16_t sampled[4] = {c.red, c.green, c.blue, 0};
                if (convertPluginColour(L8BF_SPACE_RGB, sampled, info->resultSpace, result))
                    std::copy(result.components, result.components + 4, info->colorComponents);
                break;
            }
            case L8BF_COLOR_GET_SPECIAL: {
                if (!s) break;
                // ID 0 selects the foreground and other values the background. The components are
                // handed over as the record holds them, without conversion to resultSpace.
                const L8bfRGBColor& c =
                    info->specialColorID == 0 ? s->record.foreground : s->record.background;
                info->colorComponents[0] = static_cast<int16_t>(c.red);
                info->colorComponents[1] = static_cast<int16_t>(c.green);
                info->colorComponents[2] = static_cast<int16_t>(c.blue);
                info->colorComponents[3] = 0;
                break;
            }
            default:
                break;
        }
        return int16_t{-1};  // answered -1 in every case, even after the dialog's OK
    });
}

// ---- properties ----

PluginRgb8 interfaceColourAt(int32_t index) {
    PluginHostUi& ui = pluginHostUi();
    // Some indices have fixed colours and others follow the host's interface colours, so the
    // answers can differ with the host's look.
    switch (index) {
        case 0:
        case 3:
        case 10:
            return {0xFF, 0xFF, 0xFF};
        case 1:
        case 4:
        case 5:
            return ui.interfaceColour(PluginUiColour::face);
        case 2:
            return ui.interfaceColour(PluginUiColour::shadow);
        case 6:
            return {0x60, 0x60, 0x60};
        case 8:
            return ui.interfaceColour(PluginUiColour::light);
        case 9:
            return ui.interfaceColour(PluginUiColour::highlight);
        case 11:
        case 12:
            return ui.interfaceColour(PluginUiColour::darkShadow);
        case 15:
            return {0xFF, 0, 0};
        // Indices without a case of their own, such as 7, 13 and negative values, are answered
        // with black.
        default:
            return {0, 0, 0};
    }
}

int16_t callbackGetProperty(uint32_t, uint32_t key, int32_t index, intptr_t* simple,
                            L8bfHandle* complex) {
    return guarded<int16_t>(-1, [&]() -> int16_t {
        PluginRunState* s = activePluginRun();
        // A null result pointer is tolerated: the value is dropped and the property still reports
        // success.
        const auto setSimple = [&](intptr_t v) {
            if (simple) *simple = v;
        };
        switch (key) {
            case L8BF_CODE('c', 'l', 'p', 'a'):
            case L8BF_CODE('t', 'g', 'p', 'a'):
            case L8BF_CODE('w', 'k', 'p', 'a'):
                setSimple(-1);
                return 0;
            case L8BF_CODE('i', 'c', 'l', 'r'): {
                // This colour travels in a handle, so it needs both a run to own the block and a
                // place to store the handle.
                if (!s || !complex) return -1;
                const PluginRgb8 c = interfaceColourAt(index);
                // A zero byte leads, then red, green and blue: index 15 gives 0, 0xFF, 0, 0.
                const uint8_t bytes[4] = {0, c.red, c.green, c.blue};
                *complex = s->handles.allocateCopy(bytes, sizeof bytes);
                return 0;
            }
            case L8BF_CODE('i', 'n', 't', 'p'):
                setSimple(2);
                return 0;
            case L8BF_CODE('m', 'o', 'd', 'e'):
                setSimple(s ? s->record.imageMode : 0);
                return 0;
            case L8BF_CODE('n', 'm', 'p', 'a'):
                setSimple(0);
                return 0;
            case L8BF_CODE('n', 'u', 'c', 'h'): {
                // The count comes from the target layer, so without one the property is refused
                // rather than answered with a guess.
                if (!s || !s->target) return -1;
                const FBitmap& layer = *s->target;
                // Three colour planes with an opaque plane and a mask give 5.
                setSimple(s->colourPlanes + (layer.opequePlane ? 1 : 0) + (layer.mask ? 1 : 0));
                return 0;
            }
            default:
                return -1;
        }
    });
}

int16_t callbackSetProperty(uint32_t, uint32_t key, int32_t, intptr_t, L8bfHandle) {
    // One key is accepted, though its value is not stored; other keys are refused.
    return key == L8BF_CODE('w', 't', 'c', 'h') ? 0 : -1;
}

// ---- buffer suite ----

int16_t bufferAllocate(int32_t size, L8bfBufferId* id) {
    return guarded<int16_t>(L8BF_ERR_MEM_FULL, [&]() -> int16_t {
        PluginRunState* s = activePluginRun();
        // Checked before allocating, so no block is made whose token could not be handed back.
        if (!s || !id) return L8BF_ERR_PARAM;
        const uint64_t token = s->handles.allocate(size);
        // Token 0 stands for a failed allocation, so it is turned into an error and not stored in
        // *id.
        if (token == 0) return L8BF_ERR_MEM_FULL;
        *id = token;
        return L8BF_NO_ERR;
    });
}

void* bufferLock(L8bfBufferId id, uint8_t) {
    PluginRunState* s = activePluginRun();
    // Buffers live in the same table as handles. Locking is a plain lookup without a count, which
    // is why bufferUnlock has nothing to undo.
    return s ? s->handles.data(id) : nullptr;
}

void bufferUnlock(L8bfBufferId) {}

void bufferFree(L8bfBufferId id) {
    if (PluginRunState* s = activePluginRun()) s->handles.release(id);
}

int32_t bufferSpace() {
    return kBufferSpace;
}

// ---- handle suite ----

L8bfHandle handleNew(int32_t size) {
    return guarded<L8bfHandle>(0, [&] {
        PluginRunState* s = activePluginRun();
        // 0 is the one failure value here: no run, a failed allocation and an exception all end in
        // it.
        return s ? s->handles.allocate(size) : L8bfHandle{0};
    });
}

void handleDispose(L8bfHandle h) {
    if (PluginRunState* s = activePluginRun(); s && h != 0) s->handles.release(h);
}

int32_t handleGetSize(L8bfHandle h) {
    PluginRunState* s = activePluginRun();
    // No run counts as -1, so it falls into the same answer as a negative size from the table. A
    // returned 0 therefore does not prove that the handle is valid.
    const int64_t size = s ? s->handles.size(h) : -1;
    return size < 0 ? kBlockSizeUnknown : static_cast<int32_t>(size);
}

int16_t handleSetSize(L8bfHandle h, int32_t size) {
    return guarded<int16_t>(-1, [&]() -> int16_t {
        PluginRunState* s = activePluginRun();
        // An unknown handle is told apart from a failed resize: the first gives -1, the second the
        // memory error.
        if (!s || !s->handles.contains(h)) return -1;
        return s->handles.resize(h, size) ? 0 : L8BF_ERR_MEM_FULL;
    });
}

void* handleLock(L8bfHandle h, uint8_t) {
    PluginRunState* s = activePluginRun();
    return s ? s->handles.data(h) : nullptr;
}

void handleUnlock(L8bfHandle) {}
void handleRecoverSpace(int32_t) {}

// ---- resource suite ----

int16_t resourceCount(uint32_t type) {
    PluginRunState* s = activePluginRun();
    if (!s || !s->module) return 0;
    int32_t count = 0;
    for (const PluginResource& r : s->module->resources())
        if (r.type == type) ++count;
    // The result is 16 bits wide: 40000 matches are reported as 32767 instead of turning negative.
    return static_cast<int16_t>(std::min(count, 0x7FFF));
}

L8bfHandle resourceGet(uint32_t type, int16_t index) {
    return guarded<L8bfHandle>(0, [&]() -> L8bfHandle {
        PluginRunState* s = activePluginRun();
        if (!s || !s->module) return 0;
        // The index is compared with the resource's id, not its position in the list; the first
        // match wins. The plug-in gets a handle in the run's table, to be released like its other
        // handles.
        for (const PluginResource& r : s->module->resources())
            if (r.type == type && r.id == index)
                return s->handles.allocateCopy(r.data.data(), static_cast<int64_t>(r.data.size()));
        return 0;
    });
}

// Deletion is ignored and, below, adding is refused, so the module's resource list stays as
// loaded.
void resourceDelete(uint32_t, int16_t) {}

int16_t resourceAdd(uint32_t, L8bfHandle) {
    return -1;
}

// ---- image services ----

int16_t interpolateNothing(const void*, void*, const L8bfRect*, const int32_t*, int16_t) {
    // Reports success without writing to the destination; both image-service slots point here.
    return 0;
}

// In these suites the second number equals the count of functions after it, here 5. The entries
// are positional, so a new function needs its place in the order and a raised count.
constexpr L8bfBufferProcs kBufferProcs{
    2, 5, bufferAllocate, bufferLock, bufferUnlock, bufferFree, bufferSpace};
constexpr L8bfHandleProcs kHandleProcs{1,
                                       7,
                                       handleNew,
                                       handleDispose,
                                       handleGetSize,
                                       handleSetSize,
                                       handleLock,
                                       handleUnlock,
                                       handleRecoverSpace};
constexpr L8bfResourceProcs kResourceProcs{
    3, 4, resourceCount, resourceGet, resourceDelete, resourceAdd};
constexpr L8bfImageServicesProcs kImageServicesProcs{1, 2, interpolateNothing, interpolateNothing};
constexpr L8bfPropertyProcs kPropertyProcs{1, 2, callbackGetProperty, callbackSetProperty};

}  // namespace

void fillPluginCallbacks(FilterRecord& r) {
    // The callbacks find their state through activePluginRun, not through this record, so the same
    // functions serve whichever run is active.
    r.abortProc = callbackAbort;
    r.progressProc = callbackProgress;
    r.processEvent = callbackProcessEvent;
    r.displayPixels = callbackDisplayPixels;
    r.advanceState = callbackAdvanceState;
    r.colorServices = callbackColorServices;
    // The same function also sits in the property suite, so both routes give the same answers.
    r.getPropertyObsolete = callbackGetProperty;
    // The record keeps pointers to the constant tables above, which last as long as the program,
    // so nothing has to be freed with it.
    r.bufferProcs = &kBufferProcs;
    r.handleProcs = &kHandleProcs;
    r.resourceProcs = &kResourceProcs;
    r.imageServicesProcs = &kImageServicesProcs;
    r.propertyProcs = &kPropertyProcs;
}

}  // namespace JQ::Pinsel
