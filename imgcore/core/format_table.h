#pragma once
// The handler registry and the format table of one call, and the path helpers.
#include <span>
#include <string>
#include <vector>

#include "imgcore/core/image_lib.h"
#include "imgcore/core/imgcore_api.h"
#include "imgcore/core/imgio.h"

// Built-in handlers append themselves while the library loads (static objects).
void registerImgHandler(iIMGIO* io);
// The built-in handlers in registration order. The first call also runs
// registerBuiltinHandlers(), which imgcore/formats may define to register its
// handlers in a fixed order; the library's weak default registers nothing.
IMGCORE_API std::span<iIMGIO* const> builtinImgHandlers();
extern "C++" void registerBuiltinHandlers();

// The handler that stands last in every table (a minimal one until the dialogs'
// default handler installs itself). Returns the previous one.
iIMGIO* defaultImgHandler();
IMGCORE_API iIMGIO* setDefaultImgHandler(iIMGIO* io);

// One type of one handler in a call.
struct FormatEntry {
    iIMGIO* io = nullptr;
    iIMGIO::DLGINFO* info = nullptr;  // inside the blob the table was made from
    const ImgType_t* type = nullptr;
    int typeIndex = 0;
    void* target = nullptr;  // the FileIO target for the caller's handlers
    bool fromCaller = false;
};

class IMGCORE_API FormatTable {
  public:
    // The types of one call that have a record in `opt`; kind 0 load, 1 save.
    FormatTable(const ImageLIB::DLGOPT* opt, const ImageLIB::FileIO& files, bool builtins, int kind,
                bool joinExtensions = false);
    // Every type of every handler, for building a blob.
    FormatTable(const ImageLIB::FileIO& files, bool builtins, int kind);

    // The first entry whose extensions hold the path's; the last entry when none.
    const FormatEntry& byPath(const char* path) const;
    bool isDefault(const FormatEntry& e) const { return &e == &entries.back(); }
    // Resets every entry's record (load or save reset by kind).
    void resetRecords() const;

    std::vector<FormatEntry> entries;  // never empty: the default handler is last
    int kind = 0;
    std::string extensions;  // all extension lists joined (double-NUL), on request

  private:
    void build(const ImageLIB::DLGOPT* opt, const ImageLIB::FileIO& files, bool builtins);
};

// Path helpers. The extension is the text after the last dot when that dot follows
// the last separator, is not the name's first character and at most 4 characters follow.
IMGCORE_API std::string pathExtension(const char* path);
IMGCORE_API std::string pathSetExtension(const char* path, const char* ext);
std::string pathFolder(const char* path);  // without a final separator unless after "X:"
std::string pathName(const char* path);
// The file name within a path: after the last separator, or after a leading "X:".
const char* pathLeaf(const char* path);
