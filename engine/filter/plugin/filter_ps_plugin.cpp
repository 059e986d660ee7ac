// The plug-in filter's loading, entry list and filter case.

#include "engine/filter/plugin/filter_ps_plugin.h"

#include "engine/pinsel/compose.h"
#include "engine/pinsel/compose_masks.h"
#include "engine/pinsel/engine.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/undo/selection_planes.h"

namespace JQ::Pinsel {

namespace {
constexpr const char* kUnnamedEntry = "PSPlugin";
constexpr int32_t kCategoryKind = 3;
constexpr uint8_t kCaseKeepsTransparent = 0x02;
}  // namespace

FilterPSPlugin::FilterPSPlugin(const std::filesystem::path& modulePath, uint64_t window,
                               int32_t entryIndex)
    : FilterPSPlugin(makePluginModule(), modulePath, window, entryIndex) {}

FilterPSPlugin::FilterPSPlugin(std::unique_ptr<PluginModule> module,
                               const std::filesystem::path& modulePath, uint64_t window,
                               int32_t entryIndex)
    : platformWindow(window), currentEntry(entryIndex), module_(std::move(module)) {
    // module_ may be null when the factory returns nothing, so the other methods test it too.
    if (module_ && module_->open(modulePath)) readEntries();
}

FilterPSPlugin::~FilterPSPlugin() {
    if (module_) module_->close();
}

// Passes a lookup into the module along with its resources, so that entry names can be checked
// against the exports.
void FilterPSPlugin::readEntries() {
    entries = readPluginEntries(
        module_->resources(), [this](const std::string& name) { return module_->hasEntry(name); });
    loaded = entries.empty() ? 0 : 1;
}

// The entry point is checked before anything is stored, so a refusal leaves entries and loaded
// unchanged. An accepted entry sets loaded, even if the module offered none when it was opened.
bool FilterPSPlugin::parsePiPL(std::span<const uint8_t> data) {
    auto entry = parsePiPLData(data);
    if (!entry || !module_ || !module_->hasEntry(entry->entryPointName)) return false;
    entries.push_back(std::move(*entry));
    loaded = 1;
    return true;
}

// The pointer refers into the entries vector, so a later parsePiPL may invalidate it when the
// vector grows.
const PluginFilterEntry* FilterPSPlugin::current() const {
    if (currentEntry < 0 || currentEntry >= entryCount()) return nullptr;
    return &entries[static_cast<size_t>(currentEntry)];
}

std::string FilterPSPlugin::entryString(int32_t index, int32_t kind) const {
    if (index < 0 || index >= entryCount()) return {};
    const PluginFilterEntry& e = entries[static_cast<size_t>(index)];
    if (kind == kCategoryKind) return e.category;
    return e.name ? *e.name : std::string(kUnnamedEntry);
}

// A floating target is tested first and gives 3 whatever the selection. Otherwise a base of 1, 4
// or 6 stands for no transparency in play, an editable plane or a locked one, and a selection adds
// 1: an editable plane with a selection gives 4 + 1 = 5.
int32_t FilterPSPlugin::currentFilterCase(Engine& engine, bool withTransparency) {
    FBitmap* layer =
        engine.currentCompose ? engine.currentCompose->targetFor(engine) : engine.target;
    FBitmapRoot* root = engine.root();
    if (layer && root && isFloat(root, layer)) return 3;
    const int32_t selection = root && anySelectionContent(*root) ? 1 : 0;
    if (layer && layer->opequePlane && withTransparency)
        return (layer->opequePlane->editable ? 4 : 6) + selection;
    return 1 + selection;
}

bool FilterPSPlugin::skipsTransparentFor(Engine& engine) {
    const PluginFilterEntry* e = current();
    if (!e) return true;
    const int32_t c = currentFilterCase(engine, true);
    // Cases count from 1 and caseInfo from 0, hence c - 1. Transparent pixels are skipped unless
    // the flag is set for this case.
    return (e->caseInfo[static_cast<size_t>(c - 1)].flags1 & kCaseKeepsTransparent) == 0;
}

int32_t FilterPSPlugin::layoutMaskFor(Engine&) {
    const PluginFilterEntry* e = current();
    return e ? e->layoutMask : 0;
}

void FilterPSPlugin::apply(Engine& engine, std::span<FBitmap* const> runMasks, const BoundRect*) {
    run(engine, runMasks);
}

void FilterPSPlugin::showAbout() {
    const PluginFilterEntry* e = current();
    if (!loaded || !e || !module_) return;
    // The about record points at this local, so the plug-in may use it just for the duration of
    // the call.
    L8bfPlatformData platform{platformWindow};
    L8bfAboutRecord about{};
    about.size = sizeof(about);
    about.interfaceVersion = L8BF_INTERFACE_VERSION;
    about.platformData = &platform;
    // The result is dropped, so lastResult keeps the answer of the last run.
    module_->callAbout(e->entryPointName, about);
}

}  // namespace JQ::Pinsel
