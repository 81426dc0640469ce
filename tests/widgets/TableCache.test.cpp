// The cell cache with a painter that counts its draws.

#include <QImage>
#include <QPainter>
#include <QStandardItemModel>
#include <QStyledItemDelegate>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <gtest/gtest.h>

#include "widgets/TableCache.h"

namespace {

// One recorded paintItem call: the cell, plus the size and pixel ratio of the device painted on,
// which shows whether the draw went to the target image or to a cell-sized buffer.
struct Draw
{
    int row, column;
    QSize deviceSize;
    double ratio;
};

class CountingPainter : public ItemPainter
{
public:
    // Mutable because paintItem is const; every call appends, so draws.size() counts real draws,
    // the ones the cache did not serve.
    mutable std::vector<Draw> draws;

    void paintItem(QPainter* painter, const QStyleOptionViewItem& option,
                   const QModelIndex& index) const override
    {
        auto device = painter->device();
        draws.push_back({index.row(), index.column(), QSize(device->width(), device->height()),
                         device->devicePixelRatioF()});
        // Solid red lets tests check by pixel that the cached copy reaches the target at the right
        // place.
        painter->fillRect(option.rect, Qt::red);
    }
};

// The cache as a view's delegate
class CachingDelegate : public QStyledItemDelegate
{
public:
    TableCache cache;
    CountingPainter counter;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        // The const_cast is needed because QStyledItemDelegate::paint is const, while the cache
        // stores new cells on a miss.
        const_cast<TableCache&>(cache).paint(painter, option, index, counter);
    }
};

class TableCacheTest : public ::testing::Test
{
protected:
    static constexpr int ROWS = 1000, CELL = 40;
    QStandardItemModel fModel{ROWS, 8};
    QTableView fView;
    CachingDelegate fDelegate;

    void SetUp() override
    {
        fView.setModel(&fModel);
        fView.setItemDelegate(&fDelegate);
        fView.horizontalHeader()->setMinimumSectionSize(CELL);
        fView.horizontalHeader()->setDefaultSectionSize(CELL);
        fView.verticalHeader()->setMinimumSectionSize(CELL);
        fView.verticalHeader()->setDefaultSectionSize(CELL);
        // Room for 8 columns and about 10 rows of 40 pixels plus headers, so a grab of the view
        // paints at least 80 cells.
        fView.resize(8 * CELL + 80, 10 * CELL + 40);
        fView.show();
        // Ties the cache to the model's signals; ModelChangesDropEverything relies on this to see
        // the cache emptied.
        fDelegate.cache.connectSignals(fModel);
    }

    // Builds the option a view would pass: the rect is in viewport coordinates, so row 2 column 3
    // sits at columnViewportPosition(3), rowViewportPosition(2). The widget is set to the view,
    // since without a table widget the cache keeps nothing.
    QStyleOptionViewItem option(int row, int column) const
    {
        QStyleOptionViewItem opt;
        opt.widget = &fView;
        opt.state = QStyle::State_Enabled;
        opt.rect =
            QRect(fView.columnViewportPosition(column), fView.rowViewportPosition(row), CELL, CELL);
        return opt;
    }

    // Paints one cell through the cache straight onto device; extra adds states such as focus or
    // selection to the plain enabled state.
    void paintCell(QPaintDevice& device, int row, int column,
                   QStyle::State extra = QStyle::State_None)
    {
        QPainter painter(&device);
        auto opt = option(row, column);
        opt.state |= extra;
        fDelegate.cache.paint(&painter, opt, fModel.index(row, column), fDelegate.counter);
    }

    int draws() const { return int(fDelegate.counter.draws.size()); }
};

