/* Calls every host callback and suite at start and reports the answers in its parameters. */
#include <string.h>

#include "callbacks_report.h"
#include "plugin_kit.h"

/* Static because the resource table keeps a pointer to its bytes after the constructor has
   returned. */
static KitPipl callbacksPipl;
L8BF_EXPORT L8bfResource lumicraft_8bf_resources[2];

/* Runs while the library is being loaded, so the exported table is filled before a host can look
   it up. The description must be built first, since the table copies its size, known only at run
   time. */
__attribute__((constructor)) static void callbacks_resources(void) {
    kit_pipl_filter(&callbacksPipl, "ReportCallbacks", "Callbacks", "Lumicraft Tests");
    const L8bfResource table[2] = {
        {L8BF_RESOURCE_PIPL, 16000, 0, callbacksPipl.bytes, callbacksPipl.size},
        {0, 0, 0, 0, 0},
    };
    memcpy(lumicraft_8bf_resources, table, sizeof table);
}

/* Joins four bytes with the first as the lowest, whatever the machine's byte order or the
   pointer's alignment: FF 00 00 00 gives 0x000000FF. The casts come before the shifts so that a
   high b[3] does not overflow a signed int. */
static uint32_t bytes4(const uint8_t* b) {
    return (uint32_t)b[0] | (uint32_t)b[1] << 8 | (uint32_t)b[2] << 16 | (uint32_t)b[3] << 24;
}

static void report_record(const FilterRecord* r, CallbacksReport* o) {
    o->recordSize = r->size;
    o->interfaceVersion = r->interfaceVersion;
    o->hostSig = r->hostSig;
    o->maxSpace = r->maxSpace;
    o->planes = r->planes;
    o->imageMode = r->imageMode;
    o->filterCase = r->filterCase;
    o->depth = r->depth;
    o->dummyPlaneValue = r->dummyPlaneValue;
    o->inputPadding = r->inputPadding;
    o->samplingSupport = r->samplingSupport;
    o->inputRate = r->inputRate;
    o->monitorGamma = r->monitor.gamma;
    o->imageHRes = r->imageHRes;
    o->imageHeight = r->imageSize.v;
    o->imageWidth = r->imageSize.h;
    o->inTileWidth = r->inTileWidth;
    o->inNonLayerPlanes = r->inNonLayerPlanes;
    o->inLayerPlanes = r->inLayerPlanes;
    o->inTransparencyMask = r->inTransparencyMask;
    o->autoMask = r->autoMask;
    o->haveMask = r->haveMask;
    o->foreColor = bytes4(r->foreColor);
    o->backColor = bytes4(r->backColor);
    o->foregroundRed = r->foreground.red;
    o->backgroundBlue = r->background.blue;
    /* The platform data may be absent; the report then says 0. */
    o->windowId = r->platformData ? r->platformData->windowId : 0;
}

/* Takes one buffer through its whole life, then asks for sizes and ids that cannot be served. A
   field whose step was skipped stays 0, because the caller cleared the report. */
static void report_buffers(const FilterRecord* r, CallbacksReport* o) {
    const L8bfBufferProcs* b = r->bufferProcs;
    L8bfBufferId id = 0;
    o->bufferSpace = b->space();
    o->bufferAllocate = b->allocate(64, &id);
    uint8_t* p = (uint8_t*)b->lock(id, 1);
    if (p) {
        /* Byte 63 is the last of the 64 asked for, so the full size has to be usable. */
        p[63] = 0x5A;
        /* Locks again without unlocking: the second pointer must show the byte just written. */
        o->bufferRoundTrip = ((uint8_t*)b->lock(id, 1))[63] == 0x5A;
    }
    b->unlock(id);
    b->free(id);
    L8bfBufferId unused = 0;
    /* One byte more than the host says it has. */
    o->bufferTooLarge = b->allocate(r->maxSpace + 1, &unused);
    o->bufferNegative = b->allocate(-5, &unused);
    /* The first id has just been freed and the second is an arbitrary number; the answer is 1 only
       if both locks give null. */
    o->bufferBogusLockNull = b->lock(id, 1) == 0 && b->lock(0xDEADBEEF, 1) == 0;
}

