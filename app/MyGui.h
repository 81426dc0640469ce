#pragma once

// The link GUIs of the main window: MyGui performs the links clicked in the window (popups,
// the character card, copies with a confirmation, web pages, the popup history); PopupGui
// performs those clicked inside a popup, whose follow-up popups open where the first one's
// anchor was. Both end every click in mywiki::go.

#include <QObject>
#include <QRect>
#include <QString>

#include <memory>

#include "widgets/FmMessage.h"
#include "widgets/FmPopup.h"
#include "wiki/WikiHistory.h"
#include "wiki/WikiLink.h"

class QTextBrowser;
class QUrl;
class MyGui;

class FmPopup2 : public FmPopup
{
public:
    explicit FmPopup2(MyGui& gui);
};

class FmPopupChar2 : public FmPopupChar
{
public:
    explicit FmPopupChar2(MyGui& gui);
};

// The message of the About page's "gi:respect" anchor
class FmRespect : public FmMessage
{
public:
    using FmMessage::FmMessage;
};

class MyGui : public QObject, public mywiki::Gui, public EgypChecker
{
    Q_OBJECT
public:
    // One of the two popups (&MyGui::fPopup, &MyGui::fPopupChar), or none
    using RestrictedPtr = const void*;

    pop::ClickMemory memory;

    MyGui(QWidget* owner, FontSource& source, mywiki::InternalLinkWalker& walker);
    ~MyGui() override;

    // mywiki::Gui
    void popupAtAbs(QWidget* widget, const QRect& absRect, const SelfLink& self,
                    const QString& html) override;
    void popupCharAbs(QWidget* widget, const QRect& absRect, const SelfLink& self,
                      const uc::Cp& cp) override;
    void goToHistory(QWidget* widget, unsigned index) override;
    void copyTextAbs(QWidget* widget, const QRect& absRect, const QString& text,
                     LocKey key) override;
    void followUrl(const QString& url) override;
    FontSource& fontSource() override { return *fSource; }
    mywiki::InternalLinkWalker& linkWalker() override { return *fWalker; }

    // EgypChecker: computed once
    bool hasEgypI() const override;

    void closePopup(RestrictedPtr except = nullptr);
    void blinkAtWidget(const QString& text, QWidget* widget);
    void blinkAtRel(const QString& text, const QWidget* widget, const QRect& rect);
    void blinkCopied(QWidget* widget, const QRect& absRect, LocKey key);
    void goToHistoryRel(QWidget* widget, const QRect& rect, unsigned index);

    RestrictedPtr textPopupPtr() const { return &fPopup; }
    RestrictedPtr charPopupPtr() const { return &fPopupChar; }
    QWidget* owner() const { return fOwner; }
    FmPopup2* textPopup() const { return fPopup.get(); }
    FmPopupChar2* charPopup() const { return fPopupChar.get(); }
    FmMessage* message() const { return fMessage.get(); }
    const mywiki::History& history() const { return fHistory; }
    int nEgypChecks() const { return fNEgyp; }

signals:
    void linkActivated(QWidget* thing, QString link);

private slots:
    void popupLinkActivated(QString link);

private:
    friend class FmPopup2;
    friend class FmPopupChar2;
    QWidget* fOwner;
    FontSource* fSource;
    mywiki::InternalLinkWalker* fWalker;
    std::unique_ptr<FmPopup2> fPopup;
    std::unique_ptr<FmPopupChar2> fPopupChar;
    std::unique_ptr<FmMessage> fMessage;
    mywiki::History fHistory;
    mutable struct
    {
        bool isComputed = false, hasGlyph = false;
    } fEgypCache;
    mutable int fNEgyp = 0;

    FmMessage& ensureMessage();
};

class PopupGui : public mywiki::Gui
{
public:
    explicit PopupGui(MyGui& aGui) : fGui(aGui) {}

    void popupAtAbs(QWidget* widget, const QRect& absRect, const SelfLink& self,
                    const QString& html) override;
    void popupCharAbs(QWidget* widget, const QRect& absRect, const SelfLink& self,
                      const uc::Cp& cp) override;
    void goToHistory(QWidget* widget, unsigned index) override;
    void copyTextAbs(QWidget* widget, const QRect& absRect, const QString& text,
                     LocKey key) override
    {
        fGui.copyTextAbs(widget, absRect, text, key);
    }
    void followUrl(const QString& url) override { fGui.followUrl(url); }
    FontSource& fontSource() override { return fGui.fontSource(); }
    mywiki::InternalLinkWalker& linkWalker() override { return fGui.linkWalker(); }

private:
    MyGui& fGui;
};

namespace links {

// The href of a clicked anchor as it stands in the page: QUrl percent-encodes "<", "%" and
// the like, which a copy link must give back exactly. The anchor under the pointer, or the
// one selected from the keyboard, gives it unchanged; otherwise the URL fully decoded.
QString hrefOf(const QTextBrowser* browser, const QUrl& url);
QString hrefOf(const QUrl& url);
// The anchor of a text browser's click: its cursor, widened 80 pixels to the left
QRect browserAnchor(const QTextBrowser* browser);
// Only web pages leave the program
bool isWebUrl(const QString& url);

// The three roads of a click to mywiki::go, by where it happened: an anchor of a text
// browser; a link of a showcase label (no widget: the window's centre); a link in a popup
void followFromBrowser(QTextBrowser* browser, const QUrl& url, mywiki::Gui& gui);
void followFromLabel(QWidget* widget, QWidget* window, const QString& link, mywiki::Gui& gui);
void followFromPopup(QWidget* widget, const QString& link, mywiki::Gui& gui);

} // namespace links
