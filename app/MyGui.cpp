/*
 * Carries clicks on links of the main window to their effects: the text popup, the character card,
 * copies with a short confirmation, web pages, and a history of the links that opened popups.
 * MyGui owns the two popups and the message bubble, creating each on first use and keeping it for
 * later. Opening one popup closes the other, pushes the link into the history, then shows the
 * reused popup at an absolute rectangle. PopupGui forwards every call to MyGui but, while MyGui's
 * memory holds a widget, opens follow-ups at that remembered anchor. The links helpers turn a
 * browser, label or popup click into an href and anchor for mywiki::go.
 */
#include "app/MyGui.h"

#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QTextBrowser>
#include <QUrl>

#include "core/u_Qstrings.h"
#include "loc/LocDic.h"
#include "skin/Skin.h"

///// Popups ///////////////////////////////////////////////////////////////////////////////////

FmPopup2::FmPopup2(MyGui& gui)
    : FmPopup(gui.owner(), gui.memory, cnameBgPopup(), cnameBorderPopup())
{
    // Links must be accessible by mouse for linkActivated to fire at all; the label then reaches
    // popupLinkActivated, which re-emits the link together with the label as sender.
    label()->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse);
    connect(label(), &QLabel::linkActivated, &gui, &MyGui::popupLinkActivated);
}

FmPopupChar2::FmPopupChar2(MyGui& gui) : FmPopupChar(gui.owner(), gui.memory)
{
    // The card's text and code labels share the text popup's route, so their links act as if
    // clicked in the window.
    connect(lbText(), &QLabel::linkActivated, &gui, &MyGui::popupLinkActivated);
    connect(lbCode(), &QLabel::linkActivated, &gui, &MyGui::popupLinkActivated);
    // Their hrefs are dummies: each label does one thing
    connect(lbToBlocks(), &QLabel::linkActivated, this, [this, &gui] {
        // The card is hidden before the link walker moves to its code point.
        hide();
        gui.linkWalker().gotoCp(nullptr, code());
    });
    connect(lbCopy(), &QLabel::linkActivated, this, [this, &gui] {
        QString text;
        // The card's code point as text; copyTextRel places the confirmation relative to the Copy
        // label.
        str::append(text, code());
        gui.copyTextRel(lbCopy(), {}, text, "Common.Copied");
    });
    connect(lbCopyVs16(), &QLabel::linkActivated, this, [this, &gui] {
        QString text;
        str::append(text, code());
        // The same code point followed by U+FE0F, the variation selector that asks for emoji
        // presentation.
        str::append(text, char32_t{0xFE0F});
        gui.copyTextRel(lbCopyVs16(), {}, text, "Common.Copied");
    });
}

///// MyGui ////////////////////////////////////////////////////////////////////////////////////

MyGui::MyGui(QWidget* owner, FontSource& aSource, mywiki::InternalLinkWalker& aWalker)
    : memory{nullptr, QRect()}, fOwner(owner), fSource(&aSource), fWalker(&aWalker)
{
}

MyGui::~MyGui()
{
    // The history's links go first, then the widgets, before the window's own widgets
    while (!fHistory.empty())
        fHistory.extract(0);
    fMessage.reset();
    fPopupChar.reset();
    fPopup.reset();
}

void MyGui::popupAtAbs(QWidget* widget, const QRect& absRect, const SelfLink& self,
                       const QString& html)
{
    // Only the character card closes; the text popup is reused below with its text replaced.
    closePopup(textPopupPtr());
    // hl is null when the link is no HistoryLink; it is pushed into the history either way.
    auto hl = std::dynamic_pointer_cast<const mywiki::HistoryLink>(self);
    fHistory.push(hl);
    QString text = html;
    // A history link makes the popup end with a link to its own place in the history, found by
    // back(*hl).
    if (hl)
        mywiki::appendHistoryLink(text, fHistory.back(*hl));
    if (!fPopup)
        fPopup = std::make_unique<FmPopup2>(*this);
    fPopup->setText(text);
    fPopup->popupAtAbsBacked(widget, absRect);
}

