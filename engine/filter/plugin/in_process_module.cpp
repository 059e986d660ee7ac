// The in-process module: dlopen in this process. A faulty plug-in can take the process down,
// so the program proper uses the isolating runner; tests and tools use this form.

#include <dlfcn.h>

#include <utility>

#include "engine/filter/plugin/plugin_module.h"

namespace JQ::Pinsel {

namespace {

// A table longer than this is not a resource table but a missing terminator.
constexpr size_t kInProcessMaxResources = 4096;

// Owns one dlopen handle, through which the entry points are looked up by name. The resources are
// copies, so reading them does not touch the module's memory.
class InProcessPluginModule final : public PluginModule {
  public:
    ~InProcessPluginModule() override { close(); }

    // Closing first lets the object be opened again without leaking the earlier handle. A module
    // without a resource table still opens successfully, with no resources.
    bool open(const std::filesystem::path& path) override {
        close();
        // RTLD_NOW makes unresolved functions fail here instead of in the middle of a filter call.
        // RTLD_LOCAL keeps the module's symbols from resolving references in modules loaded later.
        handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle_ == nullptr) return false;
        const auto* table =
            static_cast<const L8bfResource*>(dlsym(handle_, L8BF_RESOURCE_TABLE_SYMBOL));
        if (table != nullptr) resources_ = copyResourceTable(table, kInProcessMaxResources);
        return true;
    }

    std::span<const PluginResource> resources() const override { return resources_; }

    bool hasEntry(const std::string& entryName) const override {
        return entryFor(entryName) != nullptr;
    }

    int16_t callFilter(const std::string& entryName, int16_t selector, FilterRecord& record,
                       intptr_t& data) override {
        L8bfEntryProc entry = entryFor(entryName);
        if (entry == nullptr) return L8BF_ERR_FAILED;
        // Counts as success if the plug-in leaves the result unset. data belongs to the caller,
        // which carries it from one call to the next.
        int16_t result = 0;
        entry(selector, &record, &data, &result);
        return result;
    }

    int16_t callAbout(const std::string& entryName, L8bfAboutRecord& about) override {
        L8bfEntryProc entry = entryFor(entryName);
        if (entry == nullptr) return L8BF_ERR_FAILED;
        intptr_t data = 0;
        int16_t result = 0;
        // All selectors share one entry signature, so the about record travels as a FilterRecord
        // pointer; the selector tells the plug-in which record it has.
        entry(L8BF_SELECTOR_ABOUT, reinterpret_cast<FilterRecord*>(&about), &data, &result);
        return result;
    }

    void close() override {
        resources_.clear();
        // exchange clears the handle, so a second close, such as the destructor's, does nothing.
        // Entry addresses become invalid here, which is why they are looked up per call and not
        // kept.
        if (handle_ != nullptr) dlclose(std::exchange(handle_, nullptr));
    }

  private:
    L8bfEntryProc entryFor(const std::string& entryName) const {
        // The null test matters: with glibc a null handle means RTLD_DEFAULT, and dlsym would
        // search the whole process.
        if (handle_ == nullptr || entryName.empty()) return nullptr;
        return reinterpret_cast<L8bfEntryProc>(dlsym(handle_, entryName.c_str()));
    }

    void* handle_ = nullptr;
    std::vector<PluginResource> resources_;
};

PluginModuleFactory& inProcessInstalledFactory() {
    static PluginModuleFactory factory;
    return factory;
}

}  // namespace

// Stops at type 0, at maxRecords or at a record that claims a size without data, and keeps the
// records copied so far. Names and bytes are copied, so the result outlives the module.
std::vector<PluginResource> copyResourceTable(const L8bfResource* table, size_t maxRecords) {
    std::vector<PluginResource> out;
    for (size_t i = 0; i < maxRecords && table[i].type != 0; ++i) {
        const L8bfResource& record = table[i];
        if (record.data == nullptr && record.size != 0) break;
        PluginResource resource;
        resource.type = record.type;
        resource.id = record.id;
        // Building a std::string from a null pointer is undefined, so a record without a name
        // skips this.
        if (record.name != nullptr) resource.name = std::string(record.name);
        const auto* bytes = static_cast<const uint8_t*>(record.data);
        if (bytes != nullptr) resource.data.assign(bytes, bytes + record.size);
        out.push_back(std::move(resource));
    }
    return out;
}

std::unique_ptr<PluginModule> makeInProcessPluginModule() {
    return std::make_unique<InProcessPluginModule>();
}

// Installing an empty factory brings back the in-process form, since makePluginModule falls back
// to it.
void installPluginModuleFactory(PluginModuleFactory factory) {
    inProcessInstalledFactory() = std::move(factory);
}

bool pluginModuleFactoryInstalled() {
    return static_cast<bool>(inProcessInstalledFactory());
}

std::unique_ptr<PluginModule> makePluginModule() {
    const PluginModuleFactory& factory = inProcessInstalledFactory();
    return factory ? factory() : makeInProcessPluginModule();
}

}  // namespace JQ::Pinsel
