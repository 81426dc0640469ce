/*
 * Checks how mywiki::go dispatches links. RecordingGui and RecordingWalker stand in for the main
 * window and its link walker, each writing its calls as lines. RecordingGui also pushes every
 * popup's link into a History. The tests map hrefs to calls, anchors to global rectangles, search
 * requests to accepted character counts, and history links to headers and back lines. The last
 * part tests History on its own with NumberLink: merging links of one object, the back line,
 * extracting, the size cap and trimming.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

#include "TablesLang.h"
#include "uc/request.h"
#include "wiki/WikiHistory.h"
#include "wiki/WikiLinkImpl.h"

namespace {

using namespace mywiki;

// Writes down every call it gets, as "name args" lines.
class RecordingWalker final : public InternalLinkWalker
{
public:
    QStringList calls;
    const uc::Request* lastRequest = nullptr;
    size_t nAccepted = 0; // characters that the last request accepted

    // Code points are written in hex, so "gc:41" gives "gotoCp 41".
    void gotoCp(QWidget*, char32_t cp) override { calls << QString("gotoCp %1").arg(cp, 0, 16); }
    void gotoBlockCp(QWidget*, char32_t cp) override
    {
        calls << QString("gotoBlockCp %1").arg(cp, 0, 16);
    }
    void gotoLibCp(QWidget*, char32_t cp) override
    {
        calls << QString("gotoLibCp %1").arg(cp, 0, 16);
    }
    void blinkAddCpToFavs() override { calls << "blinkAddCpToFavs"; }
    // A missing rectangle is stored as a null QRect, so tests can tell it from a passed one.
    void blinkRespect(QWidget* w, TinyOpt<QRect> rect) override
    {
        respectWidget = w;
        respectRect = rect ? *rect : QRect();
        calls << "blinkRespect";
    }
    void searchForRequest(const uc::Request& request) override
    {
        // Counts, over every cpInfo entry, the characters that the request accepts, so a test can
        // compare against known totals.
        nAccepted = 0;
        for (size_t i = 0; i < uc::N_CPS; ++i)
            nAccepted += request.isOk(uc::cpInfo[i]);
        calls << "searchForRequest";
    }
    void searchForDosAlt(uc::DosLang lang) override
    {
        calls << QString("searchForDosAlt %1").arg(int(lang));
    }
    void searchForWinAlt(uc::WinLang lang) override
    {
        calls << QString("searchForWinAlt %1").arg(int(lang));
    }
    void popupCpFonts(char32_t cp) override { calls << QString("popupCpFonts %1").arg(cp, 0, 16); }

    QWidget* respectWidget = nullptr;
    QRect respectRect;
};

// A GUI that records its calls and, as the main window does, the popups in a history.
class RecordingGui final : public Gui
{
public:
    RecordingWalker walker;
    History history;
    QStringList calls;
    QRect lastRect;
    QString lastHtml;

    void popupAtAbs(QWidget*, const QRect& rect, const SelfLink& self, const QString& html) override
    {
        record(self);
        lastRect = rect;
        lastHtml = html;
        calls << "popupAtAbs";
    }
    void popupCharAbs(QWidget*, const QRect& rect, const SelfLink& self, const uc::Cp& cp) override
    {
        record(self);
        lastRect = rect;
        calls << QString("popupCharAbs %1").arg(cp.code.value(), 0, 16);
    }
    void goToHistory(QWidget*, unsigned index) override
    {
        calls << QString("goToHistory %1").arg(index);
    }
    void copyTextAbs(QWidget*, const QRect& rect, const QString& text, LocKey key) override
    {
        lastRect = rect;
        calls << "copy " + text + " " + QString::fromUtf8(key.key);
    }
    void followUrl(const QString& url) override { calls << "followUrl " + url; }
    // Fonts are not needed by any link here; a link that asked for them would fail the test with
    // this exception.
    FontSource& fontSource() override { throw std::logic_error("no fonts here"); }
    InternalLinkWalker& linkWalker() override { return walker; }

private:
    void record(const SelfLink& self)
    {
        // dynamic_pointer_cast gives null for a link that is not a HistoryLink, and History::push
        // ignores null, as RepeatedObjectMovesToTheEnd shows.
        history.push(std::dynamic_pointer_cast<const HistoryLink>(self));
    }
};

using LinkActions = TablesLang;

// Any href that is not a history link throws, so a mistyped href fails the test loudly.
std::shared_ptr<const HistoryLink> historyLink(std::string_view href)
{
    std::shared_ptr<const Link> link = parseLink(href);
    auto r = std::dynamic_pointer_cast<const HistoryLink>(link);
    if (!r)
        throw std::logic_error("not a history link: " + std::string(href));
    return r;
}

QString u8q(const std::u8string& s)
{
    return qs(s);
}

} // namespace

TEST_F(LinkActions, CallsOfEachLink)
{
    QWidget w;
    // The widget gets a position and size so that mapping anchors to global coordinates has an
    // offset to check.
    w.setGeometry(100, 100, 50, 20);
    // Some mappings in the cases: "c:" trims the spaces around the copied text. "pf:" takes a
    // decimal number, so 65 is printed as hex 41 whether the part after the slash is 3 or 30. The
    // unknown "zz:" prefix makes no call.
    struct Case
    {
        std::string_view href;
        const char* guiCall;    // null: none
        const char* walkerCall; // null: none
    } cases[] = {
        {"c:  some text ", "copy some text Common.Copied", nullptr},
        {"https://example.com/x", "followUrl https://example.com/x", nullptr},
        {"gc:41", nullptr, "gotoCp 41"},
        {"gcb:E01", nullptr, "gotoBlockCp e01"},
        {"glc:1F600", nullptr, "gotoLibCp 1f600"},
        {"gi:blinkaddcp", nullptr, "blinkAddCpToFavs"},
        {"srd:ru", nullptr, "searchForDosAlt 2"},
        {"srw:he", nullptr, "searchForWinAlt 6"},
        {"pf:65/3", nullptr, "popupCpFonts 41"},
        {"pf:65/30", nullptr, "popupCpFonts 41"},
        {"phi:7abc", "goToHistory 7", nullptr},
        {"pc:E9", "popupCharAbs e9", nullptr},
        {"pt:velmar", "popupAtAbs", nullptr},
        {"zz:1", nullptr, nullptr},
    };
    for (auto& c : cases) {
        // A fresh GUI for each case, so each case sees only its own calls.
        RecordingGui gui;
        go(&w, tinynull, gui, c.href);
        EXPECT_EQ(gui.calls, c.guiCall ? QStringList{c.guiCall} : QStringList{}) << c.href;
        EXPECT_EQ(gui.walker.calls, c.walkerCall ? QStringList{c.walkerCall} : QStringList{})
            << c.href;
    }

    // the copied text blinks at the anchor, in global coordinates
    RecordingGui gui;
    const QRect anchor(5, 6, 7, 8);
    go(&w, anchor, gui, "c:x");
    // The anchor is relative to w and is mapped with w.mapToGlobal.
    EXPECT_EQ(gui.lastRect, QRect(w.mapToGlobal(QPoint(5, 6)), QSize(7, 8)));
    // a popup page is built at the click
    go(&w, tinynull, gui, "pt:velmar");
    EXPECT_TRUE(gui.lastHtml.contains("<b>Velmar layout</b>"));
    // With no anchor, the popup is placed at the whole widget's rectangle.
    EXPECT_EQ(gui.lastRect, QRect(w.mapToGlobal(QPoint(0, 0)), QSize(50, 20)));
}

TEST_F(LinkActions, RespectAndRequests)
{
    // inside a popup: the popup and the anchor as they are, not mapped
    QWidget popup;
    popup.setGeometry(300, 200, 80, 40);
    RecordingGui gui;
    const QRect anchor(1, 2, 3, 4);
    // For "gi:respect" the walker gets the widget and the anchor as given, unmapped.
    go(&popup, anchor, gui, "gi:respect");
    EXPECT_EQ(gui.walker.calls, QStringList{"blinkRespect"});
    EXPECT_EQ(gui.walker.respectWidget, &popup);
    EXPECT_EQ(gui.walker.respectRect, anchor);

    // a computer that does not exist leaves the request for every character
    go(&popup, tinynull, gui, "srq:C=Nothing");
    EXPECT_EQ(gui.walker.nAccepted, uc::N_CPS);
    go(&popup, tinynull, gui, "srq:s=Latn");
    // A script request accepts exactly the characters counted in that script's nChars.
    EXPECT_EQ(gui.walker.nAccepted, size_t(uc::scriptInfo[int(uc::EcScript::Latn)].nChars));
}

TEST_F(LinkActions, InputPopupAndCardAreTwoEntries)
{
    QWidget w;
    RecordingGui gui;
    go(&w, tinynull, gui, "pin:41");
    // The same input popup twice makes two popup calls but one history entry, because both links
    // name one object.
    go(&w, tinynull, gui, "pin:41");
    EXPECT_EQ(gui.calls, (QStringList{"popupAtAbs", "popupAtAbs"}));
    EXPECT_EQ(gui.history.size(), 1u);
    go(&w, tinynull, gui, "pc:41");
    EXPECT_EQ(gui.history.size(), 2u);
    // The card of 0x41 is a separate entry; its object equals that of a link made by makeCpLink,
    // so both count as the same place.
    EXPECT_EQ(dynamic_cast<const PopCpLink*>(gui.history[1].get())->cp.code.value(), 0x41u);

    auto card = makeCpLink(*uc::cpsByCode[0x41]);
    EXPECT_EQ(dynamic_cast<HistoryLink&>(*card).obj(), gui.history[1]->obj());
}

TEST_F(LinkActions, Headers)
{
    auto header = [](std::string_view href) { return u8q(historyLink(href)->header()); };
    EXPECT_EQ(header("pc:E9"), "U+00E9");
    uc::Cp highest{};
    // The code bytes go low first, so 0xFD, 0xFF, 0x10 make U+10FFFD.
    highest.code = {0xFD, 0xFF, 0x10}; // private use: no record, so no href reaches it
    EXPECT_EQ(u8q(PopCpLink(highest).header()), "U+10FFFD");
    EXPECT_EQ(header("pin:E9"), "Typing U+00E9");
    EXPECT_EQ(header("pgs:3"), "[GlyphVar.Arab.Name]");
    EXPECT_EQ(header("pgs:2"), "Vertical forms");
    EXPECT_EQ(header("pl:BK"), "Mandatory break");
    EXPECT_EQ(header("pk:41"), "0000 " + qs(uc::blocks[0].loc.name));
    EXPECT_EQ(header("ps:Latn"), "Latin");
    EXPECT_EQ(header("pv:e13.1"), "Emoji 13.1");

    // the back line written after a language change speaks the new language
    History history;
    history.push(historyLink("pl:BK"));
    history.push(historyLink("ps:Latn"));
    activateWikiLang("Spaced");
    QString line;
    // "pc:41" is not in the history, so the back line leads to the latest entry, ps:Latn, whose
    // header is rebuilt in "Spaced".
    appendHistoryLink(line, history.back(*historyLink("pc:41")));
    EXPECT_TRUE(line.endsWith(">[Script.Latn.Name]</a></small>")) << line.toStdString();
    line.clear();
    // The entry at index 1 is on screen, so its back line leads to index 0.
    appendHistoryLink(line, history.back(*history[1]));
    EXPECT_EQ(line, QString::fromUtf8("<p>◀◀◀&nbsp;<small><a href='phi:0' class='popdark'>"
                                      "[Brk.BK.Name]</a></small>"));
    // activateWikiLang changes global state that outlives the test, so "Tables" is put back.
    activateWikiLang("Tables");
}

///// History //////////////////////////////////////////////////////////////////////////////////

namespace {

// A history link of its own object, told apart by a number.
class NumberLink final : public HistoryLink
{
public:
    const int n;
    explicit NumberLink(int x) : n(x) {}
    void go(QWidget*, TinyOpt<QRect>, const std::shared_ptr<Link const>&, Gui&) const override {}
    std::u8string header() const override
    {
        auto s = std::to_string(n);
        return {s.begin(), s.end()};
    }
    // n + 1 keeps object 0 from being a null pointer. Equal numbers give equal objects, which is
    // how two num(1) links count as one place.
    const void* obj() const override { return reinterpret_cast<const void*>(intptr_t(n + 1)); }
};

std::shared_ptr<const HistoryLink> num(int n)
{
    return std::make_shared<NumberLink>(n);
}

std::vector<int> numbersOf(const History& h)
{
    std::vector<int> r;
    for (size_t i = 0; i < h.size(); ++i)
        r.push_back(static_cast<const NumberLink&>(*h[i]).n);
    return r;
}

} // namespace

TEST(PopupHistory, RepeatedObjectMovesToTheEnd)
{
    History h;
    const auto x = num(1);
    h.push(x);
    h.push(num(2));
    h.push(num(3));
    // A second link to object 1 moves its entry to the end but keeps the link that was pushed
    // first.
    h.push(num(1));
    h.push(nullptr);
    EXPECT_EQ(numbersOf(h), (std::vector{2, 3, 1}));
    EXPECT_EQ(h[2], x) << "the first link of the object is kept";

    // the popup of X is on screen: its back line leads to Z
    const auto place = h.back(*x);
    EXPECT_EQ(place.index, 1u);
    EXPECT_EQ(static_cast<const NumberLink&>(*place.link).n, 3);
    // a popup that is not the latest entry leads to the latest
    EXPECT_EQ(h.back(*num(9)).index, 2u);
    EXPECT_EQ(h.back(tinynull).index, 2u);

    // reopening entry 1 takes it and every newer entry out; following it pushes it back
    auto y = h.extract(1);
    EXPECT_EQ(static_cast<const NumberLink&>(*y).n, 3);
    EXPECT_EQ(numbersOf(h), (std::vector{2}));
    h.push(y);
    EXPECT_EQ(numbersOf(h), (std::vector{2, 3}));
}

TEST(PopupHistory, Bounds)
{
    History h;
    EXPECT_FALSE(h.back(tinynull).link);
    EXPECT_EQ(h.back(tinynull).index, 0xFFFFFFFFu);
    const auto only = num(0);
    h.push(only);
    EXPECT_FALSE(h.back(*only).link) << "a lone entry on screen has no back line";
    QString line;
    appendHistoryLink(line, h.back(*only));
    EXPECT_TRUE(line.isEmpty());

    // 150 pushes in all against a cap of 100: the oldest 50 are dropped, leaving 50 to 149.
    for (int i = 1; i < 150; ++i)
        h.push(num(i));
    ASSERT_EQ(h.size(), 100u);
    EXPECT_EQ(numbersOf(h).front(), 50);
    EXPECT_EQ(numbersOf(h).back(), 149);
    // An index past the end gives null and leaves the history as it was.
    EXPECT_FALSE(h.extract(100));
    EXPECT_EQ(h.size(), 100u);
    // trimTo keeps only the newest three entries.
    h.trimTo(3);
    EXPECT_EQ(numbersOf(h), (std::vector{147, 148, 149}));
}

TEST(PopupHistory, RightToLeftArrows)
{
    History h;
    h.push(num(5));
    // The layout direction is global, so it is reset right after the line is written; in
    // right-to-left layout the arrows point the other way behind an RLM mark.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    QString line;
    appendHistoryLink(line, h.back(tinynull));
    QApplication::setLayoutDirection(Qt::LeftToRight);
    EXPECT_EQ(line, QString::fromUtf8("<p>&rlm;▶▶▶&nbsp;<small><a href='phi:0' class='popdark'>"
                                      "5</a></small>"));
}
