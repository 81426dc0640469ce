// The showcase panel with its sample and system-font views, the library tiles, the
// font-support dialog and the popup forms, over the real database, fonts and English texts.

#include <QClipboard>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QListView>
#include <QPainterPath>
#include <QPushButton>
#include <QRawFont>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTextLayout>
#include <QToolBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include "ShowcaseFixture.h"
#include "draw/FontMatch.h"
#include "draw/WiCustomDraw.h"
#include "loc/LocDic.h"
#include "uc/UcFonts.h"
#include "uc/UcTables.h"
#include "widgets/FmFontSupport.h"
#include "widgets/FmPopup.h"
#include "widgets/WiLibCp.h"
#include "widgets/WiOsStyle.h"
#include "widgets/WiSample.h"
#include "widgets/WiShowcase.h"
#include "skin/i_DarkMode.h"
#include "wiki/MyPages.h"
#include "wiki/WikiHistory.h"

#include "ui_FmFontSupport.h"
#include "ui_FmPopupChar.h"
#include "ui_WiLibCp.h"
#include "ui_WiOsStyle.h"
#include "ui_WiSample.h"
#include "ui_WiShowcase.h"

namespace {

using Ws = QFontDatabase::WritingSystem;

// Scans every library node in order and returns the first whose value equals the given code points
// exactly, or nullptr when none does; callers either assert on the result or dereference it
// directly.
const uc::LibNode* findNode(std::u32string_view value)
{
    for (auto& node : uc::allLibNodes())
        if (node.value == value)
            return &node;
    return nullptr;
}

// Five code points, three emoji joined by two U+200D, so the library node with this value stands
// for a sequence that is longer than one code point.
const std::u32string_view FAMILY = U"\U0001F468\u200D\U0001F469\u200D\U0001F467";

// Installed families of our own: one name, one answer for every character
class OneFamilyDb final : public SysFontDb
{
public:
    // The single family that families() reports and that the FontMatch built over this database
    // sees.
    QString name;
    // The same answer for every character, so false makes the whole database lack any code and
    // drives the panel onto its tofu path.
    bool has;
    OneFamilyDb(QString n, bool h) : name(std::move(n)), has(h) {}
    QStringList families() const override { return {name}; }
    bool isSmoothlyScalable(const QString&) const override { return true; }
    QList<Ws> writingSystems() const override { return {Ws::Latin}; }
    QList<Ws> writingSystems(const QString&) const override { return {Ws::Latin}; }
    bool hasChar(const QFontMetrics&, const QString&, char32_t) const override { return has; }
};

// A font source whose answer ignores the code, the writing system and the flags: it hands back the
// listed families in their own order, leaving any sorting to the consumer.
class FixedSource final : public FontSource
{
public:
    std::vector<QString> families;
    SysFonts allSysFonts(char32_t, Ws, unsigned long long) override
    {
        SysFonts r;
        for (auto& f : families)
            r.fonts.push_back({f, 1});
        return r;
    }
};

class Showcase : public ShowcaseFixture
{
protected:
    // Function-local static, so the match over the real installed fonts is built once on first use
    // and shared by every test in the file.
    static FontMatch& fontMatch()
    {
        static FontMatch match(QStringLiteral("DejaVu Serif"));
        return match;
    }
    // Glyph-style settings passed to each show; a test that changes them resets them or ends,
    // since each test gets a new fixture.
    uc::GlyphStyleSets fSets;
    // Receives the description page that the panel writes on each set, so tests can compare its
    // plain text.
    QTextBrowser fViewer;
    // Created only when the base fixture does not skip, so tests may use it without a null check.
    std::unique_ptr<WiShowcase> fPanel;

    void SetUp() override
    {
        ShowcaseFixture::SetUp();
        // When the base fixture skips, gtest does not run the body, so leaving the panel unbuilt
        // is enough.
        if (IsSkipped())
            return;
        fPanel = std::make_unique<WiShowcase>();
        fPanel->translateMe();
    }

    // Destroys the panel at the end of each test, before the fixture's other members go.
    void TearDown() override { fPanel.reset(); }

