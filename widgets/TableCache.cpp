#include "widgets/TableCache.h"

#include <QAbstractItemModel>
#include <QPainter>
#include <QTableView>

#include <cmath>

///// ExclusiveClient //////////////////////////////////////////////////////////////////////////

void ExclusiveClient::connectSignals(const QAbstractItemModel& model)
{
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
    cells.clear();
    rowLo = INT_MAX;
    rowHi = 0;
    colLo = INT_MAX;
    colHi = 0;
}

void TableCache::drawAtPix(const SizeAssortment& sizes, QPixmap& pixmap,
                           const QStyleOptionViewItem& option, const QModelIndex& index,
                           const ItemPainter& itemPainter) const
{
    QStyleOptionViewItem copy = option;
    copy.rect = QRect(QPoint(0, 0), sizes.logical);
    // A solid background covers the whole cell; anything else shows what the pixmap held
    if (option.widget && option.backgroundBrush.style() != Qt::SolidPattern)
        pixmap.fill(option.widget->palette().color(QPalette::Base));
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
    if (scratch.width() < sizes.physicalWidth || scratch.height() < sizes.physicalHeight)
        scratch = QPixmap(std::max(scratch.width(), sizes.physicalWidth),
                          std::max(scratch.height(), sizes.physicalHeight));
    drawAtPix(sizes, scratch, option, index, itemPainter);
    painter->drawPixmap(QPointF(option.rect.topLeft()), scratch,
                        QRectF(0, 0, sizes.physicalWidth, sizes.physicalHeight));
}

void TableCache::moveRowWindow(int row)
{
    int first = row;
    while (first > 0 && view->rowViewportPosition(first - 1) + view->rowHeight(first - 1) > 0)
        --first;
    const int nRows = view->model() ? view->model()->rowCount() : 0;
    const int bottom = view->viewport()->height() - 1;
    int below = row + 1;
    while (below < nRows && view->rowViewportPosition(below) <= bottom)
        ++below;
    rowLo = first - ROW_MARGIN;
    rowHi = below + ROW_MARGIN;
    cells.erase(cells.begin(), cells.lower_bound({rowLo, INT_MIN}));
    cells.erase(cells.lower_bound({rowHi, INT_MIN}), cells.end());
}

void TableCache::moveColumnWindow(int column)
{
    int first = column;
    while (first > 0 && view->columnViewportPosition(first - 1) + view->columnWidth(first - 1) > 0)
        --first;
    const int nColumns = view->model() ? view->model()->columnCount() : 0;
    const int right = view->viewport()->width() - 1;
    int beyond = column + 1;
    while (beyond < nColumns && view->columnViewportPosition(beyond) <= right)
        ++beyond;
    colLo = first - COLUMN_MARGIN;
    colHi = beyond + COLUMN_MARGIN;
    std::erase_if(cells, [this](const auto& item) {
        return item.first.second < colLo || item.first.second >= colHi;
    });
}

void TableCache::paint(QPainter* painter, const QStyleOptionViewItem& option,
                       const QModelIndex& index, const ItemPainter& itemPainter)
{
    const int row = index.row(), column = index.column();
    if (!option.widget || row < 0 || column < 0 ||
        (option.state & (QStyle::State_HasFocus | QStyle::State_Selected))) {
        nonCachingPaint(painter, option, index, itemPainter);
        return;
    }
    if (option.widget != view) {
        auto table = qobject_cast<const QTableView*>(option.widget);
        if (!table) {
            nonCachingPaint(painter, option, index, itemPainter);
            return;
        }
        drop();
        view = table;
    }
    if (row < rowLo || row >= rowHi)
        moveRowWindow(row);
    if (column < colLo || column >= colHi)
        moveColumnWindow(column);

    const SizeAssortment sizes(painter->device(), option.rect);
    if (sizes.physicalWidth <= 0 || sizes.physicalHeight <= 0)
        return;
    auto& cell = cells[{row, column}];
    if (cell.state != option.state || cell.pixmap.size() != sizes.physical() ||
        cell.pixmap.devicePixelRatio() != sizes.ratio) {
        cell.state = option.state;
        if (cell.pixmap.size() != sizes.physical())
            cell.pixmap = QPixmap(sizes.physical());
        drawAtPix(sizes, cell.pixmap, option, index, itemPainter);
    }
    painter->drawPixmap(QPointF(option.rect.topLeft()), cell.pixmap);
}
