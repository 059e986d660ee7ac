/*
 * Maps a tool id to a freshly built record through one compile-time table that pairs each id with
 * a maker function. createToolRecord searches that table, and toolRecordIds exposes a second array
 * derived from it, so the two cannot disagree about which ids exist. Nothing here changes at run
 * time, and each record made belongs to the caller.
 */
#include "tools/params/records/tool_records.h"

#include <array>

#include "tools/params/cmd/data_cmd_para_brush.h"
#include "tools/params/path/data_cmd_para_helpers.h"
#include "tools/params/path/data_cmd_para_path.h"
#include "tools/params/records/data_cmd_para_auto_mask.h"
#include "tools/params/records/data_cmd_para_drag_shape.h"
#include "tools/params/records/data_cmd_para_eraser.h"
#include "tools/params/records/data_cmd_para_image.h"
#include "tools/params/records/data_cmd_para_line.h"
#include "tools/params/records/data_cmd_para_paint.h"
#include "tools/params/records/data_cmd_para_pen_records.h"
#include "tools/params/records/data_cmd_para_polygon_shape.h"
#include "tools/params/records/data_cmd_para_sel_drag.h"
#include "tools/params/records/data_cmd_para_sel_points.h"
#include "tools/params/records/data_cmd_para_sel_stick.h"
#include "tools/params/retouch/data_cmd_para_filter.h"
#include "tools/params/retouch/data_cmd_para_retouch.h"

namespace JQ {

namespace {

// Gives every record type the same signature, with the result converted to a base pointer, so that
// makers of unrelated types fit in one table column.
template <class Record>
std::unique_ptr<DataCmdParaBase> makeToolRecord() {
    return std::make_unique<Record>();
}

struct ToolRecordMaker {
    int32_t toolId;
    std::unique_ptr<DataCmdParaBase> (*make)();
};

// The id comes from the record class itself, so a row cannot pair one tool's id with another
// tool's maker.
template <class Record>
constexpr ToolRecordMaker toolRecordRow() {
    return {Record::kToolId, &makeToolRecord<Record>};
}

// The array's length is deduced from its rows, so adding a record means adding one row. Row order
// matters to callers, since toolRecordIds reports the ids in this order.
constexpr std::array kToolRecordMakers{
    toolRecordRow<DataCmdParaSelStick>(),     toolRecordRow<DataCmdParaSelRect>(),
    toolRecordRow<DataCmdParaSelOval>(),      toolRecordRow<DataCmdParaSelPolygon>(),
    toolRecordRow<DataCmdParaSelLasso>(),     toolRecordRow<DataCmdParaLine>(),
    toolRecordRow<DataCmdParaFan4>(),         toolRecordRow<DataCmdParaFan>(),
    toolRecordRow<DataCmdParaFrameRect>(),    toolRecordRow<DataCmdParaFrameOval>(),
    toolRecordRow<DataCmdParaFramePolygon>(), toolRecordRow<DataCmdParaFillRect>(),
    toolRecordRow<DataCmdParaFillOval>(),     toolRecordRow<DataCmdParaFillPolygon>(),
    toolRecordRow<DataCmdParaBrush>(),        toolRecordRow<DataCmdParaRotpen>(),
    toolRecordRow<DataCmdParaAir>(),          toolRecordRow<DataCmdParaPaint>(),
    toolRecordRow<DataCmdParaText>(),         toolRecordRow<DataCmdParaEraser>(),
    toolRecordRow<DataCmdParaFinger>(),       toolRecordRow<DataCmdParaWater>(),
    toolRecordRow<DataCmdParaStamp>(),        toolRecordRow<DataCmdParaShoudo>(),
    toolRecordRow<DataCmdParaSharp>(),        toolRecordRow<DataCmdParaMono>(),
    toolRecordRow<DataCmdParaMozaic>(),       toolRecordRow<DataCmdParaImage>(),
    toolRecordRow<DataCmdParaSpoit>(),        toolRecordRow<DataCmdParaLupe>(),
    toolRecordRow<DataCmdParaHand>(),         toolRecordRow<DataCmdParaPath>(),
    toolRecordRow<DataCmdParaAutoMask>(),     toolRecordRow<DataCmdParaTextPath>(),
    toolRecordRow<DataCmdParaFilter>(),
};

// The lambda runs at compile time and copies the id column, taking its length from the table, so a
// new row needs no change here.
constexpr auto kToolRecordIds = [] {
    std::array<int32_t, kToolRecordMakers.size()> ids{};
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = kToolRecordMakers[i].toolId;
    return ids;
}();

}  // namespace

std::unique_ptr<DataCmdParaBase> createToolRecord(int32_t toolId) {
    // The scan stops at the first match, so ids must be unique: a second row with the same id
    // would be listed but never made.
    for (const ToolRecordMaker& row : kToolRecordMakers)
        if (row.toolId == toolId) return row.make();
    return nullptr;
}

// The span views a constant with static storage, so it stays valid for the whole run and callers
// need not copy it.
std::span<const int32_t> toolRecordIds() {
    return kToolRecordIds;
}

}  // namespace JQ
