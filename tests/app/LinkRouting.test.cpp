// The window's link GUIs: popups and the card with their history, copies, web pages, and
// the roads of a click from browsers, labels and popups

#include "app/MyGui.h"

#include "draw/FontSource.h"
#include "loc/LocDic.h"
#include "wiki/MyPages.h"
#include "uc/UcData.h"

#include "EnglishLoaded.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QTest>
#include <QTextBrowser>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Answers every request for system fonts with an empty set, whatever the character, writing system
// or third argument.
class NoFonts : public FontSource
{
public:
    SysFonts allSysFonts(char32_t, QFontDatabase::WritingSystem, unsigned long long) override
    {
        return {};
    }
};

// Each override only appends a string to calls and does nothing else, so a test can compare the
// whole sequence of walker actions with one vector; an empty calls means no link reached the
// walker.
class RecordingWalker : public mywiki::InternalLinkWalker
{
public:
    std::vector<std::string> calls;

    void gotoCp(QWidget* w, char32_t cp) override { log("gotoCp", w, cp); }
    void gotoBlockCp(QWidget* w, char32_t cp) override { log("gotoBlockCp", w, cp); }
    void gotoLibCp(QWidget* w, char32_t cp) override { log("gotoLibCp", w, cp); }
    void blinkAddCpToFavs() override { calls.push_back("blinkAddCpToFavs"); }
    void blinkRespect(QWidget*, TinyOpt<QRect>) override { calls.push_back("blinkRespect"); }
    void searchForRequest(const uc::Request&) override { calls.push_back("searchForRequest"); }
    void searchForDosAlt(uc::DosLang) override { calls.push_back("searchForDosAlt"); }
    void searchForWinAlt(uc::WinLang) override { calls.push_back("searchForWinAlt"); }
    void popupCpFonts(char32_t cp) override { log("popupCpFonts", nullptr, cp); }

private:
    // Writes the action, whether a widget came, and the code in upper-case hex without leading
    // zeros; for example gotoCp with a widget and U+263A gives "gotoCp widget 263A", and with no
    // widget and U+0041 gives "gotoCp null 41".
    void log(const char* what, QWidget* w, char32_t cp)
    {
        char buf[80];
        std::snprintf(buf, sizeof buf, "%s %s %X", what, w ? "widget" : "null", unsigned(cp));
        calls.push_back(buf);
    }
};

// Collects what would go to the desktop's browser
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Each URL handed to the catcher, as its string, in the order it came.
    QStringList urls;
public slots:
    // Qt calls this slot by the name "open" given to setUrlHandler, so the name and the
    // registration must change together.
    void open(const QUrl& url) { urls << url.toString(); }
};

class LinkRouting : public EnglishLoaded
{
protected:
    // The browser is a child of this window and dies with it, so fBrowser is never deleted on its
    // own.
    QWidget fWindow;
    QTextBrowser* fBrowser = nullptr;
    NoFonts fFonts;
    RecordingWalker fWalker;
    std::unique_ptr<MyGui> fGui;
    std::unique_ptr<PopupGui> fPopupGui;
    UrlCatcher fCatcher;

    // Order matters: the browser exists before the GUI is built on the shown window, and fPopupGui
    // is made from *fGui, so fGui comes first.
    void SetUp() override
    {
        EnglishLoaded::SetUp();
        fWindow.resize(800, 600);
        fBrowser = new QTextBrowser(&fWindow);
        fBrowser->setGeometry(10, 10, 500, 400);
        // With its own link opening off, a click leaves the page as it is and only emits
        // anchorClicked, so followFromBrowser alone decides where the link goes.
        fBrowser->setOpenLinks(false);
        fWindow.show();
        fGui = std::make_unique<MyGui>(&fWindow, fFonts, fWalker);
        fPopupGui = std::make_unique<PopupGui>(*fGui);
        QObject::connect(fBrowser, &QTextBrowser::anchorClicked, fBrowser, [this](const QUrl& url) {
            links::followFromBrowser(fBrowser, url, *fGui);
        });
        QObject::connect(fGui.get(), &MyGui::linkActivated, fGui.get(),
                         [this](QWidget* w, const QString& link) {
                             links::followFromPopup(w, link, *fPopupGui);
                         });
        // From here on, any desktop open of these schemes reaches fCatcher.open instead of a real
        // browser, mail program or file viewer, so a test can see every link that would leave the
        // program.
        for (const char* scheme : {"http", "https", "file", "mailto", "c"})
            QDesktopServices::setUrlHandler(scheme, &fCatcher, "open");
    }

