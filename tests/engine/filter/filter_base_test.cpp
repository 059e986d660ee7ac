#include <gtest/gtest.h>

#include "engine/filter/filter_factory.h"
#include "engine/storage/archive/buff_arc.h"

namespace JQ::Pinsel {
namespace {

TEST(FilterBase, ParamsCopyAndRemove) {
    Filter f;
    const uint8_t bytes[3] = {1, 2, 3};
    f.setParams(bytes, 3);
    int32_t size = 0;
    uint8_t* p = f.getParams(&size);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(size, 3);
    EXPECT_NE(p, bytes);
    EXPECT_EQ(p[2], 3);
    f.setParams(nullptr, 5);
    EXPECT_EQ(f.getParams(&size), nullptr);
    EXPECT_EQ(size, 0);
}

}  // namespace
}  // namespace JQ::Pinsel
