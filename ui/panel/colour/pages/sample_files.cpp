#include "ui/panel/colour/pages/sample_files.h"

#include <system_error>

#include "app/native/stdio_arc.h"
#include "engine/bitmap/runtime/file_archive.h"
#include "engine/bitmap/runtime/warc.h"
#include "platform/files/replacing_file.h"

bool readSampleFile(std::span<SampleListModel* const> lists, const std::filesystem::path& path,
                    SampleRead how) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    JQ::FileArchive file;
    if (!file.open(path, JQ::FileArchive::Mode::load)) return false;
    JQ::WARC arc(file);
    for (SampleListModel* list : lists) {
        const bool ok = how == SampleRead::append ? list->readAppend(arc) : list->read(arc);
        if (!ok) return false;
    }
    return true;
}

bool writeSampleFile(std::span<SampleListModel* const> lists, const std::filesystem::path& path) {
    platform::ReplacingFile out(path);
    if (!out.isOpen()) return false;
    try {
        StdioWriteArc arc(out.file());
        for (SampleListModel* list : lists) {
            if (!list->write(arc)) return false;
        }
    } catch (const std::system_error&) {
        return false;
    }
    return out.commit();
}
