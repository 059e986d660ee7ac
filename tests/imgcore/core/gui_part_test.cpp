// Imgcore's core loads no Qt library; its GUI part comes in on first use, from beside the core.
#include <dlfcn.h>
#include <elf.h>
#include <link.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "imgcore/core/gui_part.h"

namespace {

namespace fs = std::filesystem;

// The DT_NEEDED names of a 64-bit little-endian ELF file, read from its section table (a
// reader of our own, so the check does not trust the loader it is checking).
std::vector<std::string> elfNeeded(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    const std::vector<char> file{std::istreambuf_iterator<char>(in), {}};
    auto fits = [&](uint64_t off, uint64_t n) {
        return off <= file.size() && n <= file.size() - off;
    };
    std::vector<std::string> names;
    Elf64_Ehdr eh{};
    if (!fits(0, sizeof eh)) return names;
    std::memcpy(&eh, file.data(), sizeof eh);
    if (std::memcmp(eh.e_ident, ELFMAG, SELFMAG) != 0 || eh.e_ident[EI_CLASS] != ELFCLASS64)
        return names;
    auto section = [&](unsigned i) {
        Elf64_Shdr sh{};
        const uint64_t off = eh.e_shoff + uint64_t(i) * sizeof(Elf64_Shdr);
        if (i < eh.e_shnum && fits(off, sizeof sh)) std::memcpy(&sh, file.data() + off, sizeof sh);
        return sh;
    };
    for (unsigned i = 0; i < eh.e_shnum; ++i) {
        const Elf64_Shdr dyn = section(i);
        if (dyn.sh_type != SHT_DYNAMIC || !fits(dyn.sh_offset, dyn.sh_size)) continue;
        const Elf64_Shdr str = section(dyn.sh_link);
        if (str.sh_type != SHT_STRTAB || !fits(str.sh_offset, str.sh_size)) continue;
        for (uint64_t at = 0; at + sizeof(Elf64_Dyn) <= dyn.sh_size; at += sizeof(Elf64_Dyn)) {
            Elf64_Dyn d{};
            std::memcpy(&d, file.data() + dyn.sh_offset + at, sizeof d);
            if (d.d_tag == DT_NULL) break;
            if (d.d_tag != DT_NEEDED || d.d_un.d_val >= str.sh_size) continue;
            const char* s = file.data() + str.sh_offset + d.d_un.d_val;
            names.emplace_back(s, strnlen(s, str.sh_size - d.d_un.d_val));
        }
    }
    return names;
}

// Where a symbol's shared object was loaded from.
fs::path objectOf(const void* symbol) {
    Dl_info info{};
    if (!dladdr(symbol, &info) || !info.dli_fname) return {};
    return fs::canonical(info.dli_fname);
}

// Every loaded object whose name holds `part`.
std::vector<std::string> loadedObjects(const char* part) {
    std::pair<const char*, std::vector<std::string>> walk{part, {}};
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void* data) {
            auto* w = static_cast<decltype(walk)*>(data);
            if (info->dlpi_name && std::strstr(info->dlpi_name, w->first))
                w->second.emplace_back(info->dlpi_name);
            return 0;
        },
        &walk);
    return walk.second;
}

bool anyStartsWith(const std::vector<std::string>& names, const std::string& prefix) {
    return std::any_of(names.begin(), names.end(),
                       [&](const std::string& n) { return n.rfind(prefix, 0) == 0; });
}

TEST(GuiPart, TheCoreNamesNoQtLibraryWhileTheGuiPartNamesWidgets) {
    const fs::path core = objectOf(reinterpret_cast<const void*>(&imgcoreGuiServices));
    ASSERT_EQ(core.filename(), "libimgcore.so");
    const std::vector<std::string> coreNeeds = elfNeeded(core);
    ASSERT_TRUE(anyStartsWith(coreNeeds, "libc.so")) << "the reader found the list";
    EXPECT_FALSE(anyStartsWith(coreNeeds, "libQt6"));
    // The codec libraries are opened when their format is first read or written, never at start.
    for (const char* codec : {"libjpeg.so", "libpng", "libtiff.so", "libz.so"})
        EXPECT_FALSE(anyStartsWith(coreNeeds, codec)) << codec;

    const std::vector<std::string> guiNeeds = elfNeeded(core.parent_path() / "libimgcore_gui.so");
    EXPECT_TRUE(anyStartsWith(guiNeeds, "libQt6Widgets.so"));
    EXPECT_TRUE(anyStartsWith(guiNeeds, "libimgcore.so"));
}

TEST(GuiPart, LoadsOnFirstUseFromBesideTheCoreNotFromTheCurrentFolder) {
    // This program links the core alone: until a GUI service is asked for, no Qt is loaded.
    ASSERT_TRUE(loadedObjects("libQt6").empty());
    ASSERT_TRUE(loadedObjects("libimgcore_gui").empty());

    // A decoy in the current folder must not be taken.
    const fs::path decoy =
        fs::temp_directory_path() / ("gui_part_decoy_" + std::to_string(getpid()));
    fs::create_directories(decoy);
    std::ofstream(decoy / "libimgcore_gui.so") << "not a library";
    const fs::path before = fs::current_path();
    fs::current_path(decoy);
    const ImgcoreGuiServices* gui = imgcoreGuiServices();
    fs::current_path(before);
    fs::remove_all(decoy);

    ASSERT_NE(gui, nullptr);
    EXPECT_TRUE(gui->fileDialog && gui->setupDialog && gui->makeMetafilePicture &&
                gui->enableWindow && gui->raiseWindow);
    EXPECT_EQ(imgcoreGuiServices(), gui) << "one table for the process";
    const fs::path part = objectOf(reinterpret_cast<const void*>(gui->makeMetafilePicture));
    EXPECT_EQ(part, objectOf(reinterpret_cast<const void*>(&imgcoreGuiServices)).parent_path() /
                        "libimgcore_gui.so");
    EXPECT_FALSE(loadedObjects("libQt6Widgets").empty());
}

}  // namespace
