// Tofu statistics and the plural-rule debugger over the real tables and languages.

#include "qa/FmDebugPlural.h"
#include "qa/FmTofuStats.h"
#include "../draw/DrawFixture.h"
#include "draw/routines.h"
#include "loc/LocList.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QKeyEvent>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <tuple>

namespace {

// The drawing fixture supplies svgChecker, which the dialog needs to classify code points.
class TofuStats : public DrawFixture
{
};

// Reads a cell's display value as an int. An empty or non-numeric cell gives 0, as QVariant::toInt
// does.
int cell(const QAbstractItemModel& m, int row, int col)
{
    return m.data(m.index(row, col), Qt::DisplayRole).toInt();
}

} // namespace

TEST_F(TofuStats, CountsAddUpAndListIsReadOnly)
{
    FmTofuStats dialog(nullptr, svgChecker());
    auto& m = dialog.model();
    auto& rows = m.allRows();
    ASSERT_GE(rows.size(), 5u);
    EXPECT_EQ(rows[0].name, "All");
    const auto& all = rows[0].counter;
    // The "All" row counts every code point in the tables, and column 0 shows its total.
    EXPECT_EQ(all.total(), static_cast<int>(uc::N_CPS));
    EXPECT_EQ(cell(m, 0, 0), all.total());
    EXPECT_EQ(m.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Custom-drawn");
    EXPECT_EQ(m.headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), "All");

    // Groups with their version rows, planes, blocks: each family sums to "All"
    std::map<std::string, tofu::Counter> sums;
    std::string family, group;
    // Holds the current group's tofu count and the running sum of its version rows. They are
    // compared when the next group starts and once more after the loop.
    int groupTofu = 0, versionTofu = 0;
    auto add = [](tofu::Counter& to, const tofu::Counter& c) {
        to.nCustom += c.nCustom, to.nGood += c.nGood, to.nTofu += c.nTofu;
    };
    // Each row after "All" is classified by its name. Every non-version row is added to its
    // family's sum, so each family can be checked against "All".
    for (size_t i = 1; i < rows.size(); ++i) {
        auto name = rows[i].name.toStdString();
        auto& c = rows[i].counter;
        if (name == "CJK" || name == "Non-CJK ideo" || name == "Rest") {
            EXPECT_EQ(groupTofu, versionTofu) << "versions of " << group;
            group = name, groupTofu = c.nTofu, versionTofu = 0;
            family = "groups";
        } else if (name.starts_with("-- v") || name.starts_with("-- e")) {
            EXPECT_GT(c.nTofu, 0);
            versionTofu += c.nTofu;
            continue;
        } else if (name.starts_with("Plane ")) {
            family = "planes";
            EXPECT_GT(c.total(), 0);
        } else {
            // A block row must have tofu. Column 4 shows its first tofu code point in hex, so
            // "1E030" reads back as 0x1E030.
            family = "blocks";
            EXPECT_GT(c.nTofu, 0) << name;
            EXPECT_EQ(m.data(m.index(int(i), 4), Qt::DisplayRole).toString().toUInt(nullptr, 16),
                      unsigned(c.firstTofu));
        }
        add(sums[family], c);
    }
    EXPECT_EQ(groupTofu, versionTofu) << "versions of " << group;
    // Groups and planes both cover every code point. Blocks are compared on tofu only, because
    // only blocks with tofu are listed.
    EXPECT_EQ(sums["groups"].total(), all.total());
    EXPECT_EQ(sums["groups"].nTofu, all.nTofu);
    EXPECT_EQ(sums["planes"].total(), all.total());
    EXPECT_EQ(sums["planes"].nCustom, all.nCustom);
    EXPECT_EQ(sums["blocks"].nTofu, all.nTofu);
    std::printf("tofu: %d of %d, custom %d\n", all.nTofu, all.total(), all.nCustom);

    auto memo = &dialog.memo();
    const auto text = memo->toPlainText();
    // The memo lists one tofu code point per line, so its newline count equals the tofu count.
    EXPECT_EQ(text.count('\n'), all.nTofu);
    // With no tofu, the tofu columns of "All" hold no value rather than zero.
    if (all.nTofu == 0) {
        EXPECT_FALSE(m.data(m.index(0, 3), Qt::DisplayRole).isValid());
        EXPECT_FALSE(m.data(m.index(0, 4), Qt::DisplayRole).isValid());
    }
    // Typing a letter, Backspace and both Enter keys must leave the read-only memo unchanged.
    for (auto [key, chars] : {std::pair{Qt::Key_A, "a"},
                              {Qt::Key_Backspace, "\b"},
                              {Qt::Key_Return, "\r"},
                              {Qt::Key_Enter, "\r"}}) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, chars);
        QApplication::sendEvent(memo, &press);
    }
    EXPECT_EQ(memo->toPlainText(), text);
    EXPECT_FALSE(memo->canPaste() && memo->toPlainText() != text);

    // Deleting and cutting a selection change nothing either; copying still works
    dialog.show();
    // Known text gives a non-empty selection and exact results to compare.
    memo->setPlainText("1E030\n1E031\n");
    memo->selectAll();
    for (auto [key, modifiers, chars] : {std::tuple{Qt::Key_Delete, Qt::NoModifier, "\x7f"},
                                         {Qt::Key_X, Qt::ControlModifier, "\x18"},
                                         {Qt::Key_Delete, Qt::ShiftModifier, "\x7f"}}) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, chars);
        QApplication::sendEvent(memo, &press);
        EXPECT_EQ(memo->toPlainText(), "1E030\n1E031\n") << key;
    }
    // Clearing the clipboard first ensures its text comes from this copy.
    QApplication::clipboard()->clear();
    QKeyEvent copy(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, "\x03");
    QApplication::sendEvent(memo, &copy);
    EXPECT_EQ(QApplication::clipboard()->text(), "1E030\n1E031\n");
    // Return goes to the dialog, which closes
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(memo, &enter);
    EXPECT_FALSE(dialog.isVisible());
    memo->setPlainText(text);

    // A second opening while shown does nothing
    dialog.show();
    // exec must return 0 straight away; if it started a modal loop, the test would hang here.
    EXPECT_EQ(dialog.exec(), 0);
    dialog.hide();
    // Screenshots go under the runtime folder. mkpath also succeeds when the folder already
    // exists.
    QDir().mkpath(QString(GLYPHARY_RUNTIME_DIR) + "/screenshots");
    dialog.grab().save(QString(GLYPHARY_RUNTIME_DIR) + "/screenshots/tofu_stats.png");
}