    // Shows a single code point with the fixture's checker, viewer, shared font match and current
    // style settings.
    void show(char32_t code) { fPanel->set(code, checker, &fViewer, fontMatch(), fSets); }
    Ui::WiShowcase& ui() { return *fPanel->form(); }
    Ui::WiSample& sampleUi() { return *ui().wiSample->form(); }
    Ui::WiOsStyle& osUi() { return *ui().wiOsStyle->form(); }
    // True when the sample stack shows the custom-drawn page rather than the plain label page.
    bool isCustom()
    {
        return sampleUi().stackSample->currentWidget() == sampleUi().pageSampleCustom;
    }
    WiCustomDraw::Mode customMode() { return sampleUi().pageSampleCustom->mode(); }
};

///// Texts ////////////////////////////////////////////////////////////////////////////////////

TEST_F(Showcase, EnglishTexts)
{
    // Each key must resolve to a text loaded from the language file; getIf yields null for an
    // unknown key, which the check also counts as a failure.
    const char* keys[]{
        "Sample.Sample",       "Sample.ToLib",       "Prop.Os.FontsFor",       "Prop.Os.Invisible",
        "Prop.Os.Tofu",        "Prop.Os.Style",      "Prop.Os.NonChar",        "Prop.Os.Empty",
        "GlyphVar.Glag.0",     "GlyphVar.Glag.1",    "GlyphVar.Vert.0",        "GlyphVar.Vert.1",
        "GlyphVar.Arab.0",     "GlyphVar.Arab.1",    "Main.Local.FindBlk",     "Main.Local.Copy",
        "Main.Popup.CopyVs16", "Showcase.Ui.btCopy", "Showcase.Ui.lbStyleSet",
    };
    for (auto key : keys) {
        auto text = loc::dic.getIf(key);
        EXPECT_TRUE(text && text->state == loc::Text::STATE_FILE) << key;
    }

    // Nothing that a form or the code leaves as a placeholder shows once the panel and a
    // card show characters with every row visible (the description page has texts of its own)
    show(0x1820);
    pop::ClickMemory memory;
    FmPopupChar card(fPanel.get(), memory);
    card.setCp(cp(0x263A), fSets, checker, {});
    // "{Copy}", "[lbCode]", "[Prop.Os.Tofu]"; not style blocks ("p { margin: 0 }")
    const QRegularExpression placeholder(QStringLiteral(R"(\{\w[\w ]*\}|\[\w[\w.:+]*\])"));
    // Neither root is shown, so isVisibleTo measures visibility relative to that root rather than
    // to the screen.
    for (QWidget* root : {static_cast<QWidget*>(fPanel.get()), static_cast<QWidget*>(&card)}) {
        for (auto label : root->findChildren<QLabel*>()) {
            // The description label is skipped because its texts come from the page builder and
            // are not form placeholders.
            if (label->isVisibleTo(root) && label->objectName() != "lbText") {
                EXPECT_FALSE(label->text().contains(placeholder))
                    << label->objectName().toStdString() << ": " << label->text().toStdString();
            }
        }
        for (auto button : root->findChildren<QAbstractButton*>()) {
            if (button->isVisibleTo(root)) {
                EXPECT_FALSE(button->text().contains(placeholder))
                    << button->objectName().toStdString();
            }
        }
    }
}

///// Sample view //////////////////////////////////////////////////////////////////////////////

TEST_F(Showcase, SampleByMethod)
{
    WiSample sample;
    sample.translateMe();
    auto& s = *sample.form();
    // Every sample in this test is shown in MOSTLY_GRAPHIC emoji mode with the fixture's style
    // settings.
    auto show = [&](char32_t c) {
        sample.showCp(cp(c), uc::EmojiDraw::MOSTLY_GRAPHIC, fSets, false);
    };
    auto custom = [&] { return s.stackSample->currentWidget() == s.pageSampleCustom; };

    // A plain Latin letter goes on the label page at 50 points under the generic title.
    show(0x41);
    EXPECT_FALSE(custom());
    EXPECT_EQ(s.lbSample->text(), "A");
    EXPECT_EQ(s.lbSample->font().pointSize(), 50);
    EXPECT_EQ(s.lbSampleTitle->text(), loc::textQ("Sample.Sample"));

    // Three codes of different kinds all leave the label for the custom page; after the loop the
    // last one, U+1F600, leaves the EMOJI_CP mode and a library link behind.
    for (char32_t c : {0x0600, 0x0007, 0x1F600}) {
        show(c);
        EXPECT_TRUE(custom()) << std::hex << unsigned(c);
        EXPECT_NE(s.pageSampleCustom->mode(), WiCustomDraw::Mode::NORMAL);
    }
    EXPECT_EQ(s.pageSampleCustom->mode(), WiCustomDraw::Mode::EMOJI_CP);
    EXPECT_TRUE(s.lbSampleTitle->text().contains("href='glc:1F600'"));

    // A text-default emoji: the glyph over its emoji, and a link to the library
    show(0x263A);
    EXPECT_TRUE(custom());
    EXPECT_EQ(s.pageSampleCustom->mode(), WiCustomDraw::Mode::CHAR_OVER_EMOJI);
    EXPECT_TRUE(s.lbSampleTitle->text().contains("href='glc:263A'"));
    EXPECT_TRUE(s.lbSampleTitle->text().contains(loc::textQ("Sample.ToLib")));
    // The sample re-emits the title's link with the label as its first argument, so the receiver
    // knows which widget was clicked.
    QSignalSpy links(&sample, &WiSample::linkActivated);
    emit s.lbSampleTitle->linkActivated("glc:263A");
    ASSERT_EQ(links.count(), 1);
    EXPECT_EQ(links[0][0].value<QWidget*>(), s.lbSampleTitle);

    // ...which the library's own panel draws as text (our symbol font places it as a graphic
    // sample)
    sample.switchToLib();
    show(0x263A);
    EXPECT_EQ(s.pageSampleCustom->mode(), WiCustomDraw::Mode::GRAPHIC_SAMPLE);
    EXPECT_EQ(s.lbSampleTitle->text(), loc::textQ("Sample.Sample"));
    show(0x41);
    EXPECT_FALSE(custom()) << "back to the label";
}

TEST_F(Showcase, SamplePaletteAndHead)
{
    WiSample sample;
    sample.translateMe();
    auto& s = *sample.form();
    // The space stays as label text but is faint (alpha 70), while the stack still shows the
    // custom page.
    sample.showCp(cp(0x20), uc::EmojiDraw::MOSTLY_GRAPHIC, fSets, false);
    EXPECT_EQ(s.lbSample->text(), " ");
    EXPECT_EQ(s.lbSample->palette().color(QPalette::WindowText).alpha(), 70) << "a faint space";
    EXPECT_EQ(s.stackSample->currentWidget(), s.pageSampleCustom);
    // U+1680 is drawn fully opaque (alpha 255), so the faint colour belongs to the space alone.
    sample.showCp(cp(0x1680), uc::EmojiDraw::MOSTLY_GRAPHIC, fSets, false);
    EXPECT_EQ(s.lbSample->palette().color(QPalette::WindowText).alpha(), 255)
        << "the Ogham space mark is visible";

    // After a language change the head is written again though the mode stays "title"
    s.lbSampleTitle->setText("old language");
    sample.showCp(cp(0x41), uc::EmojiDraw::MOSTLY_GRAPHIC, fSets, false);
    EXPECT_EQ(s.lbSampleTitle->text(), "old language") << "the mode did not change";
    sample.translateMe();
    sample.showCp(cp(0x41), uc::EmojiDraw::MOSTLY_GRAPHIC, fSets, false);
    EXPECT_EQ(s.lbSampleTitle->text(), loc::textQ("Sample.Sample"));

    // Emoji nodes keep the title; a single code point with VS16 links to the library
    sample.showEmoji(FAMILY, true);
    EXPECT_EQ(s.lbSampleTitle->text(), loc::textQ("Sample.Sample"));
    sample.showEmoji(U"\u2764\uFE0F", false);
    EXPECT_TRUE(s.lbSampleTitle->text().contains("href='glc:2764'"));
    EXPECT_EQ(s.pageSampleCustom->mode(), WiCustomDraw::Mode::EMOJI_SEQ);

    // A named sequence of text characters is drawn by Qt as text, not as a missing picture
    sample.showEmoji(U"i\u0307\u0301", false);
    EXPECT_EQ(s.stackSample->currentWidget(), s.pageSampleQt);
    EXPECT_EQ(s.lbSample->text(), QString::fromUtf8("i\u0307\u0301"));
}

///// System-font view /////////////////////////////////////////////////////////////////////////

TEST_F(Showcase, OsStyle)
{
    WiOsStyle os;
    auto& s = *os.form();
    // 65 is 0x41 in decimal, and the part after the slash is the number the existing note gives
    // for Latin.
    os.setCp(cp(0x41), fontMatch());
    EXPECT_EQ(s.lbOs->text(), "A");
    EXPECT_TRUE(s.lbOsTitle->text().startsWith("<a href='pf:65/1' ")) << "Latin is 1";

    // A zero-width space has nothing to draw: the label text goes empty, the label switches to its
    // small form and the title says so.
    os.setCp(cp(0x200B), fontMatch());
    EXPECT_EQ(s.lbOs->text(), "");
    EXPECT_EQ(s.lbOsTitle->text(), loc::textQ("Prop.Os.Invisible"));
    EXPECT_TRUE(s.lbOs->isSmall());

    // U+FFFF is a noncharacter and U+0378 is unassigned, so each gets its own title, and
    // setNothing returns to the generic style title.
    os.setEmptyCode(0xFFFF);
    EXPECT_EQ(s.lbOsTitle->text(), loc::textQ("Prop.Os.NonChar"));
    os.setEmptyCode(0x378);
    EXPECT_EQ(s.lbOsTitle->text(), loc::textQ("Prop.Os.Empty"));
    os.setNothing();
    EXPECT_EQ(s.lbOsTitle->text(), loc::textQ("Prop.Os.Style"));

    // A family name is text, not HTML
    OneFamilyDb amp(QStringLiteral("Sans & <Serif>"), true);
    FontMatch ampMatch(QStringLiteral("Sans & <Serif>"), amp);
    os.setCp(cp(0x41), ampMatch);
    EXPECT_TRUE(s.lbOsTitle->text().contains(">Sans &amp; &lt;Serif&gt;</a>"))
        << s.lbOsTitle->text().toStdString();

    // No installed font has it: the tofu demonstration
    auto& lisu = const_cast<uc::Cp&>(cp(0xA4D0));
    const auto oldFlags = lisu.flags;
    OneFamilyDb none(QStringLiteral("Nothing Sans"), false);
    FontMatch noneMatch(QStringLiteral("Nothing Sans"), none);
    os.setCp(lisu, noneMatch);
    lisu.flags = oldFlags;
    EXPECT_TRUE(s.lbOsTitle->text().contains("href='pt:tofu'"));
    // With no family having the Lisu letter, the label shows U+11EE0 instead of the requested
    // character.
    EXPECT_EQ(s.lbOs->text(), QString::fromUcs4(U"\U00011EE0", 1));
    // Font merging is off, so Qt cannot take the glyph from another family and the missing-glyph
    // box is what appears.
    EXPECT_FALSE(s.lbOs->font().styleStrategy() & QFont::PreferDefault);
    EXPECT_TRUE(s.lbOs->font().styleStrategy() & QFont::NoFontMerging);

    // Emoji sequences are probed with a sure emoji when they start in the BMP
    os.setEmojiText(U"\u2764\uFE0F", fontMatch());
    EXPECT_EQ(s.lbOs->text(), QString::fromUcs4(U"\u2764\uFE0F", 2));
    EXPECT_FALSE(s.lbOsTitle->text().contains("<a"));
}

///// Showcase panel ///////////////////////////////////////////////////////////////////////////

TEST_F(Showcase, CodeLabel)
{
    struct Case
    {
        char32_t code;
        const char* shown;
    };
    // The code is padded to at least four hex digits, so U+0041 reads 0041 and U+1F600 keeps all
    // five digits.
    for (auto c : {Case{0x41, ">0041</a>"}, Case{0x1F600, ">1F600</a>"}}) {
        show(c.code);
        auto text = ui().lbCharCode->text();
        EXPECT_TRUE(text.startsWith("U+<a ")) << text.toStdString();
        EXPECT_TRUE(text.contains(c.shown)) << text.toStdString();
        EXPECT_TRUE(text.contains("text-decoration:none")) << "the style closes the class";
    }
    // The panel re-emits the code label's link with the label as its first argument.
    QSignalSpy links(fPanel.get(), &WiShowcase::linkActivated);
    emit ui().lbCharCode->linkActivated("c:1F600");
    ASSERT_EQ(links.count(), 1);
    EXPECT_EQ(links[0][0].value<QWidget*>(), ui().lbCharCode);

    // With hasBacklink set, the code label also gets a second link, gc plus the code, drawn as an
    // arrow.
    fPanel->hasBacklink = true;
    show(0x41);
    EXPECT_TRUE(ui().lbCharCode->text().contains("href='gc:0041'"));
    EXPECT_TRUE(ui().lbCharCode->text().contains(QString::fromUtf8("↪</a>")));
}

TEST_F(Showcase, CopyButtons)
{
    // Each copy button emits copiedPopped with itself as the argument, so the receiver can place
    // its popup by the button.
    QSignalSpy copied(fPanel.get(), &WiShowcase::copiedPopped);
    show(0x41);
    EXPECT_FALSE(ui().btCopyEx->isVisibleTo(fPanel.get()));
    ui().btCopy->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "A");
    ASSERT_EQ(copied.count(), 1);
    EXPECT_EQ(copied[0][0].value<QWidget*>(), ui().btCopy);

