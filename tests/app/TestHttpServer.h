#pragma once

// A small HTTP(S) server on 127.0.0.1 and a port of the system's choice, run on a
// thread of its own so blocking clients can talk to it. It stops by itself after a minute.
//
// Routes:
//   /ok            200 "hello"
//   /missing       404 "no such page"
//   /hop/N         302 to /hop/N-1; /hop/0 is 200 "landed"
//   /downgrade/P   302 to http://127.0.0.1:P/ok
//   /cut           announces 100 bytes, sends 7 and closes
//   /folded        200 "hello", its first header line a continuation line
//   /slow          200 "late", after SLOW_MS
//   /size/N        200 with N bytes
//   /ua            200 with the request's User-Agent
//   pages given    200 with their text (the target includes the query)

#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <string>

class QThread;

class TestHttpServer
{
public:
    static constexpr int SLOW_MS = 700;

    struct Tls
    {
        QString certFile, keyFile;
    };

    // An empty certificate file means plain HTTP.
    explicit TestHttpServer(Tls tls = {}, std::map<std::string, std::string> pages = {});
    ~TestHttpServer();

    int port() const { return fPort; }
    std::string url(std::string_view target) const;
    // Responses to /slow about to be sent.
    int slowServed() const { return fSlowServed; }

private:
    std::unique_ptr<QThread> fThread;
    int fPort = 0;
    bool fIsTls;
    std::atomic<int> fSlowServed = 0;
};

// A throw-away CA and certificates signed by it, made with the openssl command.
struct TestCerts
{
    QString dir;
    QString caFile;
    TestHttpServer::Tls localhost; // for IP 127.0.0.1
    TestHttpServer::Tls otherName; // for a DNS name only, so 127.0.0.1 mismatches

    // Empty dir when openssl failed; the message says why.
    static TestCerts make(const QString& dir, QString& message);
};

// Tests that talk HTTPS: one throw-away CA and certificates per test suite, in a temporary
// folder removed after the suite.
class WithTestCerts : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        tmp = std::make_unique<QTemporaryDir>();
        QString message;
        certs = TestCerts::make(tmp->path(), message);
        ASSERT_FALSE(certs.dir.isEmpty()) << message.toStdString();
    }
    static void TearDownTestSuite() { tmp.reset(); }

    static inline std::unique_ptr<QTemporaryDir> tmp;
    static inline TestCerts certs;
};

// A local port that nothing listens on.
int closedPort();

// A local port that lets connections in and never says a word.
class SilentServer
{
public:
    SilentServer();
    ~SilentServer();
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    int port() const { return fPort; } // 0 when the socket could not be made

private:
    int fFd = -1;
    int fPort = 0;
};

// Runs the calling thread's events until done() or the time limit; returns done().
bool processEventsUntil(const std::function<bool()>& done, int limitMs = 20000);
