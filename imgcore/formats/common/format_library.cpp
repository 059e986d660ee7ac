#include "imgcore/formats/common/format_library.h"

#include <dlfcn.h>

#include <mutex>
#include <set>
#include <string>

#include "imgcore/core/image_lib.h"

namespace {

// An error's text must outlive it: each distinct text is kept for the life of the process (a
// missing library gives the same text every time, so the set stays small).
const char* keptText(const std::string& text) {
    static std::mutex lock;
    static std::set<std::string> texts;
    const std::lock_guard<std::mutex> hold(lock);
    return texts.insert(text).first->c_str();
}

[[noreturn]] void raiseMissing(const char* what) {
    const char* text = iXERR::defaultText(IXERR_PROGRAM);
    throw ImageLIB::Err(IXERR_PROGRAM,
                        keptText(std::string(text ? text : "") + "\n" + (what ? what : "")));
}

}  // namespace

FormatLibrary::FormatLibrary(const char* soname) {
    // Lazy binding, as the libraries a program links are bound; local, so nothing else binds
    // to the codec through us.
    m_handle = dlopen(soname, RTLD_LAZY | RTLD_LOCAL);
    if (!m_handle) raiseMissing(dlerror());
}

void* FormatLibrary::symbol(const char* name) const {
    dlerror();
    void* address = dlsym(m_handle, name);
    if (!address) raiseMissing(dlerror());
    return address;
}
