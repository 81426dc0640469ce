/*
 * Tests the Qt side of localisation against the shared dictionary loc::dic. formName drops one
 * leading "Fm" or "Wi" from a class name. translateMe builds keys from that name, then ".Ui.",
 * then the object name. An optional ":property" suffix picks the property to set, actions sit
 * under an "actions." segment, and tab pages take ":at". Each test refills the dictionary through
 * setDic, so no test depends on entries left by another. Translation only reads the dictionary,
 * and a missing key leaves the text the form set itself.
 */
#include "loc/LocQt.h"

#include "loc/LocDic.h"
#include "FmSample.h"

#include <gtest/gtest.h>

namespace {

// Rebuilds the global dictionary from exactly the given pairs. Every test calls it first, because
// loc::dic is shared across tests.
void setDic(std::initializer_list<std::pair<std::string_view, std::u8string_view>> entries)
{
    loc::loadIni(loc::dic, {}); // empties it
    for (auto [key, text] : entries)
        loc::dic.add(key, std::u8string(text));
}

} // namespace

TEST(LocQt, FormNameDropsStandardPrefix)
{
    struct Case
    {
        std::string_view className, expected;
    };
    // Only one prefix is dropped, and a bare prefix stays whole: "FmWiX" gives "WiX", while "Fm"
    // and "Wi" stay as they are.
    constexpr Case cases[]{
        {"FmMain", "Main"}, {"WiShowcase", "Showcase"}, {"Fm", "Fm"},
        {"Wi", "Wi"},       {"MyForm", "MyForm"},       {"FmWiX", "WiX"},
    };
    for (auto& c : cases)
        EXPECT_EQ(loc::formName(c.className), c.expected) << c.className;
}

TEST(LocQt, TranslatesByObjectName)
{
    // The last entry lacks the "actions." segment, so its text must not reach acRun. The expected
    // "Run" shows that actions are looked up only under "actions.".
    setDic({
        {"Sample.Ui.:windowTitle", u8"Sample window"},
        {"Sample.Ui.btGo", u8"Go"},
        {"Sample.Ui.btGo:toolTip", u8"Start it"},
        {"Sample.Ui.grpFont", u8"Font"},
        {"Sample.Ui.lbInner", u8"Inner ✓"},
        {"Sample.Ui.actions.acRun", u8"Run"},
        {"Sample.Ui.actions.acRun:toolTip", u8"Run it"},
        {"Sample.Ui.tabOne:at", u8"First"},
        {"Sample.Ui.acRun", u8"wrong prefix for an action"},
    });
    FmSample form;
    form.translateMe();
    EXPECT_EQ(form.windowTitle(), "Sample window");
    EXPECT_EQ(form.btGo->text(), "Go");
    EXPECT_EQ(form.btGo->toolTip(), "Start it");
    EXPECT_EQ(form.grpFont->title(), "Font");
    EXPECT_EQ(form.lbInner->text(), QString::fromUtf8("Inner ✓")); // below an unnamed widget
    EXPECT_EQ(form.acRun->text(), "Run");
    EXPECT_EQ(form.acRun->toolTip(), "Run it");
    EXPECT_EQ(form.tabs->tabText(0), "First");
    EXPECT_EQ(form.tabs->tabText(1), "{two}"); // unnamed page
}

TEST(LocQt, MissingKeysKeepTexts)
{
    setDic({});
    FmSample form;
    form.translateMe();
    EXPECT_EQ(form.windowTitle(), "[title]");
    EXPECT_EQ(form.btGo->text(), "[btGo]");
    EXPECT_EQ(form.btGo->toolTip(), "{tip}");
    EXPECT_EQ(form.tabs->tabText(0), "{one}");
    // Retranslation only looks up
    EXPECT_EQ(loc::dic.getIf("Sample.Ui.btGo"), nullptr);

    // A key missed earlier by get() exists with its bracketed text and is applied
    loc::dic.get("Sample.Ui.btGo");
    form.translateMe();
    EXPECT_EQ(form.btGo->text(), "[Sample.Ui.btGo]");
}

TEST(LocQt, PropertyByPrefixAndSuffix)
{
    setDic({{"Sample.Ui.btGo:whatsThis", u8"Help"}});
    QPushButton bt;
    EXPECT_TRUE(loc::translateProperty(&bt, "Sample.Ui.", "btGo:whatsThis", "whatsThis"));
    EXPECT_EQ(bt.whatsThis(), "Help");
    // There is no key "Sample.Ui.btStop", so translateProperty reports false.
    EXPECT_FALSE(loc::translateProperty(&bt, "Sample.Ui.", "btStop", "text"));
}

TEST(LocQt, FormOfOtherTypeIsLeftAlone)
{
    // Derives from Form<FmSample> but is no FmSample
    struct Imposter : public QWidget, public loc::Form<FmSample>
    {
    };
    // Both an FmSample key and an Imposter key are present, yet the title stays "own". Neither is
    // applied to an object that is not really an FmSample.
    setDic({{"Sample.Ui.:windowTitle", u8"Sample window"}, {"Imposter.Ui.:windowTitle", u8"X"}});
    Imposter imp;
    imp.setObjectName("imp");
    imp.setWindowTitle("own");
    imp.translateMe();
    EXPECT_EQ(imp.windowTitle(), "own");
}