    // A combining acute gets the extra button, which copies the mark on a dotted circle, U+25CC
    // then U+0301.
    show(0x301);
    ASSERT_TRUE(ui().btCopyEx->isVisibleTo(fPanel.get()));
    EXPECT_EQ(ui().btCopyEx->text(), "+25CC");
    ui().btCopyEx->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUcs4(U"\u25CC\u0301", 2));
    ASSERT_EQ(copied.count(), 2);
    EXPECT_EQ(copied[1][0].value<QWidget*>(), ui().btCopyEx);

    // A text-default emoji offers the same extra button labelled for VS16 instead.
    show(0x263A);
    EXPECT_EQ(ui().btCopyEx->text(), "+VS16");
}

TEST_F(Showcase, WithoutRecord)
{
    struct Case
    {
        char32_t code;
        const char* osTitle;
        QString page;
    };
    // The vacant-page builder takes the disabled text colour, so the expected page is built with
    // the panel's own palette colour.
    const QColor disabled = fPanel->palette().color(QPalette::Disabled, QPalette::WindowText);
    // Two noncharacters, one in the BMP and one in plane 1, plus an unassigned code: none of them
    // has a record, so each gets a generated page.
    const Case cases[]{
        {0xFDD0, "Prop.Os.NonChar", mywiki::buildNonCharHtml(0xFDD0)},
        {0x1FFFE, "Prop.Os.NonChar", mywiki::buildNonCharHtml(0x1FFFE)},
        {0x378, "Prop.Os.Empty", mywiki::buildVacantCpHtml(0x378, disabled)},
    };
    for (auto& c : cases) {
        show(c.code);
        // Pages are compared as plain text through plainOf, so markup differences alone do not
        // fail the test.
        EXPECT_EQ(fViewer.toPlainText(), plainOf(c.page)) << std::hex << unsigned(c.code);
        EXPECT_EQ(osUi().lbOsTitle->text(), loc::textQ(c.osTitle));
        // The copy button stays enabled for these codes while the extra button is hidden and the
        // sample is empty.
        EXPECT_TRUE(ui().btCopy->isEnabled());
        EXPECT_FALSE(ui().btCopyEx->isVisibleTo(fPanel.get()));
        EXPECT_EQ(sampleUi().lbSample->text(), "");
    }
    // After a code without a record, a real character goes back to the default description page.
    show(0x41);
    EXPECT_EQ(fViewer.toPlainText(),
              plainOf(mywiki::buildHtml(cp(0x41), checker, mywiki::HtmlVariant::DFLT)));
}

