// A seeded random walk of a user's steps in the window's search line: typing, pastes with and
// without lone halves of pairs and across the bound, input-method commits and compositions,
// selections, clicks, drops, undo and redo by keys and menu. After every step the cursor and
// selection stand inside the text on whole characters, the text holds at most the bound, no cursor
// move changes it, and no half of a pair stands alone but those the steps put in.
//
// GLYPHARY_WALK_FIRST_SEED, GLYPHARY_WALK_SEEDS and GLYPHARY_WALK_STEPS set how far it walks;
// GLYPHARY_WALK_TRACE prints every step from the one it names.

#include "app/FmMain.h"

#include "ui_FmMain.h"

#include "Compose.h"
#include "EnglishLoaded.h"
#include "OpenWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string_view>

namespace {

// The halves a step may put in alone; the emoji's halves never stand alone
constexpr char16_t USER_HIGH = 0xDBFF;
constexpr char16_t USER_LOW = 0xDC00;

int envOr(const char* name, int fallback)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok ? value : fallback;
}

bool isInsidePair(const QString& text, qsizetype pos)
{
    return pos > 0 && pos < text.size() && text[pos - 1].isHighSurrogate() &&
           text[pos].isLowSurrogate();
}

// A lone half that no step put in
qsizetype strayHalf(const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool paired =
            (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) ||
            (c.isLowSurrogate() && i > 0 && text[i - 1].isHighSurrogate());
        if (c.isSurrogate() && !paired && c != QChar(USER_HIGH) && c != QChar(USER_LOW))
            return i;
    }
    return -1;
}

class SearchLineWalk : public EnglishLoaded
{
protected:
    std::unique_ptr<FmMain> fWindow;

    void SetUp() override
    {
        EnglishLoaded::SetUp();
        fWindow = openMainWindow();
        QApplication::setActiveWindow(fWindow.get());
        EXPECT_TRUE(QTest::qWaitForWindowActive(fWindow.get()));
    }
    void TearDown() override { fWindow.reset(); }
};

