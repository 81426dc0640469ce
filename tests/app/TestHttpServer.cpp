/*
 * Runs a scripted HTTP or HTTPS server on a loopback port in a thread of its own, along with test
 * helpers: certificates made by openssl, a port nothing listens on, a socket that accepts but
 * never answers, and an event-pumping wait. The constructor starts a thread that builds a Server,
 * passes its port back through a promise and runs an event loop for LIFETIME_MS. Because the
 * constructor blocks on the future, port() is valid as soon as it returns. Each connection
 * collects bytes until the blank line that ends the headers, then answer() picks a route from the
 * target and send() writes and closes.
 */
#include "TestHttpServer.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QProcess>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpServer>
#include <QThread>
#include <QTimer>

#include <future>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// The server thread's event loop quits after this many milliseconds, even if the owner is never
// destroyed.
constexpr int LIFETIME_MS = 60000;
// A request whose header block has not ended within this many bytes is aborted instead of being
// buffered further.
constexpr qsizetype MAX_REQUEST = 16384;

// Builds a full response, with Content-Length taken from body.size() and Connection: close; each
// extra header must end with CRLF. E.g. response(200, "OK", "hello") gives the status line,
// Content-Length: 5, Connection: close, a blank line, then hello.
QByteArray response(int code, const char* reason, const QByteArray& body,
                    const QByteArray& extraHeaders = {})
{
    return "HTTP/1.1 " + QByteArray::number(code) + " " + reason +
           "\r\nContent-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n" +
           extraHeaders + "\r\n" + body;
}