TEST_F(Showcase, GlyphStyle)
{
    // Mongolian belongs to the vertical channel, so the two-radio style row appears.
    show(0x1820); // Mongolian letter a
    auto row = ui().wiGlyphStyle;
    ASSERT_TRUE(row->isVisibleTo(fPanel.get()));
    EXPECT_EQ(fPanel->channel(), uc::EcGlyphStyleChannel::VERT);
    EXPECT_EQ(ui().radioStyle0->text(), loc::textQ("GlyphVar.Vert.0"));
    EXPECT_EQ(ui().radioStyle1->text(), loc::textQ("GlyphVar.Vert.1"));
    // Bit 0x100 marks style 0 as drawable and bit 0x200 style 1; a radio is struck out when its
    // bit is clear.
    const auto flags = cp(0x1820).flags.numeric();
    EXPECT_EQ(ui().radioStyle0->font().strikeOut(), !(flags & 0x100));
    EXPECT_EQ(ui().radioStyle1->font().strikeOut(), !(flags & 0x200));
    EXPECT_TRUE(ui().radioStyle0->isChecked()) << "setting 0";
    EXPECT_TRUE(ui().lbStyleHelp->text().contains("href='pgs:2'"));

    // Clicking a radio only emits the channel and the new setting; the panel does not change its
    // sample until the owner syncs it.
    QSignalSpy changed(fPanel.get(), &WiShowcase::glyphStyleChanged);
    ui().radioStyle1->click();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].value<uc::EcGlyphStyleChannel>(), uc::EcGlyphStyleChannel::VERT);
    EXPECT_EQ(changed[0][1].toUInt(), 1u);

    // The owner records the setting and syncs its panels: the sample turns
    fSets[uc::EcGlyphStyleChannel::VERT] = 1;
    // Syncing with the recorded setting 1 checks the second radio and turns the sample to vertical
    // drawing.
    fPanel->syncGlyphStyle(fSets, uc::EcGlyphStyleChannel::VERT);
    EXPECT_TRUE(ui().radioStyle1->isChecked());
    EXPECT_EQ(customMode(), WiCustomDraw::Mode::VERTICAL);
    fSets = {};

    show(0x41);
    EXPECT_FALSE(row->isVisibleTo(fPanel.get()));
    EXPECT_EQ(fPanel->channel(), uc::EcGlyphStyleChannel::NONE);

    // The staged Glagolitic font has no alternative glyphs: a second style would draw boxes,
    // so none is offered
    show(0x2C00);
    EXPECT_FALSE(row->isVisibleTo(fPanel.get()));
    EXPECT_EQ(fPanel->channel(), uc::EcGlyphStyleChannel::NONE);

    // A channel of four settings (no block has one yet) fills the two radios; a setting
    // beyond them checks neither
    auto& a = const_cast<uc::Cp&>(cp(0x41));
    auto& block = const_cast<uc::Block&>(*uc::blockOf(0x41));
    const auto oldFlags = a.flags;
    const auto oldChannel = block.ecStyleChannel;
    // 0x100 makes style 0 drawable and 0x200 stays clear, which is why the second radio comes out
    // struck out.
    a.flags |= Flags<uc::Cfg>(uint16_t(0x100 | 0x800));
    block.ecStyleChannel = uc::EcGlyphStyleChannel::ARAB;
    // Setting 3 lies beyond the two radios, so neither is checked.
    fSets[uc::EcGlyphStyleChannel::ARAB] = 3;
    show(0x41);
    a.flags = oldFlags;
    block.ecStyleChannel = oldChannel;
    EXPECT_TRUE(row->isVisibleTo(fPanel.get()));
    EXPECT_EQ(ui().radioStyle0->text(), loc::textQ("GlyphVar.Arab.0"));
    EXPECT_EQ(ui().radioStyle1->text(), loc::textQ("GlyphVar.Arab.1"));
    EXPECT_TRUE(ui().radioStyle1->font().strikeOut());
    EXPECT_FALSE(ui().radioStyle0->isChecked() || ui().radioStyle1->isChecked());
}

