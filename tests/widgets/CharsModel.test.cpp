// The all-characters model over the real database: rows, headers, cells, colours, the
// highlight host.

#include <QApplication>
#include <QBrush>
#include <QSignalSpy>
#include <QWidget>
#include <gtest/gtest.h>

#include "CharsModelFixture.h"
#include "uc/UcTables.h"
#include "widgets/CharsModel.h"
#include "skin/i_DarkMode.h"

namespace {

// The host is made in the constructor, which gtest runs before SetUp, so the fixture's model is
// built with it and registers as the host's first client.
class CharsModelTest : public CharsModelFixture
{
protected:
    CharsModelTest() { fHost = dumb::Sp<HighlightHost>(new HighlightHost); }

    // Tests that switch dark mode on also switch it off themselves, but this reset also runs after
    // a failed expectation, so later tests never start dark.
    void TearDown() override { dark::forceOff(); }

    // Checks that the returned cell really holds the code asked for, so a code that maps to
    // another cell (a collapsed one, say) fails here rather than silently testing a neighbour.
    QModelIndex at(char32_t code) const
    {
        auto index = fModel->indexOf(code);
        EXPECT_EQ(fModel->charAt(index).code, code) << std::hex << unsigned(code);
        return index;
    }

    QVariant background(char32_t code) const { return at(code).data(Qt::BackgroundRole); }
};

TEST_F(CharsModelTest, Headers)
{
    // Rows hold 8 codes starting at a multiple of 8, so column c holds codes whose last hex digit
    // is c or c+8: column 2 is "2a".
    const char* columns[]{"08", "19", "2a", "3b", "4c", "5d", "6e", "7f"};
    for (int c = 0; c < 8; ++c)
        EXPECT_EQ(fModel->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(), columns[c]);
    // Column 8 is past the last column, and tooltips have no header text.
    EXPECT_FALSE(fModel->headerData(8, Qt::Horizontal, Qt::DisplayRole).isValid());
    EXPECT_FALSE(fModel->headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());

    // A row's label is its first code in lowercase hex, padded to at least four digits: 0x1A sits
    // in the row from 0x18, so "0018"; 0x1F600 keeps its five digits.
    const auto rowLabel = [this](char32_t code) {
        return fModel->headerData(at(code).row(), Qt::Vertical, Qt::DisplayRole).toString();
    };
    EXPECT_EQ(fModel->headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), "0000");
    EXPECT_EQ(rowLabel(0x1A), "0018");
    EXPECT_EQ(rowLabel(0xFFFD), "fff8");
    EXPECT_EQ(rowLabel(0x1F600), "1f600");
    EXPECT_EQ(rowLabel(0xE01EF), "e01e8");
    // Both one past the last row and a negative row give no label.
    EXPECT_FALSE(fModel->headerData(fModel->rowCount(), Qt::Vertical, Qt::DisplayRole).isValid());
    EXPECT_FALSE(fModel->headerData(-1, Qt::Vertical, Qt::DisplayRole).isValid());
}