TEST_F(TableCacheTest, UnchangedCellDrawsOnce)
{
    QImage image(fView.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    // The second paint of the same cell is served from the cache: one draw, one stored cell.
    paintCell(image, 2, 3);
    paintCell(image, 2, 3);
    EXPECT_EQ(draws(), 1);
    EXPECT_EQ(fDelegate.cache.nCells(), 1u);
    // The copy lands where the cell is
    EXPECT_EQ(image.pixel(fView.columnViewportPosition(3) + 5, fView.rowViewportPosition(2) + 5),
              qRgb(255, 0, 0));
}

TEST_F(TableCacheTest, FocusedAndSelectedCellsRedrawAndLeaveTheCacheAlone)
{
    QImage image(fView.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    paintCell(image, 1, 1);
    ASSERT_EQ(draws(), 1);
    // Two states times two cells give four direct draws, none stored, so 1 + 4 = 5 draws while the
    // cache still holds only the plain cell 1,1.
    for (auto state : {QStyle::State_HasFocus, QStyle::State_Selected}) {
        paintCell(image, 1, 1, state);
        paintCell(image, 1, 2, state);
    }
    EXPECT_EQ(draws(), 5);
    EXPECT_EQ(fDelegate.cache.nCells(), 1u);
    // The focus leaves: the pixmap cached before serves again
    paintCell(image, 1, 1);
    EXPECT_EQ(draws(), 5);
}

TEST_F(TableCacheTest, ModelChangesDropEverything)
{
    QImage image(fView.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    paintCell(image, 0, 0);
    paintCell(image, 0, 1);
    ASSERT_EQ(fDelegate.cache.nCells(), 2u);
    // A change far outside the painted cells still clears all of them.
    fModel.setData(fModel.index(500, 5), "far away");
    EXPECT_EQ(fDelegate.cache.nCells(), 0u);

    paintCell(image, 0, 0);
    fModel.setRowCount(ROWS + 1); // rows inserted: no reset, no change of data
    // Only the cell repainted after the reset remains.
    EXPECT_EQ(fDelegate.cache.nCells(), 1u);
    fModel.clear();
    EXPECT_EQ(fDelegate.cache.nCells(), 0u);
}

TEST_F(TableCacheTest, RatioTwoDrawsOnceAtDoubleSize)
{
    QImage image1(fView.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    // Same logical size as image1 with twice the pixels; the second image needs its own draw, so
    // draws reach 2, and the third paint reuses that draw.
    QImage image2(fView.viewport()->size() * 2, QImage::Format_ARGB32_Premultiplied);
    image2.setDevicePixelRatio(2);
    paintCell(image1, 0, 0);
    paintCell(image2, 0, 0);
    paintCell(image2, 0, 0);
    ASSERT_EQ(draws(), 2);
    auto& draw = fDelegate.counter.draws.back();
    // The draw went to an 80 by 80 buffer: 40 logical pixels at ratio 2.
    EXPECT_EQ(draw.deviceSize, QSize(2 * CELL, 2 * CELL));
    EXPECT_EQ(draw.ratio, 2.0);
    // All four device pixels of the cell's corner are painted
    const QPoint corner(fView.columnViewportPosition(0), fView.rowViewportPosition(0));
    EXPECT_EQ(image2.pixel(corner * 2), qRgb(255, 0, 0));
    EXPECT_EQ(image2.pixel(corner * 2 + QPoint(2 * CELL - 1, 2 * CELL - 1)), qRgb(255, 0, 0));
}

TEST_F(TableCacheTest, WindowFollowsScrolling)
{
    QImage image(fView.viewport()->size(), QImage::Format_ARGB32_Premultiplied);
    for (int row = 0; row < 10; ++row)
        paintCell(image, row, 0);
    // Ten rows painted without scrolling: the window starts ROW_MARGIN above row 0 and reaches at
    // least ROW_MARGIN past row 10.
    auto [lo, hi] = fDelegate.cache.rowWindow();
    EXPECT_EQ(lo, -TableCache::ROW_MARGIN);
    EXPECT_GE(hi, 10 + TableCache::ROW_MARGIN);
    EXPECT_EQ(fDelegate.cache.columnWindow().first, -TableCache::COLUMN_MARGIN);

    // A few rows down: every cell stays
    fView.verticalScrollBar()->setValue(3);
    // Row 12 is still inside the window, so it adds an eleventh cell and nothing is evicted.
    paintCell(image, 12, 0);
    EXPECT_EQ(fDelegate.cache.nCells(), 11u);
    EXPECT_EQ(draws(), 11);

    // Far down: the window moves and the old cells go
    fView.verticalScrollBar()->setValue(500);
    // Row 505 falls outside, so the window restarts ROW_MARGIN before the first visible row, 500,
    // and only the new cell remains.
    paintCell(image, 505, 0);
    EXPECT_EQ(fDelegate.cache.nCells(), 1u);
    EXPECT_EQ(fDelegate.cache.rowWindow().first, 500 - TableCache::ROW_MARGIN);
}

TEST_F(TableCacheTest, RealViewPaintsFromTheCache)
{
    // grab renders the whole view through the delegate; the second grab must draw nothing new.
    fView.grab();
    const int first = draws();
    EXPECT_GE(first, 80); // 10 visible rows of 8
    fView.grab();
    EXPECT_EQ(draws(), first);

    // Another view of the same model drops the cache once
    QTableView second;
    second.setModel(&fModel);
    second.setItemDelegate(&fDelegate);
    second.resize(fView.size());
    second.show();
    second.grab();
    const int both = draws();
    // More than 50 new draws show that the second view's cells were drawn afresh, not copied from
    // the first view's entries.
    EXPECT_GT(both, first + 50);
    second.grab();
    EXPECT_EQ(draws(), both);
}

TEST_F(TableCacheTest, WithoutTableViewNothingIsKept)
{
    QImage image(CELL, CELL, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&image);
    QStyleOptionViewItem opt;
    opt.rect = QRect(0, 0, CELL, CELL);
    opt.state = QStyle::State_Enabled;
    fDelegate.cache.paint(&painter, opt, fModel.index(0, 0), fDelegate.counter); // no widget
    QWidget other;
    opt.widget = &other;
    fDelegate.cache.paint(&painter, opt, fModel.index(0, 0), fDelegate.counter); // no table
    fDelegate.cache.paint(&painter, opt, QModelIndex(), fDelegate.counter);      // no cell
    // Each of the three calls draws directly and stores nothing.
    EXPECT_EQ(draws(), 3);
    EXPECT_EQ(fDelegate.cache.nCells(), 0u);
}

} // namespace
