#pragma once
// Framing and field coding of the messages between the host and a plug-in runner process.
// A frame is {uint32 kind, uint32 length, length bytes}, fields little-endian. The host reads what
// a runner sends as untrusted input: every length is checked against what remains and against
// kMaxWireFrame before anything is allocated.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace JQ::Pinsel::PluginWire {

// Large enough for a parameter block or resource of the host's maxSpace, small enough that a
// hostile length cannot exhaust memory.
inline constexpr uint32_t kMaxWireFrame = 0x33C9D7Cu + 0x10000u;

struct Frame {
    uint32_t kind = 0;
    std::vector<uint8_t> payload;
};

class WireWriter {
  public:
    void u8(uint8_t v) { bytes_.push_back(v); }
    void u16(uint16_t v);
    void u32(uint32_t v);
    void u64(uint64_t v);
    void i16(int16_t v) { u16(static_cast<uint16_t>(v)); }
    void i32(int32_t v) { u32(static_cast<uint32_t>(v)); }
    void i64(int64_t v) { u64(static_cast<uint64_t>(v)); }
    // A uint32 length followed by the bytes.
    void blob(std::span<const uint8_t> data);
    void text(const std::string& s);
    const std::vector<uint8_t>& bytes() const { return bytes_; }
    std::vector<uint8_t> take() { return std::move(bytes_); }

  private:
    std::vector<uint8_t> bytes_;
};

// Reads fields from a payload; once a read runs past the end every later read answers 0 or
// empty and ok() is false, so a decoder checks ok() once at the end.
class WireReader {
  public:
    explicit WireReader(std::span<const uint8_t> data) : data_(data) {}
    uint8_t u8();
    uint16_t u16();
    uint32_t u32();
    uint64_t u64();
    int16_t i16() { return static_cast<int16_t>(u16()); }
    int32_t i32() { return static_cast<int32_t>(u32()); }
    int64_t i64() { return static_cast<int64_t>(u64()); }
    // A length-prefixed byte string of at most `limit` bytes; a longer one fails the reader.
    std::vector<uint8_t> blob(uint32_t limit = kMaxWireFrame);
    std::string text(uint32_t limit = 4096);
    bool ok() const { return ok_; }
    bool atEnd() const { return ok_ && pos_ == data_.size(); }
    size_t remaining() const { return ok_ ? data_.size() - pos_ : 0; }

  private:
    bool take(size_t n, const uint8_t*& at);
    std::span<const uint8_t> data_;
    size_t pos_ = 0;
    bool ok_ = true;
};

// Why a frame could not be read.
enum class WireStatus { ok, closed, malformed, timeout, cancelled };

// Writes one whole frame; false when the peer is gone.
bool sendFrame(int fd, uint32_t kind, std::span<const uint8_t> payload);

// Decides between waits whether the reader gives up; called about every 50 ms.
struct WireWait {
    int32_t timeoutMs = -1;  // -1 waits without limit
    // Answers true once the reader should stop waiting (the user's Esc and its grace time).
    std::function<bool()> giveUp;
};

// Reads one frame. A length over kMaxWireFrame is malformed; a peer that closes mid-frame is
// closed.
WireStatus receiveFrame(int fd, Frame& frame, const WireWait& wait = {});

// Decodes a frame already in memory (used by the fuzz target and the tests): the header, then
// exactly `length` payload bytes; trailing bytes are malformed.
WireStatus decodeFrame(std::span<const uint8_t> bytes, Frame& frame);

}  // namespace JQ::Pinsel::PluginWire
