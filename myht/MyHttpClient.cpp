/*
 * Performs HTTP(S) GETs through libcurl, which is opened by file name at run time; its functions
 * are resolved into one Curl table for the whole process. loadCurl opens it under initMutex and
 * then publishes the table through the atomic curlHere, after which the table is only read.
 * ClientImpl keeps a share handle for the connection cache. Each run creates a fresh easy handle,
 * sets limits, TLS checks and callbacks, transfers either blocking or in short slices that watch a
 * cancel flag, and folds the library code, response code and body into a Result. SyncClient runs a
 * ClientImpl on the caller's thread. AsyncClient runs a new one on detail::Thread for each start
 * and receives the outcome through QThread::finished.
 */
#include "myht/MyHttpClient.h"

#include "core/i_DynLib.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace myht {

namespace {

// Opened by this name unless test::setCurlFile replaces it before the first load.
constexpr const char* CURL_FILE = "libcurl.so.4";

// The few libcurl functions the client calls, resolved when the first request starts:
// libcurl and its TLS, Kerberos and LDAP libraries are not loaded at program start.
struct Curl
{
    decltype(&curl_global_init) global_init = nullptr;
    decltype(&curl_share_init) share_init = nullptr;
    decltype(&curl_share_setopt) share_setopt = nullptr;
    decltype(&curl_share_cleanup) share_cleanup = nullptr;
    decltype(&curl_easy_init) easy_init = nullptr;
    decltype(&curl_easy_cleanup) easy_cleanup = nullptr;
    decltype(&curl_easy_setopt) easy_setopt = nullptr;
    decltype(&curl_easy_getinfo) easy_getinfo = nullptr;
    decltype(&curl_easy_perform) easy_perform = nullptr;
    decltype(&curl_easy_strerror) easy_strerror = nullptr;
    decltype(&curl_multi_init) multi_init = nullptr;
    decltype(&curl_multi_cleanup) multi_cleanup = nullptr;
    decltype(&curl_multi_add_handle) multi_add_handle = nullptr;
    decltype(&curl_multi_remove_handle) multi_remove_handle = nullptr;
    decltype(&curl_multi_perform) multi_perform = nullptr;
    decltype(&curl_multi_poll) multi_poll = nullptr;
    decltype(&curl_multi_info_read) multi_info_read = nullptr;

    // Resolves in order and stops at the first missing symbol; loadCurl then treats the whole
    // table as unusable and never publishes it.
    bool resolve(dynlib::Library& lib)
    {
        return lib.get(global_init, "curl_global_init") && lib.get(share_init, "curl_share_init") &&
               lib.get(share_setopt, "curl_share_setopt") &&
               lib.get(share_cleanup, "curl_share_cleanup") &&
               lib.get(easy_init, "curl_easy_init") && lib.get(easy_cleanup, "curl_easy_cleanup") &&
               lib.get(easy_setopt, "curl_easy_setopt") &&
               lib.get(easy_getinfo, "curl_easy_getinfo") &&
               lib.get(easy_perform, "curl_easy_perform") &&
               lib.get(easy_strerror, "curl_easy_strerror") &&
               lib.get(multi_init, "curl_multi_init") &&
               lib.get(multi_cleanup, "curl_multi_cleanup") &&
               lib.get(multi_add_handle, "curl_multi_add_handle") &&
               lib.get(multi_remove_handle, "curl_multi_remove_handle") &&
               lib.get(multi_perform, "curl_multi_perform") &&
               lib.get(multi_poll, "curl_multi_poll") &&
               lib.get(multi_info_read, "curl_multi_info_read");
    }
};

std::mutex initMutex;
// All guarded by initMutex until curlHere is set; then curl is read-only.
std::atomic<const Curl*> curlHere = nullptr;
Curl curl;
std::string curlFile = CURL_FILE;
std::string curlError;
// Empty means libcurl's default store; run reads it under the lock for each request, so a change
// applies from the next request on.
std::string caFile;

// Collects one request's body; tooBig lets run tell a size abort apart from a network failure.
struct Sink
{
    std::string body;
    bool tooBig = false;
};

// libcurl's element size, the unnamed argument, is always 1, so size is the byte count of this
// chunk.
size_t writeBody(char* data, size_t, size_t size, void* userdata)
{
    auto& sink = *static_cast<Sink*>(userdata);
    // Written as a subtraction so it cannot wrap, since the body never exceeds the limit. Example:
    // with 10 bytes of room left, a 16-byte chunk sets tooBig.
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
    // clientp is the flag that run passes as CURLOPT_XFERINFODATA.
    auto cancel = static_cast<const std::atomic<bool>*>(clientp);
    return cancel->load() ? 1 : 0;
}

// Runs the transfer in slices, so that a cancel is seen within one slice even while the
// server is silent (libcurl calls the progress callback only about once a second then).
CURLcode performCancellable(const Curl& api, CURL* easy, const std::atomic<bool>& cancel)
{
    constexpr int SLICE_MS = 50;
    const std::unique_ptr<CURLM, decltype(&curl_multi_cleanup)> multi(api.multi_init(),
                                                                      api.multi_cleanup);
    // Without a multi handle the transfer blocks, and a cancel acts only through checkCancel.
    if (!multi)
        return api.easy_perform(easy);
    api.multi_add_handle(multi.get(), easy);
    CURLcode result = CURLE_OK;
    for (int running = 1; running;) {
        if (api.multi_perform(multi.get(), &running) != CURLM_OK) {
            result = CURLE_OUT_OF_MEMORY;
            break;
        }
        if (!running)
            break;
        // Checked after every perform step, and each poll waits at most SLICE_MS, so a cancel is
        // seen within about 50 ms.
        if (cancel) {
            result = CURLE_ABORTED_BY_CALLBACK;
            break;
        }
        api.multi_poll(multi.get(), nullptr, 0, SLICE_MS, nullptr);
    }
    // A DONE message for this handle replaces the loop's result with the transfer's own code, such
    // as a time-out or a TLS failure.
    int nLeft = 0;
    while (auto msg = api.multi_info_read(multi.get(), &nLeft))
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == easy)
            result = msg->data.result;
    // Detached before multi is cleaned up on return; run still owns and destroys the easy handle.
    api.multi_remove_handle(multi.get(), easy);
    return result;
}

