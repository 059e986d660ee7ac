#pragma once
// Bulk fills and copies. The MMX and integer-SSE forms move the same bytes as the plain form, so
// results never depend on the processor flags. Source and destination must not overlap.

#include <cstdint>

namespace JQ {

// Writes value count times; nothing for count <= 0. Returns destination.
uint16_t* fillWords(uint16_t* destination, uint16_t value, int32_t count);
uint8_t* fillBytes(uint8_t* destination, uint8_t value, int32_t count);
uint32_t* fillDwords(uint32_t* destination, uint32_t value, int32_t count);
// Copies count 32-bit words; nothing for count <= 0.
void copyDwords(void* destination, const void* source, int32_t count);
// Copies count bytes, any count and alignment; nothing for count <= 0.
void copyBytes(void* destination, const void* source, int32_t count);

}  // namespace JQ
