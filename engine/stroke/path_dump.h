#pragma once
// A text picture of a path for the probe and for comparing states: every object in list order
// with its kind, serial, positions, links, users and holders (objects named by list index), then
// the active objects.

#include <string>

#include "engine/bitmap/node/fbitmap_links.h"

namespace JQ::FStroke {

std::string describePath(const Basis& path);

}  // namespace JQ::FStroke
