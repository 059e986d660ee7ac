#pragma once
// The conversation between a second start of the program and the running instance on the
// instance's local socket, in place of DDE. Every message is one kind byte, a 32-bit
// little-endian payload length and the payload; the server answers each with one byte.
//   connect: service, a NUL, topic ("Lumicraft", "Data") - accepted or refused
//   execute: one path (no NUL)                        - acknowledged or not processed
// Everything arriving here is outside input: lengths are checked before anything is kept.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

inline constexpr char kDdeService[] = "Lumicraft";
inline constexpr char kDdeTopic[] = "Data";

// A path longer than this is refused whole, never cut.
inline constexpr size_t kDdeMaxPathBytes = 4096;
inline constexpr size_t kDdeMaxConnectBytes = 256;
// Messages one connection may send before it is dropped.
inline constexpr int32_t kDdeMaxMessagesPerConnection = 1024;
// A connection that sends nothing for this long is dropped.
inline constexpr int32_t kDdeIdleDropMs = 10000;

enum class DdeKind : uint8_t { connect = 1, execute = 2 };
enum class DdeAnswer : uint8_t { refused = 0, accepted = 1 };

struct DdeMessage {
    DdeKind kind = DdeKind::connect;
    std::string payload;
};

std::vector<uint8_t> encodeDdeMessage(DdeKind kind, std::string_view payload);
std::vector<uint8_t> encodeDdeConnect(std::string_view service, std::string_view topic);

// Splits a connect payload into service and topic; nullopt without the NUL.
std::optional<std::pair<std::string, std::string>> splitDdeConnect(std::string_view payload);

// Takes bytes as they arrive and hands out whole messages. An unknown kind or a length beyond
// the kind's limit fails the stream for good (the connection is then dropped).
class DdeMessageReader {
  public:
    void append(std::span<const uint8_t> bytes);
    // The next whole message, or nullopt when more bytes are needed or the stream failed.
    std::optional<DdeMessage> next();
    bool failed() const { return failed_; }

  private:
    std::vector<uint8_t> pending_;
    bool failed_ = false;
};

// The uid of the process at the other end of a connected local socket; nullopt when unknown.
std::optional<uid_t> peerUidOf(int socketDescriptor);