TEST_F(Showcase, LibraryNodes)
{
    // The multi-code family node: its code label shows the first code with an ellipsis, while the
    // link carries every code joined by plus signs.
    auto family = findNode(FAMILY);
    ASSERT_TRUE(family);
    QSignalSpy copied(fPanel.get(), &WiShowcase::copiedPopped);
    fPanel->set(*family, checker, &fViewer, fontMatch());
    auto text = ui().lbCharCode->text();
    EXPECT_TRUE(text.contains(QString::fromUtf8(">1F468+…</a>"))) << text.toStdString();
    EXPECT_TRUE(text.contains("c:1F468+200D+1F469+200D+1F467")) << "copies every code";
    EXPECT_TRUE(isCustom());
    EXPECT_EQ(customMode(), WiCustomDraw::Mode::EMOJI_SEQ);
    EXPECT_TRUE(ui().btCopy->isEnabled());
    ui().btCopy->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QString::fromUcs4(FAMILY.data(), qsizetype(FAMILY.size())));
    EXPECT_EQ(copied.count(), 1);
    EXPECT_FALSE(fViewer.toPlainText().isEmpty());

    // The first node with an empty value and children, other than the root at libNodes[0], serves
    // as the folder.
    const uc::LibNode* folder = nullptr;
    for (auto& node : uc::allLibNodes())
        if (node.value.empty() && node.nChildren > 0 && &node != &uc::libNodes[0]) {
            folder = &node;
            break;
        }
    ASSERT_TRUE(folder);
    // A folder has nothing to copy or show: copy is disabled, the code label is empty and the
    // system-font view falls back to its generic title.
    fPanel->set(*folder, checker, &fViewer, fontMatch());
    EXPECT_FALSE(ui().btCopy->isEnabled());
    EXPECT_TRUE(ui().lbCharCode->text().isEmpty());
    EXPECT_EQ(osUi().lbOsTitle->text(), loc::textQ("Prop.Os.Style"));
    EXPECT_EQ(fViewer.toPlainText(),
              plainOf(mywiki::buildLibFolderHtml(
                  *folder, fPanel->palette().color(QPalette::Disabled, QPalette::WindowText))));
    // A click on the disabled button emits nothing, so the count stays at 1.
    ui().btCopy->click(); // disabled: nothing
    EXPECT_EQ(copied.count(), 1);
}

TEST_F(Showcase, FavouritesAndToolbar)
{
    // The panel enables and checks this action, and reads favourites from the set, through plain
    // pointers, so both must live while show runs.
    QAction favs;
    favs.setCheckable(true);
    std::unordered_set<char32_t> set{0x41};
    fPanel->favsAction = &favs;
    fPanel->favsSet = &set;
    show(0x41);
    EXPECT_TRUE(favs.isEnabled());
    EXPECT_TRUE(favs.isChecked());
    show(0x42);
    EXPECT_TRUE(favs.isEnabled());
    EXPECT_FALSE(favs.isChecked());
    // U+0378 has no record, so the favourites action is disabled.
    show(0x378);
    EXPECT_FALSE(favs.isEnabled()) << "no record";
    // A node whose value is one code point plus VS16 can still be a favourite, while the five-code
    // family node cannot and is also unchecked.
    fPanel->set(*findNode(U"\u2764\uFE0F"), checker, &fViewer, fontMatch());
    EXPECT_TRUE(favs.isEnabled()) << "a node of one code point";
    fPanel->set(*findNode(FAMILY), checker, &fViewer, fontMatch());
    EXPECT_FALSE(favs.isEnabled());
    EXPECT_FALSE(favs.isChecked());

    // The toolbar is made on the first call and the same object is returned afterwards, inside the
    // widget that holds the toolbar layout.
    auto bar = fPanel->toolbar();
    EXPECT_EQ(fPanel->toolbar(), bar);
    EXPECT_EQ(bar->parentWidget(), ui().layToolbar->parentWidget());

    // The button is disabled, yet a real mouse click still emits banged once.
    BangButton bang;
    bang.setEnabled(false);
    QSignalSpy banged(&bang, &BangButton::banged);
    bang.show();
    QTest::mouseClick(&bang, Qt::LeftButton);
    EXPECT_EQ(banged.count(), 1);
}