    // Drops the handlers again so later tests get the system's handling back, and frees the GUI
    // before the fixture's other members go.
    void TearDown() override
    {
        for (const char* scheme : {"http", "https", "file", "mailto", "c"})
            QDesktopServices::unsetUrlHandler(scheme);
        fGui.reset();
    }

    // A real click on the first anchor of a page of the browser
    void clickAnchorOf(const QString& html)
    {
        // Position 1 lies inside the first character, so its cursor rectangle covers the first
        // anchor when the page starts with it; the point 2 pixels right of its left edge, at
        // mid-height, falls on that glyph.
        fBrowser->setHtml(html);
        QTextCursor cursor(fBrowser->document());
        cursor.setPosition(1);
        auto r = fBrowser->cursorRect(cursor);
        QPoint p(r.left() + 2, r.center().y());
        // The real pointer is moved onto the anchor too, since the routing reads the anchor's
        // written href only while the pointer is over it.
        QCursor::setPos(fBrowser->viewport()->mapToGlobal(p));
        QTest::mouseClick(fBrowser->viewport(), Qt::LeftButton, {}, p);
    }

    // Reads through textPopup() without a null check, so callers first make sure a text popup
    // exists.
    QString popupText() { return fGui->textPopup()->label()->text(); }
};

// Each text has characters that HTML escaping or percent-encoding would change, or is non-ASCII,
// so the clipboard must hold the anchor's text exactly as written.
TEST_F(LinkRouting, CopyLinksCopyTheAnchorsTextExactly)
{
    // Copy anchors as the description pages write them
    const QString texts[]{
        "a<b", "100%", "\"&'\\", "a b", "%41", QString::fromUtf8("\xC3\xA9\xE2\x82\xAC"), "x#y?z"};
    for (const auto& text : texts) {
        QString html;
        mywiki::appendCopyable(html, text, "copy");
        // Cleared before each click, so a copy left from the text before cannot pass the check.
        QApplication::clipboard()->clear();
        clickAnchorOf(html);
        EXPECT_EQ(QApplication::clipboard()->text(), text) << html.toStdString();
    }
    ASSERT_NE(fGui->message(), nullptr);
    EXPECT_EQ(fGui->message()->label()->text(), "Copied");
    EXPECT_TRUE(fCatcher.urls.isEmpty());

    // Without the pointer on the anchor (activated from the keyboard, say) the URL is taken
    // fully decoded, which still gives "<" and a lone "%" back
    QUrl url(QString("c:a<b 100%"));
    EXPECT_EQ(links::hrefOf(fBrowser, url), "c:a<b 100%");
}

// Of the three clicks and two followUrl calls, only the https and http URLs reach the catcher;
// file and mailto links go nowhere, not even to the walker.
TEST_F(LinkRouting, OnlyWebLinksLeaveTheProgram)
{
    clickAnchorOf("<a href='https://example.org/a?b=1'>web</a>");
    clickAnchorOf("<a href='file:///etc/passwd'>file</a>");
    clickAnchorOf("<a href='mailto:x@example.org'>mail</a>");
    fGui->followUrl("file:///etc/passwd");
    fGui->followUrl("http://example.org/");
    EXPECT_EQ(fCatcher.urls, (QStringList{"https://example.org/a?b=1", "http://example.org/"}));
    EXPECT_TRUE(fWalker.calls.empty());
}

