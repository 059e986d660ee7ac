/*
 * Reads and writes OLE2 compound files through libgsf. A reader wraps a file or a memory range as
 * a container and hands out its streams by name as read-only arcs; a writer builds a container
 * over the caller's FILE and hands out child streams to fill. Each object drops its libgsf
 * references in its destructor. When writing, close the child streams first and the container
 * last, because closing the root writes the directory that describes them.
 */
#include "platform/compound/compound_file.h"

#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-memory.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <gsf/gsf-outfile-msole.h>
#include <gsf/gsf-outfile.h>
#include <gsf/gsf-output-stdio.h>
#include <gsf/gsf-output.h>

#include <array>
#include <cerrno>
#include <system_error>

#include "base/files/regular_file.h"
#include "engine/bitmap/runtime/jq_err.h"

namespace platform {

namespace {

constexpr std::array<uint8_t, 8> kCompoundSignature = {0xD0, 0xCF, 0x11, 0xE0,
                                                       0xA1, 0xB1, 0x1A, 0xE1};

}  // namespace

bool hasCompoundSignature(const std::filesystem::path& path) {
    const files::UniqueFile file = files::openRegularFile(path);
    std::array<char, 8> head{};
    if (!file || std::fread(head.data(), 1, head.size(), file.get()) != head.size()) return false;
    // The cast matters where char is signed: 0xD0 would otherwise compare as -48 instead of 208. A
    // file shorter than 8 bytes has already been refused.
    for (size_t i = 0; i < head.size(); ++i)
        if (static_cast<uint8_t>(head[i]) != kCompoundSignature[i]) return false;
    return true;
}

// Takes over the caller's reference and adds none, so the caller must not release the stream.
CompoundStreamArc::CompoundStreamArc(GsfInput* stream) : stream_(stream) {}

CompoundStreamArc::~CompoundStreamArc() {
    g_object_unref(stream_);
}

int32_t CompoundStreamArc::read(void* destination, int32_t n) {
    require(n);
    // gsf_input_read() returns null for zero bytes as well as for a read past the end, so an empty
    // request must not reach it. There are no partial reads.
    if (n == 0) return 0;
    if (!gsf_input_read(stream_, static_cast<size_t>(n), static_cast<guint8*>(destination)))
        JQ::throwError(JQ::errMalformed);
    return n;
}

int32_t CompoundStreamArc::write(const void*, int32_t) {
    throw std::system_error(std::make_error_code(std::errc::bad_file_descriptor));
}

int64_t CompoundStreamArc::remaining() const {
    return gsf_input_remaining(stream_);
}

// Null stands for a missing signature, a failed open and a container libgsf rejects alike.
std::unique_ptr<CompoundReader> CompoundReader::openFile(const std::filesystem::path& path) {
    if (!hasCompoundSignature(path)) return nullptr;
    GsfInput* input = gsf_input_stdio_new(path.c_str(), nullptr);
    if (!input) return nullptr;
    return fromInput(input);
}

std::unique_ptr<CompoundReader> CompoundReader::openMemory(std::span<const uint8_t> bytes) {
    // FALSE means libgsf neither copies nor frees the bytes, so they must outlive the reader and
    // its streams.
    GsfInput* input =
        gsf_input_memory_new(bytes.data(), static_cast<gsf_off_t>(bytes.size()), FALSE);
    if (!input) return nullptr;
    return fromInput(input);
}

// Consumes the input reference on success and failure alike; callers must not release it again.
std::unique_ptr<CompoundReader> CompoundReader::fromInput(GsfInput* input) {
    GsfInfile* root = gsf_infile_msole_new(input, nullptr);
    g_object_unref(input);  // the container keeps its own reference
    if (!root) return nullptr;
    return std::unique_ptr<CompoundReader>(new CompoundReader(root));
}

CompoundReader::~CompoundReader() {
    g_object_unref(root_);
}

std::vector<std::string> CompoundReader::streamNames() const {
    std::vector<std::string> names;
    int count = gsf_infile_num_children(root_);
    for (int i = 0; i < count; ++i) {
        const char* name = gsf_infile_name_by_index(root_, i);
        names.emplace_back(name ? name : "");
    }
    return names;
}

bool CompoundReader::hasStream(const char* name) const {
    // The stream is really opened, and the temporary arc releases it at once.
    return openStream(name) != nullptr;
}

std::unique_ptr<CompoundStreamArc> CompoundReader::openStream(const char* name) const {
    GsfInput* stream = gsf_infile_child_by_name(root_, name);
    if (!stream) return nullptr;
    return std::make_unique<CompoundStreamArc>(stream);
}

std::optional<std::vector<uint8_t>> CompoundReader::readStream(const char* name,
                                                               int64_t maxBytes) const {
    std::unique_ptr<CompoundStreamArc> stream = openStream(name);
    if (!stream) return std::nullopt;
    int64_t size = stream->remaining();
    // The limit is tested before the vector is allocated, so an oversized stream costs no memory.
    if (size < 0 || size > maxBytes) return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    try {
        stream->read(bytes.data(), static_cast<int32_t>(size));
    } catch (const JQ::Err&) {
        return std::nullopt;
    }
    return bytes;
}

CompoundStreamWriter::CompoundStreamWriter(GsfOutput* stream) : stream_(stream) {}

CompoundStreamWriter::~CompoundStreamWriter() {
    // The result is dropped here, so a caller that needs to know about a failure must call close()
    // first.
    if (!gsf_output_is_closed(stream_)) gsf_output_close(stream_);
    g_object_unref(stream_);
}

int32_t CompoundStreamWriter::read(void*, int32_t) {
    JQ::throwError(JQ::errMalformed);
}

int32_t CompoundStreamWriter::write(const void* source, int32_t n) {
    if (n < 0) throw std::system_error(std::make_error_code(std::errc::invalid_argument));
    if (n > 0 &&
        !gsf_output_write(stream_, static_cast<size_t>(n), static_cast<const guint8*>(source)))
        throw std::system_error(errno ? errno : EIO, std::generic_category(), "stream write");
    return n;
}

bool CompoundStreamWriter::close() {
    // An already closed stream counts as success, so repeated calls do no harm.
    return gsf_output_is_closed(stream_) || gsf_output_close(stream_);
}

std::unique_ptr<CompoundWriter> CompoundWriter::create(std::FILE* file, const char* nameForErrors) {
    // TRUE leaves the FILE open when the sink closes; closing it remains the caller's job.
    GsfOutput* sink = gsf_output_stdio_new_FILE(nameForErrors, file, TRUE);
    if (!sink) return nullptr;
    GsfOutfile* root = gsf_outfile_msole_new(sink);
    if (!root) {
        g_object_unref(sink);
        return nullptr;
    }
    return std::unique_ptr<CompoundWriter>(new CompoundWriter(sink, root));
}

CompoundWriter::~CompoundWriter() {
    if (!closed_) close();
    g_object_unref(root_);
    g_object_unref(sink_);
}

std::unique_ptr<CompoundStreamWriter> CompoundWriter::createStream(const char* name) {
    // FALSE asks for a stream rather than a nested directory.
    GsfOutput* stream = gsf_outfile_new_child(root_, name, FALSE);
    if (!stream) return nullptr;
    return std::make_unique<CompoundStreamWriter>(stream);
}

bool CompoundWriter::close() {
    // Set before the attempt, so the destructor does not close a second time after a failure.
    closed_ = true;
    // The root goes first because it still writes to the sink. Both results are stored before they
    // are combined, so the sink is closed even if the root fails.
    bool rootClosed = gsf_output_close(GSF_OUTPUT(root_));
    bool sinkClosed = gsf_output_is_closed(sink_) || gsf_output_close(sink_);
    return rootClosed && sinkClosed && !gsf_output_error(sink_);
}

}  // namespace platform