// Loads and starts libcurl once per process; null, with curlError saying why, if it is missing.
const Curl* loadCurl()
{
    // Lock-free fast path once the library is loaded; the second check under the lock lets only
    // one thread open it.
    if (auto api = curlHere.load())
        return api;
    std::lock_guard lock(initMutex);
    if (auto api = curlHere.load())
        return api;
    // Static, so the library stays open for the process and the pointers in curl stay valid.
    static dynlib::Library lib;
    if (!lib.open(curlFile.c_str()) || !curl.resolve(lib)) {
        // curlHere stays null, so a later call tries to open the library again.
        curlError = lib.error();
        return nullptr;
    }
    // Started before curlHere is published, so no thread can use curl before global init.
    curl.global_init(CURL_GLOBAL_DEFAULT);
    curlHere = &curl;
    return &curl;
}

// Copied under the lock because the test setters may write these strings from another thread.
std::string currentCurlError()
{
    std::lock_guard lock(initMutex);
    return curlError;
}

std::string currentCaFile()
{
    std::lock_guard lock(initMutex);
    return caFile;
}

} // namespace

// A static string, so data() stays valid and NUL-terminated for CURLOPT_USERAGENT.
std::string_view userAgent()
{
    static const std::string ua = "Glyphary/" GLYPHARY_VERSION;
    return ua;
}

void detail::initNetwork()
{
    (void)loadCurl();
}

void test::setCaFile(std::string path)
{
    std::lock_guard lock(initMutex);
    caFile = std::move(path);
}

void test::setCurlFile(std::string fileName)
{
    std::lock_guard lock(initMutex);
    if (!curlHere)
        curlFile = std::move(fileName);
}

ClientImpl::ClientImpl()
{
    auto api = loadCurl();
    // Null when the library is missing or share_init fails; requests then run without a shared
    // cache.
    fShare = api ? api->share_init() : nullptr;
    if (fShare)
        api->share_setopt(static_cast<CURLSH*>(fShare), CURLSHOPT_SHARE, CURL_LOCK_DATA_CONNECT);
}

ClientImpl::~ClientImpl()
{
    // fShare is non-null only if loadCurl succeeded, so curlHere is set here.
    if (fShare)
        curlHere.load()->share_cleanup(static_cast<CURLSH*>(fShare));
}