TEST(PluralDebugger, RowsAndChannelsOfCurrentLanguage)
{
    // The static makes the languages be collected once per process, however often the test runs.
    static const bool collected = [] {
        loc::allLangs.collect(GLYPHARY_RUNTIME_DIR);
        return !loc::allLangs.empty();
    }();
    ASSERT_TRUE(collected);
    FmDebugPlural dialog(nullptr);
    auto& m = dialog.model();

    // Nothing loaded: the numbers alone
    ASSERT_EQ(loc::currLang, nullptr);
    dialog.prepare();
    // 102 rows hold the numbers 0 to 101; with no current language, only the number column exists.
    EXPECT_EQ(m.rowCount(), 102);
    EXPECT_EQ(m.columnCount(), 1);

    auto english = loc::allLangs.byIso("en", INT_MIN);
    ASSERT_NE(english, nullptr);
    english->forceLoad();
    dialog.prepare();
    const int nChannels = static_cast<int>(english->ordChannels.size());
    ASSERT_GE(nChannels, 1);
    EXPECT_EQ(m.rowCount(), 102);
    EXPECT_EQ(m.columnCount(), 2 + nChannels);
    EXPECT_EQ(m.headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "Number");
    EXPECT_EQ(m.headerData(1, Qt::Horizontal, Qt::DisplayRole).toString(), "Cardinal");
    EXPECT_EQ(m.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "ord");
    EXPECT_EQ(m.headerData(2 + nChannels, Qt::Horizontal, Qt::DisplayRole).toString(), "???");
    EXPECT_FALSE(m.headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());
    EXPECT_EQ(dialog.treePlural->currentIndex(), m.index(0, 0));

    // English rules: cardinal "one" only for 1. Ordinals take st, nd and rd by last digit, but
    // teens such as 11 and 12 take th.
    struct Case
    {
        int n;
        const char* cardinal;
        const char* ord;
    } cases[] = {
        {0, "other", "0th"},   {1, "one", "1st"},       {2, "other", "2nd"},
        {3, "other", "3rd"},   {11, "other", "11th"},   {12, "other", "12th"},
        {21, "other", "21st"}, {100, "other", "100th"}, {101, "other", "101st"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.n);
        EXPECT_EQ(m.data(m.index(c.n, 0), Qt::DisplayRole).toInt(), c.n);
        EXPECT_EQ(m.data(m.index(c.n, 1), Qt::DisplayRole).toString(), c.cardinal);
        EXPECT_EQ(m.data(m.index(c.n, 2), Qt::DisplayRole).toString(), c.ord);
    }

    // Another language without ordinal channels: the columns follow at the next opening
    for (auto& lang : loc::allLangs) {
        if (lang->ordChannels.empty()) {
            lang->forceLoad();
            dialog.prepare();
            EXPECT_EQ(m.columnCount(), 2);
            break;
        }
    }
    dialog.treePlural->resize(300, 400);
    dialog.grab().save(QString(GLYPHARY_RUNTIME_DIR) + "/screenshots/plural_debugger.png");
    // Makes English current again instead of whichever language the loop loaded.
    english->forceLoad();
}
