#pragma once
// Paths for a document's path list from files written by `engine_probe path record=`, for the
// probes that write documents holding paths.

#include <memory>
#include <string>

#include "engine/bitmap/node/fbitmap_links.h"

namespace engine_probe {

// The path of a record file (its object header first), read with the path record reader, which
// this installs. Null with the reason in error for a file that cannot be read; a malformed record
// throws the reader's JQ::Err 100005.
std::unique_ptr<JQ::FStroke::Basis> readPathRecordFile(const char* file, std::string& error);

}  // namespace engine_probe