Result ClientImpl::run(const std::string& url, const std::atomic<bool>* cancel)
{
    Result r;
    auto api = loadCurl();
    if (!api) {
        r.status = Status::FAILED;
        r.errorText = "Cannot load the HTTP library: " + currentCurlError();
        return r;
    }
    const auto& setopt = api->easy_setopt;
    // The easy handle is destroyed on every return path.
    const std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> easy(api->easy_init(),
                                                                   api->easy_cleanup);
    auto* curl = easy.get();
    if (!curl) {
        r.status = Status::FAILED;
        r.errorText = "Cannot create an HTTP client";
        return r;
    }

    // The shared cache lets consecutive requests reuse a connection.
    if (fShare)
        setopt(curl, CURLOPT_SHARE, fShare);
    Sink sink;
    char errorBuf[CURL_ERROR_SIZE] = {};
    setopt(curl, CURLOPT_URL, url.c_str());
    setopt(curl, CURLOPT_HTTPGET, 1L);
    // Keeps libcurl from using signals, which matters because requests also run on worker threads.
    setopt(curl, CURLOPT_NOSIGNAL, 1L);
    setopt(curl, CURLOPT_USERAGENT, userAgent().data());
    setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    setopt(curl, CURLOPT_MAXREDIRS, long{MAX_REDIRECTS});
    // A redirect may never downgrade to plain HTTP or switch to another protocol.
    setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    setopt(curl, CURLOPT_CONNECTTIMEOUT, CONNECT_TIMEOUT_S);
    setopt(curl, CURLOPT_TIMEOUT, TOTAL_TIMEOUT_S);
    setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    // CAPATH is cleared so that only the given file is trusted, not the default directory as well.
    if (auto ca = currentCaFile(); !ca.empty()) {
        setopt(curl, CURLOPT_CAINFO, ca.c_str());
        setopt(curl, CURLOPT_CAPATH, nullptr);
    }
    setopt(curl, CURLOPT_WRITEFUNCTION, writeBody);
    setopt(curl, CURLOPT_WRITEDATA, &sink);
    setopt(curl, CURLOPT_ERRORBUFFER, errorBuf);
    if (cancel) {
        setopt(curl, CURLOPT_XFERINFOFUNCTION, checkCancel);
        setopt(curl, CURLOPT_XFERINFODATA, cancel);
        setopt(curl, CURLOPT_NOPROGRESS, 0L);
    }

    CURLcode code = cancel ? performCancellable(*api, curl, *cancel) : api->easy_perform(curl);
    long httpCode = 0;
    // Stays 0 when no response arrived.
    api->easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &httpCode);

    r.httpCode = static_cast<int>(httpCode);
    // Any completed transfer counts as received, even a 404 or a 500.
    if (code == CURLE_OK) {
        r.status = Status::RECEIVED;
        r.body = std::move(sink.body);
    } else {
        r.status = Status::FAILED;
        // The size message takes priority, then libcurl's detailed buffer, then the generic text
        // for the code.
        if (sink.tooBig)
            r.errorText = "Response body is larger than 8 MiB";
        else if (errorBuf[0] != 0)
            r.errorText = errorBuf;
        else
            r.errorText = api->easy_strerror(code);
    }
    return r;
}

SyncClient::SyncClient()
{
    detail::initNetwork();
    fImpl = std::make_unique<ClientImpl>();
}

SyncClient::~SyncClient() = default;

Result SyncClient::run(const std::string& url)
{
    return fImpl->run(url);
}

void detail::Thread::run()
{
    // Cleared first so that nothing from the previous request survives into this one.
    result = {};
    initNetwork();
    // A new ClientImpl per request, so the async client keeps no connections between requests.
    ClientImpl client;
    // fUrl is stable here, because start refuses a new URL while fIsBusy is set.
    result = client.run(fOwner.fUrl, &fOwner.fIsCancelled);
}

AsyncClient::AsyncClient() : fThread(*this)
{
    // Registration lets the Result travel through a queued signal between threads.
    qRegisterMetaType<myht::Result>("myht::Result");
    // finished comes from the worker thread, so threadEnded is queued to our thread.
    connect(&fThread, &QThread::finished, this, &AsyncClient::threadEnded);
}

AsyncClient::~AsyncClient()
{
    // The thread holds a reference to this object, so it must finish before the object goes.
    fThread.wait();
}

bool AsyncClient::start(std::string_view newUrl)
{
    // The exchange sets busy and reads the old value in one step, so of two concurrent callers
    // only one starts.
    if (fIsBusy.exchange(true))
        return false;
    fUrl = newUrl;
    // Lets a previous run finish returning; QThread::start does nothing on a thread that is still
    // running.
    fThread.wait();
    // Cleared only here, so an abort between requests does not carry over to the next one.
    fIsCancelled = false;
    fThread.start(QThread::InheritPriority);
    return true;
}

void AsyncClient::threadEnded()
{
    // Read after finished, so the worker no longer touches result.
    fResult = std::move(fThread.result);
    fIsBusy = false;
    emit requestEnded(fResult);
}

} // namespace myht