static void report_handles(const FilterRecord* r, CallbacksReport* o) {
    const L8bfHandleProcs* h = r->handleProcs;
    L8bfHandle handle = h->newHandle(10);
    o->handleSize = h->getSize(handle);
    uint8_t* p = (uint8_t*)h->lock(handle, 1);
    if (p) p[9] = 0x33;
    /* Grows the handle from 10 to 20 bytes. The block may move, so the old pointer is not used
       again and the handle is locked afresh below. */
    o->handleSetSize = h->setSize(handle, 20);
    o->handleSizeAfter = h->getSize(handle);
    p = (uint8_t*)h->lock(handle, 1);
    /* Byte 9 must survive the resize and byte 19, in the added part, must read as zero; a null
       pointer reports 0. */
    o->handleRoundTrip = p && p[9] == 0x33 && p[19] == 0;
    h->unlock(handle);
    h->disposeHandle(handle);
    /* From here the handle is already disposed of, so these calls show how the host answers for a
       handle it no longer knows. */
    o->handleBogusSize = h->getSize(handle);
    o->handleBogusLockNull = h->lock(handle, 1) == 0 && h->lock(0x123456789ULL, 1) == 0;
    o->handleBogusSetSize = h->setSize(0x42, 8);
    o->handleNoneSize = h->getSize(0);
    o->handleTooLarge = h->newHandle(r->maxSpace + 1) == 0 && h->newHandle(-1) == 0;
    /* Disposing of nothing or of an unknown handle returns no answer; the test is that the calls
       come back. */
    h->disposeHandle(0);
    h->disposeHandle(0x77);
    h->recoverSpace(100);
}

static void report_resources(const FilterRecord* r, CallbacksReport* o) {
    const L8bfResourceProcs* res = r->resourceProcs;
    o->resourceCount = res->countResources(L8BF_RESOURCE_PIPL);
    L8bfHandle got = res->getResource(L8BF_RESOURCE_PIPL, 16000);
    o->resourceSize = r->handleProcs->getSize(got);
    /* The handle got from getResource() is the caller's to dispose of, once its size has been
       read. */
    r->handleProcs->disposeHandle(got);
    o->resourceMissingNull = res->getResource(L8BF_RESOURCE_PIPL, 99) == 0;
    /* Comes after the count and the fetch, which need the resource in place. */
    res->deleteResource(L8BF_RESOURCE_PIPL, 16000);
    o->resourceAdd = res->addResource(L8BF_RESOURCE_PIPL, 0);
}

static void report_properties(const FilterRecord* r, CallbacksReport* o) {
    const L8bfPropertyProcs* pp = r->propertyProcs;
    const uint32_t sig = L8BF_CODE('8', 'B', 'I', 'M');
    intptr_t v = 0;
    L8bfHandle complex = 0;
    o->nuchResult = pp->getProperty(sig, L8BF_CODE('n', 'u', 'c', 'h'), 0, &v, &complex);
    o->nuch = (int32_t)v;
    pp->getProperty(sig, L8BF_CODE('m', 'o', 'd', 'e'), 0, &v, &complex);
    o->modeValue = (int32_t)v;
    pp->getProperty(sig, L8BF_CODE('i', 'n', 't', 'p'), 0, &v, &complex);
    o->intp = (int32_t)v;
    /* A non-zero start value tells an answer of 0 from a host that left v alone. */
    v = 7;
    pp->getProperty(sig, L8BF_CODE('n', 'm', 'p', 'a'), 0, &v, &complex);
    o->nmpa = (int32_t)v;
    /* The same kind of question through the older entry point, which takes the same arguments. */
    r->getPropertyObsolete(sig, L8BF_CODE('c', 'l', 'p', 'a'), 0, &v, &complex);
    o->clpa = (int32_t)v;
    o->unknownKey = pp->getProperty(sig, L8BF_CODE('z', 'z', 'z', 'z'), 0, &v, &complex);
    o->setWtch = pp->setProperty(sig, L8BF_CODE('w', 't', 'c', 'h'), 0, 1, 0);
    o->setOther = pp->setProperty(sig, L8BF_CODE('n', 'u', 'c', 'h'), 0, 1, 0);
    /* Cleared so that the size read below cannot come from a handle left by an earlier query. */
    complex = 0;
    o->iclrResult = pp->getProperty(sig, L8BF_CODE('i', 'c', 'l', 'r'), 0, &v, &complex);
    o->iclrSize = r->handleProcs->getSize(complex);
    const uint8_t* white = (const uint8_t*)r->handleProcs->lock(complex, 0);
    if (white) o->iclrWhite = bytes4(white);
    /* Index 15 instead of 0 picks another entry of the same property; only its first four bytes
       are reported. */
    pp->getProperty(sig, L8BF_CODE('i', 'c', 'l', 'r'), 15, &v, &complex);
    const uint8_t* red = (const uint8_t*)r->handleProcs->lock(complex, 0);
    if (red) o->iclrRed = bytes4(red);
}

