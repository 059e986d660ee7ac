/*
 * Checks hypot16, the length of a two-part vector, on hand-picked pairs with known results and
 * then against the reference over a grid of signed pairs.
 */
#include "engine/tree/blend/vector_length.h"

#include <gtest/gtest.h>

#include "engine/tree/blend/blend_reference.h"

namespace {

TEST(VectorLength, KnownLengths) {
    const struct {
        int a, b, want;
        const char* why;
    } cases[] = {
        {30000, 40000, 50000, "3-4-5 triangle"},
        {-30000, 40000, 50000, "sign does not matter"},
        {100, 100, 0, "components below 256 vanish in the coarse table"},
        {46340, 46340, 65535, "the last table entry"},
        {65535, 65535, 65535, "a sum past 65535 gives 65535"},
        {0, 0, 0, "no length"},
    };
    for (const auto& c : cases) EXPECT_EQ(JQ::blend::hypot16(c.a, c.b), c.want) << c.why;
}

TEST(VectorLength, MatchesReferenceOverTheChromaRange) {
    // Steps of 997 and 1009 thin the range to 132 by 130 pairs, both starting at -65535.
    for (int a = -65535; a <= 65535; a += 997)
        for (int b = -65535; b <= 65535; b += 1009)
            ASSERT_EQ(JQ::blend::hypot16(a, b), blendref::hypot16(a, b)) << a << ", " << b;
}

}  // namespace
