// A second start talking to the running instance's socket, both in this process: the server
// runs from this thread's event loop, the client (which waits, as a second start may) on its own.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAbstractButton>
#include <QLocalSocket>
#include <QMessageBox>
#include <QTimer>
#include <atomic>
#include <sstream>
#include <thread>

#include "tests/ui/app/app_ui_test_support.h"
#include "ui/app/dde_client.h"
#include "ui/app/dde_protocol.h"
#include "ui/app/dde_server.h"
#include "ui/app/instance_names.h"

namespace {

using appuitest::pumpUntil;

class DdeConversationTest : public appuitest::PrivateFoldersTest {
  protected:
    void SetUp() override {
        PrivateFoldersTest::SetUp();
        socketPath = mainInstanceSocketPath(runtime());
        server = std::make_unique<DdeServer>(DdeServerHooks{
            .bringForward = [this] { ++broughtForward; },
            .openDocument = [this](const std::filesystem::path& p) { opened.push_back(p); },
        });
    }
    void TearDown() override {
        server.reset();
        PrivateFoldersTest::TearDown();
    }

    // Runs a second start's forwarding while this thread serves; answers its exit code.
    int forward(const std::vector<std::string>& arguments, DdeClientTiming timing = {},
                const std::function<void()>& whileWaiting = {}) {
        std::atomic<bool> done = false;
        int code = -1;
        std::thread client([&] {
            code = forwardToRunningInstance(socketPath, arguments, errors, timing);
            done = true;
        });
        if (whileWaiting) whileWaiting();
        EXPECT_TRUE(pumpUntil([&] { return done.load(); }, 40000));
        client.join();
        // Let the server read what is still on its way.
        pumpUntil([] { return false; }, 100);
        return code;
    }

    // A raw connection from this thread; each written message's answers are awaited by pumping.
    std::unique_ptr<QLocalSocket> rawConnection() {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(QString::fromStdString(socketPath.string()));
        EXPECT_TRUE(pumpUntil([&] { return socket->state() == QLocalSocket::ConnectedState; }));
        return socket;
    }
    static void send(QLocalSocket& socket, const std::vector<uint8_t>& bytes) {
        socket.write(reinterpret_cast<const char*>(bytes.data()), qint64(bytes.size()));
    }

