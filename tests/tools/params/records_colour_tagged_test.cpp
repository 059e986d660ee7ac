// Tagged colour and tone elements whose block names another kind than the tag: a block kind the
// record cannot hold is refused, since the writer tags an element with its block's kind and the
// element would not read back.
#include <vector>

#include <gtest/gtest.h>

#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/storage/archive/buff_arc.h"
#include "tests/tools/params/record_bytes.h"
#include "tools/params/data_color_para_base.h"
#include "tools/params/data_tone_para_base.h"

namespace {

using namespace JQ;
using paramstest::RecordBytes;

// An element: the tag, then a default block of the given kind as the block itself writes it.
template <class Block>
std::vector<uint8_t> taggedElement(int32_t tag, int32_t blockKind) {
    Block block;
    block.kind = blockKind;
    BuffArc arc(0, 1024);
    EXPECT_TRUE(block.save(arc));
    return RecordBytes{}.i32(tag).append({arc.bytes().begin(), arc.bytes().end()}).bytes;
}

TEST(RecordsColourTagged, BlockKindTheRecordCannotHoldIsRefused) {
    struct Case {
        int32_t tag, blockKind;
        bool colour, tone;
    };
    const Case cases[] = {
        {2, 2, true, true},   {1, 4, true, false},  {3, 2, true, true},
        {2, 9, false, false}, {2, 0, false, false}, {2, 1, true, false},
    };
    for (const Case& c : cases) {
        const auto colour = taggedElement<ColorParaBase>(c.tag, c.blockKind);
        MemArc colourIn(colour.data(), static_cast<int32_t>(colour.size()));
        auto colourRecord = DataColorParaBase::readTagged(colourIn);
        EXPECT_EQ(colourRecord != nullptr, c.colour) << c.tag << " " << c.blockKind;
        if (colourRecord) {
            BuffArc out(0, 1024);
            ASSERT_TRUE(DataColorParaBase::writeTagged(*colourRecord, out));
            MemArc again(out.bytes().data(), out.size());
            EXPECT_TRUE(DataColorParaBase::readTagged(again)) << "what was read reads back";
        }
        const auto tone = taggedElement<ToneParaBase>(c.tag, c.blockKind);
        MemArc toneIn(tone.data(), static_cast<int32_t>(tone.size()));
        EXPECT_EQ(DataToneParaBase::readTagged(toneIn) != nullptr, c.tone)
            << c.tag << " " << c.blockKind;
    }
}

}  // namespace