// Returns the trimmed value of the first line whose name matches case-insensitively, or an empty
// array when none does. Splitting on LF leaves a CR at each line end, which trimmed() removes; a
// colon at position 0 does not count as a separator.
QByteArray header(const QByteArray& request, const QByteArray& name)
{
    for (const auto& line : request.split('\n')) {
        auto colon = line.indexOf(':');
        if (colon > 0 && line.left(colon).trimmed().toLower() == name.toLower())
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

// Serves the routes. In TLS mode each accepted descriptor is wrapped in a QSslSocket that uses the
// certificate and EC key loaded at construction.
class Server final : public QTcpServer
{
public:
    Server(TestHttpServer::Tls aTls, std::map<std::string, std::string> aPages,
           std::atomic<int>& aSlowServed)
        : fTls(std::move(aTls)), fPages(std::move(aPages)), fSlowServed(aSlowServed)
    {
        // The key is read as EC in PEM form. If either file fails to open, fCert and fKey stay
        // default-constructed.
        if (!fTls.certFile.isEmpty()) {
            QFile certFile(fTls.certFile), keyFile(fTls.keyFile);
            if (certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly)) {
                fCert = QSslCertificate(certFile.readAll(), QSsl::Pem);
                fKey = QSslKey(keyFile.readAll(), QSsl::Ec, QSsl::Pem);
            }
        }
    }

protected:
    // Each socket is a child of the server and deletes itself on disconnect or error.
    void incomingConnection(qintptr descriptor) override
    {
        QTcpSocket* socket;
        if (fTls.certFile.isEmpty()) {
            socket = new QTcpSocket(this);
            socket->setSocketDescriptor(descriptor);
        } else {
            auto ssl = new QSslSocket(this);
            ssl->setSocketDescriptor(descriptor);
            ssl->setLocalCertificate(fCert);
            ssl->setPrivateKey(fKey);
            ssl->startServerEncryption();
            socket = ssl;
        }
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QTcpSocket::errorOccurred, socket, &QObject::deleteLater);
        // Shared so that the buffer outlives this call; the connection's readyRead lambda owns it.
        auto request = std::make_shared<QByteArray>();
        connect(socket, &QTcpSocket::readyRead, socket, [this, socket, request] {
            // Once the header terminator has been seen, later bytes (a body or a second request)
            // are ignored, so a connection gets at most one answer.
            if (request->contains("\r\n\r\n"))
                return; // answered already
            request->append(socket->readAll());
            // Only the header block is needed, so a request body is never waited for.
            if (request->size() > MAX_REQUEST)
                socket->abort();
            else if (request->contains("\r\n\r\n"))
                answer(socket, *request);
        });
    }

private:
    // disconnectFromHost waits until pending data is written, so the whole response goes out
    // before the close.
    void send(QTcpSocket* socket, const QByteArray& data)
    {
        socket->write(data);
        socket->disconnectFromHost();
    }

    void answer(QTcpSocket* socket, const QByteArray& request)
    {
        // The target is the second space-separated word of the request line, query included; e.g.
        // "GET /hop/2 HTTP/1.1" gives "/hop/2". A request line with fewer words gives an empty
        // target, which falls through to the 404.
        auto parts = request.left(request.indexOf("\r\n")).split(' ');
        std::string target = parts.size() >= 2 ? parts[1].toStdString() : std::string();
        std::string_view t = target;

        // Given pages are matched by exact target and take precedence over the built-in routes.
        if (auto it = fPages.find(target); it != fPages.end()) {
            send(socket, response(200, "OK", QByteArray::fromStdString(it->second)));
        } else if (t == "/ok") {
            send(socket, response(200, "OK", "hello"));
        } else if (t.starts_with("/hop/")) {
            // E.g. /hop/2 redirects to /hop/1, then to /hop/0, which answers "landed": three
            // requests in all.
            int left = std::stoi(target.substr(5));
            if (left <= 0)
                send(socket, response(200, "OK", "landed"));
            else
                send(socket, response(302, "Found", {},
                                      "Location: /hop/" + QByteArray::number(left - 1) + "\r\n"));
        } else if (t.starts_with("/downgrade/")) {
            // The rest of the target is taken as a port, so the redirect moves the client from
            // this server to plain HTTP on 127.0.0.1.
            auto location = "http://127.0.0.1:" + QByteArray::fromStdString(target.substr(11));
            send(socket, response(302, "Found", {}, "Location: " + location + "/ok\r\n"));
        } else if (t == "/folded") {
            // A continuation line with no header before it.
            send(socket, "HTTP/1.1 200 OK\r\n X-Folded: yes\r\nContent-Length: 5\r\n\r\nhello");
        } else if (t == "/cut") {
            // Announces 100 bytes but sends 7 before closing, so the client gets a truncated body.
            send(socket, "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\npartial");
        } else if (t == "/slow") {
            // The timer's context is the socket, so the callback does not run if the socket is
            // deleted first.
            QTimer::singleShot(TestHttpServer::SLOW_MS, socket, [this, socket] {
                ++fSlowServed; // before any byte can reach the client
                send(socket, response(200, "OK", "late"));
            });
        } else if (t.starts_with("/size/")) {
            auto size = std::stoll(target.substr(6));
            send(socket, response(200, "OK", QByteArray(size, 'x')));
        } else if (t == "/ua") {
            send(socket, response(200, "OK", header(request, "User-Agent")));
        } else {
            send(socket, response(404, "Not Found", "no such page"));
        }
    }

    TestHttpServer::Tls fTls;
    std::map<std::string, std::string> fPages;
    // Refers to the counter inside the owning TestHttpServer; it is incremented on the server
    // thread and read on the test thread.
    std::atomic<int>& fSlowServed;
    QSslCertificate fCert;
    QSslKey fKey;
};

} // namespace

// Blocks until the server thread reports its port, which is 0 when listen fails. The Server lives
// on the thread's stack, so it is created, used and destroyed on that thread.
TestHttpServer::TestHttpServer(Tls tls, std::map<std::string, std::string> pages)
    : fIsTls(!tls.certFile.isEmpty())
{
    std::promise<int> portPromise;
    auto portFuture = portPromise.get_future();
    // tls, pages and the promise are moved into the lambda; mutable lets them be moved again into
    // the Server and let the promise be set.
    fThread.reset(QThread::create([this, tls = std::move(tls), pages = std::move(pages),
                                   portPromise = std::move(portPromise)]() mutable {
        Server server(std::move(tls), std::move(pages), fSlowServed);
        // Port 0 lets the system choose a free port on 127.0.0.1.
        if (!server.listen(QHostAddress::LocalHost, 0)) {
            portPromise.set_value(0);
            return;
        }
        portPromise.set_value(server.serverPort());
        QEventLoop loop;
        QTimer::singleShot(LIFETIME_MS, &loop, &QEventLoop::quit);
        loop.exec();
    }));
    fThread->start();
    fPort = portFuture.get();
}

