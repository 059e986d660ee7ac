/*
 * Collects the image handlers and turns their type lists into one table for opening or saving,
 * with path helpers for matching and changing extensions. Handlers register first; a FormatTable
 * then takes the caller's handlers, the built-in ones if wanted, and the default handler, in that
 * order. byPath returns the first match, so a caller's handler wins over a built-in one for the
 * same extension. The last entry is the fallback, and the table is never empty.
 */
#include "imgcore/core/format_table.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "imgcore/core/dlgopt.h"
#include "imgcore/core/string_list.h"

// Default: no handlers besides those that register themselves as static objects.
__attribute__((weak)) void registerBuiltinHandlers() {}

namespace {

std::vector<iIMGIO*>& registry() {
    // Created on first use, so handlers that register from static constructors find it ready
    // whatever the initialisation order.
    static std::vector<iIMGIO*> r;
    return r;
}

// The stand-in default handler: one type that claims no extension and reads nothing.
class BasicDefaultIO : public iIMGIO {
  public:
    const ImgType_t* loadType() override { return kTypes; }
    const ImgType_t* saveType() override { return kTypes; }
    DLGINFO* defLoadInfo(int, DLGINFO* info, int) override {
        return info ? &info->initHeader(10, DLGINFO::DEF_LOAD) : nullptr;
    }
    DLGINFO* defSaveInfo(int, DLGINFO* info, int) override {
        return info ? &info->initHeader(10, DLGINFO::DEF_SAVE) : nullptr;
    }

  private:
    static constexpr ImgType_t kTypes[] = {
        {"", "\0", "すべてのﾌｧｲﾙ\0*.*\0", 10},
        {nullptr, nullptr, nullptr, 0},
    };
};

BasicDefaultIO g_basicDefault;
iIMGIO* g_default = &g_basicDefault;

bool isSep(char c) {
    return c == '/' || c == '\\';
}

}  // namespace

void registerImgHandler(iIMGIO* io) {
    if (io) registry().push_back(io);
}

std::span<iIMGIO* const> builtinImgHandlers() {
    static std::once_flag once;
    // Runs once, before the first view is handed out. The span points into the vector, whose
    // storage a later registration may move.
    std::call_once(once, [] { registerBuiltinHandlers(); });
    return registry();
}

iIMGIO* defaultImgHandler() {
    return g_default;
}

iIMGIO* setDefaultImgHandler(iIMGIO* io) {
    iIMGIO* prev = g_default;
    // Null brings back the basic handler, so g_default is never null. The previous one is returned
    // so that a caller can restore it.
    g_default = io ? io : &g_basicDefault;
    return prev;
}

FormatTable::FormatTable(const ImageLIB::DLGOPT* opt, const ImageLIB::FileIO& files, bool builtins,
                         int k, bool joinExtensions)
    : kind(k) {
    build(opt, files, builtins);
    if (joinExtensions) {
        for (const FormatEntry& e : entries) {
            // ext is a run of strings closed by an empty one. Each is copied with its terminator:
            // "jpg\0jpeg\0" adds 9 characters.
            for (const char* p = e.type->ext; p && *p; p += std::strlen(p) + 1) {
                extensions.append(p);
                extensions.push_back('\0');
            }
        }
    }
}

FormatTable::FormatTable(const ImageLIB::FileIO& files, bool builtins, int k) : kind(k) {
    build(nullptr, files, builtins);
}

