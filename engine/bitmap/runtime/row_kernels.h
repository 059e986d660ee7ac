#pragma once
// 16-bit sample kernels of the compositing and tile code, on caller memory; nothing allocates.
// A destination may be the same row as a source. Arithmetic, exactly:
//   M(a, b) = floor(a*b / 65536) + (a + b >= 65535 ? 1 : 0)     so M(65535, 0) = 1
//   S(a, b) = 65535 - M(65535 - a, 65535 - b)                   (screen)
//   a (+) b = min(a + b, 65535)
//   Y(r, g, b) = floor(r*19660/65536) (+) floor(g*38666/65536) (+) floor(b*7210/65536)
//   expand(v) = v | (v >> 15)
// Row lengths are byte counts or step counts; a step is 8 samples (16 bytes) or, for the
// kernels that say so, 4 samples (8 bytes); counts are truncated to whole steps.
//
// The family is one table of entry points with two instances: the plain forms, sample by
// sample, are the reference; the fast instance is the fastest form built for this machine and
// gives the same bits for every input.

#include <cstdint>

namespace JQ {

struct RowKernels {
    // 8192 bytes (one 16-bit tile)
    void (*copyTile16SSE)(void* destination, const void* source);
    // count 32-bit words; count >= 1
    void (*copyDwordsSSE)(void* destination, const void* source, int32_t count);
    // in place: the first (samples mod 8) become floor(s * L' / 65536) with L' = L + 1 from
    // 0x8000, the others M(s, L)
    void (*scaleWords16)(uint16_t* buffer, uint16_t level, int32_t byteCount);
    // D = M(A, w) (+) M(D, 65535 - w); 8 samples per step
    void (*mixRows16)(uint16_t* d, const uint16_t* a, uint16_t weight, int32_t steps);
    // per 8 samples: mask all 0 keeps D, all 65535 copies A, else M(A, m) (+) M(D, 65535 - m)
    void (*copyRowsMasked16)(uint16_t* d, const uint16_t* a, const uint16_t* mask, int32_t steps);
    // composite S against unblended P and Q by the ratio of coverages M1, M2; 4 per step
    void (*ratioBlendRows16)(uint16_t* d, const uint16_t* p, const uint16_t* q, const uint16_t* s,
                             const uint16_t* m1, const uint16_t* m2, int32_t byteCount);
    // D = Y(R, G, B); 4 per step
    void (*weightedSum3Rows16)(uint16_t* d, const uint16_t* r, const uint16_t* g, const uint16_t* b,
                               int32_t byteCount);
    // D = M(A, B)
    void (*multiplyRows16)(uint16_t* d, const uint16_t* a, const uint16_t* b, int32_t byteCount);
    // D = M(A, 65535 - B)
    void (*multiplyInverseRows16)(uint16_t* d, const uint16_t* a, const uint16_t* b,
                                  int32_t byteCount);
    // D = S(A, B)
    void (*screenRows16)(uint16_t* d, const uint16_t* a, const uint16_t* b, int32_t byteCount);
    // each channel of P gains Q's, never beyond P's largest channel; 4 per step
    void (*addCappedRows16)(uint16_t* p0, uint16_t* p1, uint16_t* p2, const uint16_t* q0,
                            const uint16_t* q1, const uint16_t* q2, int32_t byteCount);
    // Pk = M(M(Qk, Pk), 65535 - y) (+) M(S(Qk, Pk), y), y = Y(Q); 4 per step
    void (*softLightRows16)(uint16_t* p0, uint16_t* p1, uint16_t* p2, const uint16_t* q0,
                            const uint16_t* q1, const uint16_t* q2, int32_t byteCount);
    // the grey of P with the colour differences of Q; 4 per step
    void (*colorRows16)(uint16_t* p0, uint16_t* p1, uint16_t* p2, const uint16_t* q0,
                        const uint16_t* q1, const uint16_t* q2, int32_t byteCount);
    // the grey of Q with the colour differences of P; 4 per step
    void (*luminosityRows16)(uint16_t* p0, uint16_t* p1, uint16_t* p2, const uint16_t* q0,
                             const uint16_t* q1, const uint16_t* q2, int32_t byteCount);
    // each byte b becomes b * 257; returns count / 32
    int32_t (*widenBytesTo16)(uint16_t* destination, const uint8_t* source, int32_t count);
};

// The reference forms.
const RowKernels& plainKernels();
// The fastest forms built for this machine (the plain ones where nothing faster is built).
const RowKernels& fastKernels();

}  // namespace JQ