TEST(ShownObj, Accessors)
{
    // A default object holds nothing: the optional accessors are empty and forceCp throws
    // bad_variant_access, as reading the wrong alternative of a std::variant does.
    ShownObj obj;
    EXPECT_FALSE(obj.maybeCp());
    EXPECT_FALSE(obj.digCp());
    EXPECT_THROW(obj.forceCp(), std::bad_variant_access);
    obj.value = char32_t(0x41);
    EXPECT_EQ(*obj.maybeCp(), 0x41u);
    EXPECT_EQ(obj.digCp(), 0x41u);
    EXPECT_THROW(obj.forceNode(), std::bad_variant_access);
    // A node of a base character plus U+FE0E digs out its base, 0x263A, while a base plus a
    // combining mark has two real characters and gives nothing.
    uc::LibNode vs15{};
    vs15.value = U"\u263A\uFE0E";
    obj.value = &vs15;
    EXPECT_EQ(obj.digCp(), 0x263Au);
    uc::LibNode pair{};
    pair.value = U"\u0041\u0301";
    obj.value = &pair;
    EXPECT_FALSE(obj.digCp());
    // A null node pointer is one of the alternatives, and digCp returns empty for it.
    obj.value = static_cast<const uc::LibNode*>(nullptr);
    EXPECT_FALSE(obj.digCp());
}

///// Library tiles ////////////////////////////////////////////////////////////////////////////

TEST_F(Showcase, LibraryTile)
{
    WiLibCp tile;
    // The tile is given a size and shown, so clicks land inside its image and QTest delivers them.
    tile.resize(46, 62);
    tile.show();
    auto& t = *tile.form();
    QSignalSpy goes(&tile, &WiLibCp::goToCp);

    // Even the unassigned U+0378 gets a code link, which emits goToCp with the label and the code,
    // but its image keeps the arrow cursor.
    tile.setCp(0x378, fSets);
    EXPECT_TRUE(t.lbCode->text().contains(">0378</a>"));
    EXPECT_EQ(t.wiImage->cursor().shape(), Qt::ArrowCursor);
    emit t.lbCode->linkActivated("g");
    ASSERT_EQ(goes.count(), 1);
    EXPECT_EQ(goes[0][0].value<QWidget*>(), t.lbCode);
    EXPECT_EQ(goes[0][1].value<char32_t>(), 0x378u);

    // A real character gets a pointing-hand cursor, and a left click inside the image emits with
    // the image as the widget.
    tile.setCp(0x41, fSets);
    EXPECT_EQ(t.wiImage->cursor().shape(), Qt::PointingHandCursor);
    const QPoint inside = t.wiImage->rect().center();
    QTest::mouseClick(t.wiImage, Qt::LeftButton, {}, inside);
    ASSERT_EQ(goes.count(), 2);
    EXPECT_EQ(goes[1][0].value<QWidget*>(), t.wiImage);
    // A right click, and a left press released outside the image, both emit nothing.
    QTest::mouseClick(t.wiImage, Qt::RightButton, {}, inside);
    QTest::mousePress(t.wiImage, Qt::LeftButton, {}, inside);
    QTest::mouseRelease(t.wiImage, Qt::LeftButton, {}, QPoint(-5, -5));
    EXPECT_EQ(goes.count(), 2) << "a right click, or a release outside";

    // An empty tile shows dashes and ignores both its link and its image.
    tile.removeCp();
    EXPECT_EQ(t.lbCode->text(), "---");
    emit t.lbCode->linkActivated("g");
    QTest::mouseClick(t.wiImage, Qt::LeftButton, {}, inside);
    EXPECT_EQ(goes.count(), 2);
}

///// Font-support dialog //////////////////////////////////////////////////////////////////////

TEST_F(Showcase, FontSupport)
{
    FixedSource source;
    // In UTF-16 order 'A' (0x41) comes before 'D' (0x44), which comes before 'a' (0x61), so the
    // rows read Abc, DejaVu Sans, abc.
    source.families = {"abc", "DejaVu Sans", "Abc"};
    FmFontSupport dialog(nullptr, source);
    auto& d = *dialog.form();
    dialog.loadFrom(0x41);
    auto& model = dialog.fontModel();
    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(0), Qt::DisplayRole).toString(), "Abc") << "UTF-16 order";
    EXPECT_EQ(model.data(model.index(1), Qt::DisplayRole).toString(), "DejaVu Sans");
    EXPECT_EQ(model.data(model.index(2), Qt::DisplayRole).toString(), "abc");
    // A row past the end gives an invalid QVariant rather than a value.
    EXPECT_FALSE(model.data(model.index(3), Qt::DisplayRole).isValid());
    EXPECT_EQ(dialog.windowTitle(), "Fonts that have U+0041");
    EXPECT_EQ(d.lbSample->text(), "A");
    // The sample starts in the first row's family at 50 points, and choosing another row switches
    // it.
    EXPECT_EQ(d.lbSample->font().family(), "Abc");
    EXPECT_EQ(d.lbSample->font().pointSize(), 50);

    d.listFonts->setCurrentIndex(model.index(1));
    EXPECT_EQ(d.lbSample->font().family(), "DejaVu Sans");

    dialog.loadFrom(0x301);
    EXPECT_EQ(d.lbSample->text(), QString::fromUcs4(U"\u25CC\u0301", 2)) << "on a dotted circle";

    // With no family at all, the list and sample go empty but the title is still set for the new
    // code.
    source.families.clear();
    dialog.loadFrom(0x1F600);
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(d.lbSample->text(), "");
    EXPECT_EQ(dialog.windowTitle(), "Fonts that have U+1F600");

    // The title's format comes from a language file: printf directives are plain text, and
    // the result is cut to 199 bytes
    auto& entry = loc::dic.get("Prop.Os.FontsFor");
    const auto saved = entry.text;
    entry.text = u8"%s%n%x {1} " + std::u8string(300, u8'z');
    dialog.loadFrom(0x41);
    EXPECT_TRUE(dialog.windowTitle().startsWith("%s%n%x 0041 zzz"));
    EXPECT_EQ(dialog.windowTitle().toUtf8().size(), 199);
    entry.text = saved;
}

