// Flattening a segment: a deep subdivision fills its point list in a few allocations, not one
// per fixed step of sixteen points.

#include <gtest/gtest.h>

#include "engine/bitmap/runtime/jq_allocator.h"
#include "path_fixture.h"

namespace unit_bez_test {

using namespace path_test;

// The C library heap, counting the calls that give out or move a block.
class CountingHeap : public Heap {
  public:
    int calls = 0;
    void* allocate(size_t size) override {
        ++calls;
        return cHeap().allocate(size);
    }
    void* reallocate(void* block, size_t size) override {
        ++calls;
        return cHeap().reallocate(block, size);
    }
    void release(void* block) override { cHeap().release(block); }
};

TEST(UnitBezFlatten, ADeepSubdivisionGrowsItsListGeometrically) {
    Basis path;
    // An S across a million units: every level of the 16 splits, 2^16 points in all.
    UnitBez* s = addSegment(path, {0, 0}, {0, 1e6f}, {1e6f, -1e6f}, {1e6f, 0});
    CountingHeap heap;
    TmpPolygon flat(0);
    Heap* previous = setHeap(&heap);
    s->flatten(flat);
    setHeap(previous);
    EXPECT_EQ(flat.count, 1 << 16);
    EXPECT_LT(heap.calls, 64);  // 4096 with growth by sixteen points
    EXPECT_EQ(flat[0], (TmpPoint{0, 0}));
}

}  // namespace unit_bez_test