TEST_F(SearchLineWalk, EveryStepKeepsTheLineWhole)
{
    auto edit = fWindow->form().edSearch->searchEdit();
    edit->setFocus();
    const int max = SearchCombo::MAX_LENGTH;
    const QString smile = QString::fromUcs4(U"\U0001F600");
    const QString thumb = QString::fromUcs4(U"1\U0001F44D\U0001F3FD");
    const QString high(QChar{USER_HIGH}), low(QChar{USER_LOW});
    const QStringList pieces{"a",        "xy", smile, smile + "xy", thumb,           "汉字",
                             "にほんご", " ",  high,  low,          "a" + high + "b"};
    const int firstSeed = envOr("GLYPHARY_WALK_FIRST_SEED", 1);
    const int nSeeds = envOr("GLYPHARY_WALK_SEEDS", 2);
    const int nSteps = envOr("GLYPHARY_WALK_STEPS", 500);
    for (int seed = firstSeed; seed < firstSeed + nSeeds; ++seed) {
        std::mt19937 random(seed);
        const auto pick = [&random](int n) {
            return std::uniform_int_distribution<int>(0, n - 1)(random);
        };
        // Every other seed pastes and commits lone halves too: the last pieces
        const auto nPieces = int(seed % 2 == 0 ? pieces.size() : pieces.size() - 3);
        const auto piece = [&] { return pieces[pick(nPieces)]; };
        // Up to past the bound: pieces, or one piece many times
        const auto text = [&] {
            QString r;
            switch (pick(4)) {
            case 0:
                return piece().repeated(200 + pick(1200));
            case 1:
                for (int i = 0, n = 1 + pick(5); i < n; ++i)
                    r += piece();
                return r;
            default:
                return piece();
            }
        };
        bool composing = false;
        const auto im = [&](const QString& preedit, const QString& commit) {
            compose(edit, preedit, commit);
            composing = !preedit.isEmpty();
        };
        const auto key = [edit](Qt::Key k, Qt::KeyboardModifiers m = {}) {
            QTest::keyClick(edit, k, m);
        };
        const auto menu = [edit](const char* entry) {
            std::unique_ptr<QMenu> m(edit->createStandardContextMenu());
            for (auto action : m->actions())
                if (action->text().startsWith(entry) && action->isEnabled())
                    action->trigger();
        };
        const auto xIn = [&] { return edit->contentsRect().left() + pick(edit->width()); };
        struct Kind
        {
            const char* name;
            bool isMove; // moves the cursor and edits nothing
            std::function<void()> step;
            // An input method that composes takes a key for itself, but for undo and redo,
            // which it passes on (as ibus-anthy does)
            bool isKey = true;
        };
        const std::vector<Kind> kinds{
            {"type", false, [&] { QTest::keyClicks(edit, QString(QChar('a' + pick(26)))); }},
            {"type 汉", false,
             [&] {
                 QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, "汉");
                 QApplication::sendEvent(edit, &press);
             }},
            {"paste", false,
             [&] {
                 QApplication::clipboard()->setText(text());
                 key(Qt::Key_V, Qt::ControlModifier);
             }},
            {"drop", false,
             [&] {
                 auto data = std::make_unique<QMimeData>();
                 data->setText(text());
                 const QPoint at(xIn(), edit->height() / 2);
                 QDragEnterEvent enter(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
                 QApplication::sendEvent(edit, &enter);
                 QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, {});
                 QApplication::sendEvent(edit, &drop);
                 composing = false;
             },
             false},
            {"commit", false, [&] { im({}, text()); }, false},
            {"compose", false, [&] { im(pick(2) ? "ni" : "にほんご", {}); }, false},
            {"commit and compose", false, [&] { im("n", piece()); }, false},
            {"cancel", false, [&] { im({}, {}); }, false},
            {"Backspace", false, [&] { key(Qt::Key_Backspace); }},
            {"Delete", false, [&] { key(Qt::Key_Delete); }},
            {"undo", false, [&] { key(Qt::Key_Z, Qt::ControlModifier); }, false},
            {"redo", false, [&] { key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); },
             false},
            {"Ctrl+Y", false, [&] { key(Qt::Key_Y, Qt::ControlModifier); }, false},
            {"menu undo", false, [&] { composing ? void() : menu("&Undo"); }, false},
            {"menu redo", false, [&] { composing ? void() : menu("&Redo"); }, false},
            {"Left", true, [&] { key(Qt::Key_Left); }},
            {"Right", true, [&] { key(Qt::Key_Right); }},
            {"Home", true, [&] { key(Qt::Key_Home); }},
            {"End", true, [&] { key(Qt::Key_End); }},
            {"Shift+Left", true, [&] { key(Qt::Key_Left, Qt::ShiftModifier); }},
            {"Shift+Right", true, [&] { key(Qt::Key_Right, Qt::ShiftModifier); }},
            {"Shift+Home", true, [&] { key(Qt::Key_Home, Qt::ShiftModifier); }},
            {"select all", true, [&] { edit->selectAll(); }, false},
            {"click", true,
             [&] {
                 QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(xIn(), edit->height() / 2));
             },
             false},
        };
        edit->clear();
        im({}, {});
        for (int i = 0; i < nSteps; ++i) {
            const Kind* chosen = &kinds[pick(int(kinds.size()))];
            while (composing && chosen->isKey)
                chosen = &kinds[pick(int(kinds.size()))];
            const Kind& kind = *chosen;
            const QString before = edit->text();
            const int cursorBefore = edit->cursorPosition();
            const bool wasComposing = composing;
            kind.step();
            const QString now = edit->text();
            const int cursor = edit->cursorPosition();
            // Qt ends a composition when it moves the cursor; a click on it moves nothing
            if (kind.isMove && !(kind.name == std::string_view("click") && cursor == cursorBefore))
                composing = false;
            if (i >= envOr("GLYPHARY_WALK_TRACE", nSteps))
                std::printf(
                    "%d %s: %d→%d units, cursor %d→%d, sel %d+%d, %s\n", i, kind.name,
                    int(before.size()), int(edit->text().size()), cursorBefore,
                    edit->cursorPosition(), edit->selectionStart(),
                    int(edit->selectedText().size()),
                    QString(edit->text().left(12).toUtf8().toHex(' ')).toUtf8().constData());
            const auto where = [&] {
                return testing::Message() << "seed " << seed << ", step " << i << " (" << kind.name
                                          << (wasComposing ? ", composing" : "") << ")";
            };
            ASSERT_LE(now.size(), max) << where();
            ASSERT_TRUE(cursor >= 0 && cursor <= now.size()) << where() << ": cursor " << cursor;
            ASSERT_FALSE(isInsidePair(now, cursor)) << where() << ": cursor " << cursor;
            if (edit->hasSelectedText()) {
                const int start = edit->selectionStart(), end = edit->selectionEnd();
                ASSERT_TRUE(start >= 0 && end <= now.size()) << where();
                ASSERT_FALSE(isInsidePair(now, start) || isInsidePair(now, end)) << where();
            }
            ASSERT_EQ(strayHalf(now), -1) << where();
            ASSERT_FALSE(now.contains(QChar(0))) << where();
            if (kind.isMove) {
                ASSERT_EQ(now, before) << where();
            }
        }
    }
}

} // namespace
