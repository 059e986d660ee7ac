/*
 * Declares row kernels on 16-bit samples and announces them with a macro. Both the macro and the
 * declarations exist only where the compiler defines __SSE2__, so elsewhere the header adds
 * nothing of its own and a call into JQ::sse2 has to stand under JQ_HAVE_SSE2_KERNELS.
 */
#pragma once
// SSE2 forms of the row kernels, bit-identical to the plain forms; built on x86-64 only.

#include <cstdint>

#if defined(__SSE2__)
#define JQ_HAVE_SSE2_KERNELS 1

namespace JQ::sse2 {

// The length arguments are not interchangeable: some kernels take a byteCount, others steps or a
// count, so check which one applies when changing a call from one kernel to another.
void scaleWords16(uint16_t* buffer, uint16_t level, int32_t byteCount);
void mixRows16(uint16_t* d, const uint16_t* a, uint16_t weight, int32_t steps);
void copyRowsMasked16(uint16_t* d, const uint16_t* a, const uint16_t* mask, int32_t steps);
void weightedSum3Rows16(uint16_t* d, const uint16_t* r, const uint16_t* g, const uint16_t* b,
                        int32_t byteCount);
void multiplyRows16(uint16_t* d, const uint16_t* a, const uint16_t* b, int32_t byteCount);
void multiplyInverseRows16(uint16_t* d, const uint16_t* a, const uint16_t* b, int32_t byteCount);
void screenRows16(uint16_t* d, const uint16_t* a, const uint16_t* b, int32_t byteCount);
// The q rows are const, so results can go back only through the three p rows.
void addCappedRows16(uint16_t* p0, uint16_t* p1, uint16_t* p2, const uint16_t* q0,
                     const uint16_t* q1, const uint16_t* q2, int32_t byteCount);
void softLightRows16(uint16_t* p0, uint16_t* p1, uint16_t* p2, const uint16_t* q0,
                     const uint16_t* q1, const uint16_t* q2, int32_t byteCount);
void colorRows16(uint16_t* p0, uint16_t* p1, uint16_t* p2, const uint16_t* q0, const uint16_t* q1,
                 const uint16_t* q2, int32_t byteCount);
void luminosityRows16(uint16_t* p0, uint16_t* p1, uint16_t* p2, const uint16_t* q0,
                      const uint16_t* q1, const uint16_t* q2, int32_t byteCount);
int32_t widenBytesTo16(uint16_t* destination, const uint8_t* source, int32_t count);

}  // namespace JQ::sse2

#endif