void MyGui::popupCharAbs(QWidget* widget, const QRect& absRect, const SelfLink& self,
                         const uc::Cp& cp)
{
    // Mirrors popupAtAbs for the character card: the text popup closes, the card is refilled.
    closePopup(charPopupPtr());
    auto hl = std::dynamic_pointer_cast<const mywiki::HistoryLink>(self);
    fHistory.push(hl);
    // The history place handed to the card; back({}) when the link is no HistoryLink.
    auto place = hl ? fHistory.back(*hl) : fHistory.back({});
    if (!fPopupChar)
        fPopupChar = std::make_unique<FmPopupChar2>(*this);
    // The card shows default glyphs whatever the window's settings
    fPopupChar->setCp(cp, uc::GlyphStyleSets::EMPTY, *this, place);
    fPopupChar->popupAtAbsBacked(widget, absRect);
}

void MyGui::goToHistoryRel(QWidget* widget, const QRect& rect, unsigned index)
{
    // The entry leaves the history; a non-null link then runs again at rect through its own go
    // with this GUI.
    auto link = fHistory.extract(index);
    if (link)
        link->go(widget, rect, link, *this);
}

void MyGui::goToHistory(QWidget* widget, unsigned index)
{
    // With no anchor known, a 1×1 rectangle at the widget's top-left corner stands for it.
    goToHistoryRel(widget, QRect(0, 0, 1, 1), index);
}

void MyGui::copyTextAbs(QWidget* widget, const QRect& absRect, const QString& text, LocKey key)
{
    QGuiApplication::clipboard()->setText(text);
    blinkCopied(widget, absRect, key);
}

void MyGui::followUrl(const QString& url)
{
    if (links::isWebUrl(url))
        QDesktopServices::openUrl(QUrl(url));
}

bool MyGui::hasEgypI() const
{
    // Computed once and cached in mutable members so the const query is cheap; fNEgyp counts real
    // font probes and stays at 1 after the first call.
    if (!fEgypCache.isComputed) {
        ++fNEgyp;
        QFont font = fOwner ? fOwner->font() : QFont();
        // Without merging, the metrics answer for the window's font itself rather than for a
        // fallback font Qt would substitute.
        font.setStyleStrategy(QFont::NoFontMerging);
        fEgypCache.hasGlyph = QFontMetrics(font).inFontUcs4(0xA7BD);
        fEgypCache.isComputed = true;
    }
    return fEgypCache.hasGlyph;
}

void MyGui::closePopup(RestrictedPtr except)
{
    // except is compared by address: passing textPopupPtr(), which is &fPopup, spares the text
    // popup while the card still closes.
    if (fPopup && except != textPopupPtr()) {
        fPopup->deselectLink();
        fPopup->close();
    }
    if (fPopupChar && except != charPopupPtr()) {
        fPopupChar->deselectLink();
        fPopupChar->close();
    }
}

// One message widget, a child of the owner, serves every blink.
FmMessage& MyGui::ensureMessage()
{
    if (!fMessage)
        fMessage = std::make_unique<FmMessage>(fOwner);
    return *fMessage;
}

void MyGui::blinkCopied(QWidget* widget, const QRect& absRect, LocKey key)
{
    ensureMessage().showNearAbs(loc::textQ(key.sv()), widget, absRect);
}

void MyGui::blinkAtWidget(const QString& text, QWidget* widget)
{
    ensureMessage().showNearWidget(text, widget);
}

void MyGui::blinkAtRel(const QString& text, const QWidget* widget, const QRect& rect)
{
    ensureMessage().showNearRel(text, widget, rect);
}

void MyGui::popupLinkActivated(QString link)
{
    // sender() is the label whose link was clicked; a non-widget sender drops the click.
    if (auto widget = qobject_cast<QWidget*>(sender()))
        emit linkActivated(widget, link);
}

///// PopupGui /////////////////////////////////////////////////////////////////////////////////

void PopupGui::popupAtAbs(QWidget* widget, const QRect& absRect, const SelfLink& self,
                          const QString& html)
{
    // A remembered widget means the click came from inside a popup; the new popup opens at that
    // widget and rectangle, where the first one did.
    if (fGui.memory.widget)
        fGui.popupAtAbs(fGui.memory.widget, fGui.memory.absRect, self, html);
    else
        fGui.popupAtAbs(widget, absRect, self, html);
}

