// The update check's window side: outcome to box, busy state, the offered page, and that
// closing during a check does not wait for the server.

#include "app/UpdateCheck.h"
#include "TestHttpServer.h"
#include "myht/UpdateVer.h"
#include "loc/LocDic.h"

#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <thread>
#include <vector>

using upd::BoxKind;

namespace {

// Runs during static initialization, before any test, so no request from this binary is sent
// through a proxy. Both spellings are set because either one may be read.
const bool noProxy = [] {
    qputenv("no_proxy", "*");
    qputenv("NO_PROXY", "*");
    return true;
}();

void loadEnglish()
{
    // Static, so the language file is read once per process; every later call only checks the
    // stored result.
    static const bool loaded = loc::loadIni(loc::dic, std::filesystem::path(GLYPHARY_RUNTIME_DIR) /
                                                          "Languages/English/lang.ini");
    ASSERT_TRUE(loaded);
}

// A release list whose newest release has a download for the configured platforms.
std::string releasePage(std::string_view version)
{
    // The asset name uses the part of equivPlatforms before its first '|'. E.g. a list starting
    // "linux64|" with version 99.0 gives glyphary-99.0-linux64.zip.
    return R"([{"name": "Glyphary )" + std::string(version) +
           R"(", "assets": [{"name": "glyphary-)" + std::string(version) + "-" +
           updatever::equivPlatforms.substr(0, updatever::equivPlatforms.find('|')) +
           R"(.zip"}]}])";
}

// Builds a result as if the transfer had completed with this HTTP code and body.
myht::Result received(int httpCode, std::string body = {})
{
    myht::Result r;
    r.status = myht::Status::RECEIVED;
    r.httpCode = httpCode;
    r.body = std::move(body);
    return r;
}

// A transfer that never got a response, with fixed error text.
myht::Result failed()
{
    myht::Result r;
    r.status = myht::Status::FAILED;
    r.errorText = "Could not connect";
    return r;
}

// Saves the API host and running version when constructed. When destroyed it puts them back and
// clears the CA file, so each test leaves the global settings as it found them.
struct Restore
{
    std::string apiHost = updatever::apiHost;
    Version version = updatever::version;
    ~Restore()
    {
        updatever::apiHost = apiHost;
        updatever::version = version;
        myht::test::setCaFile({});
    }
};

} // namespace

// Each key the update check may show must resolve in the English file, with state STATE_FILE and
// non-empty text.
TEST(UpdateCheck, EveryKeyHasEnglishText)
{
    loadEnglish();
    for (auto key : {"Update.Head", "Update.Connect", "Update.Err", "Update.Parse",
                     "Update.Earlier", "Update.Ok", "Update.Later", "Update.BadVer",
                     "Update.Abandon", "Update.Go", "Update.Close"}) {
        auto text = loc::dic.getIf(key);
        ASSERT_NE(text, nullptr) << key;
        EXPECT_EQ(text->state, loc::Text::STATE_FILE) << key;
        EXPECT_FALSE(text->text.empty()) << key;
    }
}