void FormatTable::build(const ImageLIB::DLGOPT* opt, const ImageLIB::FileIO& files, bool builtins) {
    // Adds one entry for each type of a handler, up to the null name. When options are given, a
    // type stays only if a record has the same extension list, compared without case; the first
    // such record is attached and types without one are dropped.
    auto addHandler = [&](iIMGIO* io, void* target, bool fromCaller,
                          std::vector<FormatEntry>& out) {
        if (!io) return;
        const ImgType_t* types = kind == 0 ? io->loadType() : io->saveType();
        if (!types) return;
        for (int i = 0; types[i].name; ++i) {
            FormatEntry e{io, nullptr, &types[i], i, target, fromCaller};
            if (opt) {
                const ImageLIB::DLGOPT* o = opt;
                for (int r = 0; r < o->typeNum(); ++r) {
                    const iIMGIO::DLGINFO* rec = o->dlgInfo(r);
                    if (_tcszzicmp(rec->extName(), types[i].ext ? types[i].ext : "") == 0) {
                        e.info = const_cast<iIMGIO::DLGINFO*>(rec);
                        break;
                    }
                }
                if (!e.info) continue;
            }
            out.push_back(e);
        }
    };
    std::vector<FormatEntry> callers, builtin, deflt;
    int n = std::clamp(files.count, 0, ImageLIB::FileIO::MAX_IO);
    for (int i = 0; i < n; ++i) addHandler(files.io[i], files.target, true, callers);
    if (builtins)
        for (iIMGIO* io : builtinImgHandlers()) addHandler(io, nullptr, false, builtin);
    addHandler(g_default, nullptr, false, deflt);
    // Callers' types are ordered by name and built-in ones by extension list. Both sorts are
    // stable, so equal keys keep registration order, which decides the winner in byPath.
    std::stable_sort(callers.begin(), callers.end(),
                     [](const FormatEntry& a, const FormatEntry& b) {
                         return std::strcmp(a.type->name, b.type->name) < 0;
                     });
    std::stable_sort(
        builtin.begin(), builtin.end(), [](const FormatEntry& a, const FormatEntry& b) {
            return _tcszzcmp(a.type->ext ? a.type->ext : "", b.type->ext ? b.type->ext : "") < 0;
        });
    entries = std::move(callers);
    entries.insert(entries.end(), builtin.begin(), builtin.end());
    // Happens when the default handler lists no types or the options match none of them.
    if (deflt.empty()) {
        // A blob without the default record still needs a last entry.
        static const ImgType_t* kNone = g_basicDefault.loadType();
        deflt.push_back(FormatEntry{g_default, nullptr, kNone, 0, nullptr, false});
    }
    // Only the default handler's first type is kept, and it must stay last because byPath falls
    // back on it.
    entries.push_back(deflt.front());
}

const FormatEntry& FormatTable::byPath(const char* path) const {
    std::string ext = pathExtension(path);
    // The bound leaves out the last entry, which is returned anyway when nothing matches or the
    // path has no usable extension.
    if (!ext.empty())
        for (size_t i = 0; i + 1 < entries.size(); ++i)
            if (entries[i].type->ext && _tcszzstr(entries[i].type->ext, ext.c_str()))
                return entries[i];
    return entries.back();
}

void FormatTable::resetRecords() const {
    for (const FormatEntry& e : entries) {
        // Only entries built from options carry a record, so a table built without them resets
        // nothing.
        if (!e.info) continue;
        if (kind == 0)
            e.io->resetLoadInfo(e.info, e.typeIndex);
        else
            e.io->resetSaveInfo(e.info, e.typeIndex);
    }
}

const char* pathLeaf(const char* path) {
    const char* name = path;
    // A colon counts only as the second character, after a drive letter: "C:a.png" gives "a.png",
    // while "ab:c.png" stays whole. path must not be null.
    for (const char* p = path; *p; ++p)
        if (isSep(*p) || (*p == ':' && p == path + 1)) name = p + 1;
    return name;
}

std::string pathExtension(const char* path) {
    if (!path) return {};
    const char* name = pathLeaf(path);
    const char* dot = std::strrchr(name, '.');
    // A leading dot marks a hidden name, not an extension. Only 1 to 4 characters count: "a.jpeg"
    // gives "jpeg", but "a.backup" gives nothing.
    if (!dot || dot == name) return {};
    size_t n = std::strlen(dot + 1);
    if (n == 0 || n > 4) return {};
    return std::string(dot + 1);
}

std::string pathSetExtension(const char* path, const char* ext) {
    std::string p = path ? path : "";
    if (!ext || !*ext) return p;
    // The old extension is removed but its dot stays: "a.bmp" with "png" becomes "a.png". What
    // pathExtension rejects is kept as part of the name, so "a.backup" becomes "a.backup.png".
    std::string old = pathExtension(path);
    if (!old.empty())
        p.resize(p.size() - old.size());
    else
        p.push_back('.');
    return p + ext;
}

std::string pathFolder(const char* path) {
    std::string p = path ? path : "";
    size_t cut = p.find_last_of("/\\");
    std::string dir;
    if (cut != std::string::npos)
        dir = p.substr(0, cut + 1);
    else if (p.size() >= 2 && p[1] == ':')
        dir = p.substr(0, 2);
    // The closing separator goes unless it is the root itself: "/a/b.png" gives "/a", but "/b.png"
    // gives "/" and "C:\b.png" keeps "C:\".
    if (dir.size() > 1 && isSep(dir.back()) && dir[dir.size() - 2] != ':') dir.pop_back();
    return dir;
}

// The counterpart of pathFolder: it cuts at the same place and returns the rest. A null path gives
// an empty name.
std::string pathName(const char* path) {
    std::string p = path ? path : "";
    size_t cut = p.find_last_of("/\\");
    if (cut != std::string::npos) return p.substr(cut + 1);
    if (p.size() >= 2 && p[1] == ':') return p.substr(2);
    return p;
}
