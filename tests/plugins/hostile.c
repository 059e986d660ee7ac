/* Values no honest plug-in sends: each entry tries one kind and then writes into whatever the
 * host handed out. The host must refuse or contain every one; the layer stays as it was. */
#include <string.h>

#include "plugin_kit.h"

/* Six exported entries share one body here. HOSTILE_ENTRY fixes the kind of each, and hostile()
   hands it to hostile_start() at the start selector, where that kind's values go into the record
   or into the host's callbacks. At continue, scribble() fills the output buffer the record then
   names, and the rectangles are emptied so that nothing more is requested. The enum order indexes
   the names, the property lists and the resource ids, so a new kind needs a name at the same
   position and an export of its own. */
enum {
    HOSTILE_RECT,
    HOSTILE_PLANES,
    HOSTILE_RATE,
    HOSTILE_HANDLES,
    HOSTILE_PROGRESS,
    HOSTILE_OUTSIDE,
    HOSTILE_KINDS
};

static const char* const hostileNames[HOSTILE_KINDS] = {"HostileRect",     "HostilePlanes",
                                                        "HostileRate",     "HostileHandles",
                                                        "HostileProgress", "HostileOutside"};
static KitPipl hostilePipl[HOSTILE_KINDS];
/* One element more than there are kinds: the memset in the constructor leaves it zero as the
   closing entry. */
L8BF_EXPORT L8bfResource lumicraft_8bf_resources[HOSTILE_KINDS + 1];

__attribute__((constructor)) static void hostile_resources(void) {
    memset(lumicraft_8bf_resources, 0, sizeof lumicraft_8bf_resources);
    for (int i = 0; i < HOSTILE_KINDS; ++i) {
        /* The same string serves as entry name and display name, so it must match the export made
           by HOSTILE_ENTRY letter for letter. */
        kit_pipl_filter(&hostilePipl[i], hostileNames[i], hostileNames[i], "Lumicraft Tests");
        lumicraft_8bf_resources[i].type = L8BF_RESOURCE_PIPL;
        lumicraft_8bf_resources[i].id = 16000 + i;
        lumicraft_8bf_resources[i].data = hostilePipl[i].bytes;
        lumicraft_8bf_resources[i].size = hostilePipl[i].size;
    }
}

static void scribble(FilterRecord* r) {
    uint8_t* out = (uint8_t*)r->outData;
    /* Widened before subtracting: the corners set for HOSTILE_RECT are 4000000000 apart, which a
       32-bit difference cannot hold. */
    const int64_t rows = (int64_t)r->outRect.bottom - r->outRect.top;
    if (out && rows > 0 && r->outRowBytes > 0) memset(out, 0xAB, (size_t)(rows * r->outRowBytes));
}

static void hostile_start(int kind, FilterRecord* r) {
    /* Each case then fills in just what it needs; the handle and progress kinds leave the
       rectangles empty. */
    kit_empty_rects(r);
    const int32_t planes = r->planes;
    switch (kind) {
        case HOSTILE_RECT:
            r->outRect.top = -2000000000;
            r->outRect.left = -2000000000;
            r->outRect.bottom = 2000000000;
            r->outRect.right = 2000000000;
            r->outLoPlane = 0;
            r->outHiPlane = planes - 1;
            break;
        case HOSTILE_PLANES:
            r->outRect = r->filterRect;
            r->outLoPlane = 0;
            r->outHiPlane = planes; /* one past the last */
            break;
        case HOSTILE_RATE:
            r->inRect = r->filterRect;
            r->inLoPlane = 0;
            r->inHiPlane = 0;
            r->inputRate = 17 << 16;
            break;
        case HOSTILE_HANDLES: {
            const L8bfHandleProcs* h = r->handleProcs;
            /* Neither 0xABCDEF nor 0x10 was obtained from the host. Should a lock answer with a
               pointer all the same, 4096 bytes are written through it. */
            uint8_t* p = (uint8_t*)h->lock(0xABCDEF, 1);
            if (p) memset(p, 0xAB, 4096);
            p = (uint8_t*)r->bufferProcs->lock(0x10, 1);
            if (p) memset(p, 0xAB, 4096);
            h->setSize(0xABCDEF, 1000);
            h->disposeHandle(0xABCDEF);
            r->bufferProcs->free(0x10);
            r->parameters = 0xFEEDFACE; /* not a handle the host issued */
            break;
        }
        case HOSTILE_PROGRESS:
            /* Totals of zero and below, then counts far outside their total: 0x7FFFFFFF * 100, as
               a percentage might compute it, overflows 32 bits. */
            r->progressProc(10, 0);
            r->progressProc(10, -7);
            r->progressProc(0x7FFFFFFF, 1);
            r->progressProc(-0x7FFFFFFF, 3);
            break;
        case HOSTILE_OUTSIDE:
            /* With a filterRect of 0..100 both ways this asks for 110..130, a 20 x 20 area sharing
               no pixel with it. */
            r->outRect.top = r->filterRect.bottom + 10;
            r->outRect.left = r->filterRect.right + 10;
            r->outRect.bottom = r->filterRect.bottom + 30;
            r->outRect.right = r->filterRect.right + 30;
            r->outLoPlane = 0;
            r->outHiPlane = planes - 1;
            break;
        default:
            break;
    }
}

static void hostile(int kind, int16_t selector, FilterRecord* r, intptr_t* data, int16_t* result) {
    *result = L8BF_NO_ERR;
    if (selector == L8BF_SELECTOR_START) {
        *data = 0;
        hostile_start(kind, r);
    } else if (selector == L8BF_SELECTOR_CONTINUE) {
        scribble(r);
        kit_empty_rects(r);
    }
}

#define HOSTILE_ENTRY(name, kind)                                                               \
    L8BF_EXPORT void name(int16_t selector, FilterRecord* r, intptr_t* data, int16_t* result) { \
        hostile(kind, selector, r, data, result);                                               \
    }
HOSTILE_ENTRY(HostileRect, HOSTILE_RECT)
HOSTILE_ENTRY(HostilePlanes, HOSTILE_PLANES)
HOSTILE_ENTRY(HostileRate, HOSTILE_RATE)
HOSTILE_ENTRY(HostileHandles, HOSTILE_HANDLES)
HOSTILE_ENTRY(HostileProgress, HOSTILE_PROGRESS)
HOSTILE_ENTRY(HostileOutside, HOSTILE_OUTSIDE)
