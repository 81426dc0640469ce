/*
 * Tests the block list model: its state before the first build, the four block orders and the
 * comparators behind them, re-sorting while a combo box shows the model, display texts with
 * numbers and telltales, and the icon engines of blocks that carry custom icons. Every test runs
 * under the English fixture, so names and sort keys are those of English.
 */
#include "app/BlocksModel.h"

#include "draw/IconEngines.h"

#include "EnglishLoaded.h"

#include <QComboBox>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Empty fixture: the tests need only English loaded and the database texts translated.
class Blocks : public EnglishLoaded
{
};

// The tests pass each block's first code point, so this returns that block.
const uc::Block* blockAt(char32_t start)
{
    return uc::blockOf(start);
}

} // namespace

TEST_F(Blocks, EmptyBeforeFirstBuild)
{
    BlocksModel model;
    // rowCount already reports every block before any build, but data gives invalid variants for
    // both display and decoration.
    EXPECT_EQ(model.rowCount(), 347);
    EXPECT_FALSE(model.data(model.index(5, 0), Qt::DisplayRole).isValid());
    EXPECT_FALSE(model.data(model.index(5, 0), Qt::DecorationRole).isValid());
    // Before a build, at() maps any row to the first block and rowOf reports -1 for every block.
    EXPECT_EQ(&model.at(5), &uc::blocks[0]);
    EXPECT_EQ(model.rowOf(uc::blocks[3]), -1);
}

TEST_F(Blocks, FourOrders)
{
    BlocksModel model;
    for (auto order :
         {BlockOrder::ALPHA, BlockOrder::CONTINENT, BlockOrder::CODE, BlockOrder::TECH}) {
        // The second argument is the row whose block should stay selected; 0 here, since nothing
        // is shown.
        model.build(order, 0);
        const auto why = testing::Message() << "order " << int(order);
        // rowOf must undo at() for every row, which proves each order is a permutation of the
        // blocks.
        for (int r = 0; r < uc::N_BLOCKS; ++r)
            ASSERT_EQ(model.rowOf(model.at(r)), r) << why;
        // Adjacent rows must never be out of order under the comparator of that order; CODE asks
        // for strictly rising starting code points.
        for (int r = 1; r < uc::N_BLOCKS; ++r) {
            const uc::Block *a = &model.at(r - 1), *b = &model.at(r);
            switch (order) {
            case BlockOrder::ALPHA:
                ASSERT_FALSE(isAlphaLess(b, a)) << why << r;
                break;
            case BlockOrder::CONTINENT:
                ASSERT_FALSE(isContinentLess(b, a)) << why << r;
                break;
            case BlockOrder::TECH:
                ASSERT_FALSE(isTechLess(b, a)) << why << r;
                break;
            case BlockOrder::CODE:
                ASSERT_LT(a->startingCp, b->startingCp) << why;
                break;
            }
        }
    }
    // Case-insensitive English names: "CJK..." among the "C"s, not before "Arabic"
    model.build(BlockOrder::TECH, 0);
    // The model is rebuilt in TECH order before these checks: Arabic (0x0600) must come before CJK
    // (0x4E00), and Armenian (0x0530) before Basic Latin (0x0000).
    EXPECT_LT(model.rowOf(*blockAt(0x0600)), model.rowOf(*blockAt(0x4E00)));
    EXPECT_LT(model.rowOf(*blockAt(0x0530)), model.rowOf(*blockAt(0x0000))) << "Armenian < Basic";
}

TEST_F(Blocks, ComparatorEdges)
{
    // Value-initialised blocks with only the fields each comparator reads set.
    uc::Block a{}, b{};
    a.name = u8"Latin Extended-A";
    b.name = u8"LATIN EXTENDED-A";
    // Names that differ only in case compare equal in both directions.
    EXPECT_FALSE(isTechLess(&a, &b));
    EXPECT_FALSE(isTechLess(&b, &a));
    b.name = u8"Latin Extended";
    EXPECT_TRUE(isTechLess(&b, &a)) << "a prefix comes first";

    // Every sort key is -1 on both blocks, so only the sub-key can decide.
    std::fill(std::begin(a.loc.sortKey), std::end(a.loc.sortKey), int16_t(-1));
    std::fill(std::begin(b.loc.sortKey), std::end(b.loc.sortKey), int16_t(-1));
    a.alphaKey.subKey = 0xFF; // −1 as a signed byte
    b.alphaKey.subKey = 1;
    EXPECT_TRUE(isAlphaLess(&a, &b)) << "sub-key compared signed";
    // Once a's first sort key is larger, the sub-key no longer wins for a.
    a.loc.sortKey[0] = 5;
    EXPECT_FALSE(isAlphaLess(&a, &b));
    // A lower continent puts a first, ahead of the equal keys that follow.
    a.synthIcon.ecContinent = uc::EcContinent(0);
    b.synthIcon.ecContinent = uc::EcContinent(2);
    EXPECT_TRUE(isContinentLess(&a, &b)) << "continent first";
}

