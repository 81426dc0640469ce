/*
 * Turns the outcome of a release-list request into a message box and drives the busy state around
 * it. start makes the HTTP client once, connects its requestEnded signal to finished, and disables
 * the button and shows the label only when the request really starts. finished runs decide, shows
 * the box through the showBox seam and, for a question answered Yes, opens the releases page
 * through openUrl, then restores the button and label. cancel and the destructor abort the
 * transfer; after cancel the outcome shows no box.
 */
#include "app/UpdateCheck.h"

#include <QAbstractButton>
#include <QDesktopServices>
#include <QMessageBox>
#include <QPushButton>
#include <QUrl>

#include "myht/UpdateVer.h"
#include "app/parsers.h"
#include "core/u_Qstrings.h"
#include "loc/LocDic.h"

namespace upd {

namespace {

// Running versions that steer the check for testing (set in the program settings).
constexpr Version PRETEND_HTTP_ERROR{0, 0, 3, 0};
// The pretended status takes decide's non-200 path, giving the critical box with this number.
constexpr int PRETENDED_HTTP_CODE = 418;

bool isExactly(const Version& a, const Version& b)
{
    return a.major == b.major && a.minor == b.minor && a.patch == b.patch && a.build == b.build;
}

Box make(BoxKind kind, std::string_view key)
{
    return {kind, key, loc::dic.get(key).argQ()};
}

template <class... Args> Box make(BoxKind kind, std::string_view key, const Args&... args)
{
    return {kind, key, loc::dic.get(key).argQ(args...)};
}

std::u8string_view asU8(std::string_view x)
{
    // Reinterprets the bytes without copying, so x must outlive the view; both callers pass text
    // that lives until make has formatted it.
    return {reinterpret_cast<const char8_t*>(x.data()), x.size()};
}

} // namespace

Box decide(const myht::Result& result, const Version& running, std::string_view platforms)
{
    using enum BoxKind;
    // A failed transfer has no status code and gives the connection warning before the status is
    // looked at.
    if (!result)
        return make(WARNING, "Update.Connect");
    const int httpCode =
        isExactly(running, PRETEND_HTTP_ERROR) ? PRETENDED_HTTP_CODE : result.httpCode;
    if (httpCode != 200)
        return make(CRITICAL, "Update.Err", httpCode);

    auto reply = github::checkPageForUpdate(result.body, running, platforms);
    // The two views point into these buffers, so they are used only within this call, where argQ
    // formats them.
    char8_t bufRunning[60], bufRelease[60];
    auto sRunning = running.toSv(bufRunning);
    auto sRelease = reply.version.toSv(bufRelease);
    switch (reply.code) {
    case github::UpdateCode::PARSE:
        return make(CRITICAL, "Update.Parse");
    case github::UpdateCode::EARLIER:
        return make(WARNING, "Update.Earlier", sRunning, sRelease);
    case github::UpdateCode::OK:
        return make(INFORMATION, "Update.Ok", sRunning);
    case github::UpdateCode::LATER:
        return make(QUESTION, "Update.Later", sRunning, sRelease);
    case github::UpdateCode::BAD_VER: {
        // The release name comes from the server and goes into a message box, so it is
        // HTML-escaped first.
        auto name = str::toU8(QString::fromUtf8(reply.versionName).toHtmlEscaped());
        return make(CRITICAL, "Update.BadVer", asU8(name));
    }
    case github::UpdateCode::ABANDON:
        return make(WARNING, "Update.Abandon", asU8(reply.platform));
    }
    // A code the switch does not know gives a NONE box, which showMessageBox skips.
    return {};
}

bool showMessageBox(QWidget* parent, const Box& box)
{
    const auto title = loc::dic.get("Update.Head").argQ();
    switch (box.kind) {
    case BoxKind::NONE:
        return false;
    case BoxKind::INFORMATION:
        QMessageBox::information(parent, title, box.text);
        return false;
    case BoxKind::WARNING:
        QMessageBox::warning(parent, title, box.text);
        return false;
    case BoxKind::CRITICAL:
        QMessageBox::critical(parent, title, box.text);
        return false;
    case BoxKind::QUESTION: {
        // Only this box can return true, and only on Yes; the Yes and No captions come from the
        // dictionary.
        QMessageBox msg(QMessageBox::Question, title, box.text, QMessageBox::NoButton, parent,
                        Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint);
        msg.addButton(QMessageBox::Yes)->setText(loc::dic.get("Update.Go").argQ());
        msg.addButton(QMessageBox::No)->setText(loc::dic.get("Update.Close").argQ());
        return msg.exec() == QMessageBox::Yes;
    }
    }
    return false;
}

void openInBrowser(const QString& url)
{
    QDesktopServices::openUrl(QUrl(url));
}

UpdateCheck::UpdateCheck(QWidget* aParent, QAbstractButton* aButton, QWidget* aLabel)
    : fParent(aParent), fButton(aButton), fLabel(aLabel)
{
}

UpdateCheck::~UpdateCheck()
{
    if (fClient)
        fClient->abort();
}

bool UpdateCheck::isChecking() const
{
    // No button, or one already destroyed so that the QPointer reads null, counts as not checking.
    return fButton && !fButton->isEnabled();
}

void UpdateCheck::cancel()
{
    if (!fClient)
        return;
    fIsCancelled = true;
    fClient->abort();
}

void UpdateCheck::start()
{
    if (!fClient) {
        fClient = std::make_unique<myht::AsyncClient>();
        connect(fClient.get(), &myht::AsyncClient::requestEnded, this, &UpdateCheck::finished);
    }
    // A failed start leaves the button, the label and the cancel flag as they were.
    if (!fClient->start(updatever::releaseListUrl()))
        return;
    fIsCancelled = false;
    if (fButton)
        fButton->setEnabled(false);
    if (fLabel)
        fLabel->show();
}

void UpdateCheck::finished(const myht::Result& result)
{
    // A box over a closed window would keep the program running until it is answered
    if (!fIsCancelled) {
        auto box = decide(result, updatever::version, updatever::equivPlatforms);
        if (showBox(fParent, box) && box.kind == BoxKind::QUESTION && openUrl)
            openUrl(QString::fromStdString(updatever::releasesPageUrl()));
    }
    // Reset on every outcome, cancelled or not, so the button is usable again.
    fIsCancelled = false;
    if (fButton)
        fButton->setEnabled(true);
    if (fLabel)
        fLabel->hide();
}

} // namespace upd
