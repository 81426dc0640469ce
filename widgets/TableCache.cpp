/*
 * Paints table cells through per-cell device-pixel pixmaps keyed by row and column, and through
 * one shared scratch pixmap for cells drawn afresh. paint picks which path a cell takes, adopts
 * the table view, slides the row and column windows so only cells near the visible part stay, and
 * redraws a cell's pixmap only when its state, size or pixel ratio changed. drop, reached from the
 * model signals that connectSignals wires and from a change of view, clears the cells and empties
 * both windows.
 */
#include "widgets/TableCache.h"

#include <QAbstractItemModel>
#include <QPainter>
#include <QTableView>

#include <cmath>

///// ExclusiveClient //////////////////////////////////////////////////////////////////////////

void ExclusiveClient::connectSignals(const QAbstractItemModel& model)
{
    // Forgets anything cached from the model before the connection.
    drop();
    connect(&model, &QAbstractItemModel::modelAboutToBeReset, this, &ExclusiveClient::drop);
    connect(&model, &QAbstractItemModel::modelReset, this, &ExclusiveClient::drop);
    connect(&model, &QAbstractItemModel::dataChanged, this, &ExclusiveClient::drop);
}

void ExclusiveClient::connectSignals(const QAbstractItemModel* model)
{
    if (model)
        connectSignals(*model);
}

///// TableCache ///////////////////////////////////////////////////////////////////////////////

TableCache::SizeAssortment::SizeAssortment(const QPaintDevice* device, const QRect& rect)
    : ratio(device ? device->devicePixelRatioF() : 1.0), logical(rect.width(), rect.height()),
      physicalWidth(static_cast<int>(std::lround(logical.width() * ratio))),
      physicalHeight(static_cast<int>(std::lround(logical.height() * ratio)))
{
}

void TableCache::drop()
{
    fCells.clear();
    // A low of INT_MAX and a high of 0 hold no row or column, so the next paint moves both
    // windows.
    fRowLo = INT_MAX;
    fRowHi = 0;
    fColLo = INT_MAX;
    fColHi = 0;
}

void TableCache::drawAtPix(const SizeAssortment& sizes, QPixmap& pixmap,
                           const QStyleOptionViewItem& option, const QModelIndex& index,
                           const ItemPainter& itemPainter) const
{
    QStyleOptionViewItem copy = option;
    // The item is drawn at the pixmap's origin, so the copy keeps only the cell's logical size.
    copy.rect = QRect(QPoint(0, 0), sizes.logical);
    // A solid background covers the whole cell; anything else shows what the pixmap held
    if (option.widget && option.backgroundBrush.style() != Qt::SolidPattern)
        pixmap.fill(option.widget->palette().color(QPalette::Base));
    // With the ratio set, the painter works in logical units: a 30×20 cell at ratio 1.5 fills a
    // 45×30 pixmap.
    pixmap.setDevicePixelRatio(sizes.ratio);
    QPainter painter(&pixmap);
    itemPainter.paintItem(&painter, copy, index);
}

void TableCache::nonCachingPaint(QPainter* painter, const QStyleOptionViewItem& option,
                                 const QModelIndex& index, const ItemPainter& itemPainter)
{
    const SizeAssortment sizes(painter->device(), option.rect);
    if (sizes.physicalWidth <= 0 || sizes.physicalHeight <= 0)
        return;
    // The scratch pixmap only grows; drawPixmap copies just the cell's physical corner of it.
    if (fScratch.width() < sizes.physicalWidth || fScratch.height() < sizes.physicalHeight)
        fScratch = QPixmap(std::max(fScratch.width(), sizes.physicalWidth),
                           std::max(fScratch.height(), sizes.physicalHeight));
    drawAtPix(sizes, fScratch, option, index, itemPainter);
    painter->drawPixmap(QPointF(option.rect.topLeft()), fScratch,
                        QRectF(0, 0, sizes.physicalWidth, sizes.physicalHeight));
}

void TableCache::moveRowWindow(int row)
{
    int first = row;
    // Steps up while the row above still ends below the viewport's top, so partly visible rows
    // count.
    while (first > 0 && fView->rowViewportPosition(first - 1) + fView->rowHeight(first - 1) > 0)
        --first;
    const int nRows = fView->model() ? fView->model()->rowCount() : 0;
    const int bottom = fView->viewport()->height() - 1;
    int below = row + 1;
    while (below < nRows && fView->rowViewportPosition(below) <= bottom)
        ++below;
    // The window is half-open: with rows 40–60 visible, below stops at 61, giving rows 25 to 75.
    fRowLo = first - ROW_MARGIN;
    fRowHi = below + ROW_MARGIN;
    // Rows are the first key, so lower_bound with INT_MIN finds a row's first cell and whole runs
    // go at once.
    fCells.erase(fCells.begin(), fCells.lower_bound({fRowLo, INT_MIN}));
    fCells.erase(fCells.lower_bound({fRowHi, INT_MIN}), fCells.end());
}

void TableCache::moveColumnWindow(int column)
{
    int first = column;
    while (first > 0 &&
           fView->columnViewportPosition(first - 1) + fView->columnWidth(first - 1) > 0)
        --first;
    const int nColumns = fView->model() ? fView->model()->columnCount() : 0;
    const int right = fView->viewport()->width() - 1;
    int beyond = column + 1;
    while (beyond < nColumns && fView->columnViewportPosition(beyond) <= right)
        ++beyond;
    fColLo = first - COLUMN_MARGIN;
    fColHi = beyond + COLUMN_MARGIN;
    // Columns are the second key and scattered through the map, so every cell is checked.
    std::erase_if(fCells, [this](const auto& item) {
        return item.first.second < fColLo || item.first.second >= fColHi;
    });
}

void TableCache::paint(QPainter* painter, const QStyleOptionViewItem& option,
                       const QModelIndex& index, const ItemPainter& itemPainter)
{
    const int row = index.row(), column = index.column();
    // These cells go through the scratch pixmap and never enter the cache.
    if (!option.widget || row < 0 || column < 0 ||
        (option.state & (QStyle::State_HasFocus | QStyle::State_Selected))) {
        nonCachingPaint(painter, option, index, itemPainter);
        return;
    }
    if (option.widget != fView) {
        auto table = qobject_cast<const QTableView*>(option.widget);
        if (!table) {
            nonCachingPaint(painter, option, index, itemPainter);
            return;
        }
        // Cells of another view no longer match this one's rows and columns.
        drop();
        fView = table;
    }
    if (row < fRowLo || row >= fRowHi)
        moveRowWindow(row);
    if (column < fColLo || column >= fColHi)
        moveColumnWindow(column);

    const SizeAssortment sizes(painter->device(), option.rect);
    if (sizes.physicalWidth <= 0 || sizes.physicalHeight <= 0)
        return;
    auto& cell = fCells[{row, column}];
    // A new entry's empty pixmap never matches a positive size, so it is always drawn once.
    if (cell.state != option.state || cell.pixmap.size() != sizes.physical() ||
        cell.pixmap.devicePixelRatio() != sizes.ratio) {
        cell.state = option.state;
        // A change of state or ratio alone reuses the pixmap.
        if (cell.pixmap.size() != sizes.physical())
            cell.pixmap = QPixmap(sizes.physical());
        drawAtPix(sizes, cell.pixmap, option, index, itemPainter);
    }
    painter->drawPixmap(QPointF(option.rect.topLeft()), cell.pixmap);
}
