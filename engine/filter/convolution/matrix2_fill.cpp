/*
 * Fills the pixels halfway between grid results from their two neighbours, along a row or in the
 * row above. Both directions share one loop body and differ only in step and offsets; the entry
 * points drop empty work and pick the AVX2 or baseline form at run time. Columns must be filled
 * before rows, because the row fill reads the whole width of both grid rows.
 */
#include "engine/filter/convolution/matrix2_fill.h"

#include <cstdint>

#include "engine/filter/convolution/vector_loops.h"

namespace JQ::Pinsel {

namespace {

// n pixels at out (step apart) from the pixels before (at a) and after (at b), with the
// opacities oa and ob of those; the pixels written are none of those read.
template <int Step>
LUMICRAFT_INLINE void fillPlane(const uint16_t* __restrict a, const uint16_t* __restrict b,
                                const uint16_t* __restrict oa, const uint16_t* __restrict ob,
                                uint16_t* __restrict out, int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
        const uint32_t ea = oa[i * Step], eb = ob[i * Step];
        const uint32_t va = a[i * Step], vb = b[i * Step];
        // The 32-bit sum cannot overflow; 40000 and 40001 give 40000.
        const uint32_t mean = (va + vb) >> 1;
        const uint32_t one = ea != 0 ? va : vb;
        // Between two transparent neighbours the pixel's own value is written back, so each
        // iteration stores without a branch.
        const uint32_t v = ea != 0 && eb != 0 ? mean : (ea != 0 || eb != 0 ? one : out[i * Step]);
        out[i * Step] = static_cast<uint16_t>(v);
    }
}

template <int Step>
LUMICRAFT_INLINE void fillOpacity(const uint16_t* __restrict oa, const uint16_t* __restrict ob,
                                  uint16_t* __restrict out, int32_t n) {
    // A transparent neighbour counts as 0 here: 0 and 1000 give 500.
    for (int32_t i = 0; i < n; ++i)
        out[i * Step] = static_cast<uint16_t>((uint32_t{oa[i * Step]} + ob[i * Step]) >> 1);
}

// Planes first: they read the opacities the fill then overwrites only between.
template <int Step>
LUMICRAFT_INLINE void fill(const FilterRows& rows, int64_t a, int64_t b, int64_t out, int32_t n) {
    const uint16_t* op = rows.resultOpacity;
    for (uint16_t* plane : rows.result)
        fillPlane<Step>(plane + a, plane + b, op + a, op + b, plane + out, n);
    fillOpacity<Step>(op + a, op + b, rows.resultOpacity + out, n);
}

LUMICRAFT_VECTOR_LOOPS void columnsBaseline(const FilterRows& rows, int32_t columns) {
    // Grid results sit at even offsets: 3 columns read 0, 2 and 4 and write 1 and 3.
    fill<2>(rows, 0, 2, 1, columns - 1);
}

LUMICRAFT_VECTOR_LOOPS void rowsBaseline(const FilterRows& rows) {
    fill<1>(rows, -2 * rows.stride, 0, -rows.stride, rows.width);
}

#ifdef LUMICRAFT_AVX2_ENTRY
LUMICRAFT_VECTOR_LOOPS LUMICRAFT_AVX2 void columnsAvx2(const FilterRows& rows, int32_t columns) {
    fill<2>(rows, 0, 2, 1, columns - 1);
}

LUMICRAFT_VECTOR_LOOPS LUMICRAFT_AVX2 void rowsAvx2(const FilterRows& rows) {
    fill<1>(rows, -2 * rows.stride, 0, -rows.stride, rows.width);
}
#endif

}  // namespace

void matrix2FillBetweenColumns(const FilterRows& rows, int32_t columns) {
    if (columns < 2) return;
#ifdef LUMICRAFT_AVX2_ENTRY
    if (vectorAvx2()) return columnsAvx2(rows, columns);
#endif
    columnsBaseline(rows, columns);
}

// The grid row two above must already hold results, so the caller skips this for the first row.
void matrix2FillBetweenRows(const FilterRows& rows) {
    if (rows.width < 1) return;
#ifdef LUMICRAFT_AVX2_ENTRY
    if (vectorAvx2()) return rowsAvx2(rows);
#endif
    rowsBaseline(rows);
}

}  // namespace JQ::Pinsel