TestHttpServer::~TestHttpServer()
{
    fThread->quit(); // also when the loop has not begun yet
    // After wait() returns the thread has ended, so the Server and its sockets are gone.
    fThread->wait();
}

std::string TestHttpServer::url(std::string_view target) const
{
    return (fIsTls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(fPort) +
           std::string(target);
}

// Makes a self-signed P-256 CA and two leaf certificates signed by it, all inside dir, and stops
// at the first failing openssl command. On failure it returns a default TestCerts with an empty
// dir, and message holds the command and its stderr.
TestCerts TestCerts::make(const QString& dir, QString& message)
{
    auto run = [&](const QStringList& args) {
        QProcess p;
        p.setWorkingDirectory(dir);
        p.start("openssl", args);
        // A process that fails to start or runs past 30 s counts as a failure, just like a
        // non-zero exit.
        if (!p.waitForFinished(30000) || p.exitCode() != 0) {
            message = "openssl " + args.join(' ') + ": " + p.readAllStandardError();
            return false;
        }
        return true;
    };
    auto writeFile = [&](const QString& name, const QByteArray& text) {
        QFile f(dir + "/" + name);
        return f.open(QIODevice::WriteOnly) && f.write(text) == text.size();
    };
    const QStringList ec = {"-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes"};
    auto makeLeaf = [&](const QString& name, const QByteArray& san) {
        return writeFile(name + ".ext", "basicConstraints=CA:FALSE\n"
                                        "extendedKeyUsage=serverAuth\n"
                                        "subjectAltName=" +
                                            san + "\n") &&
               run(QStringList{"req"} + ec +
                   QStringList{"-keyout", name + ".key", "-out", name + ".csr", "-subj",
                               "/CN=" + QString::fromLatin1(san)}) &&
               run({"x509", "-req", "-in", name + ".csr", "-CA", "ca.pem", "-CAkey", "ca.key",
                    "-CAcreateserial", "-days", "2", "-out", name + ".pem", "-extfile",
                    name + ".ext"});
    };

    // The CA must exist before the leaves are signed. The && chain skips every later step once one
    // fails.
    bool ok = run(QStringList{"req", "-x509"} + ec +
                  QStringList{"-keyout", "ca.key", "-out", "ca.pem", "-days", "2", "-subj",
                              "/CN=Glyphary throw-away test CA", "-addext",
                              "basicConstraints=critical,CA:TRUE", "-addext",
                              "keyUsage=critical,keyCertSign,cRLSign"}) &&
              makeLeaf("local", "IP:127.0.0.1") && makeLeaf("other", "DNS:other.invalid");
    if (!ok)
        return {};
    return {dir,
            dir + "/ca.pem",
            {dir + "/local.pem", dir + "/local.key"},
            {dir + "/other.pem", dir + "/other.key"}};
}

int closedPort()
{
    // Not a port the system just handed out and took back: a test running beside this one
    // may be given it next. Nothing listens on port 1 (binding it takes root, and no test
    // does), as the QA run's own request to it counts on.
    return 1;
}

// Pumps events in slices of at most 20 ms until done() holds or the limit passes. It then checks
// done() once more, so a condition met during the last slice still counts.
bool processEventsUntil(const std::function<bool()>& done, int limitMs)
{
    QDeadlineTimer deadline(limitMs);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// On any failure the port stays 0; the destructor still closes the descriptor if socket() gave
// one.
SilentServer::SilentServer()
{
    fFd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    // sin_port is left at 0 so bind picks a free port, which getsockname then reads back.
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof(addr);
    // Never accepted: the kernel completes the handshake, nobody answers
    if (fFd < 0 || ::bind(fFd, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
        ::listen(fFd, 4) != 0 || ::getsockname(fFd, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        return;
    fPort = ntohs(addr.sin_port);
}

SilentServer::~SilentServer()
{
    if (fFd >= 0)
        ::close(fFd);
}
