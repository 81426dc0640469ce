/*
 * Tests the HTTP layer against a local TestHttpServer. It covers the synchronous client over plain
 * HTTP and HTTPS, a transfer library that cannot be loaded, the asynchronous client's
 * one-request-at-a-time rule and its destructor, and the release-list URL feeding the update
 * parser. Every outcome goes through check(), which treats any received reply as success whatever
 * its HTTP code, and any other status as a failure that carries an error text. HTTPS tests take a
 * throw-away CA from WithTestCerts and set it for one request at a time through CaFileGuard.
 */
#include "myht/MyHttpClient.h"
#include "../app/TestHttpServer.h"
#include "myht/UpdateVer.h"
#include "app/parsers.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

using myht::Status;

namespace {

// The requests go to 127.0.0.1 only: no proxy from the environment may see them.
const bool noProxy = [] {
    // libcurl reads both spellings of the variable, and "*" excludes every host from proxying.
    // This runs during static initialisation, before any test.
    qputenv("no_proxy", "*");
    qputenv("NO_PROXY", "*");
    return true;
}();

// Expected outcome of one request. httpCode and body matter only for Status::RECEIVED, so failure
// cases give just the status.
struct Expect
{
    Status status;
    int httpCode = 0;           // checked when received
    std::string_view body = {}; // checked when received
};

void check(const myht::Result& r, const Expect& e, const std::string& url)
{
    SCOPED_TRACE(url);
    // ASSERT ends this check on a status mismatch, so the field checks below add no noise; the
    // error text is printed to show why it failed.
    ASSERT_EQ(r.status, e.status) << r.errorText;
    if (e.status == Status::RECEIVED) {
        EXPECT_TRUE(r);
        EXPECT_EQ(r.httpCode, e.httpCode);
        EXPECT_EQ(r.body, e.body);
        EXPECT_EQ(r.errorText, "");
    } else {
        EXPECT_FALSE(r);
        EXPECT_NE(r.errorText, "");
    }
}

// Every test that talks HTTPS sets the CA file itself; none leaves it behind.
struct CaFileGuard
{
    // An empty file name is passed through unchanged. The destructor clears the setting whatever
    // the case used, so no case inherits another's CA.
    explicit CaFileGuard(const QString& file) { myht::test::setCaFile(file.toStdString()); }
    ~CaFileGuard() { myht::test::setCaFile({}); }
};

class HttpsTest : public WithTestCerts
{
};

} // namespace

TEST(MyHttpResult, DefaultIsNotStarted)
{
    myht::Result r;
    EXPECT_FALSE(r);
    EXPECT_EQ(r.status, Status::NOT_STARTED);
    EXPECT_EQ(r.httpCode, 0);
}

TEST(MyHttpSyncClient, PlainHttpOutcomes)
{
    TestHttpServer server;
    // One byte over the limit must fail, while exactly MAX_BODY_SIZE must arrive whole. Both sizes
    // are requested again after the table.
    const auto tooBig = "/size/" + std::to_string(myht::MAX_BODY_SIZE + 1);
    const auto justFits = "/size/" + std::to_string(myht::MAX_BODY_SIZE);
    struct Case
    {
        std::string url;
        Expect expect;
    };
    const Case cases[] = {
        {server.url("/ok"), {Status::RECEIVED, 200, "hello"}},
        // A status code is the caller's business, not a failure.
        {server.url("/missing"), {Status::RECEIVED, 404, "no such page"}},
        {server.url("/ua"), {Status::RECEIVED, 200, myht::userAgent()}},
        {server.url("/cut"), {Status::FAILED}},
        // A broken reply, and no header of the previous reply may be left for it to continue.
        {server.url("/folded"), {Status::FAILED}},
        {server.url(tooBig), {Status::FAILED}},
        // Redirects go to HTTPS only, so plain HTTP cannot be followed.
        {server.url("/hop/1"), {Status::FAILED}},
        {"http://127.0.0.1:" + std::to_string(closedPort()) + "/", {Status::FAILED}},
    };
    myht::SyncClient client; // one client for all: consecutive runs reuse it
    for (const auto& c : cases)
        check(client.run(c.url), c.expect, c.url);

    // The oversized-body error has a fixed text. It is checked on the same reused client after the
    // whole table has run.
    EXPECT_EQ(client.run(server.url(tooBig)).errorText, "Response body is larger than 8 MiB");
    EXPECT_EQ(client.run(server.url(justFits)).body.size(), myht::MAX_BODY_SIZE);
    EXPECT_TRUE(myht::userAgent().starts_with("Glyphary/"));
}

// The library is opened on the first request; without it every request fails as a
// transfer would, and the program goes on.
TEST(MyHttpSyncClient, MissingLibraryFailsEachRequest)
{
    // A library name that cannot resolve forces the load failure. The loop runs twice to show the
    // failure is reported on each request, not only the first.
    myht::test::setCurlFile("libglyphary-no-such-curl.so.4");
    TestHttpServer server;
    myht::SyncClient client;
    for (int i = 0; i < 2; ++i) {
        const auto r = client.run(server.url("/ok"));
        EXPECT_EQ(r.status, Status::FAILED);
        EXPECT_TRUE(r.errorText.starts_with("Cannot load the HTTP library: ")) << r.errorText;
        EXPECT_NE(r.errorText.find("libglyphary-no-such-curl"), std::string::npos);
    }
    // Back on the usual library name, the same client succeeds. A failed load therefore leaves
    // nothing that blocks later requests.
    myht::test::setCurlFile("libcurl.so.4");
    EXPECT_EQ(client.run(server.url("/ok")).status, Status::RECEIVED);
}