// Collapsed, the count follows which blocks our block table marks collapsible (26 of them)
TEST_F(CharsModelTest, RowCounts)
{
    EXPECT_EQ(fModel->rowCount(), 4'300);
    // The flag is read by build(), so each change is followed by a rebuild before counting.
    fModel->isCjkCollapsed = false;
    fModel->build();
    EXPECT_EQ(fModel->rowCount(), 21'863);
    // The column count does not depend on collapsing.
    EXPECT_EQ(fModel->columnCount(), 8);
}

TEST_F(CharsModelTest, CollapsedBlocks)
{
    // CJK Unified Ideographs keep U+4E00..U+4E07
    EXPECT_EQ(fModel->indexOf(0x4E50), fModel->indexOf(0x4E00));
    // A collapsed code's cell is its block's kept cell, here the first one of the row.
    EXPECT_EQ(fModel->indexOf(0x4E00).column(), 0);
    EXPECT_TRUE(fModel->isCharCollapsed(0x4E50));
    EXPECT_FALSE(fModel->isCharCollapsed(0x4E03));
    EXPECT_FALSE(fModel->isCharCollapsed(0x0041));
    // 0x110000 is past the last Unicode code point.
    EXPECT_FALSE(fModel->isCharCollapsed(0x10FFFF + 1)); // outside every block
    auto row = fModel->indexOf(0x4E00).row();
    // The next row is Yi's, not U+4E08's
    EXPECT_EQ(fModel->charAt(fModel->index(row + 1, 0)).code, 0xA000u);

    fModel->isCjkCollapsed = false;
    fModel->build();
    // Once expanded, the same code has a cell of its own.
    EXPECT_FALSE(fModel->isCharCollapsed(0x4E50));
    EXPECT_EQ(fModel->charAt(fModel->indexOf(0x4E50)).code, 0x4E50u);
}

TEST_F(CharsModelTest, CellsOutsideTheTable)
{
    // No index, a negative row, column 8 and one row past the end: each gives NO_CODE, a null cp
    // and no text.
    for (auto index : {QModelIndex(), fModel->index(-1, 0), fModel->index(0, 8),
                       fModel->index(fModel->rowCount(), 0)}) {
        auto c = fModel->charAt(index);
        EXPECT_EQ(c.code, MaybeChar::NO_CODE);
        EXPECT_EQ(c.cp, nullptr);
        EXPECT_FALSE(fModel->data(index, Qt::DisplayRole).isValid());
    }
    // An empty model has no row for any code
    CharsModel empty(&fOwner, nullptr, fSets);
    EXPECT_FALSE(empty.indexOf(0x41).isValid());
}

TEST_F(CharsModelTest, DataRoles)
{
    auto a = at(0x41);
    EXPECT_EQ(a.data(Qt::DisplayRole).toString(), "A");
    // 132 is Qt::AlignHCenter (0x04) | Qt::AlignVCenter (0x80).
    EXPECT_EQ(a.data(Qt::TextAlignmentRole).toInt(), 132);
    EXPECT_TRUE(a.data(Qt::FontRole).canConvert<QFont>());
    // A plain letter with nothing highlighted has no colours of its own.
    EXPECT_FALSE(a.data(Qt::ForegroundRole).isValid());
    EXPECT_FALSE(a.data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(a.data(Qt::ToolTipRole).isValid());

    // Drawn by the program itself: no text, no font
    auto zwsp = at(0x200B);
    EXPECT_FALSE(zwsp.data(Qt::DisplayRole).isValid());
    EXPECT_FALSE(zwsp.data(Qt::FontRole).isValid());

    // U+0378 has a cell in its row but no character, hence the null cp.
    auto vacant = at(0x0378);
    EXPECT_EQ(fModel->charAt(vacant).cp, nullptr);
    EXPECT_FALSE(vacant.data(Qt::DisplayRole).isValid());
    EXPECT_FALSE(vacant.data(Qt::FontRole).isValid());
}

TEST_F(CharsModelTest, Backgrounds)
{
    // Vacant cells: the alternate base; noncharacters and cells outside the table: cross-hatched
    EXPECT_EQ(background(0x0378).value<QColor>(), fOwner.palette().color(QPalette::AlternateBase));
    EXPECT_EQ(background(0xFFF8).value<QColor>(), fOwner.palette().color(QPalette::AlternateBase));
    // U+FFFE and U+FFFF are noncharacters.
    for (char32_t code : {0xFFFEu, 0xFFFFu}) {
        auto brush = background(code).value<QBrush>();
        EXPECT_EQ(brush.style(), Qt::DiagCrossPattern) << std::hex << unsigned(code);
        EXPECT_EQ(brush.color(), fOwner.palette().color(QPalette::WindowText));
    }
    // Unlike the display role, the background role answers for an invalid index too.
    EXPECT_EQ(fModel->data(QModelIndex(), Qt::BackgroundRole).value<QBrush>().style(),
              Qt::DiagCrossPattern);

    // Collapsed CJK: the continent's colours; expanded: the plain ones
    EXPECT_EQ(background(0x4E00).value<QColor>(), QColor(0xFFF0F5));
    EXPECT_EQ(at(0x4E00).data(Qt::ForegroundRole).value<QColor>(), QColor(0x75507B));
    // The same cell takes the continent's dark colours.
    dark::forceOn();
    EXPECT_EQ(background(0x4E00).value<QColor>(), QColor(0x5C3566));
    EXPECT_EQ(at(0x4E00).data(Qt::ForegroundRole).value<QColor>(), QColor(0xAD7FA8));
    dark::forceOff();
    fModel->isCjkCollapsed = false;
    fModel->build();
    // Expanded, CJK cells are ordinary and carry no colours.
    EXPECT_FALSE(background(0x4E00).isValid());
    EXPECT_FALSE(at(0x4E00).data(Qt::ForegroundRole).isValid());
}

// A collapsed block's cell paints its continent's colours, so every such continent has them
TEST_F(CharsModelTest, CollapsibleBlocksHaveColours)
{
    // Counts the collapsible blocks so the final check proves the loop tested something.
    int n = 0;
    for (auto& block : uc::blocks) {
        if (!block.flags.have(uc::Bfg::COLLAPSIBLE))
            continue;
        ++n;
        // Each collapsible block's colours come from the continent of its synthesized icon.
        auto& c = uc::continentInfo[int(block.synthIcon.ecContinent)].collapse;
        EXPECT_TRUE(c.bgColor.isValid() && c.textColor.isValid() && c.darkBgColor.isValid() &&
                    c.darkTextColor.isValid())
            << std::hex << unsigned(block.startingCp);
    }
    EXPECT_GT(n, 5);
}

TEST_F(CharsModelTest, Highlight)
{
    // A second client of the same host, so one highlight must reach both models.
    CharsModel second(&fOwner, fHost, fSets);
    second.build();
    std::vector<const void*> order;
    // Records which model signalled, to check the order in which the host notifies its clients.
    for (auto m : {static_cast<QAbstractItemModel*>(fModel.get()),
                   static_cast<QAbstractItemModel*>(&second)})
        QObject::connect(
            m, &QAbstractItemModel::dataChanged,
            [&order, m](const QModelIndex& tl, const QModelIndex& br, const QList<int>& roles) {
                // Invalid top-left and bottom-right mean the whole model, for the background role
                // only.
                EXPECT_FALSE(tl.isValid());
                EXPECT_FALSE(br.isValid());
                EXPECT_EQ(roles, QList<int>{Qt::BackgroundRole});
                order.push_back(m);
            });

    const auto& latin = cp(0x41).font(match::NullForTofu::INST)->family;
    fHost->highlightFamily(latin);
    // One signal per client, the fixture's model first because it registered first.
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0], fModel.get());
    // A new string with equal contents changes nothing, so the host compares families by value.
    fHost->highlightFamily(std::string(latin)); // same bytes: nothing
    EXPECT_EQ(order.size(), 2u);

    // The highlight shows in both models: B is drawn in A's family.
    EXPECT_EQ(background(0x41).value<QColor>(), QColor(0xFFFF00));
    EXPECT_EQ(second.data(second.indexOf(0x42), Qt::BackgroundRole).value<QColor>(),
              QColor(0xFFFF00));
    dark::forceOn();
    EXPECT_EQ(background(0x41).value<QColor>(), QColor(0x191970));
    dark::forceOff();
    // Another font, and a character the program draws itself
    EXPECT_FALSE(background(0x0627).isValid());
    EXPECT_FALSE(fHost->isHighlighted(cp(0x200B)));

    // An empty family clears the highlight and signals both clients again, 4 in all.
    fHost->highlightFamily("");
    EXPECT_EQ(order.size(), 4u);
    EXPECT_FALSE(background(0x41).isValid());
}

// The host takes at most four clients.
TEST_F(CharsModelTest, FifthClientThrows)
{
    // The fixture's model is the first client
    CharsModel m2(&fOwner, fHost, fSets), m3(&fOwner, fHost, fSets);
    {
        CharsModel m4(&fOwner, fHost, fSets);
        EXPECT_EQ(fHost->nClients(), 4);
        try {
            // The fifth constructor throws, and the count stays at 4, so a failed registration
            // leaves nothing behind.
            CharsModel m5(&fOwner, fHost, fSets);
            FAIL() << "no throw";
        } catch (const std::logic_error& e) {
            EXPECT_STREQ(e.what(), "# of clients exceeded!");
        }
        EXPECT_EQ(fHost->nClients(), 4);
    }
    // A model that went leaves the host; the highlight reaches the others
    EXPECT_EQ(fHost->nClients(), 3);
    int changes = 0;
    // Each remaining client must signal exactly once.
    for (QAbstractItemModel* m : {static_cast<CharsModel*>(fModel.get()), &m2, &m3})
        QObject::connect(m, &QAbstractItemModel::dataChanged, [&changes] { ++changes; });
    fHost->highlightFamily("Some family");
    EXPECT_EQ(changes, 3);

    HighlightHost alone;
    // A null client is ignored rather than counted.
    alone.addClient(nullptr);
    EXPECT_EQ(alone.nClients(), 0);
}

TEST(RowCache, FindCode)
{
    // Rows of 8 codes, made on demand for the codes asked for.
    RowCache rows(8);
    rows.ensureRow(0x20);
    // 0x23 falls in the row from 0x20, so no new row.
    rows.ensureRow(0x23); // same row
    rows.ensureRow(0x100);
    EXPECT_EQ(rows.size(), 2);
    struct Case
    {
        char32_t code;
        int row, column;
    } cases[]{
        {0x1F, -1, 0},                              // before the first row
        {0x20, 0, 0},  {0x27, 0, 7},  {0x28, 0, 0}, // not in the table: the row before, first cell
        {0xFF, 0, 0},  {0x100, 1, 0}, {0x10FFFF, 1, 0},
    };
    // A code between rows, such as 0x28 or 0xFF, maps to the first cell of the nearest row before
    // it; one before the first row gives row -1.
    for (auto& c : cases) {
        auto r = rows.findCode(c.code);
        EXPECT_EQ(r.row, c.row) << std::hex << unsigned(c.code);
        EXPECT_EQ(r.column, c.column) << std::hex << unsigned(c.code);
    }
    EXPECT_EQ(rows.startingCpAt(1), 0x100u);
    // Row 2 does not exist; column 8 and row 2 are outside the table.
    EXPECT_EQ(rows.startingCpAt(2), MaybeChar::NO_CODE);
    EXPECT_EQ(rows.charAt(0, 8).code, MaybeChar::NO_CODE);
    EXPECT_EQ(rows.charAt(2, 0).code, MaybeChar::NO_CODE);
}

} // namespace
