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

class NoFonts : public FontSource
{
public:
    SysFonts allSysFonts(char32_t, QFontDatabase::WritingSystem, unsigned long long) override
    {
        return {};
    }
};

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
    QStringList urls;
public slots:
    void open(const QUrl& url) { urls << url.toString(); }
};

class LinkRouting : public EnglishLoaded
{
protected:
    QWidget window;
    QTextBrowser* browser = nullptr;
    NoFonts fonts;
    RecordingWalker walker;
    std::unique_ptr<MyGui> gui;
    std::unique_ptr<PopupGui> popupGui;
    UrlCatcher catcher;

    void SetUp() override
    {
        EnglishLoaded::SetUp();
        window.resize(800, 600);
        browser = new QTextBrowser(&window);
        browser->setGeometry(10, 10, 500, 400);
        browser->setOpenLinks(false);
        window.show();
        gui = std::make_unique<MyGui>(&window, fonts, walker);
        popupGui = std::make_unique<PopupGui>(*gui);
        QObject::connect(browser, &QTextBrowser::anchorClicked, browser,
                         [this](const QUrl& url) { links::followFromBrowser(browser, url, *gui); });
        QObject::connect(gui.get(), &MyGui::linkActivated, gui.get(),
                         [this](QWidget* w, const QString& link) {
                             links::followFromPopup(w, link, *popupGui);
                         });
        for (const char* scheme : {"http", "https", "file", "mailto", "c"})
            QDesktopServices::setUrlHandler(scheme, &catcher, "open");
    }

    void TearDown() override
    {
        for (const char* scheme : {"http", "https", "file", "mailto", "c"})
            QDesktopServices::unsetUrlHandler(scheme);
        gui.reset();
    }

    // A real click on the first anchor of a page of the browser
    void clickAnchorOf(const QString& html)
    {
        browser->setHtml(html);
        QTextCursor cursor(browser->document());
        cursor.setPosition(1);
        auto r = browser->cursorRect(cursor);
        QPoint p(r.left() + 2, r.center().y());
        QCursor::setPos(browser->viewport()->mapToGlobal(p));
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, p);
    }

    QString popupText() { return gui->textPopup()->label()->text(); }
};

TEST_F(LinkRouting, CopyLinksCopyTheAnchorsTextExactly)
{
    // Copy anchors as the description pages write them
    const QString texts[]{"a<b", "100%", "\"&'\\", "a b", "%41", QString::fromUtf8("\xC3\xA9\xE2\x82\xAC"),
                          "x#y?z"};
    for (const auto& text : texts) {
        QString html;
        mywiki::appendCopyable(html, text, "copy");
        QApplication::clipboard()->clear();
        clickAnchorOf(html);
        EXPECT_EQ(QApplication::clipboard()->text(), text) << html.toStdString();
    }
    ASSERT_NE(gui->message(), nullptr);
    EXPECT_EQ(gui->message()->label()->text(), "Copied");
    EXPECT_TRUE(catcher.urls.isEmpty());

    // Without the pointer on the anchor (activated from the keyboard, say) the URL is taken
    // fully decoded, which still gives "<" and a lone "%" back
    QUrl url(QString("c:a<b 100%"));
    EXPECT_EQ(links::hrefOf(browser, url), "c:a<b 100%");
}

TEST_F(LinkRouting, OnlyWebLinksLeaveTheProgram)
{
    clickAnchorOf("<a href='https://example.org/a?b=1'>web</a>");
    clickAnchorOf("<a href='file:///etc/passwd'>file</a>");
    clickAnchorOf("<a href='mailto:x@example.org'>mail</a>");
    gui->followUrl("file:///etc/passwd");
    gui->followUrl("http://example.org/");
    EXPECT_EQ(catcher.urls, (QStringList{"https://example.org/a?b=1", "http://example.org/"}));
    EXPECT_TRUE(walker.calls.empty());
}

TEST_F(LinkRouting, TermInsideTermPopupReplacesItWithBackLine)
{
    clickAnchorOf("<a href='pt:abjad'>abjad</a>");
    auto popup = gui->textPopup();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isVisible());
    EXPECT_FALSE(popupText().contains("phi:")) << "the first popup has nowhere to go back";
    const QRect anchor = gui->memory.absRect;
    EXPECT_EQ(gui->memory.widget, browser);

    emit popup->label()->linkActivated("pt:syllabic");
    EXPECT_EQ(gui->textPopup(), popup) << "the same popup";
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(popupText().contains("phi:0")) << popupText().toStdString();
    EXPECT_TRUE(popupText().contains("Abjad"));
    EXPECT_EQ(gui->memory.absRect, anchor) << "where the first popup's anchor was";
    EXPECT_EQ(gui->history().size(), 2u);

    // Back to the first: the history gives it again
    emit popup->label()->linkActivated("phi:0");
    EXPECT_TRUE(popup->isVisible());
    EXPECT_TRUE(popupText().contains("Abjad"));
    EXPECT_EQ(gui->history().size(), 1u) << "the entry and the newer ones left and it came back";
}

TEST_F(LinkRouting, CharacterLinkInTextPopupOpensTheCardThere)
{
    clickAnchorOf("<a href='pt:abjad'>abjad</a>");
    auto popup = gui->textPopup();
    ASSERT_NE(popup, nullptr);
    const QRect anchor = gui->memory.absRect;
    emit popup->label()->linkActivated("pc:41");
    auto card = gui->charPopup();
    ASSERT_NE(card, nullptr);
    EXPECT_TRUE(card->isVisible());
    EXPECT_FALSE(popup->isVisible());
    EXPECT_EQ(card->code(), 0x41u);
    EXPECT_EQ(gui->memory.widget, browser);
    EXPECT_EQ(gui->memory.absRect, anchor);
    EXPECT_EQ(gui->history().size(), 2u) << "the card enters the history";

    // The card's own labels
    emit card->lbCopy()->linkActivated("gi:xxx");
    EXPECT_EQ(QApplication::clipboard()->text(), "A");
    emit card->lbCopyVs16()->linkActivated("gi:xxx");
    EXPECT_EQ(QApplication::clipboard()->text(), u"A\uFE0F");
    emit card->lbToBlocks()->linkActivated("gi:xxx");
    EXPECT_FALSE(card->isVisible());
    EXPECT_EQ(walker.calls, (std::vector<std::string>{"gotoCp null 41"}));
}

TEST_F(LinkRouting, LabelsAndWalkerLinks)
{
    QLabel label("<a href='gc:263A'>x</a>", &window);
    label.setGeometry(600, 10, 100, 30);
    links::followFromLabel(&label, &window, "gc:263A", *gui);
    links::followFromLabel(nullptr, &window, "pc:263A", *gui);
    ASSERT_NE(gui->charPopup(), nullptr);
    EXPECT_EQ(gui->memory.widget, &window) << "no widget: the window's centre";
    EXPECT_EQ(gui->memory.absRect.size(), QSize(1, 1));
    links::followFromPopup(&label, "nosuchscheme:1", *popupGui);
    links::followFromPopup(&label, "gi:respect", *popupGui);
    EXPECT_EQ(walker.calls, (std::vector<std::string>{"gotoCp widget 263A", "blinkRespect"}));

    gui->closePopup();
    EXPECT_FALSE(gui->charPopup()->isVisible());
    for (int i = 0; i < 5; ++i)
        gui->hasEgypI();
    EXPECT_EQ(gui->nEgypChecks(), 1);
}

} // namespace

#include "LinkRouting.test.moc"