TEST_F(HttpsTest, CertificatesAndRedirects)
{
    TestHttpServer good(certs.localhost);
    TestHttpServer wrongName(certs.otherName);
    TestHttpServer plain;
    // Puts the plain server's port into the path, so the HTTPS server can send the client to the
    // HTTP-only server; that case must fail.
    auto downgrade = "/downgrade/" + std::to_string(plain.port());
    struct Case
    {
        bool useTestCa;
        std::string url;
        Expect expect;
    };
    // "/hop/10" still lands but "/hop/11" fails, so redirect chains have a fixed upper length.
    const Case cases[] = {
        {true, good.url("/ok"), {Status::RECEIVED, 200, "hello"}},
        // The throw-away CA is in no system store.
        {false, good.url("/ok"), {Status::FAILED}},
        {true, wrongName.url("/ok"), {Status::FAILED}},
        {true, good.url("/hop/10"), {Status::RECEIVED, 200, "landed"}},
        {true, good.url("/hop/11"), {Status::FAILED}},
        {true, good.url(downgrade), {Status::FAILED}},
    };
    myht::SyncClient client;
    for (const auto& c : cases) {
        // A fresh guard for each case sets the CA only for that request and clears it before the
        // next case starts.
        CaFileGuard ca(c.useTestCa ? certs.caFile : QString());
        check(client.run(c.url), c.expect, c.url);
    }
}

TEST(MyHttpAsyncClient, OneRequestAtATimeAndRestartFromReceiver)
{
    TestHttpServer server;
    myht::AsyncClient client;
    std::vector<myht::Result> results;
    bool restarted = false;
    // The receiver starts a second request from inside requestEnded. That start must succeed, so
    // the client already counts as idle when it emits.
    QObject::connect(&client, &myht::AsyncClient::requestEnded, [&](myht::Result r) {
        results.push_back(std::move(r));
        if (results.size() == 1)
            restarted = client.start(server.url("/missing"));
    });

    ASSERT_TRUE(client.start(server.url("/slow")));
    // A start while "/slow" is in flight is refused with false.
    EXPECT_FALSE(client.start(server.url("/ok")));

    ASSERT_TRUE(processEventsUntil([&] { return results.size() == 2; }));
    EXPECT_TRUE(restarted);
    check(results[0], {Status::RECEIVED, 200, "late"}, "/slow");
    check(results[1], {Status::RECEIVED, 404, "no such page"}, "/missing");
    // The refused start left no request behind.
    processEventsUntil([] { return false; }, 2 * TestHttpServer::SLOW_MS);
    EXPECT_EQ(results.size(), 2u);
}

TEST(MyHttpAsyncClient, DestroyWaitsForRequestAndEmitsNothing)
{
    TestHttpServer server;
    auto client = std::make_unique<myht::AsyncClient>();
    int emitted = 0;
    QObject::connect(client.get(), &myht::AsyncClient::requestEnded,
                     [&](const myht::Result&) { ++emitted; });
    ASSERT_TRUE(client->start(server.url("/slow")));
    // Destroying the client mid-request blocks until the transfer has ended, and requestEnded is
    // never emitted.
    client.reset();
    // The client could only have finished after the server answered.
    EXPECT_EQ(server.slowServed(), 1);
    // Pumps events for 300 ms so that any queued emission would be delivered before emitted is
    // checked.
    processEventsUntil([] { return false; }, 300);
    EXPECT_EQ(emitted, 0);
}

TEST_F(HttpsTest, ReleaseListFromConfiguredHost)
{
    const std::string page =
        R"([{"name": "Glyphary 99.0", "assets": [{"name": "glyphary-99.0-linux64.AppImage"}]}])";
    TestHttpServer server(certs.localhost,
                          {{"/repos/Vestrel42/glyphary/releases?per_page=8", page}});
    CaFileGuard ca(certs.caFile);
    // apiHost is a global. It points at the local server only while start builds the URL, and is
    // restored right after.
    auto savedHost = updatever::apiHost;
    updatever::apiHost = "127.0.0.1:" + std::to_string(server.port());

    myht::AsyncClient client;
    myht::Result result;
    QObject::connect(&client, &myht::AsyncClient::requestEnded,
                     [&](const myht::Result& r) { result = r; });
    ASSERT_TRUE(client.start(updatever::releaseListUrl()));
    updatever::apiHost = savedHost;
    ASSERT_TRUE(processEventsUntil([&] { return result.status != Status::NOT_STARTED; }));
    check(result, {Status::RECEIVED, 200, page}, "release list");

    // The page's only release is 99.0, above the built version, so the parser answers
    // UpdateCode::LATER with version 99.0.0.0.
    auto reply = github::checkPageForUpdate(result.body,
                                            Version::parsePermissive(updatever::builtVersionText()),
                                            updatever::equivPlatforms);
    EXPECT_EQ(reply.code, github::UpdateCode::LATER);
    EXPECT_EQ(reply.version, (Version{99, 0, 0, 0}));
}