TEST_F(Blocks, ResortKeepsBlockAndAnnouncesLayout)
{
    BlocksModel model;
    model.build(BlockOrder::CONTINENT, 0);
    QComboBox combo;
    combo.setModel(&model);
    const uc::Block* cyrillic = blockAt(0x0400);
    combo.setCurrentIndex(model.rowOf(*cyrillic));

    // Each build must send one layoutAboutToBeChanged/layoutChanged pair; these spies count them.
    QSignalSpy before(&model, &QAbstractItemModel::layoutAboutToBeChanged);
    QSignalSpy after(&model, &QAbstractItemModel::layoutChanged);
    for (auto order : {BlockOrder::CODE, BlockOrder::TECH, BlockOrder::ALPHA}) {
        // build gets the combo's current row and returns the new row of the same block. The
        // combo's index follows without being set again, because the layout signals move its
        // persistent index.
        const unsigned row = model.build(order, combo.currentIndex());
        EXPECT_EQ(&model.at(row), cyrillic);
        EXPECT_EQ(combo.currentIndex(), int(row)) << "the combo's item follows its block";
    }
    EXPECT_EQ(before.count(), 3);
    EXPECT_EQ(after.count(), 3);
    // A kept row past the end falls back to the first block, here placed at row 0 by CODE order.
    EXPECT_EQ(&model.at(model.build(BlockOrder::CODE, 9999)), &uc::blocks[0])
        << "a row out of range remembers the first block";
}

TEST_F(Blocks, DisplayTexts)
{
    BlocksModel model;
    const uc::Block* basic = &uc::blocks[0];
    model.build(BlockOrder::TECH, 0);
    // In TECH order the row shows the block's own name field; in CODE order row 0 shows the
    // translated loc.name.
    const int r = model.rowOf(*basic);
    EXPECT_EQ(
        model.displayText(r),
        QString::fromUtf8(reinterpret_cast<const char*>(basic->name.data()), basic->name.size()));
    model.build(BlockOrder::CODE, 0);
    EXPECT_EQ(
        model.displayText(0).toStdString(),
        std::string(reinterpret_cast<const char*>(basic->loc.name.data()), basic->loc.name.size()));

    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // toggleBlockNumbers returns the new state and sends one dataChanged for the whole list.
    EXPECT_TRUE(model.toggleBlockNumbers());
    EXPECT_EQ(changed.count(), 1);
    // Numbers are one-based: row 11 reads "12. ".
    EXPECT_TRUE(model.displayText(11).startsWith("12. "));
    EXPECT_FALSE(model.toggleBlockNumbers());

    QString text = "Name";
    // prependNumber(text, 11) gives "12. Name"; prependTelltales then puts "[1] " in front of it.
    BlocksModel::prependNumber(text, 11);
    uc::Block marked{};
    marked.loc.telltales = 1;
    BlocksModel::prependTelltales(text, &marked);
    EXPECT_EQ(text, "[1] 12. Name") << "telltale before the number";
    QString plain = "Name";
    // A block whose telltales are unset leaves the text unchanged.
    BlocksModel::prependTelltales(plain, &uc::blocks[0]);
    EXPECT_EQ(plain, "Name");
}

TEST_F(Blocks, CustomIconsAreFound)
{
    int nCustom = 0;
    for (const auto& block : uc::blocks) {
        // Only blocks whose engine bits equal 1 are counted; each must get an engine of a type
        // other than ie::Hint.
        const auto kind = block.synthIcon.flags.numeric() & unsigned(uc::Ifg::ENGINE_MASK);
        if (kind != 1)
            continue;
        ++nCustom;
        std::unique_ptr<ie::Veng> engine(ie::newBlockEngine(block));
        auto& e = *engine;
        EXPECT_NE(typeid(e), typeid(ie::Hint))
            << std::hex << unsigned(block.startingCp) << " falls back to the standard icon";
    }
    // The count of such blocks is fixed at 22, so adding or removing one shows up here.
    EXPECT_EQ(nCustom, 22);

    BlocksModel model;
    model.build(BlockOrder::CODE, 0);
    // After a build, the decoration of a row must convert to a QIcon that draws a non-null 24×24
    // pixmap.
    const auto icon = model.data(model.index(model.rowOf(*blockAt(0x2500)), 0), Qt::DecorationRole);
    ASSERT_TRUE(icon.canConvert<QIcon>());
    EXPECT_FALSE(icon.value<QIcon>().pixmap(24, 24).isNull());
}
