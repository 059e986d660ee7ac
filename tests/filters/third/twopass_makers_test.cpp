// The two-pass effect commands and the colour quantiser through the factory: each Filter-menu id
// makes its command, whose recorder code is the table's, whose engine carries the undo label and
// the hooks of the family table.

#include <gtest/gtest.h>

#include <string>

#include "books/pinsel/uzud_pinsel.h"
#include "engine/tree/root/fbitmap_root.h"
#include "filters/filter_factory.h"
#include "filters/filter_table.h"
#include "filters/third/commands/filter_color_quantize_command.h"
#include "filters/third/commands/filter_crack_command.h"
#include "filters/third/commands/filter_kaleidoscope2_command.h"
#include "filters/third/commands/filter_metallic_command.h"
#include "filters/third/commands/filter_radiation_grad_command.h"
#include "filters/third/commands/filter_radiation_mozaic_command.h"
#include "filters/third/commands/filter_self_copy_command.h"
#include "filters/third/commands/twopass_filter_makers.h"

namespace {

struct TwoPassFamilyRow {
    int32_t id, macro, recordBytes;
    std::string label;
    bool opaqueOnly;
    int32_t passes;
    std::unique_ptr<EffectBandEngine> (*engine)();
};

template <class Command>
std::unique_ptr<EffectBandEngine> twoPassDefaultEngine() {
    return Command::apply(Command::staticRecord());
}

}  // namespace

TEST(TwoPassMakers, FactoryAndFamilyTable) {
    registerThirdTwoPassFilterMakers();
    const TwoPassFamilyRow rows[] = {
        {35161, 584, 12, "金属風", true, 2, twoPassDefaultEngine<CFilterMetallic>},
        {35165, 586, 24, "放射ｸﾞﾗﾃﾞｰｼｮﾝ", false, 2, twoPassDefaultEngine<CFilterRadiationGrad>},
        {35162, 585, 24, "万華鏡2", false, 2, twoPassDefaultEngine<CFilterKaleidoscope2>},
        {35150, 573, 28, "自己複製", false, 2, twoPassDefaultEngine<CFilterSelfCopy>},
        {35159, 582, 24, "放射", true, 2, twoPassDefaultEngine<CFilterRadiationMozaic>},
        {35146, 569, 16, "ヒビ", false, 1, twoPassDefaultEngine<CFilterCrack>},
        {35059, 587, 12, "", true, 2, twoPassDefaultEngine<CFilterColorQuantize>},
    };
    for (const TwoPassFamilyRow& row : rows) {
        std::unique_ptr<CFilterBase> command = createFilter(row.id);
        ASSERT_NE(command, nullptr) << row.id;
        EXPECT_EQ(command->macroId(), row.macro) << row.id;
        EXPECT_EQ(command->macroId(), filterRowOfId(row.id)->macroCode);
        EXPECT_EQ(command->paramSize(), row.recordBytes) << row.id;
        auto engine = row.engine();
        ASSERT_NE(engine, nullptr) << row.id;
        EXPECT_EQ(std::string(engine->displayName()), row.label) << row.id;
        EXPECT_EQ(engine->opaqueOnly(), row.opaqueOnly) << row.id;
        EXPECT_EQ(engine->passCount(), row.passes) << row.id;
        EXPECT_EQ(engine->channelLayouts(), kThreeChannels) << row.id;
    }
    // Other tests of this program see the factory without these makers.
    for (const TwoPassFamilyRow& row : rows) registerFilterMaker(row.id, nullptr);
}

TEST(TwoPassMakers, SetTargetKeepsThePictureSize) {
    CFilterRadiationGrad grad;
    CFilterSelfCopy copy;
    grad.setTarget(nullptr);
    copy.setTarget(nullptr);
    EXPECT_EQ(grad.preview.width, 500);
    EXPECT_EQ(copy.preview.height, 500);
    // A 1000 x 400 picture: its own size for the radial gradation, a thumbnail of at most
    // 500 x 500 for the rotated copy.
    JQ::FBitmapRoot root(1000, 400);
    UZudPinsel pinsel;
    pinsel.documentRoot = &root;
    grad.setTarget(&pinsel);
    copy.setTarget(&pinsel);
    EXPECT_EQ(grad.preview.target, &pinsel);
    EXPECT_EQ(grad.preview.width, 1000);
    EXPECT_EQ(grad.preview.height, 400);
    EXPECT_EQ(copy.preview.width, 500);
    EXPECT_EQ(copy.preview.height, 200);
}
