#pragma once
// A loaded .8bf module as the filter engine sees it. The in-process form calls the module in
// this process; the isolating form (a runner process) implements the same interface, and the
// factory below lets the program choose which one every new plug-in object gets.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/filter/plugin/lumicraft_8bf.h"

namespace JQ::Pinsel {

// One record of the module's resource table, copied out of the module.
struct PluginResource {
    uint32_t type = 0;
    int32_t id = 0;
    std::optional<std::string> name;
    std::vector<uint8_t> data;
};

class PluginModule {
  public:
    virtual ~PluginModule() = default;
    // Loads the module; false when it cannot be loaded (then it holds no resources).
    virtual bool open(const std::filesystem::path& path) = 0;
    // The module's resource table in table order; empty before open or after close.
    virtual std::span<const PluginResource> resources() const = 0;
    // Whether the module exports a function of this name.
    virtual bool hasEntry(const std::string& entryName) const = 0;
    // Calls the entry with selectors 1 .. 5; answers the plug-in's result word. The record's
    // callbacks are the host's; `data` is kept by the caller between the calls of one run.
    virtual int16_t callFilter(const std::string& entryName, int16_t selector, FilterRecord& record,
                               intptr_t& data) = 0;
    // Calls the entry with selector 0 and the about record.
    virtual int16_t callAbout(const std::string& entryName, L8bfAboutRecord& about) = 0;
    // Releases the module; the resources go with it.
    virtual void close() = 0;
};

// The module form that runs the plug-in in this process (dlopen); for tests and tools.
std::unique_ptr<PluginModule> makeInProcessPluginModule();

using PluginModuleFactory = std::function<std::unique_ptr<PluginModule>()>;
// Every new FilterPSPlugin gets its module from the installed factory; the in-process form
// until one is installed. An empty factory restores that default.
void installPluginModuleFactory(PluginModuleFactory factory);
bool pluginModuleFactoryInstalled();
std::unique_ptr<PluginModule> makePluginModule();

// Reads a module's exported resource table, bounded: at most `maxRecords` records, each record's
// data copied. A record with a null data pointer and a nonzero size ends the reading.
std::vector<PluginResource> copyResourceTable(const L8bfResource* table, size_t maxRecords);

}  // namespace JQ::Pinsel