void PopupGui::popupCharAbs(QWidget* widget, const QRect& absRect, const SelfLink& self,
                            const uc::Cp& cp)
{
    if (fGui.memory.widget)
        fGui.popupCharAbs(fGui.memory.widget, fGui.memory.absRect, self, cp);
    else
        fGui.popupCharAbs(widget, absRect, self, cp);
}

void PopupGui::goToHistory(QWidget* widget, unsigned index)
{
    if (auto w = fGui.memory.widget) {
        // History recall wants a widget-relative rectangle, so the remembered global top-left is
        // mapped into w: absRect at (500,300) with w's origin at (400,200) gives (100,100), size
        // unchanged.
        QRect r(w->mapFromGlobal(fGui.memory.absRect.topLeft()), fGui.memory.absRect.size());
        fGui.goToHistoryRel(w, r, index);
    } else {
        fGui.goToHistory(widget, index);
    }
}

///// Routing helpers //////////////////////////////////////////////////////////////////////////

QString links::hrefOf(const QUrl& url)
{
    // Encoding then decoding gives the fully decoded form: "%3C" comes back as "<".
    return QUrl::fromPercentEncoding(url.toEncoded());
}

QString links::hrefOf(const QTextBrowser* browser, const QUrl& url)
{
    // An empty href never matches, so an anchorAt call over plain text falls through.
    auto isThat = [&url](const QString& href) { return !href.isEmpty() && QUrl(href) == url; };
    auto pointed = browser->anchorAt(browser->viewport()->mapFromGlobal(QCursor::pos()));
    if (isThat(pointed))
        return pointed;
    // A keyboard-activated anchor is the selected one, so its href is read from the selection's
    // format.
    auto cursor = browser->textCursor();
    if (cursor.hasSelection()) {
        auto selected = cursor.charFormat().anchorHref();
        if (isThat(selected))
            return selected;
    }
    return hrefOf(url);
}

QRect links::browserAnchor(const QTextBrowser* browser)
{
    auto r = browser->cursorRect();
    // Only the left edge moves: a cursor rect (200,50,1,16) becomes (120,50,81,16).
    r.setLeft(r.left() - 80);
    return r;
}

bool links::isWebUrl(const QString& url)
{
    auto scheme = QUrl(url).scheme();
    return scheme.compare("http", Qt::CaseInsensitive) == 0 ||
           scheme.compare("https", Qt::CaseInsensitive) == 0;
}

void links::followFromBrowser(QTextBrowser* browser, const QUrl& url, mywiki::Gui& gui)
{
    // The byte array lives until go returns, which keeps the string_view on it valid.
    auto href = hrefOf(browser, url).toUtf8();
    const QRect anchor = browserAnchor(browser);
    mywiki::go(browser, anchor, gui, std::string_view(href.constData(), href.size()));
}

void links::followFromLabel(QWidget* widget, QWidget* window, const QString& link, mywiki::Gui& gui)
{
    auto href = link.toUtf8();
    std::string_view sv(href.constData(), href.size());
    if (widget) {
        // The whole widget is the anchor; the label's selection is reset afterwards.
        const QRect whole(0, 0, widget->width(), widget->height());
        mywiki::go(widget, whole, gui, sv);
        if (auto label = qobject_cast<QLabel*>(widget))
            label->setSelection(0, 0);
    } else {
        // A 1×1 rectangle at the centre: an 801×600 window gives (400,299).
        const QRect centre((window->width() - 1) / 2, (window->height() - 1) / 2, 1, 1);
        mywiki::go(window, centre, gui, sv);
    }
}

void links::followFromPopup(QWidget* widget, const QString& link, mywiki::Gui& gui)
{
    auto href = link.toUtf8();
    // An empty rectangle: a PopupGui with a remembered widget places its popups at that anchor
    // instead.
    mywiki::go(widget, {}, gui, std::string_view(href.constData(), href.size()));
}