// Calls upd::decide directly, with no network. Per the cases, running 0.0.3 turns a good 200 page
// into an Update.Err box naming 418, but a failed transfer still gives Update.Connect. Running
// 0.0.2 gives Update.BadVer with its markup shown escaped.
TEST(UpdateCheck, OutcomeToBox)
{
    loadEnglish();
    const Version running{3, 2, 8, 0};
    const auto platforms = "win64|w64";
    const std::string page328 = R"([{"name": "3.2.8", "assets": [{"name": "x-3.2.8-win64.7z"}]}])";
    const std::string pageOther = R"([{"name": "3.3", "assets": [{"name": "x-3.3-arm.7z"}]}])";
    struct Case
    {
        myht::Result result;
        Version running;
        BoxKind kind;
        std::string_view key;
        std::vector<QString> inText;
    } cases[] = {
        {failed(), running, BoxKind::WARNING, "Update.Connect", {}},
        // The pretended HTTP error does not hide a failed transfer
        {failed(), {0, 0, 3, 0}, BoxKind::WARNING, "Update.Connect", {}},
        {received(200, page328), {0, 0, 3, 0}, BoxKind::CRITICAL, "Update.Err", {"418"}},
        {received(403, page328), running, BoxKind::CRITICAL, "Update.Err", {"403"}},
        {received(200, "not json"), running, BoxKind::CRITICAL, "Update.Parse", {}},
        {received(200, page328),
         {3, 2, 9, 0},
         BoxKind::WARNING,
         "Update.Earlier",
         {"3.2.9", "3.2.8"}},
        {received(200, page328), running, BoxKind::INFORMATION, "Update.Ok", {"3.2.8"}},
        {received(200, page328),
         {3, 2, 7, 0},
         BoxKind::QUESTION,
         "Update.Later",
         {"3.2.7", "3.2.8"}},
        {received(200, page328),
         {0, 0, 2, 0},
         BoxKind::CRITICAL,
         "Update.BadVer",
         {"alpha&lt;br&gt;bravo"}},
        {received(200, pageOther), running, BoxKind::WARNING, "Update.Abandon", {"win64"}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(std::string(c.key));
        auto box = upd::decide(c.result, c.running, platforms);
        EXPECT_EQ(box.kind, c.kind);
        EXPECT_EQ(box.key, c.key);
        EXPECT_FALSE(box.text.isEmpty());
        EXPECT_FALSE(box.text.startsWith('[')) << box.text.toStdString();
        for (auto& part : c.inText)
            EXPECT_TRUE(box.text.contains(part)) << box.text.toStdString();
    }
}

// Fixture for end-to-end checks against local HTTPS servers whose certificates come from the
// suite's CA. fRestore undoes the global changes after each test.
class UpdateFlow : public WithTestCerts
{
protected:
    void SetUp() override
    {
        loadEnglish();
        // Points the HTTP layer at the throw-away CA, so the local server's certificate verifies.
        myht::test::setCaFile(certs.caFile.toStdString());
        // A version below the page's, so that a good page offers an update
        updatever::version = {0, 5, 0, 0};
    }

    Restore fRestore;
};

// Runs the whole check through the button four times: an update offered and accepted, the same
// offer declined, a 404, and a closed port. Each run also calls start() again while busy and
// expects one box only. The busy state must be visible while the box shows and cleared afterwards.
TEST_F(UpdateFlow, BusyStateEveryOutcomeAndOfferedPage)
{
    const std::string listPath = "/repos/Vestrel42/glyphary/releases?per_page=8";
    // The route only answers when this target, query included, matches the request the check
    // sends.
    TestHttpServer withPage(certs.localhost, {{listPath, releasePage("99.0")}});
    TestHttpServer withoutPage(certs.localhost);
    const int closed = closedPort();
    struct Case
    {
        int port;
        bool sayYes;
        BoxKind kind;
        bool opensPage;
    } cases[] = {
        {withPage.port(), true, BoxKind::QUESTION, true},
        {withPage.port(), false, BoxKind::QUESTION, false},
        {withoutPage.port(), true, BoxKind::CRITICAL, false}, // 404
        {closed, true, BoxKind::WARNING, false},
    };

    QWidget window;
    QPushButton button(&window);
    QLabel label("Checking…", &window);
    label.hide();
    upd::UpdateCheck check(&window, &button, &label);
    QObject::connect(&button, &QPushButton::clicked, &check, &upd::UpdateCheck::start);
    std::vector<upd::Box> shown;
    bool answer = false;
    bool busyWhileShown = false;
    // Replaces the message box: it records the box, samples the busy state at the moment of
    // showing, and returns the scripted answer.
    check.showBox = [&](QWidget* parent, const upd::Box& box) {
        EXPECT_EQ(parent, &window);
        shown.push_back(box);
        busyWhileShown = !button.isEnabled() && !label.isHidden();
        return answer;
    };
    std::vector<QString> opened;
    check.openUrl = [&](const QString& url) { opened.push_back(url); };

    for (auto& c : cases) {
        SCOPED_TRACE(c.port);
        // Each case sends the check to its own server's port.
        updatever::apiHost = "127.0.0.1:" + std::to_string(c.port);
        answer = c.sayYes;
        shown.clear();
        opened.clear();
        button.click();
        EXPECT_FALSE(button.isEnabled());
        EXPECT_FALSE(label.isHidden());
        check.start(); // a second quick press, as if it came before the button was disabled
        // Waits for the box, then 100 ms more, so a second box from the extra press has time to
        // arrive.
        ASSERT_TRUE(processEventsUntil([&] { return !shown.empty(); }));
        processEventsUntil([] { return false; }, 100);
        ASSERT_EQ(shown.size(), 1u) << "two presses, one request";
        EXPECT_EQ(shown[0].kind, c.kind);
        EXPECT_TRUE(busyWhileShown);
        EXPECT_TRUE(button.isEnabled());
        EXPECT_TRUE(label.isHidden());
        EXPECT_FALSE(check.isChecking());
        if (c.opensPage) {
            ASSERT_EQ(opened.size(), 1u);
            EXPECT_EQ(opened[0].toStdString(), updatever::releasesPageUrl());
        } else {
            EXPECT_TRUE(opened.empty());
        }
    }
}

// The server accepts but never answers. Closing during such a check must return well within the
// transfer time-out and show no box.
TEST_F(UpdateFlow, ClosingDuringCheckDoesNotWaitForServer)
{
    SilentServer silent;
    ASSERT_NE(silent.port(), 0);
    updatever::apiHost = "127.0.0.1:" + std::to_string(silent.port());
    QPushButton button;
    QLabel label;
    auto check = std::make_unique<upd::UpdateCheck>(nullptr, &button, &label);
    int nShown = 0;
    check->showBox = [&](QWidget*, const upd::Box&) { return ++nShown, false; };
    check->start();
    ASSERT_FALSE(button.isEnabled());
    // Gives the request time to connect and start waiting.
    std::this_thread::sleep_for(std::chrono::milliseconds(300)); // the request is under way

    QElapsedTimer timer;
    timer.start();
    // Destroying the check is the step being timed.
    check.reset();
    const auto ms = timer.elapsed();
    // The transfer's own time-out is a minute; an aborted one ends within a poll or two
    EXPECT_LT(ms, myht::TOTAL_TIMEOUT_S * 1000 / 4);
    RecordProperty("closeMs", static_cast<int>(ms));
    std::printf("closing during a check took %lld ms\n", static_cast<long long>(ms));
    // Lets queued events run, so that a late box would still be counted.
    processEventsUntil([] { return false; }, 100);
    EXPECT_EQ(nShown, 0);
}
