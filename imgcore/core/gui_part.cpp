#include "imgcore/core/gui_part.h"

#include <dlfcn.h>
#include <link.h>

#include <atomic>
#include <climits>
#include <mutex>
#include <string>

namespace {

std::atomic<const ImgcoreGuiServices*> guiPartTable{nullptr};
std::once_flag guiPartLoadOnce;

// The folder this library was loaded from, as an absolute path ("" when unknown). Taken from
// the loader's own record, never from the current folder or the environment, so nothing can
// point the core at another part.
std::string guiPartLibraryFolder() {
    Dl_info info{};
    link_map* self = nullptr;
    if (!dladdr1(reinterpret_cast<void*>(&imgcoreGuiServices), &info,
                 reinterpret_cast<void**>(&self), RTLD_DL_LINKMAP) ||
        !self)
        return {};
    char origin[PATH_MAX + 1] = {};
    if (dlinfo(self, RTLD_DI_ORIGIN, origin) != 0 || origin[0] != '/') return {};
    return origin;
}

void guiPartLoad() {
    const std::string folder = guiPartLibraryFolder();
    if (folder.empty()) return;
    // Kept for the life of the process: its table and its Qt objects must outlive every caller.
    // Loading it runs its initialisers, which install the table.
    dlopen((folder + "/libimgcore_gui.so").c_str(), RTLD_NOW | RTLD_GLOBAL);
}

}  // namespace

const ImgcoreGuiServices* imgcoreGuiServices() {
    if (const ImgcoreGuiServices* t = guiPartTable.load(std::memory_order_acquire)) return t;
    std::call_once(guiPartLoadOnce, guiPartLoad);
    return guiPartTable.load(std::memory_order_acquire);
}

void installImgcoreGuiServices(const ImgcoreGuiServices* services) {
    guiPartTable.store(services, std::memory_order_release);
}
