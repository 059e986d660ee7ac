// engine_probe zjx-*: zjx-write builds a root with the group "Data" (an RGB layer per picture,
// bottom first, alpha as its opacity plane, the first picture's size) and the group "System"
// holding the group "Select", with the paths of record files in its path list, and writes its
// native stream; zjx-read reads a stream (with the path record reader installed, as the program
// reads documents) and writes the tree's (or the preview's) composite; zjx-info prints what the
// stream's chunk heads say.
#include "tests/tools/engine_probe/zjx_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

#include "engine/bitmap/runtime/file_archive.h"
#include "engine/bitmap/runtime/mem_arc.h"
#include "engine/bitmap/runtime/warc.h"
#include "engine/storage/archive/layer_archive.h"
#include "engine/storage/storage_services.h"
#include "engine/storage/zjx/zjx_stream.h"
#include "engine/stroke/path_record.h"
#include "engine/tree/root/fbitmap_group.h"
#include "engine/tree/root/fbitmap_root.h"
#include "engine/tree/scans/tree_services.h"
#include "tests/tools/engine_probe/composite_command.h"
#include "tests/tools/engine_probe/engine_probe.h"
#include "tests/tools/engine_probe/path_record_file.h"
#include "tests/tools/engine_probe/probe_input.h"
#include "tests/tools/engine_probe/render_command.h"

namespace engine_probe {

namespace {

using namespace JQ;

// The settings block lengths the system knows: native documents and the older flat formats.
constexpr int32_t kSettingsLengths[] = {644, 348};
// The format state every kind of stream is read with.
constexpr int32_t kReadVersion = 2;
constexpr int32_t kReadFeatureMask = -1;

int zjxUsage(const char* command, const char* why) {
    std::fprintf(stderr,
                 "engine_probe %s: %s\n"
                 "usage: engine_probe zjx-write [version=0|1|2] [mask=M] [depth=8|16] "
                 "[settings=FILE] [path=RECORD]... IN.pam... OUT.zjx\n"
                 "       engine_probe zjx-read [preview=1] IN.zjx OUT.pam\n"
                 "       engine_probe zjx-info IN.zjx\n",
                 command, why);
    return exitUsage;
}

struct WriteOptions {
    long version = 2;
    long mask = 14;
    long depth = 16;
    const char* settings = nullptr;
    std::vector<const char*> paths;  // record files, in the order of the path list
};

bool parseWriteOption(const char* arg, WriteOptions& o) {
    const char* v = nullptr;
    if ((v = optionValue(arg, "version"))) return parseInt(v, 0, 2, o.version);
    if ((v = optionValue(arg, "mask"))) return parseInt(v, -1, 0x7FFFFFFF, o.mask);
    if ((v = optionValue(arg, "depth")))
        return parseInt(v, 8, 16, o.depth) && (o.depth == 8 || o.depth == 16);
    if ((v = optionValue(arg, "settings"))) {
        o.settings = v;
        return true;
    }
    if ((v = optionValue(arg, "path"))) {
        o.paths.push_back(v);
        return true;
    }
    return false;
}

FBitmapGroup* appendGroup(FBitmap& parent, const char* name) {
    auto group = std::make_unique<FBitmapGroup>(parent.width, parent.height, 0);
    group->name = String(name);
    FBitmapGroup* kept = group.get();
    parent.appendChild(group.release(), false);
    return kept;
}

// A new file in the folder of `target`, removed unless commit() synced it and renamed it over
// the target.
class NewFileBeside {
  public:
    explicit NewFileBeside(const std::string& target) : target_(target) {
        std::string pattern = target + ".XXXXXX";
        const int fd = ::mkstemp(pattern.data());
        if (fd < 0) return;
        struct stat st {};
        ::fchmod(fd, ::stat(target.c_str(), &st) == 0 ? st.st_mode & 07777 : 0644);
        ::close(fd);
        path_ = pattern;
    }
    ~NewFileBeside() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    NewFileBeside(const NewFileBeside&) = delete;
    NewFileBeside& operator=(const NewFileBeside&) = delete;

    bool made() const { return !path_.empty(); }
    const std::string& path() const { return path_; }
    bool commit() {
        const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        const bool synced = fd >= 0 && ::fsync(fd) == 0;
        const int e = errno;
        if (fd >= 0) ::close(fd);
        if (!synced) {
            errno = e;
            return false;
        }
        if (::rename(path_.c_str(), target_.c_str()) != 0) return false;
        path_.clear();
        return true;
    }

