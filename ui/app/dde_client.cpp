/*
 * Hands the command-line arguments of this start to an instance already running, over a local
 * socket. forwardToRunningInstance retries until it is connected or the time is up, checks the
 * listener's user, opens the conversation and sends one execute per argument. The two sides go in
 * step: ddeClientSend waits for a one-byte answer before the next message goes out.
 */
#include "ui/app/dde_client.h"

#include <unistd.h>

#include <QElapsedTimer>
#include <QLocalSocket>
#include <QThread>
#include <ostream>

#include "ui/app/dde_protocol.h"

namespace {

// False means the transport failed or timed out; a refusal returns true with the verdict in
// answer, and a byte other than accepted counts as refused.
bool ddeClientSend(QLocalSocket& socket, const std::vector<uint8_t>& message,
                   const DdeClientTiming& timing, DdeAnswer& answer) {
    const int waitMs = static_cast<int>(timing.answer.count());
    socket.write(reinterpret_cast<const char*>(message.data()), qint64(message.size()));
    // The wait also returns false when nothing was left to write, so bytesToWrite() decides.
    if (!socket.waitForBytesWritten(waitMs) && socket.bytesToWrite() > 0) return false;
    while (socket.bytesAvailable() < 1)
        if (!socket.waitForReadyRead(waitMs)) return false;
    char byte = 0;
    socket.read(&byte, 1);
    answer =
        byte == static_cast<char>(DdeAnswer::accepted) ? DdeAnswer::accepted : DdeAnswer::refused;
    return true;
}

}  // namespace

// In /home/u, "../x.bmp" becomes "/home/x.bmp" and "-p" becomes "p". The path is normalized as
// text only, without looking at the disk.
std::optional<std::string> ddeArgumentText(std::string_view argument,
                                           const std::filesystem::path& currentFolder) {
    std::string text;
    if (!argument.empty() && argument.front() == '-')
        text = std::string(argument.substr(1));
    else if (!argument.empty() && argument.front() == '/')
        text = std::string(argument);
    else
        text = (currentFolder / std::filesystem::path(argument)).lexically_normal().string();
    if (text.size() > kDdeMaxPathBytes) return std::nullopt;
    return text;
}

int forwardToRunningInstance(const std::filesystem::path& socketPath,
                             const std::vector<std::string>& arguments, std::ostream& errors,
                             const DdeClientTiming& timing) {
    const QString name = QString::fromStdString(socketPath.string());
    QLocalSocket socket;
    QElapsedTimer waited;
    waited.start();
    // The running instance listens only once its start-up is complete.
    for (;;) {
        socket.connectToServer(name);
        if (socket.waitForConnected(static_cast<int>(timing.answer.count()))) break;
        // Looked at only after a failed attempt, so the whole wait can pass giveUpAfter by one
        // connection time-out.
        if (waited.elapsed() >= timing.giveUpAfter.count()) {
            errors << "Lumicraft: the running instance did not become ready within "
                   << timing.giveUpAfter.count() / 1000.0 << " s\n";
            return 1;
        }
        QThread::msleep(static_cast<unsigned long>(timing.pause.count()));
    }
    // Checked before the first write, so no argument text goes to another user's process.
    std::optional<uid_t> peer = peerUidOf(static_cast<int>(socket.socketDescriptor()));
    if (!peer || *peer != ::getuid()) {
        errors << "Lumicraft: the instance socket belongs to another user\n";
        return 1;
    }
    DdeAnswer answer = DdeAnswer::refused;
    if (!ddeClientSend(socket, encodeDdeConnect(kDdeService, kDdeTopic), timing, answer) ||
        answer != DdeAnswer::accepted) {
        errors << "Lumicraft: the running instance refused the connection\n";
        return 1;
    }
    std::error_code ec;
    // If the folder cannot be read, here is empty and relative arguments stay relative.
    const std::filesystem::path here = std::filesystem::current_path(ec);
    for (const std::string& argument : arguments) {
        std::optional<std::string> text = ddeArgumentText(argument, here);
        if (!text) {
            errors << "Lumicraft: argument refused, longer than " << kDdeMaxPathBytes
                   << " bytes: " << argument.substr(0, 64) << "...\n";
            continue;
        }
        // As with the original transactions, an execute's answer is not looked at.
        if (!ddeClientSend(socket, encodeDdeMessage(DdeKind::execute, *text), timing, answer))
            break;
    }
    socket.disconnectFromServer();
    return 0;
}
