#pragma once
// Builds the filter command object for a Filter-menu command id from the maker its filter
// package registered.

#include <cstdint>
#include <memory>

#include "filters/filter_base.h"

using FilterMaker = std::unique_ptr<CFilterBase> (*)();

// Ignored for an id without a table row; a null maker unregisters.
void registerFilterMaker(int32_t id, FilterMaker maker);
// Null for an id without a row or without a registered maker, or when memory runs out.
std::unique_ptr<CFilterBase> createFilter(int32_t id);
// Whether the id's command can be run from its menu item (a maker is registered and its command
// runs from the menu); asked once per maker.
bool filterRunsFromMenu(int32_t id);

// The maker of a command class that is default-constructible.
template <class Command>
std::unique_ptr<CFilterBase> makeFilterCommand() {
    return std::make_unique<Command>();
}

// Registers each command class under its own `kCommandId`.
template <class... Commands>
void registerFilterCommands() {
    (registerFilterMaker(Commands::kCommandId, &makeFilterCommand<Commands>), ...);
}