///// Popup forms //////////////////////////////////////////////////////////////////////////////

TEST_F(Showcase, CharCard)
{
    QWidget owner;
    pop::ClickMemory memory;
    FmPopupChar card(&owner, memory);
    // The card is parented to the owner and shares its click memory.
    card.setCp(cp(0x41), fSets, checker, {});
    EXPECT_EQ(card.code(), 0x41u);
    // For A the VS16 row and the sample's title are hidden; the card still shows its code link and
    // the find-block and copy texts.
    EXPECT_FALSE(card.lbCopyVs16()->isVisibleTo(&card));
    EXPECT_FALSE(card.form()->wiSample->form()->lbSampleTitle->isVisibleTo(&card));
    EXPECT_TRUE(card.lbCode()->text().contains(">0041</a>"));
    EXPECT_TRUE(card.lbToBlocks()->text().contains(loc::textQ("Main.Local.FindBlk")));
    EXPECT_TRUE(card.lbCopy()->text().contains(loc::textQ("Main.Local.Copy")));

    // The text-default smiley shows the VS16 row, yet the card still hides the to-library title;
    // switching back to A hides the row again.
    card.setCp(cp(0x263A), fSets, checker, {});
    EXPECT_TRUE(card.lbCopyVs16()->isVisibleTo(&card));
    EXPECT_TRUE(card.lbCopyVs16()->text().contains(loc::textQ("Main.Popup.CopyVs16")));
    EXPECT_FALSE(card.form()->wiSample->form()->lbSampleTitle->isVisibleTo(&card))
        << "no to-library link";
    card.setCp(cp(0x41), fSets, checker, {});
    EXPECT_FALSE(card.lbCopyVs16()->isVisibleTo(&card));

    // A plain click on the description closes the card
    card.popupAtAbs(&owner, {10, 10, 20, 20});
    ASSERT_TRUE(card.isVisible());
    auto text = card.lbText();
    // The click lands 2 px inside the label's bottom-right corner.
    QTest::mouseClick(text, Qt::LeftButton, {}, QPoint(text->width() - 2, text->height() - 2));
    EXPECT_FALSE(card.isVisible());

    // The background and border colours go straight into the label's style sheet.
    FmPopup popup(&owner, memory, "LightYellow", "black");
    EXPECT_EQ(popup.label()->styleSheet(),
              "QLabel { background-color: LightYellow; padding: 10px; border: 1px solid black }");
    // setText returns the popup itself, so calls can be chained.
    EXPECT_EQ(&popup.setText("x"), &popup);
}

///// Screenshots //////////////////////////////////////////////////////////////////////////////

void saveAtDpr2(QWidget& w, const QString& name)
{
    // Images go to a screenshots folder beside the test executable; mkpath creates it when
    // missing.
    const QString folder = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(folder);
    QApplication::processEvents(); // the layout follows new texts on a posted request
    // Twice the widget size at ratio 2 keeps logical coordinates unchanged, so a 200×160 widget
    // gives a 400×320 image.
    QPixmap pixmap(w.size() * 2);
    pixmap.setDevicePixelRatio(2);
    // The fill gives any area that render leaves unpainted the window colour instead of
    // uninitialised pixels.
    pixmap.fill(w.palette().color(QPalette::Window));
    w.render(&pixmap);
    EXPECT_TRUE(pixmap.save(folder + "/" + name + ".png")) << name.toStdString();
}

// A mark sits on a dotted circle, not on a box, where the family chosen for the mark lacks the
// circle (the main family here, Caladea, has the marks and no U+25CC)
TEST_F(Showcase, OsStyleMarksOnDottedCircle)
{
    // Caladea is the main family, so each mark is looked up there before any other family.
    FontMatch match(QStringLiteral("Caladea"));
    WiOsStyle os;
    os.resize(200, 160);
    auto& s = *os.form();
    for (char32_t code : {U'\u0300', U'\u0301'}) {
        os.setCp(cp(code), match);
        // The code in hex labels messages and file names, e.g. "300" for U+0300.
        const auto where = QString::number(uint32_t(code), 16).toStdString();
        EXPECT_TRUE(s.lbOsTitle->text().contains(">Caladea</a>")) << where;
        // Laying out the label's text with its own font shows which glyphs Qt really picks.
        QTextLayout layout(s.lbOs->text(), s.lbOs->font());
        layout.beginLayout();
        layout.createLine();
        layout.endLayout();
        // Glyph 0 is the missing-glyph box, so every index must be nonzero, and exactly two
        // glyphs, circle and mark, must appear.
        int nGlyphs = 0;
        for (auto& run : layout.glyphRuns()) {
            for (auto glyph : run.glyphIndexes()) {
                EXPECT_NE(0u, glyph) << where << " in " << run.rawFont().familyName().toStdString();
                ++nGlyphs;
            }
        }
        EXPECT_EQ(2, nGlyphs) << where;
        saveAtDpr2(os, QStringLiteral("os-mark-%1").arg(QString::fromStdString(where)));
    }
}

// Pixels of the widget that differ from its background, drawn at device pixel ratio 2
int nInkPixels(QWidget& w)
{
    // Pending layout requests are handled first so the size and text are current before the widget
    // is drawn.
    QApplication::processEvents();
    QImage image(w.size() * 2, QImage::Format_ARGB32);
    image.setDevicePixelRatio(2);
    // The image starts in the background-role colour and render draws only the children, without
    // the window background, so every differing pixel is ink.
    const QColor background = w.palette().color(w.backgroundRole());
    image.fill(background);
    w.render(&image, {}, {}, QWidget::DrawChildren);
    int n = 0;
    // Counts device pixels, so a 100×50 widget is checked over 200×100, up to 20,000 pixels.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != background)
                ++n;
    return n;
}

