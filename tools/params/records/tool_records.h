#pragma once
// Every tool's record, made by tool id (the recorder and the custom tools hand blocks back by
// id; the command panel owns one of each).

#include <cstdint>
#include <memory>
#include <span>

#include "tools/params/cmd/data_cmd_para_base.h"

namespace JQ {

// A new record with its defaults; null for an id without one here.
std::unique_ptr<DataCmdParaBase> createToolRecord(int32_t toolId);
// The 35 ids createToolRecord knows, in the command panel's table order.
std::span<const int32_t> toolRecordIds();

}  // namespace JQ
