#pragma once
// An image-filter plug-in module as a pixel filter: constructing it loads the module and reads
// its filter entries; applying it runs the current entry through the plug-in interface. The
// module stays loaded exactly as long as the object.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/bitmap/values/fcolor_value.h"
#include "engine/filter/plugin/pipl_parse.h"
#include "engine/filter/plugin/plugin_module.h"
#include "engine/pinsel/filter.h"

namespace JQ::Pinsel {

class FilterPSPlugin : public Filter {
  public:
    uint64_t platformWindow = 0;  // handed to plug-ins as their platform data
    uint8_t loaded = 0;           // the module offered at least one entry
    int32_t currentEntry = 0;     // the entry apply and showAbout use
    // The document's resolution in dots per inch, told to the plug-in; 0 when it has none.
    int32_t resolution = 0;
    // The engine's drawing colours at the last run; black and white until then.
    FColorValue foregroundColour{FColor16(0, 0, 0, 0xFFFF)};
    FColorValue backgroundColour{FColor16(0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF)};
    std::vector<PluginFilterEntry> entries;
    // The plug-in's answer to the last run: 0 when it succeeded or was not called, else the
    // first nonzero result (a cancel included).
    int16_t lastResult = 0;

    // Loads the module through the installed module factory and reads its entries; a module
    // that cannot be loaded leaves the object without entries and not loaded.
    FilterPSPlugin(const std::filesystem::path& modulePath, uint64_t window, int32_t entryIndex);
    // The same with a given module form (tests and the runner's own checks).
    FilterPSPlugin(std::unique_ptr<PluginModule> module, const std::filesystem::path& modulePath,
                   uint64_t window, int32_t entryIndex);
    ~FilterPSPlugin() override;

    const char* className() const override { return "FilterPSPlugin"; }

    // Kind 3: the entry's category; any other kind its name, or "PSPlugin" without one. An
    // index outside the entries gives an empty text.
    std::string entryString(int32_t index, int32_t kind) const;
    int32_t entryCount() const { return static_cast<int32_t>(entries.size()); }
    // Appends the entry a "PiPL" resource describes; false when it is refused or its entry
    // point is not exported.
    bool parsePiPL(std::span<const uint8_t> data);

    // The filter case (1 .. 7) of the engine's target, transparency asked for or not.
    static int32_t currentFilterCase(Engine& engine, bool withTransparency);

    using Filter::run;
    void showAbout() override;
    void apply(Engine& engine, std::span<FBitmap* const> masks, const BoundRect* area) override;
    // The run itself; the area is not used. Nothing happens when the object is not loaded or
    // the entry index is outside the entries.
    void run(Engine& engine, std::span<FBitmap* const> masks);
    bool skipsTransparentFor(Engine& engine) override;
    bool needsTransparencyFor(Engine&) override { return false; }
    int32_t layoutMaskFor(Engine&) override;

    PluginModule* module() const { return module_.get(); }
    const PluginFilterEntry* current() const;

  private:
    void readEntries();

    std::unique_ptr<PluginModule> module_;
};

}  // namespace JQ::Pinsel
