// The records of carpet up to wrinkles, emboss and shading: defaults against the commands' own
// start records and the family table, blocks of another size or with a field out of the dialog's
// range refused.
#include <gtest/gtest.h>

#include <cstring>

#include "engine/bitmap/runtime/little_endian.h"
#include "filters/light/light_commands.h"
#include "filters/records/filter_retouch_commands.h"
#include "filters/relief/relief_commands.h"
#include "filters/solid/solid_commands.h"
#include "filters/strokes/stroke_commands.h"
#include "filters/third/commands/cfilter_blind.h"
#include "filters/third/commands/cfilter_carpet.h"
#include "filters/third/commands/cfilter_cellophane.h"
#include "filters/third/commands/cfilter_g_pen.h"
#include "filters/third/commands/cfilter_mesh.h"
#include "filters/third/commands/cfilter_neon_light.h"
#include "filters/third/commands/cfilter_ripples.h"
#include "filters/third/commands/cfilter_slash.h"
#include "filters/third/commands/cfilter_winding.h"
#include "filters/third/commands/filter_color_quantize_command.h"
#include "filters/third/commands/filter_metallic_command.h"
#include "ui/filter_dialogs/base/filter_family_table.h"
#include "ui/filter_dialogs/dialogs/carpet_blind_dialogs.h"
#include "ui/filter_dialogs/dialogs/custom_matrix_dialog.h"
#include "ui/filter_dialogs/dialogs/direction_pad_dialogs.h"
#include "ui/filter_dialogs/dialogs/mesh_neon_dialogs.h"
#include "ui/filter_dialogs/dialogs/metallic_quantize_dialogs.h"
#include "ui/filter_dialogs/dialogs/patchwork_wrinkles_dialogs.h"

