// The filter table against the recorder's command table, and the factory over registered makers.

#include <gtest/gtest.h>

#include <set>

#include "filters/filter_factory.h"
#include "filters/filter_table.h"
#include "recorder/macro_command_table.h"

namespace {

int filterFakesAlive = 0;

// Answers the code of the row it was made for, as a real command class does.
template <int32_t Code>
class FilterFake : public CFilterBase {
  public:
    FilterFake() { ++filterFakesAlive; }
    ~FilterFake() override { --filterFakesAlive; }
    int32_t macroId() const override { return Code; }
};

template <int32_t Code>
std::unique_ptr<CFilterBase> makeFilterFake() {
    return std::make_unique<FilterFake<Code>>();
}

}  // namespace

TEST(FilterTable, RowsMatchTheRecorderTable) {
    std::set<int32_t> ids, codes;
    int inFirstRange = 0, inLastRange = 0;
    for (const FilterTableRow& row : FilterTable) {
        ids.insert(row.id);
        codes.insert(row.macroCode);
        EXPECT_EQ(row.macroCode, macroCodeOfCommand(row.id)) << row.id;
        EXPECT_EQ(targetKindOfCode(row.macroCode), kMacroFilterWithDialog) << row.id;
        EXPECT_EQ(filterRowOfId(row.id), &row);
        inFirstRange += row.id >= 33403 && row.id <= 33469;
        inLastRange += row.id >= 35144 && row.id <= 35165;
    }
    EXPECT_EQ(ids.size(), kFilterTableRowCount);
    EXPECT_EQ(codes.size(), kFilterTableRowCount);
    EXPECT_EQ(*codes.begin(), 502);
    EXPECT_EQ(*codes.rbegin(), 587);
    EXPECT_EQ(inFirstRange, 61);
    EXPECT_EQ(inLastRange, 20);

    const FilterTableRow* quantise = filterRowOfId(35059);
    ASSERT_NE(quantise, nullptr);
    EXPECT_EQ(quantise->menuText, "減色処理(&D)...");
    EXPECT_EQ(quantise->submenu, "階調補正(&M)");
    EXPECT_EQ(quantise->className, "CFilterColorQuantize");
    EXPECT_EQ(quantise->macroCode, 587);
    EXPECT_EQ(filterRowOfId(33437)->submenu, "");  // an item of the Filter menu itself
}

TEST(FilterFactory, CreatesRegisteredClassesOnly) {
    // Ids without a row: the repeat command, one-shot commands, unused ids.
    for (int32_t id : {33401, 33402, 33405, 33412, 33417, 33447, 35164, 33446, 33450, 35163, 0})
        EXPECT_EQ(createFilter(id), nullptr) << id;
    // A row without a maker.
    registerFilterMaker(35059, nullptr);
    EXPECT_EQ(createFilter(35059), nullptr);

    registerFilterMaker(35059, makeFilterFake<587>);
    registerFilterMaker(33403, makeFilterFake<502>);
    registerFilterMaker(33446, makeFilterFake<1>);  // no row: ignored
    {
        std::unique_ptr<CFilterBase> quantise = createFilter(35059);
        ASSERT_NE(quantise, nullptr);
        EXPECT_EQ(quantise->macroId(), filterRowOfId(35059)->macroCode);
        EXPECT_EQ(createFilter(33403)->macroId(), 502);
        EXPECT_EQ(filterFakesAlive, 1);
        EXPECT_EQ(createFilter(33446), nullptr);
    }
    EXPECT_EQ(filterFakesAlive, 0);  // deleted through CFilterBase

    registerFilterMaker(35059, nullptr);
    EXPECT_EQ(createFilter(35059), nullptr);
    registerFilterMaker(33403, nullptr);
}
