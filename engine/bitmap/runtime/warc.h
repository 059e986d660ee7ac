#pragma once
// Archive over a file archive owned by the caller: documents and data files. A read that meets
// fewer bytes than it asks for throws JQ::Err 100005.

#include "engine/bitmap/runtime/arc_base.h"
#include "engine/bitmap/runtime/file_archive.h"

namespace JQ {

class WARC : public ARCBase {
  public:
    FileArchive* archive;

    explicit WARC(FileArchive& fileArchive) : archive(&fileArchive) {}

    // Returns n.
    int32_t read(void* destination, int32_t n) override;
    int32_t write(const void* source, int32_t n) override;
    // What is left of the file when loading; -1 when storing.
    int64_t remaining() const override;
};

}  // namespace JQ