namespace {

// One row ties a dialog's record table to the start record of the command it serves, plus the
// limits the dialog must enforce. Both tests below walk the same rows, so a new dialog is covered
// by adding one row to addedRecordRows. The name serves only to label failures.
struct AddedRecordRow {
    const char* name;
    // Kept as a function pointer, so a row refers to the dialog's own table and the test fetches
    // it when it runs instead of holding a copy.
    const FilterDialogTable& (*sheet)();
    // The whole record with field 0, the tag, in front, so it can be compared with the table's
    // defaults element for element.
    std::vector<int32_t> commandDefaults;
    // Every range written out: {field, lowest, highest}.
    std::vector<std::array<int32_t, 3>> ranges;
};

// Flattens a command's start record into a plain vector, so that commands with records of
// different lengths fit one row type.
template <class Command>
std::vector<int32_t> addedCommandDefaults() {
    // Held in a local so that begin and end below come from the same object.
    const auto record = Command::defaultRecord();
    return {record.fields.begin(), record.fields.end()};
}

// Dialog and Command are given explicitly and the compiler doesn't check that they belong
// together. A wrong pair shows up when the defaults are compared.
template <class Dialog, class Command>
AddedRecordRow addedRecordRow(const char* name, std::vector<std::array<int32_t, 3>> ranges) {
    return {name, &Dialog::dialogTable, addedCommandDefaults<Command>(), std::move(ranges)};
}

// Ranges begin at field 1 because field 0 is the tag, which the refusal test changes separately.
// The limits are literal numbers and not read from the tables, so a limit changed in a table makes
// the test fail.
std::vector<AddedRecordRow> addedRecordRows() {
    std::vector<std::array<int32_t, 3>> custom{{1, 1, 9999}, {2, -9999, 9999}};
    // Fields 3 to 27 are 25 entries with one common range. With fields 1 and 2 that makes 27
    // ranges for this record.
    for (int32_t i = 3; i < 28; ++i) custom.push_back({i, -255, 255});
    return {
        addedRecordRow<FilterCarpetDlg, CFilterCarpet>("carpet", {{1, 2, 200}, {2, 0, 100}}),
        addedRecordRow<FilterWindingDlg, CFilterWinding>("winding",
                                                         {{1, 0, 1}, {2, 1, 100}, {3, 8, 200}}),
        addedRecordRow<FilterBlindDlg, CFilterBlind>(
            "blind", {{1, 0, 1}, {2, 4, 200}, {3, 1, 100}, {4, 0, 1}}),
        addedRecordRow<FilterSlashDlg, CFilterSlash>(
            "slash", {{1, 0, 2}, {2, 2, 200}, {3, 0, 1}, {4, 0, 1}}),
        addedRecordRow<FilterMeshDlg, CFilterMesh>("mesh", {{1, 0, 2}, {2, 4, 200}, {3, 0, 1}}),
        addedRecordRow<FilterCellophaneDlg, CFilterCellophane>("cellophane",
                                                               {{1, 0, 9}, {2, 8, 200}}),
        addedRecordRow<FilterGPenDlg, CFilterGPen>(
            "pen drawing", {{1, 0, 1}, {2, 1, 100}, {3, 2, 200}, {4, 0, 3}}),
        addedRecordRow<FilterNeonLightDlg, CFilterNeonLight>("neon light",
                                                             {{1, 0, 100}, {2, 0, 100}}),
        addedRecordRow<FilterMetallicDlg, CFilterMetallic>("metallic", {{1, 1, 20}, {2, 0, 100}}),
        addedRecordRow<FilterRipplesDlg, CFilterRipples>("ripples",
                                                         {{1, 1, 10}, {2, 1, 100}, {3, 1, 100}}),
        addedRecordRow<FilterColorQuantizeDlg, CFilterColorQuantize>("colour quantise",
                                                                     {{1, 0, 7}, {2, 0, 1}}),
        addedRecordRow<FilterCustumDlg, CFilterCustum>("custom matrix", custom),
        addedRecordRow<FilterPatchworkDlg, CFilterPatchwork>(
            "patchwork", {{1, 0, 1}, {2, 3, 200}, {3, 0, 3}, {4, 1, 99}, {5, 0, 1}, {6, 0, 1}}),
        addedRecordRow<FilterWrinklesDlg, CFilterWrinkles>(
            "wrinkles", {{1, 1, 200}, {2, 1, 9}, {3, 1, 100}, {4, 0, 1}}),
        addedRecordRow<FilterEmbossDlg, CFilterEmboss>("emboss", {{1, 0, 7}}),
        addedRecordRow<FilterLightAndShadowDlg, CFilterLightAndShadow>(
            "shading", {{1, 1, 10}, {2, 1, 100}, {3, 0, 3}}),
    };
}

// Builds the byte block a loader receives: four little-endian bytes per field, without header or
// padding. Three fields give 12 bytes, with field 1 at bytes 4 to 7.
std::vector<uint8_t> addedBlockOf(const std::vector<int32_t>& fields) {
    std::vector<uint8_t> block(fields.size() * 4);
    for (size_t i = 0; i < fields.size(); ++i) JQ::storeLEInt32(&block[i * 4], fields[i]);
    return block;
}

TEST(FilterAddedDialogRecords, DefaultsMatchTheCommandsAndTheFamilyTable) {
    for (const AddedRecordRow& r : addedRecordRows()) {
        SCOPED_TRACE(r.name);
        const FilterRecordTable& sheet = r.sheet().record;
        // Compares lengths as well as values, so a field missing from either side fails too.
        EXPECT_TRUE(std::ranges::equal(sheet.defaults, r.commandDefaults));
        // The family table is searched by the dialog's template id, which links the two tables
        // without going through the command.
        const FilterFamilyRow* family = findFilterFamily(r.sheet().layout.templateId);
        // Has to be an ASSERT because the pointer is dereferenced next. It ends the whole test, so
        // the rows after a missing family are not looked at.
        ASSERT_TRUE(family);
        EXPECT_EQ(family->tag, sheet.tag());
        EXPECT_EQ(family->recordBytes, sheet.recordBytes());
    }
}

// Every block here differs from the accepted defaults in one respect only, its length, one field
// or the tag, so a refusal can be put down to that difference.
TEST(FilterAddedDialogRecords, BlocksOutsideTheRangesAreRefused) {
    for (const AddedRecordRow& r : addedRecordRows()) {
        SCOPED_TRACE(r.name);
        const FilterRecordTable& sheet = r.sheet().record;
        const std::vector<int32_t> defaults(sheet.defaults.begin(), sheet.defaults.end());
        std::vector<int32_t> record = defaults;
        // Starts each load from the defaults, so no case depends on the one before. The record is
        // captured by reference and can still be inspected after the call.
        const auto loads = [&](const std::vector<uint8_t>& block) {
            record = defaults;
            const bool taken = loadFilterRecord(sheet, record, block);
            if (!taken) {
                // Loading must be all or nothing: a block refused for a late field may not leave
                // earlier fields already written.
                EXPECT_EQ(record, defaults) << "a refused block changed the record";
            }
            return taken;
        };
        std::vector<uint8_t> block = addedBlockOf(defaults);
        EXPECT_TRUE(loads(block));
        // One field too short. The remaining fields are still valid, so only the length can cause
        // the refusal.
        block.resize(block.size() - 4);
        EXPECT_FALSE(loads(block));
        block = addedBlockOf(defaults);
        // One field too long. The added bytes are zero and the fields in front of them are still
        // the defaults.
        block.resize(block.size() + 4);
        EXPECT_FALSE(loads(block));
        // Tries both ends of the range and one step past each. For carpet's field 1 the values 2
        // and 200 must load, while 1 and 201 must be refused.
        for (const auto& [field, lowest, highest] : r.ranges) {
            SCOPED_TRACE("field " + std::to_string(field));
            // A fresh copy for each range, so an extreme value from the previous field doesn't
            // carry over.
            std::vector<int32_t> fields = defaults;
            fields[static_cast<size_t>(field)] = lowest;
            EXPECT_TRUE(loads(addedBlockOf(fields)));
            // Being accepted isn't enough: the limit itself must arrive in the record, neither
            // clamped nor replaced by the default.
            EXPECT_EQ(record, fields);
            fields[static_cast<size_t>(field)] = highest;
            EXPECT_TRUE(loads(addedBlockOf(fields)));
            fields[static_cast<size_t>(field)] = lowest - 1;
            EXPECT_FALSE(loads(addedBlockOf(fields)));
            fields[static_cast<size_t>(field)] = highest + 1;
            EXPECT_FALSE(loads(addedBlockOf(fields)));
        }
        // Right size and valid fields but another tag: a record meant for a different filter must
        // not load.
        std::vector<int32_t> otherTag = defaults;
        otherTag[0] += 1;
        EXPECT_FALSE(loads(addedBlockOf(otherTag)));
    }
}

}  // namespace
