/*
 * Carries several sample lists through one archive in span order, so a file must be read with the
 * same lists in the same order as it was written. A load that must not leave half a result goes
 * through takeSampleFile, which keeps a copy in memory before it calls readSampleFile.
 */
#include "ui/panel/colour/pages/sample_files.h"

#include <system_error>

#include "app/native/stdio_arc.h"
#include "engine/bitmap/runtime/file_archive.h"
#include "engine/bitmap/runtime/jq_err.h"
#include "engine/bitmap/runtime/warc.h"
#include "engine/storage/archive/buff_arc.h"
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

bool takeSampleFile(std::span<SampleListModel* const> lists, const std::filesystem::path& path,
                    SampleRead how) {
    // The lists as they are, in their own record form, to be put back after a failure.
    JQ::BuffArc kept(4096, 4096);
    try {
        // Nothing is changed until this copy is complete, so a failure here can simply return.
        for (SampleListModel* list : lists)
            if (!list->write(kept)) return false;
    } catch (JQ::Err) {
        return false;
    }
    if (how == SampleRead::replace)
        for (SampleListModel* list : lists) list->clear();
    bool read = false;
    try {
        read = readSampleFile(lists, path, how);
    } catch (JQ::Err) {
    }
    if (read) return true;
    for (SampleListModel* list : lists) {
        // read adds to the samples already present, so what the failed load left must go first.
        list->clear();
        list->read(kept);
    }
    return false;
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
    // The archive's scope has ended, so its destructor has run before the commit.
    return out.commit();
}
