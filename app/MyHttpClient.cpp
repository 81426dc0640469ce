/*
 * Runs HTTP GET requests with libcurl, blocking in SyncClient or on a worker QThread in
 * AsyncClient. Both drive a ClientImpl, whose run sets up one easy handle per request, collects
 * the body up to MAX_BODY_SIZE and folds the outcome into a Result. Global libcurl setup happens
 * once, behind an atomic flag and a mutex, and a CA file set through test::setCaFile applies to
 * every later request. AsyncClient takes one request at a time: start claims isBusy, the thread
 * fills thread.result, and threadEnded, queued to the client's thread, moves it out, clears isBusy
 * and emits requestEnded.
 */
#include "app/MyHttpClient.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace myht {

namespace {

// Read without the lock as a fast path and checked again under initMutex, so curl_global_init runs
// once even when two threads start together.
std::atomic<bool> isCurlHere = false;
std::mutex initMutex;
std::string caFile; // guarded by initMutex

struct Sink
{
    std::string body;
    bool tooBig = false;
};

size_t writeBody(char* data, size_t, size_t size, void* userdata)
{
    auto& sink = *static_cast<Sink*>(userdata);
    // Subtraction instead of addition avoids overflow; body.size() never exceeds MAX_BODY_SIZE, so
    // the difference cannot wrap. With a limit of 100 and 90 bytes stored, a 20-byte chunk is
    // refused and tooBig set.
    if (size > MAX_BODY_SIZE - sink.body.size()) {
        sink.tooBig = true;
        return 0; // makes the library abort the transfer
    }
    sink.body.append(data, size);
    return size;
}

// Nonzero aborts the transfer; libcurl calls this often while data flows and a few times a
// second while it waits.
int checkCancel(void* clientp, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    // clientp is the cancel flag given through CURLOPT_XFERINFODATA.
    auto cancel = static_cast<const std::atomic<bool>*>(clientp);
    return cancel->load() ? 1 : 0;
}

// Runs the transfer in slices, so that a cancel is seen within one slice even while the
// server is silent (libcurl calls the progress callback only about once a second then).
CURLcode performCancellable(CURL* curl, const std::atomic<bool>& cancel)
{
    constexpr int SLICE_MS = 50;
    const std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(curl_multi_init(),
                                                                       curl_multi_cleanup);
    // Without a multi handle the transfer blocks, and a cancel is seen only through the progress
    // callback.
    if (!multi)
        return curl_easy_perform(curl);
    curl_multi_add_handle(multi.get(), curl);
    CURLcode result = CURLE_OK;
    for (int running = 1; running;) {
        // Any multi-level error is reported as CURLE_OUT_OF_MEMORY.
        if (curl_multi_perform(multi.get(), &running) != CURLM_OK) {
            result = CURLE_OUT_OF_MEMORY;
            break;
        }
        if (!running)
            break;
        // Checked between slices, so a cancel waits at most about 50 ms even while the server is
        // silent; curl_multi_poll returns sooner on activity.
        if (cancel) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        curl_multi_poll(multi.get(), nullptr, 0, SLICE_MS, nullptr);
    }
    int nLeft = 0;
    // A transfer reported done gives its own code, replacing the one set in the loop.
    while (auto msg = curl_multi_info_read(multi.get(), &nLeft))
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == curl)
            result = msg->data.result;
    // The easy handle leaves the multi handle before the multi's cleanup and before run reads its
    // info.
    curl_multi_remove_handle(multi.get(), curl);
    return result;
}

std::string currentCaFile()
{
    // Copied under the lock so a concurrent setCaFile cannot change the string while it is read.
    std::lock_guard lock(initMutex);
    return caFile;
}

} // namespace

std::string_view userAgent()
{
    // Built once; the view stays valid for the program's life and data() ends in a null, as
    // CURLOPT_USERAGENT needs.
    static const std::string ua = "Glyphary/" GLYPHARY_VERSION;
    return ua;
}

void detail::initNetwork()
{
    if (isCurlHere)
        return;
    std::lock_guard lock(initMutex);
    if (!isCurlHere) {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        isCurlHere = true;
    }
}

