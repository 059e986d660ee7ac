#include "ui/app/dde_server.h"

#include <unistd.h>

#include <QLocalServer>
#include <QLocalSocket>
#include <QTimer>
#include <memory>

#include "ui/app/dde_protocol.h"

namespace {

// What one connection has said so far.
struct DdeConversationState {
    DdeMessageReader reader;
    bool connected = false;
    int32_t messages = 0;
    bool dropped = false;
};

// Ends the conversation once what was answered has gone out; a client that reads nothing is
// cut off by the idle timer all the same.
void ddeServerDrop(QLocalSocket* socket, DdeConversationState& state) {
    state.dropped = true;
    socket->flush();
    socket->disconnectFromServer();
}

void ddeServerReply(QLocalSocket* socket, bool yes) {
    char answer = static_cast<char>(yes ? DdeAnswer::accepted : DdeAnswer::refused);
    socket->write(&answer, 1);
}

}  // namespace

DdeServer::DdeServer(DdeServerHooks hooks, QObject* parent)
    : QObject(parent), hooks_(std::move(hooks)), server_(new QLocalServer(this)) {
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    connect(server_, &QLocalServer::newConnection, this, &DdeServer::takeConnection);
}

DdeServer::~DdeServer() = default;

bool DdeServer::listen(const std::filesystem::path& socketPath) {
    QString name = QString::fromStdString(socketPath.string());
    QLocalServer::removeServer(name);
    return server_->listen(name);
}

void DdeServer::close() {
    server_->close();
}

void DdeServer::takeConnection() {
    while (QLocalSocket* socket = server_->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        std::optional<uid_t> peer = peerUidOf(static_cast<int>(socket->socketDescriptor()));
        if (!peer || *peer != ::getuid()) {
            socket->abort();
            continue;
        }
        serve(socket);
    }
}

void DdeServer::serve(QLocalSocket* socket) {
    auto state = std::make_shared<DdeConversationState>();
    auto* idle = new QTimer(socket);
    idle->setSingleShot(true);
    idle->setInterval(idleDropMs_);
    connect(idle, &QTimer::timeout, socket, [socket] { socket->abort(); });
    idle->start();
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket, state, idle] {
        if (state->dropped) return;
        idle->start();
        QByteArray bytes = socket->readAll();
        state->reader.append(
            std::span(reinterpret_cast<const uint8_t*>(bytes.constData()), size_t(bytes.size())));
        while (std::optional<DdeMessage> message = state->reader.next()) {
            if (++state->messages > kDdeMaxMessagesPerConnection) {
                ddeServerDrop(socket, *state);
                return;
            }
            if (message->kind == DdeKind::connect) {
                // One conversation per connection; a refused topic ends it.
                bool accepted = !state->connected && answerConnect(message->payload);
                ddeServerReply(socket, accepted);
                if (!accepted) {
                    ddeServerDrop(socket, *state);
                    return;
                }
                state->connected = true;
            } else {
                ddeServerReply(socket, state->connected && answerExecute(message->payload));
            }
        }
        if (state->reader.failed()) ddeServerDrop(socket, *state);
    });
}

bool DdeServer::answerConnect(const std::string& payload) {
    auto names = splitDdeConnect(payload);
    if (!names || names->first != kDdeService || names->second != kDdeTopic) return false;
    later([this] {
        if (hooks_.bringForward) hooks_.bringForward();
    });
    return true;
}

bool DdeServer::answerExecute(const std::string& text) {
    // The sender made the path absolute; a relative one would depend on our own folder.
    if (text.empty() || text.find('\0') != std::string::npos) return false;
    std::filesystem::path path(text);
    std::error_code ec;
    // A file that is not there is opened all the same, so the user is told it could not be;
    // anything but a plain file (a folder, a pipe, a device, where reading may never end) is
    // refused.
    const std::filesystem::file_status status = std::filesystem::status(path, ec);
    const bool missing = status.type() == std::filesystem::file_type::not_found;
    if (!path.is_absolute() || !(missing || std::filesystem::is_regular_file(status))) return false;
    later([this, path] {
        if (hooks_.openDocument) hooks_.openDocument(path);
    });
    return true;
}

void DdeServer::later(std::function<void()> work) {
    // Queued to this server: a server closed meanwhile takes the work with it.
    QMetaObject::invokeMethod(this, std::move(work), Qt::QueuedConnection);
}
