// The blur and relief commands as the recorder and the menu see them: each command id makes its
// class through the factory, with its macro id and record size; records load only at their exact
// size and save zero-filled.

#include <gtest/gtest.h>

#include <vector>

#include "filters/blurs/blur_commands.h"
#include "filters/filter_factory.h"
#include "filters/filter_makers.h"
#include "filters/relief/relief_commands.h"

TEST(BlurReliefCommands, FactoryMakesEachCommandWithItsRecord) {
    registerFilterCommandMakers();
    struct Row {
        int32_t commandId, macroId, size, tag;
    };
    const Row rows[] = {
        {33421, 520, 16, 3212}, {33422, 521, 24, 3220}, {33423, 522, 12, 3233},
        {33424, 523, 24, 3237}, {33428, 528, 8, 3207},  {33429, 529, 8, 3162},
        {33430, 530, 12, 3197}, {33431, 541, 12, 3167}, {33427, 526, 8, 3250},
    };
    for (const Row& row : rows) {
        std::unique_ptr<CFilterBase> command = createFilter(row.commandId);
        ASSERT_TRUE(command) << row.commandId;
        EXPECT_EQ(command->macroId(), row.macroId);
        auto* record = dynamic_cast<FilterRecordPart*>(command.get());
        ASSERT_TRUE(record) << row.commandId;
        EXPECT_EQ(record->paramSize(), row.size) << row.commandId;
        // The saved default record leads with the tag, and takes nothing but its own size back.
        std::vector<uint8_t> blob(static_cast<size_t>(row.size) + 4, 0xAA);
        record->saveParams(blob);
        const auto tag =
            static_cast<int32_t>(blob[0] | blob[1] << 8 | blob[2] << 16 | blob[3] << 24);
        EXPECT_EQ(tag, row.tag) << row.commandId;
        for (size_t i = static_cast<size_t>(row.size); i < blob.size(); ++i) EXPECT_EQ(blob[i], 0);
        EXPECT_FALSE(record->loadParams(blob)) << row.commandId;
        EXPECT_FALSE(record->loadParams(std::span(blob.data(), static_cast<size_t>(row.size) - 4)));
        EXPECT_TRUE(record->loadParams(std::span(blob.data(), static_cast<size_t>(row.size))));
    }
}

TEST(BlurReliefCommands, LoadedRecordsDriveTheLastEngine) {
    CFilterWind wind;
    // Tag 3197, strength 250, direction 3: clamped to 100, streaks running down.
    const std::vector<uint8_t> blob{0x7D, 0x0C, 0, 0, 250, 0, 0, 0, 3, 0, 0, 0};
    ASSERT_TRUE(wind.loadParams(blob));
    auto engine = wind.lastEngine();
    ASSERT_TRUE(engine);
    EXPECT_EQ(engine->strength, 100);
    EXPECT_EQ(engine->direction, kWindDown);
    wind.loadParams(std::vector<uint8_t>{0x7D, 0x0C, 0, 0, 20, 0, 0, 0, 0, 0, 0, 0});
}
