/* A test module for the plug-in runner: "Probe" inverts its input and reports what the host's
 * callbacks and suites answered in its parameters; "Spin" never returns from a continue; "Crash"
 * writes through a null pointer at a continue; "Chatter" reports progress without end and never
 * looks at the abort flag. Uses only the plug-in interface header. */
#include "lumicraft_8bf.h"

/* Builds four property lists as string literals and exports a filter for each. probe_entry is the
   one that finishes: start requests the whole image, the first continue inverts it and calls
   probeReport(), and empty rectangles end the run. Its answers live in the handle kept in
   r->parameters, which probeAnswers() creates, enlarges and locks. spin_entry, crash_entry and
   chatter_entry request input at start just to receive a continue, and do not return normally from
   it. */
#define PROBE_PIPL(textLength, propertyLength, name, entryLength, entry) \
    "\x01\x00"                                                           \
    "\x00\x00\x00\x00"                                                   \
    "\x03\x00\x00\x00"                                                   \
    "MIB8"                                                               \
    "dnik"                                                               \
    "\0\0\0\0"                                                           \
    "\x04\0\0\0"                                                         \
    "MFB8"                                                               \
    "MIB8"                                                               \
    "68xw"                                                               \
    "\0\0\0\0" entryLength "\0\0\0" entry                                \
    "\0"                                                                 \
    "MIB8"                                                               \
    "eman"                                                               \
    "\0\0\0\0" propertyLength "\0\0\0" textLength name

/* The lengths are counted by hand and must follow the strings. "probe_entry" has 11 characters and
   the macro adds a NUL, hence 0x0C; "Probe" has 5, and its property has 6 with the length byte in
   front. */
static const char probePipl[] = PROBE_PIPL("\x05", "\x06", "Probe", "\x0C", "probe_entry");
static const char spinPipl[] = PROBE_PIPL("\x04", "\x05", "Spin", "\x0B", "spin_entry");
static const char crashPipl[] = PROBE_PIPL("\x05", "\x06", "Crash", "\x0C", "crash_entry");
static const char chatterPipl[] = PROBE_PIPL("\x07", "\x08", "Chatter", "\x0E", "chatter_entry");
static const char probeText[] = "hello";

/* The - 1 drops the NUL the compiler appends to each literal, which belongs to neither the lists
   nor the text. The "TEXT" entry with id 7 is what probeReport() looks up through the resource
   suite. */
L8BF_EXPORT const L8bfResource lumicraft_8bf_resources[] = {
    {L8BF_RESOURCE_PIPL, 16000, 0, probePipl, sizeof probePipl - 1},
    {L8BF_RESOURCE_PIPL, 16001, "spin", spinPipl, sizeof spinPipl - 1},
    {L8BF_RESOURCE_PIPL, 16002, 0, crashPipl, sizeof crashPipl - 1},
    {L8BF_RESOURCE_PIPL, 16003, 0, chatterPipl, sizeof chatterPipl - 1},
    {L8BF_CODE('T', 'E', 'X', 'T'), 7, 0, probeText, sizeof probeText - 1},
    {0, 0, 0, 0, 0},
};

/* Slot 0 counts the parameters calls, slots 1 to 18 hold the report and slot 19 stays 0. */
enum { PROBE_ANSWERS = 20 };

/* Returns the locked answers, 20 * 4 = 80 bytes. A missing handle is created, and one kept from
   earlier that is too small is enlarged before the lock, so that the 20 slots fit. */
static int32_t* probeAnswers(FilterRecord* r) {
    const L8bfHandleProcs* h = r->handleProcs;
    if (r->parameters == 0) r->parameters = h->newHandle(PROBE_ANSWERS * 4);
    if (h->getSize(r->parameters) < PROBE_ANSWERS * 4) h->setSize(r->parameters, PROBE_ANSWERS * 4);
    return (int32_t*)h->lock(r->parameters, 0);
}

/* Gathers the answers in a local array while it calls the host, and copies them into the
   parameters handle at the end. The slot numbers are the format a reader of the parameters sees,
   so a new answer belongs in a free slot. */
