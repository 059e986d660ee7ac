/*
 * Gives callers plain functions for the row kernels and forwards each call, arguments unchanged,
 * to one of two implementations. The fast alias is fixed at compile time: the SSE2 namespace where
 * JQ_HAVE_SSE2_KERNELS is defined, the plain one elsewhere. The two copies and the ratio blend
 * name the plain namespace directly and so do not follow the alias. No state is kept between
 * calls.
 */
#include "engine/bitmap/runtime/row_kernels.h"

#include "engine/bitmap/runtime/row_kernels_plain.h"
#include "engine/bitmap/runtime/row_kernels_sse2.h"

// The fastest form built for this machine; each is bit-identical to the plain form.
#if defined(JQ_HAVE_SSE2_KERNELS)
namespace fast = JQ::sse2;
#else
namespace fast = JQ::plain;
#endif

namespace JQ {

void copyTile16SSE(void* destination, const void* source) {
    plain::copyTile16SSE(destination, source);
}
void copyDwordsSSE(void* destination, const void* source, int32_t count) {
    plain::copyDwordsSSE(destination, source, count);
}
void scaleWords16(uint16_t* buffer, uint16_t level, int32_t byteCount) {
    fast::scaleWords16(buffer, level, byteCount);
}
// The length here counts steps of 8 samples, not bytes as in most of the neighbouring kernels;
// passing a byte count would run far past the row.
void mixRows16(uint16_t* d, const uint16_t* a, uint16_t weight, int32_t steps) {
    fast::mixRows16(d, a, weight, steps);
}
void copyRowsMasked16(uint16_t* d, const uint16_t* a, const uint16_t* mask, int32_t steps) {
    fast::copyRowsMasked16(d, a, mask, steps);
}
// Bound to the plain form whichever way the alias points, so redefining the alias does not affect
// this kernel.
void ratioBlendRows16(uint16_t* d, const uint16_t* p, const uint16_t* q, const uint16_t* s,
                      const uint16_t* m1, const uint16_t* m2, int32_t byteCount) {
    plain::ratioBlendRows16(d, p, q, s, m1, m2, byteCount);
}
void weightedSum3Rows16(uint16_t* d, const uint16_t* r, const uint16_t* g, const uint16_t* b,
                        int32_t byteCount) {
    fast::weightedSum3Rows16(d, r, g, b, byteCount);
}
void multiplyRows16(uint16_t* d, const uint16_t* a, const uint16_t* b, int32_t byteCount) {
    fast::multiplyRows16(d, a, b, byteCount);
}
void multiplyInverseRows16(uint16_t* d, const uint16_t* a, const uint16_t* b, int32_t byteCount) {
    fast::multiplyInverseRows16(d, a, b, byteCount);
}
void screenRows16(uint16_t* d, const uint16_t* a, const uint16_t* b, int32_t byteCount) {
    fast::screenRows16(d, a, b, byteCount);
}
// The three P rows are both input and output; the Q rows are only read.
void addCappedRows16(uint16_t* p0, uint16_t* p1, uint16_t* p2, const uint16_t* q0,
                     const uint16_t* q1, const uint16_t* q2, int32_t byteCount) {
    fast::addCappedRows16(p0, p1, p2, q0, q1, q2, byteCount);
}
void softLightRows16(uint16_t* p0, uint16_t* p1, uint16_t* p2, const uint16_t* q0,
                     const uint16_t* q1, const uint16_t* q2, int32_t byteCount) {
    fast::softLightRows16(p0, p1, p2, q0, q1, q2, byteCount);
}
void colorRows16(uint16_t* p0, uint16_t* p1, uint16_t* p2, const uint16_t* q0, const uint16_t* q1,
                 const uint16_t* q2, int32_t byteCount) {
    fast::colorRows16(p0, p1, p2, q0, q1, q2, byteCount);
}
void luminosityRows16(uint16_t* p0, uint16_t* p1, uint16_t* p2, const uint16_t* q0,
                      const uint16_t* q1, const uint16_t* q2, int32_t byteCount) {
    fast::luminosityRows16(p0, p1, p2, q0, q1, q2, byteCount);
}
int32_t widenBytesTo16(uint16_t* destination, const uint8_t* source, int32_t count) {
    return fast::widenBytesTo16(destination, source, count);
}

}  // namespace JQ
