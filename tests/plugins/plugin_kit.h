/* Shared pieces of the test plug-ins: a writer of "PiPL" property lists and the plane counts of
 * a record. Plain C on the interface header alone, as a third party would write it. */
#ifndef LUMICRAFT_TEST_PLUGIN_KIT_H
#define LUMICRAFT_TEST_PLUGIN_KIT_H

#include <stdint.h>

#include "engine/filter/plugin/lumicraft_8bf.h"

#define KIT_PIPL_BYTES 1024

typedef struct KitPipl {
    uint8_t bytes[KIT_PIPL_BYTES];
    uint32_t size;
    uint32_t count;
} KitPipl;

/* Starts a list: leading word 1, version 0, count patched as properties are added. */
void kit_pipl_begin(KitPipl* pipl);
void kit_pipl_property(KitPipl* pipl, uint32_t key, const void* data, uint32_t length);
void kit_pipl_kind(KitPipl* pipl, uint32_t kind);
void kit_pipl_entry(KitPipl* pipl, const char* entryName);         /* "wx86", NUL-terminated */
void kit_pipl_text(KitPipl* pipl, uint32_t key, const char* text); /* length-prefixed */
void kit_pipl_modes(KitPipl* pipl, uint16_t modes);
void kit_pipl_cases(KitPipl* pipl, const L8bfFilterCaseInfo cases[7]);
/* A filter list: kind "8BFM", the entry and, when not NULL, the name and category. */
void kit_pipl_filter(KitPipl* pipl, const char* entryName, const char* name, const char* category);

/* Colour planes of the record (layer planes or non-layer planes). */
int32_t kit_colour_planes(const FilterRecord* record);

/* Sets in and out rectangles to tile `index` of 128 x 128 tiles over filterRect, planes lo..hi;
 * returns 0 past the last tile (rectangles emptied). */
int kit_tile_rects(FilterRecord* record, int32_t index, int32_t lo, int32_t hi);
void kit_empty_rects(FilterRecord* record);

#endif
