/*
 * Frames and parses the messages of the conversation: one byte of kind, four bytes of payload
 * length with the lowest first, then the payload. DdeMessageReader gathers bytes in append() as
 * they arrive, and next() takes one complete message at a time off the front. An unknown kind or
 * an overlong length sets failed_, after which both do nothing.
 */
#include "ui/app/dde_protocol.h"

#include <sys/socket.h>

constexpr size_t kDdeHeaderBytes = 5;

std::vector<uint8_t> encodeDdeMessage(DdeKind kind, std::string_view payload) {
    std::vector<uint8_t> out;
    out.reserve(kDdeHeaderBytes + payload.size());
    out.push_back(static_cast<uint8_t>(kind));
    auto length = static_cast<uint32_t>(payload.size());
    // A payload of 300 bytes writes its length as 44, 1, 0, 0.
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<uint8_t>(length >> shift));
    out.insert(out.end(), payload.begin(), payload.end());
    return out;
}

std::vector<uint8_t> encodeDdeConnect(std::string_view service, std::string_view topic) {
    std::string payload(service);
    payload.push_back('\0');
    payload.append(topic);
    return encodeDdeMessage(DdeKind::connect, payload);
}

// Splits at the first NUL, so a later one stays in the second part.
std::optional<std::pair<std::string, std::string>> splitDdeConnect(std::string_view payload) {
    size_t nul = payload.find('\0');
    if (nul == std::string_view::npos) return std::nullopt;
    return std::pair{std::string(payload.substr(0, nul)), std::string(payload.substr(nul + 1))};
}

void DdeMessageReader::append(std::span<const uint8_t> bytes) {
    if (failed_) return;
    pending_.insert(pending_.end(), bytes.begin(), bytes.end());
}

// An empty result means either that more bytes are needed or that the reader has failed.
std::optional<DdeMessage> DdeMessageReader::next() {
    if (failed_ || pending_.empty()) return std::nullopt;
    uint8_t kind = pending_[0];
    size_t limit = 0;
    if (kind == static_cast<uint8_t>(DdeKind::connect))
        limit = kDdeMaxConnectBytes;
    else if (kind == static_cast<uint8_t>(DdeKind::execute))
        limit = kDdeMaxPathBytes;
    else {
        failed_ = true;
        return std::nullopt;
    }
    if (pending_.size() < kDdeHeaderBytes) return std::nullopt;
    uint32_t length = 0;
    for (int i = 0; i < 4; ++i) length |= uint32_t(pending_[size_t(1 + i)]) << (8 * i);
    // Judged from the header alone, before the payload has arrived.
    if (length > limit) {
        failed_ = true;
        pending_.clear();
        return std::nullopt;
    }
    // With 8 bytes pending and a length of 4, only 3 payload bytes are there, so the message
    // waits.
    if (pending_.size() - kDdeHeaderBytes < length) return std::nullopt;
    auto begin = pending_.begin() + kDdeHeaderBytes;
    DdeMessage message{static_cast<DdeKind>(kind), std::string(begin, begin + length)};
    pending_.erase(pending_.begin(), begin + length);
    return message;
}

std::optional<uid_t> peerUidOf(int socketDescriptor) {
    struct ucred credentials {};
    socklen_t size = sizeof credentials;
    if (socketDescriptor < 0 ||
        ::getsockopt(socketDescriptor, SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return std::nullopt;
    return credentials.uid;
}
