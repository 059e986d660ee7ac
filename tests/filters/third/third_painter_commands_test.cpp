// The painter commands in the factory and against the family table: command id, recorder code,
// record size, kind tag, the engine's undo label, its hooks, and defaults that build an engine.

#include <gtest/gtest.h>

#include <string>

#include "engine/filter/buffered/filter_buff_geometry.h"
#include "filters/filter_factory.h"
#include "filters/filter_makers.h"
#include "filters/third/commands/cfilter_blind.h"
#include "filters/third/commands/cfilter_carpet.h"
#include "filters/third/commands/cfilter_cellophane.h"
#include "filters/third/commands/cfilter_g_pen.h"
#include "filters/third/commands/cfilter_mesh.h"
#include "filters/third/commands/cfilter_neon_light.h"
#include "filters/third/commands/cfilter_ripples.h"
#include "filters/third/commands/cfilter_slash.h"
#include "filters/third/commands/cfilter_winding.h"

namespace {

// Checks nine painter commands against one table of expected values, a row for each command. The
// test registers the makers first, creates each command by its id and saves its parameters to
// bytes, from which it reads the tag and which it then loads back. The engine comes by a second
// path: the row's function builds it from the command's default record, not from the command
// object, and its label and hooks are compared with the same row.
struct PainterRow {
    int32_t commandId, macroId, tag, recordBytes;
    const char* label;
    bool opaqueOnly;
    int32_t layouts;
    std::unique_ptr<JQ::Pinsel::Filter> (*engine)();
};

// Gives the commands one common function signature, so that the table can hold a plain pointer for
// each. The pointer that apply returns becomes the base type here, and a null stays null for the
// test to catch.
template <class Command>
std::unique_ptr<JQ::Pinsel::Filter> painterDefaultEngine() {
    return Command::apply(Command::defaultRecord());
}

constexpr int32_t kThree = JQ::Pinsel::layoutRGB;
constexpr int32_t kAll = JQ::Pinsel::layoutAll;

const PainterRow kPainterRows[] = {
    {35151, 574, 3780, 12, "絨毯", true, kThree, painterDefaultEngine<CFilterCarpet>},
    {35152, 575, 3900, 16, "うねる", true, kAll, painterDefaultEngine<CFilterWinding>},
    {35153, 576, 3790, 20, "ブラインド", true, kThree, painterDefaultEngine<CFilterBlind>},
    {35154, 577, 3800, 20, "スラッシュ", true, kThree, painterDefaultEngine<CFilterSlash>},
    {35155, 578, 3920, 16, "さざ波", true, kAll, painterDefaultEngine<CFilterRipples>},
    {35156, 579, 3810, 16, "ﾒｯｼｭ", false, kThree, painterDefaultEngine<CFilterMesh>},
    {35157, 580, 3820, 12, "ｾﾛﾌｧﾝ", false, kThree, painterDefaultEngine<CFilterCellophane>},
    {35158, 581, 3830, 20, "Ｇペン", true, kThree, painterDefaultEngine<CFilterGPen>},
    {35160, 583, 3840, 28, "ﾈｵﾝﾗｲﾄ", true, kThree, painterDefaultEngine<CFilterNeonLight>},
};

}  // namespace

TEST(ThirdPainterCommands, FactoryAndFamilyTable) {
    registerFilterCommandMakers();
    for (const PainterRow& row : kPainterRows) {
        std::unique_ptr<CFilterBase> command = createFilter(row.commandId);
        ASSERT_TRUE(command) << row.commandId;
        EXPECT_EQ(command->macroId(), row.macroId) << row.commandId;
        EXPECT_EQ(command->paramSize(), row.recordBytes) << row.commandId;
        std::vector<uint8_t> blob(size_t(row.recordBytes));
        ASSERT_TRUE(command->saveParams(blob.data(), row.recordBytes));
        // The tag is read low byte first: 3780 is 0x0EC4, saved as 0xC4 and 0x0E, and 196 + 14 *
        // 256 gives 3780 again.
        EXPECT_EQ(blob[0] | blob[1] << 8, row.tag) << row.commandId;
        EXPECT_TRUE(command->loadParams(blob.data(), row.recordBytes));
        // One byte too few must be refused, although the same bytes have just loaded at full
        // length.
        EXPECT_FALSE(command->loadParams(blob.data(), row.recordBytes - 1));
        std::unique_ptr<JQ::Pinsel::Filter> engine = row.engine();
        ASSERT_TRUE(engine) << row.commandId;
        EXPECT_EQ(std::string(engine->displayName()), row.label);
        EXPECT_EQ(engine->skipsTransparent(), row.opaqueOnly) << row.label;
        EXPECT_EQ(engine->layoutMask(), row.layouts) << row.label;
    }
}
