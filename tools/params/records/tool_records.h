#pragma once
// The tool records of the selection, shape and paint tools and the brush tool, made by tool id
// (the recorder and the custom tools hand blocks back by id).

#include <cstdint>
#include <memory>
#include <span>

#include "tools/params/cmd/data_cmd_para_base.h"

namespace JQ {

// A new record with its defaults; null for an id without one here.
std::unique_ptr<DataCmdParaBase> createToolRecord(int32_t toolId);
// The ids createToolRecord knows, in the command panel's table order.
std::span<const int32_t> toolRecordIds();

}  // namespace JQ
