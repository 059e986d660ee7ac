/*
 * Packs numbers, blobs and text into little-endian bytes, unpacks them with bounds checks, and
 * sends and receives frames over a socket. A frame is a kind and a length, four bytes each,
 * followed by the payload. WireReader remembers its first failure and gives zeros or empty values
 * from then on, so a decoder may read a whole message and test once at the end. Receiving polls in
 * short slices so that a caller's cancel test or a time limit can end the wait.
 */
#include "engine/filter/plugin/runner/runner_wire.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>

namespace JQ::Pinsel::PluginWire {

// The low byte goes first, so 0x1234 is written as 34 12. The wider writers build on this one and
// keep that order on any machine.
void WireWriter::u16(uint16_t v) {
    u8(static_cast<uint8_t>(v));
    u8(static_cast<uint8_t>(v >> 8));
}

void WireWriter::u32(uint32_t v) {
    u16(static_cast<uint16_t>(v));
    u16(static_cast<uint16_t>(v >> 16));
}

void WireWriter::u64(uint64_t v) {
    u32(static_cast<uint32_t>(v));
    u32(static_cast<uint32_t>(v >> 32));
}

void WireWriter::blob(std::span<const uint8_t> data) {
    // The length prefix is 32 bits, which WireReader::blob reads back before the bytes.
    u32(static_cast<uint32_t>(data.size()));
    bytes_.insert(bytes_.end(), data.begin(), data.end());
}

void WireWriter::text(const std::string& s) {
    blob({reinterpret_cast<const uint8_t*>(s.data()), s.size()});
}

bool WireReader::take(size_t n, const uint8_t*& at) {
    // pos_ stays at or below the size, so the subtraction cannot wrap, whereas pos_ + n could for
    // a huge n. A failed take does not move the position.
    if (!ok_ || n > data_.size() - pos_) {
        ok_ = false;
        return false;
    }
    at = data_.data() + pos_;
    pos_ += n;
    return true;
}

uint8_t WireReader::u8() {
    const uint8_t* at = nullptr;
    return take(1, at) ? at[0] : 0;
}

uint16_t WireReader::u16() {
    const uint8_t* at = nullptr;
    return take(2, at) ? static_cast<uint16_t>(at[0] | at[1] << 8) : 0;
}

uint32_t WireReader::u32() {
    const uint8_t* at = nullptr;
    if (!take(4, at)) return 0;
    // The bytes are widened before the shift; as plain int, a top byte of 0x80 or more would be
    // shifted into the sign bit.
    return uint32_t(at[0]) | uint32_t(at[1]) << 8 | uint32_t(at[2]) << 16 | uint32_t(at[3]) << 24;
}

uint64_t WireReader::u64() {
    // The low half is read in its own statement because the operands of | have no fixed order of
    // evaluation.
    uint64_t low = u32();
    return low | uint64_t(u32()) << 32;
}

std::vector<uint8_t> WireReader::blob(uint32_t limit) {
    uint32_t n = u32();
    const uint8_t* at = nullptr;
    // The limit and the remaining bytes are both checked before anything is allocated, so a false
    // length costs no memory.
    if (n > limit) ok_ = false;
    if (!ok_ || !take(n, at)) return {};
    return {at, at + n};
}

std::string WireReader::text(uint32_t limit) {
    std::vector<uint8_t> b = blob(limit);
    return {b.begin(), b.end()};
}

bool sendFrame(int fd, uint32_t kind, std::span<const uint8_t> payload) {
    // An oversized payload is refused before the head goes out, so the stream stays usable.
    if (payload.size() > kMaxWireFrame) return false;
    WireWriter head;
    head.u32(kind);
    head.u32(static_cast<uint32_t>(payload.size()));
    auto sendAll = [fd](const uint8_t* p, size_t n) {
        while (n > 0) {
            // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a dead peer
            // into an error return instead of a SIGPIPE that would end this process.
            ssize_t sent = ::send(fd, p, n, MSG_NOSIGNAL);
            if (sent < 0 && errno == EINTR) continue;
            if (sent <= 0) return false;
            p += sent;
            n -= size_t(sent);
        }
        return true;
    };
    return sendAll(head.bytes().data(), head.bytes().size()) &&
           sendAll(payload.data(), payload.size());
}

namespace {

// Reads exactly n bytes, polling so that the wait can be given up.
WireStatus wireReadExactly(int fd, uint8_t* p, size_t n, const WireWait& wait,
                           std::chrono::steady_clock::time_point deadline) {
    while (n > 0) {
        pollfd pfd{fd, POLLIN, 0};
        // The 50 ms slice bounds how late a cancel or timeout is noticed while the peer is silent.
        int ready = ::poll(&pfd, 1, 50);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0) return WireStatus::closed;
        if (ready == 0) {
            if (wait.giveUp && wait.giveUp()) return WireStatus::cancelled;
            if (wait.timeoutMs >= 0 && std::chrono::steady_clock::now() >= deadline)
                return WireStatus::timeout;
            continue;
        }
        ssize_t got = ::recv(fd, p, n, 0);
        if (got < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        // Zero bytes mean that the peer closed its end, even in the middle of a frame.
        if (got <= 0) return WireStatus::closed;
        p += got;
        n -= size_t(got);
    }
    return WireStatus::ok;
}

}  // namespace

WireStatus receiveFrame(int fd, Frame& frame, const WireWait& wait) {
    // One deadline covers head and payload together. For a negative timeout its value does not
    // matter, as wireReadExactly looks at timeoutMs first.
    auto deadline = std::chrono::steady_clock::now() +
                    std::chrono::milliseconds(wait.timeoutMs < 0 ? 0 : wait.timeoutMs);
    // A peer that keeps talking never lets the wait time out, so the reader is asked here too.
    if (wait.giveUp && wait.giveUp()) return WireStatus::cancelled;
    uint8_t head[8];
    WireStatus status = wireReadExactly(fd, head, sizeof head, wait, deadline);
    if (status != WireStatus::ok) return status;
    WireReader reader({head, sizeof head});
    frame.kind = reader.u32();
    uint32_t length = reader.u32();
    // Checked before the payload is allocated, since the length comes from the peer. The unread
    // payload stays in the socket, so the connection cannot carry on after this.
    if (length > kMaxWireFrame) return WireStatus::malformed;
    frame.payload.assign(length, 0);
    return wireReadExactly(fd, frame.payload.data(), length, wait, deadline);
}

WireStatus decodeFrame(std::span<const uint8_t> bytes, Frame& frame) {
    WireReader reader(bytes);
    frame.kind = reader.u32();
    uint32_t length = reader.u32();
    // The length must match the rest exactly: 8 bytes of head with length 4 need 12 bytes in all,
    // neither 11 nor 13.
    if (!reader.ok() || length > kMaxWireFrame || length != reader.remaining())
        return WireStatus::malformed;
    // Skipping 8 bytes is within range because both head fields were read successfully.
    frame.payload.assign(bytes.begin() + 8, bytes.end());
    return WireStatus::ok;
}

}  // namespace JQ::Pinsel::PluginWire