  private:
    std::string target_;
    std::string path_;
};

}  // namespace

int zjxWriteCommand(int argc, char** argv) {
    const char* name = "zjx-write";
    WriteOptions o;
    int first = 0;
    for (; first < argc && std::string(argv[first]).find('=') != std::string::npos; ++first) {
        if (!parseWriteOption(argv[first], o))
            return zjxUsage(name,
                            "options: version=0|1|2 mask=M depth=8|16 settings=FILE path=RECORD");
    }
    if (argc - first < 2) return zjxUsage(name, "a picture and OUT.zjx are needed");
    std::vector<uint8_t> settings;
    if (o.settings && !readWholeFile(o.settings, settings)) {
        std::fprintf(stderr, "%s: cannot read\n", o.settings);
        return exitUsage;
    }
    installTreeServices();
    installStorageServices();
    std::vector<std::unique_ptr<FBitmap>> layers;
    for (int i = first; i < argc - 1; ++i) {
        std::string error;
        std::unique_ptr<FBitmap> layer =
            readPamLayer(argv[i], static_cast<int32_t>(o.depth), error);
        if (!layer) {
            std::fprintf(stderr, "%s: %s\n", argv[i], error.c_str());
            return exitUsage;
        }
        layers.push_back(std::move(layer));
    }
    FBitmapRoot root(layers[0]->width, layers[0]->height);
    root.initDefaults();
    FBitmapGroup* data = appendGroup(root, "Data");
    for (auto& layer : layers) data->appendChild(layer.release(), false);
    appendGroup(*appendGroup(root, "System"), "Select");
    for (const char* file : o.paths) {
        std::string error;
        std::unique_ptr<FStroke::Basis> path = readPathRecordFile(file, error);
        if (!path) {
            std::fprintf(stderr, "%s: %s\n", file, error.c_str());
            return exitUsage;
        }
        root.addPath(path.release());
    }

    // The stream goes to a new file beside OUT.zjx, which takes its place only when complete:
    // a failed write (a full disk) leaves no partial file, and an earlier OUT.zjx as it was.
    const char* outPath = argv[argc - 1];
    NewFileBeside out(outPath);
    if (!out.made()) {
        std::fprintf(stderr, "%s: cannot write (%s)\n", outPath, std::strerror(errno));
        return exitUsage;
    }
    try {
        FileArchive file;
        if (!file.open(out.path(), FileArchive::Mode::store)) {
            std::fprintf(stderr, "%s: cannot write (%s)\n", outPath, std::strerror(errno));
            return exitUsage;
        }
        WARC arc(file);
        writeZJX(root, arc, nullptr, o.settings ? settings.data() : nullptr,
                 static_cast<int32_t>(settings.size()), zjxChunkSettings,
                 static_cast<int32_t>(o.version), static_cast<int32_t>(o.mask));
        file.close();
        if (!out.commit()) throw std::system_error(errno, std::generic_category(), "rename");
    } catch (const std::system_error& e) {
        std::fprintf(stderr, "%s: cannot write (%s)\n", outPath, e.code().message().c_str());
        return exitUsage;
    }
    return exitOk;
}

int zjxReadCommand(int argc, char** argv) {
    const char* name = "zjx-read";
    long previewOnly = 0;
    int first = 0;
    if (argc > 0) {
        if (const char* v = optionValue(argv[0], "preview")) {
            if (!parseInt(v, 0, 1, previewOnly)) return zjxUsage(name, "preview is 0 or 1");
            first = 1;
        }
    }
    if (argc - first != 2) return zjxUsage(name, "IN.zjx and OUT.pam are needed");
    std::vector<uint8_t> bytes;
    if (!readWholeFile(argv[first], bytes)) {
        std::fprintf(stderr, "%s: cannot read\n", argv[first]);
        return exitUsage;
    }
    installTreeServices();
    installStorageServices();
    // Documents hold paths: the program installs their reader at start.
    FStroke::installPathRecordReader();
    MemArc arc(bytes.data(), static_cast<int32_t>(bytes.size()));
    std::unique_ptr<FBitmap> tree = readZJX(arc, previewOnly != 0, nullptr, nullptr, nullptr,
                                            zjxChunkSettings, kReadVersion, kReadFeatureMask);
    if (!tree) {
        // A record of a kind without a reader.
        std::fprintf(stderr, "JQ::Err %d: %s: no bitmap of a known kind\n",
                     static_cast<int>(errMalformed), argv[first]);
        return exitEngineError;
    }
    if (!writeComposite(*tree, argv[first + 1])) {
        std::fprintf(stderr, "%s: cannot write\n", argv[first + 1]);
        return exitUsage;
    }
    return exitOk;
}

int zjxInfoCommand(int argc, char** argv) {
    const char* name = "zjx-info";
    if (argc != 1) return zjxUsage(name, "IN.zjx is needed");
    std::vector<uint8_t> bytes;
    if (!readWholeFile(argv[0], bytes)) {
        std::fprintf(stderr, "%s: cannot read\n", argv[0]);
        return exitUsage;
    }
    ZJXInfo info;
    int32_t settingsLength = 0;
    bool reached = false;
    for (int32_t expected : kSettingsLengths) {
        std::vector<uint8_t> settings(static_cast<size_t>(expected));
        settingsLength = expected;
        MemArc arc(bytes.data(), static_cast<int32_t>(bytes.size()));
        reached = readZJXInfo(arc, info, settings.data(), &settingsLength, zjxChunkSettings);
        if (settingsLength != 0) break;
    }
    std::printf("version 0x%04x\nimage %d %d %d\npreview %d %d %d\nsettings %d\n", info.version,
                info.imageKind, info.imageWidth, info.imageHeight, info.previewKind,
                info.previewWidth, info.previewHeight, settingsLength);
    if (!reached) {
        std::fprintf(stderr, "JQ::Err %d: %s: the image chunk was not reached\n",
                     static_cast<int>(errMalformed), argv[0]);
        return exitEngineError;
    }
    return exitOk;
}

}  // namespace engine_probe