static void probeReport(FilterRecord* r) {
    int32_t answers[PROBE_ANSWERS];
    for (int i = 0; i < PROBE_ANSWERS; ++i) answers[i] = 0;
    r->progressProc(1, 2);
    answers[1] = r->abortProc();
    intptr_t simple = 0;
    L8bfHandle complex = 0;
    answers[2] = r->propertyProcs->getProperty(L8BF_CODE('8', 'B', 'I', 'M'),
                                               L8BF_CODE('n', 'u', 'c', 'h'), 0, &simple, &complex);
    answers[3] = (int32_t)simple;
    answers[4] = r->resourceProcs->countResources(L8BF_CODE('T', 'E', 'X', 'T'));
    L8bfHandle text = r->resourceProcs->getResource(L8BF_CODE('T', 'E', 'X', 'T'), 7);
    answers[5] = r->handleProcs->getSize(text);
    const uint8_t* textBytes = (const uint8_t*)r->handleProcs->lock(text, 0);
    /* -1 tells a failed lock from a byte value; the first byte of "hello" gives 104. */
    answers[6] = textBytes ? textBytes[0] : -1;
    r->handleProcs->disposeHandle(text);
    L8bfColorServicesInfo info;
    uint8_t* raw = (uint8_t*)&info;
    /* A plain loop instead of memset, as no header but the interface is included. It must run
       before the fields are set. */
    for (unsigned i = 0; i < sizeof info; ++i) raw[i] = 0;
    info.infoSize = sizeof info;
    info.selector = L8BF_COLOR_GET_SPECIAL;
    info.specialColorID = 0;
    answers[7] = r->colorServices(&info);
    answers[8] = info.colorComponents[0];
    L8bfBufferId buffer = 0;
    answers[9] = r->bufferProcs->allocate(100, &buffer);
    answers[10] = r->bufferProcs->lock(buffer, 0) != 0;
    r->bufferProcs->free(buffer);
    /* The id was freed just above, so 1 here means the host still hands out memory for it. */
    answers[11] = r->bufferProcs->lock(buffer, 0) != 0;
    L8bfBufferId tooBig = 0;
    /* One byte more than the space the host itself states. */
    answers[12] = r->bufferProcs->allocate(r->maxSpace + 1, &tooBig);
    /* 12345 was not issued by the host; both calls record how the handle suite answers a made-up
       value. */
    answers[13] = r->handleProcs->setSize(12345, 8);
    answers[14] = r->handleProcs->getSize(12345);
    answers[15] = r->propertyProcs->setProperty(L8BF_CODE('8', 'B', 'I', 'M'),
                                                L8BF_CODE('w', 't', 'c', 'h'), 0, 1, 0);
    answers[16] = (int32_t)r->platformData->windowId;
    uint8_t pixel[3] = {10, 20, 30};
    uint8_t screen[2 * 4] = {0};
    L8bfPixelMap map = {0, {0, 0, 1, 1}, L8BF_IMAGE_RGB, 3, 3, 1, pixel, 0, 0};
    L8bfRect area = {0, 0, 1, 1};
    /* Two pixels wide, one high, 8 bytes a row. The pixel is drawn at column 1, so it lands in
       screen[4] to screen[7] and the first four bytes are not part of the answer. */
    L8bfDisplayTarget target = {2, 1, 8, screen};
    answers[17] = r->displayPixels(&map, &area, 0, 1, &target);
    /* Drawn as R, G, B, the pixel 10, 20, 30 gives 10 + 20 * 256 + 30 * 65536 = 1971210. */
    answers[18] = screen[4] | screen[5] << 8 | screen[6] << 16;
    int32_t* kept = probeAnswers(r);
    /* Starts at 1 so that the count of parameters calls in slot 0 survives. */
    for (int i = 1; i < PROBE_ANSWERS; ++i) kept[i] = answers[i];
}

static void probeInvert(FilterRecord* r) {
    if (r->inData == 0 || r->outData == 0) return;
    int32_t rows = r->inRect.bottom - r->inRect.top;
    for (int32_t y = 0; y < rows; ++y) {
        const uint8_t* in = (const uint8_t*)r->inData + y * r->inRowBytes;
        uint8_t* out = (uint8_t*)r->outData + y * r->outRowBytes;
        /* Runs over row bytes rather than pixels, which takes in the planes without counting them;
           the smaller stride is the limit, so neither row is overrun. */
        for (int32_t x = 0; x < r->inRowBytes && x < r->outRowBytes; ++x) out[x] = 255 - in[x];
    }
}

L8BF_EXPORT void probe_entry(int16_t selector, FilterRecord* r, intptr_t* data, int16_t* result) {
    static const L8bfRect none = {0, 0, 0, 0};
    *result = 0;
    switch (selector) {
        case L8BF_SELECTOR_PARAMETERS:
            probeAnswers(r)[0] += 1;
            break;
        case L8BF_SELECTOR_START:
            r->inRect = r->filterRect;
            r->outRect = r->filterRect;
            r->inLoPlane = r->outLoPlane = 0;
            r->inHiPlane = r->outHiPlane = r->planes - 1;
            *data = 41;
            break;
        case L8BF_SELECTOR_CONTINUE:
            probeInvert(r);
            /* 41 is the value start left behind. The increment below makes it 42, so the report is
               written once per start. */
            if (*data == 41) probeReport(r);
            *data += 1;
            r->inRect = none;
            r->outRect = none;
            break;
        default:
            break;
    }
}

/* Both ask for the image at the start so that the host sends a continue. */
static void probeAskForImage(FilterRecord* r) {
    r->inRect = r->filterRect;
    r->inLoPlane = 0;
    r->inHiPlane = r->planes - 1;
}

L8BF_EXPORT void spin_entry(int16_t selector, FilterRecord* r, intptr_t* data, int16_t* result) {
    (void)data;
    *result = 0;
    if (selector == L8BF_SELECTOR_START) probeAskForImage(r);
    /* The volatile read on every turn keeps the compiler from dropping the loop. */
    if (selector == L8BF_SELECTOR_CONTINUE)
        for (volatile int forever = 1; forever;) {
        }
}

L8BF_EXPORT void crash_entry(int16_t selector, FilterRecord* r, intptr_t* data, int16_t* result) {
    (void)data;
    *result = 0;
    if (selector == L8BF_SELECTOR_START) probeAskForImage(r);
    /* The address is read from the record, so the write goes through null when serialNumber is 0,
       and the compiler cannot tell that beforehand. */
    if (selector == L8BF_SELECTOR_CONTINUE) *(volatile int*)(intptr_t)r->serialNumber = 1;
}

L8BF_EXPORT void chatter_entry(int16_t selector, FilterRecord* r, intptr_t* data, int16_t* result) {
    (void)data;
    *result = 0;
    if (selector == L8BF_SELECTOR_START) probeAskForImage(r);
    /* The count wraps from 999 to 0, so it stays below the total for as long as the loop runs. */
    if (selector == L8BF_SELECTOR_CONTINUE)
        for (int32_t done = 0;; done = (done + 1) % 1000) r->progressProc(done, 1000);
}
