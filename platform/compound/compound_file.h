#pragma once
// OLE compound files (structured storage) over libgsf: a reader of named top-level streams from
// a file or from memory, and a writer that creates streams in order into an open file.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/bitmap/runtime/arc_base.h"

typedef struct _GsfInput GsfInput;
typedef struct _GsfInfile GsfInfile;
typedef struct _GsfOutput GsfOutput;
typedef struct _GsfOutfile GsfOutfile;

namespace platform {

// Whether the file starts with the compound-file signature.
bool hasCompoundSignature(const std::filesystem::path& path);

// An archive that reads one stream of a compound file; short reads throw JQ::Err 100005.
class CompoundStreamArc : public JQ::ARCBase {
  public:
    explicit CompoundStreamArc(GsfInput* stream);  // takes the reference
    ~CompoundStreamArc() override;
    int32_t read(void* destination, int32_t n) override;
    // Reading stream: throws std::system_error.
    int32_t write(const void* source, int32_t n) override;
    int64_t remaining() const override;

  private:
    GsfInput* stream_;
};

class CompoundReader {
  public:
    // Null when the file or bytes are no readable compound file.
    static std::unique_ptr<CompoundReader> openFile(const std::filesystem::path& path);
    // The bytes must outlive the reader.
    static std::unique_ptr<CompoundReader> openMemory(std::span<const uint8_t> bytes);
    ~CompoundReader();
    CompoundReader(const CompoundReader&) = delete;
    CompoundReader& operator=(const CompoundReader&) = delete;

    // The names of the top-level entries, in directory order.
    std::vector<std::string> streamNames() const;
    bool hasStream(const char* name) const;
    // An archive over the stream, or null when there is no such stream.
    std::unique_ptr<CompoundStreamArc> openStream(const char* name) const;
    // The whole stream when it exists and holds at most maxBytes.
    std::optional<std::vector<uint8_t>> readStream(const char* name, int64_t maxBytes) const;

  private:
    explicit CompoundReader(GsfInfile* root) : root_(root) {}
    // Takes the input's reference.
    static std::unique_ptr<CompoundReader> fromInput(GsfInput* input);
    GsfInfile* root_;
};

// An archive that writes one new stream; a failed write throws std::system_error.
class CompoundStreamWriter : public JQ::ARCBase {
  public:
    explicit CompoundStreamWriter(GsfOutput* stream);  // takes the reference
    ~CompoundStreamWriter() override;
    // Throws JQ::Err 100005: a stream being written is not read.
    int32_t read(void* destination, int32_t n) override;
    int32_t write(const void* source, int32_t n) override;
    // Ends the stream; false when the container refused it.
    bool close();

  private:
    GsfOutput* stream_;
};

class CompoundWriter {
  public:
    // Writes the container into the open file (left open); null when it cannot be started.
    static std::unique_ptr<CompoundWriter> create(std::FILE* file, const char* nameForErrors);
    ~CompoundWriter();
    CompoundWriter(const CompoundWriter&) = delete;
    CompoundWriter& operator=(const CompoundWriter&) = delete;

    // A new top-level stream, or null when it cannot be created.
    std::unique_ptr<CompoundStreamWriter> createStream(const char* name);
    // Writes the directory; false when any part of the container failed.
    bool close();

  private:
    CompoundWriter(GsfOutput* sink, GsfOutfile* root) : sink_(sink), root_(root) {}
    GsfOutput* sink_;
    GsfOutfile* root_;
    bool closed_ = false;
};

}  // namespace platform
