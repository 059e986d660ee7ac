#pragma once
// The running instance's service on its local socket (in place of the DDE server): a connection
// with the topic "Data" brings the main window forward; each execute on it opens the existing
// regular file it names. Only connections of this user are served. Everything runs from the
// event loop: nothing here waits for a client. The hooks run after the answer has gone out, from
// the event loop rather than the socket's handler: opening a file may ask or tell the user (a
// nested event loop), and the client may leave and its socket go meanwhile.

#include <QObject>
#include <QString>
#include <filesystem>
#include <functional>

#include "ui/app/dde_protocol.h"

class QLocalServer;
class QLocalSocket;

struct DdeServerHooks {
    // Restores the main window when minimised and makes it the active one.
    std::function<void()> bringForward;
    // Opens (or activates) the document of an existing regular file.
    std::function<void(const std::filesystem::path&)> openDocument;
};

class DdeServer : public QObject {
  public:
    explicit DdeServer(DdeServerHooks hooks, QObject* parent = nullptr);
    ~DdeServer() override;

    // Listens on the socket path (a stale socket file is replaced: the caller holds the
    // instance lock). False when listening fails.
    bool listen(const std::filesystem::path& socketPath);
    void close();
    // A connection silent for this long is dropped (tests shorten it).
    void setIdleDropMs(int milliseconds) { idleDropMs_ = milliseconds; }

  private:
    void takeConnection();
    void serve(QLocalSocket* socket);
    bool answerConnect(const std::string& payload);
    bool answerExecute(const std::string& path);
    void later(std::function<void()> work);

    DdeServerHooks hooks_;
    QLocalServer* server_;
    int idleDropMs_ = kDdeIdleDropMs;
};
