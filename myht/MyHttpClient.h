#pragma once

// One HTTP(S) GET and its outcome, blocking (SyncClient) or on a worker thread (AsyncClient).
// Nothing else in the program speaks HTTP.

#include <QMetaType>
#include <QObject>
#include <QThread>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace myht {

enum class Status : uint8_t
{
    RECEIVED = 0,   // a response came, whatever its status code
    FAILED = 1,     // the transfer failed: name lookup, connection, TLS, time-out, redirects, size
    NOT_STARTED = 2 // no request made
};

struct Result
{
    std::string body;      // bytes as received, no decoding
    std::string errorText; // why the transfer failed; empty when it did not
    int httpCode = 0;      // meaningful only when received
    Status status = Status::NOT_STARTED;

    explicit operator bool() const { return status == Status::RECEIVED; }
};

// The transfer limits every request obeys.
inline constexpr int MAX_REDIRECTS = 10;
inline constexpr long CONNECT_TIMEOUT_S = 15;
inline constexpr long TOTAL_TIMEOUT_S = 60; // a stalled request must not hang the program's exit
inline constexpr size_t MAX_BODY_SIZE = 8u << 20;

// The User-Agent every request sends: the program's name and version.
std::string_view userAgent();

// Keeps the connection cache between consecutive requests. Each request gets a
// library handle of its own: a reused handle could carry a stale header of the
// previous reply into the next one.
class ClientImpl
{
public:
    ClientImpl();
    ~ClientImpl();
    ClientImpl(const ClientImpl&) = delete;
    ClientImpl& operator=(const ClientImpl&) = delete;

    // cancel (may be null) is polled during the transfer: once set, the transfer fails.
    Result run(const std::string& url, const std::atomic<bool>* cancel = nullptr);

private:
    void* fShare; // connections shared by the requests; null without the library or memory
};

// Blocks the calling thread for each request.
class SyncClient
{
public:
    SyncClient();
    ~SyncClient();
    SyncClient(const SyncClient&) = delete;
    SyncClient& operator=(const SyncClient&) = delete;

    Result run(const std::string& url);

private:
    std::unique_ptr<ClientImpl> fImpl;
};

class AsyncClient;

namespace detail {

class Thread final : public QThread
{
public:
    explicit Thread(AsyncClient& aOwner) : fOwner(aOwner) {}
    Result result;

protected:
    void run() override;

private:
    AsyncClient& fOwner;
};

// Loads and starts the HTTP library once per process, whichever client comes first; a
// missing library makes every request fail.
void initNetwork();

} // namespace detail

// Runs one request at a time on a worker thread; the outcome comes on the owner's
// thread through requestEnded. Destruction waits for a running request.
class AsyncClient final : public QObject
{
    Q_OBJECT
public:
    AsyncClient();
    ~AsyncClient() override;

    // False, changing nothing, while a request is under way.
    bool start(std::string_view url);
    // Makes a running transfer fail soon instead of waiting for the server; its outcome
    // still comes through requestEnded. The next start clears it.
    void abort() { fIsCancelled = true; }

signals:
    // Emitted after the busy flag is cleared, so a receiver may start the next request.
    void requestEnded(myht::Result result);

private slots:
    void threadEnded();

private:
    friend class detail::Thread;
    detail::Thread fThread;
    std::atomic<bool> fIsBusy = false;
    std::atomic<bool> fIsCancelled = false;
    std::string fUrl;
    Result fResult;
};

namespace test {

// Replaces the system's certificate store by a CA file (empty: the system store again).
// Verification itself stays on.
void setCaFile(std::string path);
// Loads the HTTP library from another file; takes effect only before the first request.
void setCurlFile(std::string fileName);

} // namespace test

} // namespace myht

Q_DECLARE_METATYPE(myht::Result)