static void report_colours(const FilterRecord* r, CallbacksReport* o) {
    L8bfColorServicesInfo info;
    memset(&info, 0, sizeof info);
    info.infoSize = sizeof info;
    info.selector = L8BF_COLOR_CONVERT;
    info.sourceSpace = L8BF_SPACE_RGB;
    info.resultSpace = L8BF_SPACE_GRAY;
    /* Only the first component is set, so the source is pure red and the grey comes from red
       alone. */
    info.colorComponents[0] = 255;
    o->convertResult = r->colorServices(&info);
    o->convertGrey = info.colorComponents[0];

    /* Cleared between requests, so that no component of the last answer can pass for part of the
       next one. */
    memset(&info, 0, sizeof info);
    info.selector = L8BF_COLOR_CHOOSE;
    info.sourceSpace = L8BF_SPACE_RGB;
    info.resultSpace = L8BF_SPACE_RGB;
    info.colorComponents[0] = 1;
    o->chooseResult = r->colorServices(&info);
    o->chosenRed = info.colorComponents[0];
    o->chosenGreen = info.colorComponents[1];
    o->chosenBlue = info.colorComponents[2];

    memset(&info, 0, sizeof info);
    info.selector = L8BF_COLOR_GET_SPECIAL;
    info.specialColorID = 0;
    o->specialResult = r->colorServices(&info);
    /* Keeps the low 16 bits, so a component stored as negative is reported as 32768..65535. */
    o->specialRed = (uint16_t)info.colorComponents[0];

    memset(&info, 0, sizeof info);
    info.selector = L8BF_COLOR_SAMPLE_POINT;
    info.resultSpace = L8BF_SPACE_RGB;
    /* The two coordinates differ, so a host that swaps them samples another point. */
    info.samplePoint.h = 5;
    info.samplePoint.v = 6;
    o->sampleResult = r->colorServices(&info);
    o->sampleGreen = info.colorComponents[1];
}

/* Shows one row of two RGB pixels on a 2 x 2 target of four bytes per pixel, cleared beforehand so
   that untouched bytes read as 0. */
static void report_display(const FilterRecord* r, CallbacksReport* o) {
    static const uint8_t rgb[2 * 3] = {10, 20, 30, 200, 100, 50};
    uint8_t pixels[2 * 2 * 4];
    memset(pixels, 0, sizeof pixels);
    L8bfDisplayTarget target = {2, 2, 8, pixels};
    L8bfPixelMap map;
    memset(&map, 0, sizeof map);
    map.version = 1;
    map.bounds.bottom = 1;
    map.bounds.right = 2;
    map.imageMode = L8BF_IMAGE_RGB;
    /* Component c of pixel x lies at x * 3 + c, so the red of pixel 1 is rgb[3], 200; a row takes
       2 * 3 = 6 bytes. */
    map.rowBytes = 6;
    map.colBytes = 3;
    map.planeBytes = 1;
    map.baseAddr = rgb;
    const L8bfRect src = {0, 0, 1, 2};
    o->displayResult = r->displayPixels(&map, &src, 0, 0, &target);
    /* Four bytes in is the second pixel of the first row, which should show the source's 200, 100,
       50. */
    o->displayedPixel = bytes4(pixels + 4);
}

/* The record is reported first, before kit_empty_rects() and the callbacks can change it.
   advanceState() is then called with empty rectangles, so it has no area to fetch. */
static void report_everything(FilterRecord* r, CallbacksReport* o) {
    report_record(r, o);
    o->abortAnswer = r->abortProc();
    kit_empty_rects(r);
    o->advanceEmpty = r->advanceState();
    report_buffers(r, o);
    report_handles(r, o);
    report_resources(r, o);
    report_properties(r, o);
    report_colours(r, o);
    report_display(r, o);
    /* Both calls get only zeros; the combined result is 0 only if each returned 0. */
    o->interpolateResult = r->imageServicesProcs->interpolate1DProc(0, 0, 0, 0, 0) |
                           r->imageServicesProcs->interpolate2DProc(0, 0, 0, 0, 0);
    /* Odd progress values: a total of zero, negatives, and a done count far above the total, then
       an ordinary half. */
    r->progressProc(1, 0);
    r->progressProc(-1, -1);
    r->progressProc(0x7FFFFFFF, 1);
    r->progressProc(500, 1000);
    r->processEvent(0);
    /* Reached only if none of the calls above crashed; otherwise no report is copied out at all. */
    o->progressSurvived = 1;
}

/* The parameters call makes the handle and the start call fills it, so they must come in that
   order. Other selectors do nothing and report no error. */
L8BF_EXPORT void ReportCallbacks(int16_t selector, FilterRecord* r, intptr_t* data,
                                 int16_t* result) {
    (void)data;
    *result = L8BF_NO_ERR;
    if (selector == L8BF_SELECTOR_PARAMETERS) {
        /* A handle left from an earlier run is released first, or it would be lost when the new
           one is stored. */
        if (r->parameters) r->handleProcs->disposeHandle(r->parameters);
        r->parameters = r->handleProcs->newHandle((int32_t)sizeof(CallbacksReport));
    } else if (selector == L8BF_SELECTOR_START) {
        /* Gathered on the stack and copied at the end, so the parameter handle is locked only
           after the handle and buffer tests are done. */
        CallbacksReport report;
        memset(&report, 0, sizeof report);
        report_everything(r, &report);
        void* p = r->handleProcs->lock(r->parameters, 1);
        if (p) memcpy(p, &report, sizeof report);
        kit_empty_rects(r);
    }
}
