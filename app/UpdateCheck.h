#pragma once

// The window's side of the update check: one request at a time, a busy state shown on a
// button and a label, and the outcome turned into a message box with a dictionary text.

#include <QAbstractButton>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <string_view>

#include "myht/MyHttpClient.h"
#include "core/u_Version.h"

namespace upd {

enum class BoxKind : unsigned char
{
    NONE, // an outcome the dialog does not know: no box
    INFORMATION,
    WARNING,
    CRITICAL,
    QUESTION // offers the releases page: Yes opens it
};

struct Box
{
    BoxKind kind = BoxKind::NONE;
    std::string_view key; // dictionary key of the text
    QString text;         // the text, placeholders filled
};

// What the outcome of a check shows; pure but for the dictionary lookups.
Box decide(const myht::Result& result, const Version& running, std::string_view platforms);

// Shows a box modally; true when the user chose Yes on a question box.
using BoxShower = std::function<bool(QWidget* parent, const Box& box)>;
// The message box of the program.
bool showMessageBox(QWidget* parent, const Box& box);
void openInBrowser(const QString& url);

class UpdateCheck final : public QObject
{
    Q_OBJECT
public:
    // button: disabled while checking; label: shown while checking. parent: of the boxes.
    UpdateCheck(QWidget* parent, QAbstractButton* button, QWidget* label);
    // Aborts a running transfer, so that closing the window does not wait for the server.
    ~UpdateCheck() override;

    // Seams for tests: how boxes are shown and how the releases page is opened.
    BoxShower showBox = showMessageBox;
    std::function<void(const QString& url)> openUrl = openInBrowser;

    bool isChecking() const;
    // The window is closing: a running transfer is aborted and its outcome shows no box.
    void cancel();

public slots:
    // The button's click: starts one request; a second press while one runs does nothing.
    void start();
    void finished(const myht::Result& result);

private:
    QWidget* fParent;
    QPointer<QAbstractButton> fButton;
    QPointer<QWidget> fLabel;
    std::unique_ptr<myht::AsyncClient> fClient; // made at the first check, then reused
    bool fIsCancelled = false;
};

} // namespace upd
