// Arbitrary bytes as a server's whole answer to a GET: the client must come back with
// a received body within the size limit or a failure that says why, and the release
// check must take whatever body came.
//
// A loopback server answers every connection with the input. Proxies point to it as
// well, so a redirect to any other host stays on this machine.

#include "myht/MyHttpClient.h"
#include "app/parsers.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace {

class Server
{
public:
    Server()
    {
        listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof(addr);
        if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&addr), len) != 0 ||
            listen(listener, 16) != 0 ||
            getsockname(listener, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            std::abort();
        port = ntohs(addr.sin_port);
        std::thread([this] { serve(); }).detach();
    }

    void setAnswer(std::string x)
    {
        std::lock_guard lock(mutex);
        answer = std::move(x);
    }

    std::string origin() const { return "http://127.0.0.1:" + std::to_string(port); }

private:
    int listener = -1;
    uint16_t port = 0;
    std::mutex mutex;
    std::string answer;

    static bool waitReadable(int fd, int ms)
    {
        pollfd p{fd, POLLIN, 0};
        return poll(&p, 1, ms) > 0;
    }

    void serve()
    {
        char buf[16384];
        while (true) {
            const int fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0)
                continue;
            // Whatever came first (a request, a CONNECT, a TLS hello) gets the same answer.
            if (waitReadable(fd, 2000))
                (void)!recv(fd, buf, sizeof(buf), 0);
            std::string x;
            {
                std::lock_guard lock(mutex);
                x = answer;
            }
            for (size_t done = 0; done < x.size();) {
                const ssize_t n = send(fd, x.data() + done, x.size() - done, MSG_NOSIGNAL);
                if (n <= 0)
                    break;
                done += static_cast<size_t>(n);
            }
            shutdown(fd, SHUT_WR);
            // Read to the client's close, so that no reset overtakes the answer.
            while (waitReadable(fd, 2000) && recv(fd, buf, sizeof(buf), 0) > 0) {
            }
            close(fd);
        }
    }
};

Server& server()
{
    static Server* s = [] {
        auto* s = new Server;
        const std::string proxy = s->origin();
        for (const char* var :
             {"http_proxy", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"})
            setenv(var, proxy.c_str(), 1);
        setenv("no_proxy", "127.0.0.1", 1);
        setenv("NO_PROXY", "127.0.0.1", 1);
        return s;
    }();
    return *s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    Server& s = server();
    static myht::SyncClient client;
    s.setAnswer(std::string(reinterpret_cast<const char*>(data), size));
    const myht::Result r = client.run(s.origin() + "/releases");
    switch (r.status) {
    case myht::Status::RECEIVED:
        if (!r.errorText.empty() || r.body.size() > myht::MAX_BODY_SIZE || r.body.size() > size)
            std::abort();
        (void)github::checkPageForUpdate(r.body, Version{1, 0, 0, 0}, "linux64|linux");
        break;
    case myht::Status::FAILED:
        if (r.errorText.empty())
            std::abort();
        break;
    default:
        std::abort();
    }
    return 0;
}