    std::filesystem::path socketPath;
    std::unique_ptr<DdeServer> server;
    int broughtForward = 0;
    std::vector<std::filesystem::path> opened;
    std::ostringstream errors;
};

TEST_F(DdeConversationTest, EachArgumentIsOneExecuteAndOnlyRegularOrMissingFilesOpen) {
    ASSERT_TRUE(server->listen(socketPath));
    appuitest::writeFile(files() / "a.png");
    appuitest::writeFile(files() / "rel b.jpg");
    std::filesystem::create_directories(files() / "folder.png");
    ASSERT_EQ(::mkfifo((files() / "pipe.png").c_str(), 0600), 0);
    std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(files());
    int code = forward({"-x", (files() / "a.png").string(), "rel b.jpg", "missing.png",
                        (files() / "folder.png").string(), (files() / "pipe.png").string(),
                        "/" + std::string(5000, 'z'), "./a.png"});
    std::filesystem::current_path(before);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(broughtForward, 1);
    // In command-line order; the flag letter, the folder and the pipe open nothing. The missing
    // file is opened, so that its open says it is not there.
    std::vector<std::filesystem::path> want{files() / "a.png", files() / "rel b.jpg",
                                            files() / "missing.png", files() / "a.png"};
    EXPECT_EQ(opened, want);
    EXPECT_NE(errors.str().find("refused"), std::string::npos) << errors.str();
}

TEST_F(DdeConversationTest, NoArgumentsStillBringTheWindowForward) {
    ASSERT_TRUE(server->listen(socketPath));
    EXPECT_EQ(forward({}), 0);
    EXPECT_EQ(broughtForward, 1);
    EXPECT_TRUE(opened.empty());
}

TEST_F(DdeConversationTest, OtherTopicsAreRefusedAndExecutesNeedAConversation) {
    ASSERT_TRUE(server->listen(socketPath));
    appuitest::writeFile(files() / "a.png");
    const std::string path = (files() / "a.png").string();
    struct Case {
        std::string service, topic;
    };
    for (Case c : {Case{"Lumicraft", "WNDTOP"}, Case{"Lumicraft", "data"}, Case{"Other", "Data"}}) {
        auto socket = rawConnection();
        send(*socket, encodeDdeMessage(DdeKind::execute, path));
        send(*socket, encodeDdeConnect(c.service, c.topic));
        ASSERT_TRUE(pumpUntil([&] { return socket->bytesAvailable() >= 2; })) << c.topic;
        EXPECT_EQ(socket->readAll(), QByteArray("\0\0", 2)) << c.service << "/" << c.topic;
        // The refused connect ends the connection.
        EXPECT_TRUE(pumpUntil([&] { return socket->state() == QLocalSocket::UnconnectedState; }));
    }
    EXPECT_EQ(broughtForward, 0);
    EXPECT_TRUE(opened.empty());
}

TEST_F(DdeConversationTest, OversizedSilentAndOverlongConnectionsAreDropped) {
    server->setIdleDropMs(200);
    ASSERT_TRUE(server->listen(socketPath));
    // Silent: dropped after the idle time.
    auto silent = rawConnection();
    EXPECT_TRUE(pumpUntil([&] { return silent->state() == QLocalSocket::UnconnectedState; }, 3000));
    // A length past the path limit: dropped at once, nothing answered.
    auto oversized = rawConnection();
    send(*oversized, encodeDdeConnect("Lumicraft", "Data"));
    std::vector<uint8_t> header = encodeDdeMessage(DdeKind::execute, std::string(4097, 'a'));
    send(*oversized, header);
    EXPECT_TRUE(pumpUntil([&] { return oversized->state() == QLocalSocket::UnconnectedState; }));
    EXPECT_EQ(oversized->readAll(), QByteArray("\1", 1));
    // More messages than one connection may send: answered up to the bound, then dropped.
    auto chatty = rawConnection();
    send(*chatty, encodeDdeConnect("Lumicraft", "Data"));
    // Each names a folder, which is refused.
    for (int i = 0; i < kDdeMaxMessagesPerConnection + 50; ++i)
        send(*chatty, encodeDdeMessage(DdeKind::execute, "/"));
    QByteArray answers;
    EXPECT_TRUE(pumpUntil([&] {
        answers += chatty->readAll();
        return chatty->state() == QLocalSocket::UnconnectedState;
    }));
    answers += chatty->readAll();
    EXPECT_EQ(answers.size(), kDdeMaxMessagesPerConnection);
    EXPECT_EQ(answers.count('\1'), 1);  // the connect
}

TEST_F(DdeConversationTest, TheSecondStartWaitsForTheInstanceToBecomeReady) {
    appuitest::writeFile(files() / "a.png");
    QElapsedTimer clock;
    clock.start();
    int code = forward({(files() / "a.png").string()}, {}, [&] {
        pumpUntil([] { return false; }, 400);
        ASSERT_TRUE(server->listen(socketPath));
    });
    EXPECT_EQ(code, 0);
    EXPECT_GE(clock.elapsed(), 400);
    EXPECT_EQ(opened, std::vector<std::filesystem::path>{files() / "a.png"});
}

TEST_F(DdeConversationTest, TheSecondStartGivesUpAfterItsBound) {
    QElapsedTimer clock;
    clock.start();
    int code = forward({"/a.png"}, DdeClientTiming{.pause = std::chrono::milliseconds(50),
                                                   .giveUpAfter = std::chrono::milliseconds(300)});
    EXPECT_EQ(code, 1);
    EXPECT_GE(clock.elapsed(), 300);
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_NE(errors.str().find("did not become ready"), std::string::npos) << errors.str();
}

// The instance cannot read the handed-over file and says so; the second start has gone before
// the message is answered. Both answers went out before the message came up, and answering it
// leaves the server whole: the next second start is served.
TEST_F(DdeConversationTest, AClientThatLeavesWhileTheOpenIsTellingTheUserLeavesTheServerWhole) {
    std::unique_ptr<QLocalSocket> client;
    QByteArray answeredBeforeTheMessage;
    int messages = 0;
    server = std::make_unique<DdeServer>(DdeServerHooks{
        .bringForward = [this] { ++broughtForward; },
        .openDocument =
            [&](const std::filesystem::path& p) {
                opened.push_back(p);
                ++messages;
                QMessageBox box(QMessageBox::Warning, QStringLiteral("Lumicraft"),
                                QString::fromUtf8("このファイルは読み込めません。"),
                                QMessageBox::Ok);
                QTimer::singleShot(0, &box, [&] {
                    if (client) {
                        pumpUntil([&] { return client->bytesAvailable() >= 2; }, 2000);
                        answeredBeforeTheMessage = client->readAll();
                        client->abort();
                        client.reset();
                        // The server sees its client gone while the message is up.
                        pumpUntil([] { return false; }, 100);
                    }
                    box.button(QMessageBox::Ok)->click();
                });
                box.exec();
            },
    });
    ASSERT_TRUE(server->listen(socketPath));
    const std::filesystem::path notes = files() / "notes.txt";
    appuitest::writeFile(notes, "plain text");
    client = rawConnection();
    send(*client, encodeDdeConnect("Lumicraft", "Data"));
    send(*client, encodeDdeMessage(DdeKind::execute, notes.string()));
    ASSERT_TRUE(pumpUntil([&] { return messages == 1 && !client; }, 10000));
    pumpUntil([] { return false; }, 100);
    EXPECT_EQ(answeredBeforeTheMessage, QByteArray("\1\1", 2));
    EXPECT_EQ(forward({notes.string()}), 0);
    EXPECT_EQ(messages, 2);
    EXPECT_EQ(opened, (std::vector<std::filesystem::path>{notes, notes}));
    server.reset();
}

}  // namespace