void test::setCaFile(std::string path)
{
    std::lock_guard lock(initMutex);
    caFile = std::move(path);
}

ClientImpl::ClientImpl() : share(curl_share_init())
{
    // Only the connection cache is shared; if curl_share_init fails, requests run unshared.
    if (share)
        curl_share_setopt(static_cast<CURLSH*>(share), CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
}

ClientImpl::~ClientImpl()
{
    curl_share_cleanup(static_cast<CURLSH*>(share));
}

Result ClientImpl::run(const std::string& url, const std::atomic<bool>* cancel)
{
    Result r;
    // The easy handle is cleaned up on every return path.
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(curl_easy_init(),
                                                                   curl_easy_cleanup);
    auto* curl = easy.get();
    if (!curl) {
        r.status = Status::FAILED;
        r.errorText = "Cannot create an HTTP client";
        return r;
    }

    // The shared cache lets consecutive requests reuse a connection.
    if (share)
        curl_easy_setopt(curl, CURLOPT_SHARE, share);
    Sink sink;
    // libcurl writes its message here; zero-filled, so an empty first byte means no message.
    char errorBuf[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    // Keeps libcurl from using signals, which matters because run also executes on worker threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, userAgent().data());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, long{MAX_REDIRECTS});
    // A redirect may never downgrade to plain HTTP or switch to another protocol.
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, CONNECT_TIMEOUT_S);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, TOTAL_TIMEOUT_S);
    // The peer's certificate is verified and, with VERIFYHOST 2, its name must match the host.
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    if (auto ca = currentCaFile(); !ca.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, ca.c_str());
        // With a CA file set, the CA directory is cleared so verification uses that file alone.
        curl_easy_setopt(curl, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuf);
    if (cancel) {
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, checkCancel);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, cancel);
        // libcurl calls the progress callback only while NOPROGRESS is 0.
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    }

    CURLcode code = cancel ? performCancellable(curl, *cancel) : curl_easy_perform(curl);
    long httpCode = 0;
    // httpCode stays 0 when no response arrived.
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &httpCode);

    r.httpCode = static_cast<int>(httpCode);
    // Any HTTP status counts as received, 404 included; callers judge httpCode themselves.
    if (code == CURLE_OK) {
        r.status = Status::RECEIVED;
        r.body = std::move(sink.body);
    } else {
        r.status = Status::FAILED;
        // tooBig comes first: writeBody's refusal makes libcurl report a write error whose text
        // would hide the reason.
        if (sink.tooBig)
            r.errorText = "Response body is larger than 8 MiB";
        else if (errorBuf[0] != 0)
            r.errorText = errorBuf;
        else
            r.errorText = curl_easy_strerror(code);
    }
    return r;
}

SyncClient::SyncClient()
{
    detail::initNetwork();
    impl = std::make_unique<ClientImpl>();
}

SyncClient::~SyncClient() = default;

Result SyncClient::run(const std::string& url)
{
    return impl->run(url);
}

void detail::Thread::run()
{
    // Cleared first so a previous result never survives into this run; each run builds its own
    // ClientImpl and connection cache.
    result = {};
    initNetwork();
    ClientImpl client;
    result = client.run(owner.url, &owner.isCancelled);
}

AsyncClient::AsyncClient() : thread(*this)
{
    qRegisterMetaType<myht::Result>("myht::Result");
    // finished comes from the worker thread, so threadEnded is queued to our thread.
    connect(&thread, &QThread::finished, this, &AsyncClient::threadEnded);
}

AsyncClient::~AsyncClient()
{
    // The worker reads url and isCancelled of this object, so it must end before the object goes.
    thread.wait();
}

bool AsyncClient::start(std::string_view newUrl)
{
    // exchange returns the old value, so a start while busy returns false and changes nothing.
    if (isBusy.exchange(true))
        return false;
    url = newUrl;
    // A finished run's thread may still be winding down; waiting makes the restart safe.
    thread.wait();
    isCancelled = false;
    thread.start(QThread::InheritPriority);
    return true;
}

void AsyncClient::threadEnded()
{
    // Read after QThread::finished, when the worker no longer writes thread.result.
    result = std::move(thread.result);
    isBusy = false;
    emit requestEnded(result);
}

} // namespace myht