TEST_F(LinkRouting, TermInsideTermPopupReplacesItWithBackLine)
{
    clickAnchorOf("<a href='pt:abjad'>abjad</a>");
    auto popup = fGui->textPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isVisible());
    EXPECT_FALSE(popupText().contains("phi:")) << "the first popup has nowhere to go back";
    // Kept to show that the popup opened from the popup's own link is still placed by the
    // browser's anchor.
    const QRect anchor = fGui->memory.absRect;
    EXPECT_EQ(fGui->memory.widget, fBrowser);

    emit popup->label()->linkActivated("pt:syllabic");
    EXPECT_EQ(fGui->textPopup(), popup) << "the same popup";
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(popupText().contains("phi:0")) << popupText().toStdString();
    EXPECT_TRUE(popupText().contains("Abjad"));
    EXPECT_EQ(fGui->memory.absRect, anchor) << "where the first popup's anchor was";
    EXPECT_EQ(fGui->history().size(), 2u);

    // Back to the first: the history gives it again
    emit popup->label()->linkActivated("phi:0");
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(popupText().contains("Abjad"));
    EXPECT_EQ(fGui->history().size(), 1u) << "the entry and the newer ones left and it came back";
}

TEST_F(LinkRouting, CharacterLinkInTextPopupOpensTheCardThere)
{
    clickAnchorOf("<a href='pt:abjad'>abjad</a>");
    auto popup = fGui->textPopup();
    ASSERT_NE(popup, nullptr);
    const QRect anchor = fGui->memory.absRect;
    // A character link from a text popup hides that popup and shows the card at the same anchor,
    // as a second history entry.
    emit popup->label()->linkActivated("pc:41");
    auto card = fGui->charPopup();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isVisible());
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(card->code(), 0x41u);
    EXPECT_EQ(fGui->memory.widget, fBrowser);
    EXPECT_EQ(fGui->memory.absRect, anchor);
    EXPECT_EQ(fGui->history().size(), 2u) << "the card enters the history";

    // The card's own labels
    emit card->lbCopy()->linkActivated("gi:xxx");
    EXPECT_EQ(QApplication::clipboard()->text(), "A");
    emit card->lbCopyVs16()->linkActivated("gi:xxx");
    EXPECT_EQ(QApplication::clipboard()->text(), u"A\uFE0F");
    emit card->lbToBlocks()->linkActivated("gi:xxx");
    EXPECT_FALSE(card->isVisible());
    EXPECT_EQ(fWalker.calls, (std::vector<std::string>{"gotoCp null 41"}));
}

// gc:263A from a label goes to the walker with that label as widget; pc:263A with no label puts
// the card at the window's centre, on a 1×1 rectangle.
TEST_F(LinkRouting, LabelsAndWalkerLinks)
{
    QLabel label("<a href='gc:263A'>x</a>", &fWindow);
    label.setGeometry(600, 10, 100, 30);
    links::followFromLabel(&label, &fWindow, "gc:263A", *fGui);
    links::followFromLabel(nullptr, &fWindow, "pc:263A", *fGui);
    ASSERT_NE(fGui->charPopup(), nullptr);
    EXPECT_EQ(fGui->memory.widget, &fWindow) << "no widget: the window's centre";
    EXPECT_EQ(fGui->memory.absRect.size(), QSize(1, 1));
    // An unknown scheme does nothing, so only blinkRespect follows the gotoCp in the walker's
    // calls.
    links::followFromPopup(&label, "nosuchscheme:1", *fPopupGui);
    links::followFromPopup(&label, "gi:respect", *fPopupGui);
    EXPECT_EQ(fWalker.calls, (std::vector<std::string>{"gotoCp widget 263A", "blinkRespect"}));

    fGui->closePopup();
    EXPECT_FALSE(fGui->charPopup()->isVisible());
    // Five calls give one check: the answer is worked out once and kept.
    for (int i = 0; i < 5; ++i)
        fGui->hasEgypI();
    EXPECT_EQ(fGui->nEgypChecks(), 1);
}

} // namespace

#include "LinkRouting.test.moc"