// No installed font has Thaana: the tofu demonstration shows a box, whichever family the
// system maps the tofu font to, and the program's own box where no family draws one
TEST_F(Showcase, OsStyleTofuIsVisible)
{
    WiOsStyle os;
    os.resize(200, 160);
    os.show();
    auto& s = *os.form();
    // Thaana at U+0780 must take the tofu path; the assertion stops the test when an installed
    // family has it.
    os.setCp(cp(0x780), fontMatch());
    ASSERT_TRUE(s.lbOsTitle->text().contains("href='pt:tofu'"))
        << "an installed family has Thaana: " << s.lbOsTitle->text().toStdString();
    saveAtDpr2(os, QStringLiteral("os-tofu-0780"));
    // More than 100 differing pixels means the box is really visible in whatever family the tofu
    // font maps to.
    EXPECT_GT(nInkPixels(*s.lbOs), 100) << "family " << s.lbOs->font().family().toStdString();

    // With an empty tofu family the label drops its text and draws the program's own box as a
    // pixmap.
    os.setTofuFamily({});
    os.setCp(cp(0x780), fontMatch());
    saveAtDpr2(os, QStringLiteral("os-tofu-drawn"));
    EXPECT_TRUE(s.lbOs->text().isEmpty());
    EXPECT_GT(nInkPixels(*s.lbOs), 100) << "the drawn box";
    // A thin upright box, taller than wide
    ASSERT_FALSE(s.lbOs->pixmap().isNull());
    const QImage box = s.lbOs->pixmap().toImage();
    // The ink rectangle is the union of the 1×1 rectangles of every pixel with nonzero alpha.
    QRect ink;
    for (int y = 0; y < box.height(); ++y)
        for (int x = 0; x < box.width(); ++x)
            if (qAlpha(box.pixel(x, y)) > 0)
                ink |= QRect(x, y, 1, 1);
    EXPECT_GT(ink.height(), ink.width());
    // A transparent centre shows the box is an outline, not a filled block.
    EXPECT_EQ(qAlpha(box.pixel(ink.center())), 0) << "hollow";

    // Back to a character: the text again
    os.setCp(cp(0x41), fontMatch());
    EXPECT_EQ(s.lbOs->text(), "A");
    EXPECT_TRUE(s.lbOs->pixmap().isNull());
}

// Families that leave glyph 0 empty, or have the demonstration's character, are passed over
TEST_F(Showcase, TofuFamily)
{
    QFont tofuFont;
    // Merging is off, so each raw font below comes from the named family only and not from a
    // fallback.
    tofuFont.setStyleStrategy(QFont::NoFontMerging);
    // The tofu font's family here first, then every installed one
    QStringList families{QString::fromUtf8(uc::sysFamiliesFor("Times New Roman"))};
    for (auto& fn : fontMatch().allFonts())
        families.append(fn->family);
    const QString found = findTofuFamily(tofuFont, families);
    ASSERT_FALSE(found.isEmpty()) << "no installed family draws glyph 0";
    RecordProperty("family", found.toStdString());
    // Every family listed before the one found must fail the test: either its glyph 0 is empty or
    // it has U+11EE0.
    for (auto& family : families) {
        QFont font = tofuFont;
        font.setFamilies({family});
        const QRawFont raw = QRawFont::fromFont(font);
        const bool drawsBox = !raw.pathForGlyph(0).isEmpty() && !raw.supportsCharacter(0x11EE0u);
        if (family == found)
            break;
        EXPECT_FALSE(drawsBox) << family.toStdString() << " before " << found.toStdString();
    }
    // An empty list gives an empty result.
    EXPECT_TRUE(findTofuFamily(tofuFont, {}).isEmpty());
}

TEST_F(Showcase, Screenshots)
{
    struct Shown
    {
        const char* name;
        std::u32string_view value; // a node when longer than one code point
    };
    const Shown items[]{
        {"0041", U"A"},      {"family", FAMILY},       {"0600", U"\u0600"},
        {"1820", U"\u1820"}, {"13000", U"\U00013000"},
    };
    // The light palette is saved so the dark pass can restore it at its end.
    const QPalette light = QApplication::palette();
    for (bool isDark : {false, true}) {
        if (isDark) {
            dark::forceOn();
            QApplication::setPalette(dark::makeDarkPalette(dark::Setting::DARK));
        }
        const char* look = isDark ? "dark" : "light";
        {
            // The showcase and browser are parented to the page, so the layout sizes them and both
            // are deleted with it.
            QWidget page;
            auto layout = new QVBoxLayout(&page);
            auto showcase = new WiShowcase(&page);
            auto browser = new QTextBrowser(&page);
            layout->addWidget(showcase);
            layout->addWidget(browser);
            page.resize(640, 600);
            page.show();
            showcase->translateMe();
            for (auto& item : items) {
                // Single code points go through the code-point overload with the style settings,
                // longer values through their library node.
                if (item.value.size() == 1)
                    showcase->set(item.value[0], checker, browser, fontMatch(), fSets);
                else
                    showcase->set(*findNode(item.value), checker, browser, fontMatch());
                saveAtDpr2(page, QStringLiteral("showcase-%1-%2").arg(item.name, look));
            }
        }
        {
            // The card gets a large owner and its size hint via adjustSize before it is rendered.
            QWidget owner;
            owner.resize(800, 800);
            pop::ClickMemory memory;
            FmPopupChar card(&owner, memory);
            card.setCp(cp(0x263A), fSets, checker, {});
            card.adjustSize();
            saveAtDpr2(card, QStringLiteral("card-263A-%1").arg(look));
        }
        // Dark mode and the palette are reset so later tests start in the light look.
        if (isDark) {
            dark::forceOff();
            QApplication::setPalette(light);
        }
    }
}

} // namespace
