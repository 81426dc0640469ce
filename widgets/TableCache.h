#pragma once

// Device-pixel pixmaps of recently painted table cells. A cell is drawn once and copied while
// its style state, size and pixel ratio stay; only a window of rows and columns around the
// visible part of the view is kept, and any change of the model drops everything.

#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionViewItem>

#include <climits>
#include <map>
#include <utility>

class QAbstractItemModel;
class QPaintDevice;
class QTableView;

// What the cache calls to draw one cell into a pixmap.
class ItemPainter
{
public:
    virtual void paintItem(QPainter* painter, const QStyleOptionViewItem& option,
                           const QModelIndex& index) const = 0;
    virtual ~ItemPainter() = default;
};

// Something that forgets what it knows whenever a model resets or changes.
class ExclusiveClient : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Drops once, then on every reset and every dataChanged of the model.
    void connectSignals(const QAbstractItemModel& model);
    // A null model is ignored.
    void connectSignals(const QAbstractItemModel* model);

public slots:
    virtual void drop() {}
};

class TableCache : public ExclusiveClient
{
    Q_OBJECT
public:
    struct Cell
    {
        QPixmap pixmap;
        QStyle::State state{};
    };

    // The sizes of one paint
    struct SizeAssortment
    {
        double ratio = 1;
        QSize logical;
        int physicalWidth = 0, physicalHeight = 0;

        SizeAssortment(const QPaintDevice* device, const QRect& rect);
        QSize physical() const { return {physicalWidth, physicalHeight}; }
    };

    static constexpr int ROW_MARGIN = 15;
    static constexpr int COLUMN_MARGIN = 17;

    using ExclusiveClient::ExclusiveClient;

    // One cell on the painter, from the cache where it can. Focused and selected cells,
    // negative indexes and options without a table view are drawn afresh every time.
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
               const ItemPainter& itemPainter);
    // Through the scratch pixmap, leaving the cells alone.
    void nonCachingPaint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index, const ItemPainter& itemPainter);
    void drawAtPix(const SizeAssortment& sizes, QPixmap& pixmap, const QStyleOptionViewItem& option,
                   const QModelIndex& index, const ItemPainter& itemPainter) const;

    void drop() override;

    size_t nCells() const { return fCells.size(); }
    std::pair<int, int> rowWindow() const { return {fRowLo, fRowHi}; }
    std::pair<int, int> columnWindow() const { return {fColLo, fColHi}; }

private:
    // Ordered by row, then column: a window move erases whole runs of rows
    std::map<std::pair<int, int>, Cell> fCells;
    int fRowLo = INT_MAX, fRowHi = 0;
    int fColLo = INT_MAX, fColHi = 0;
    QPointer<const QTableView> fView; // a new view at a dead one's address still counts as new
    QPixmap fScratch;

    void moveRowWindow(int row);
    void moveColumnWindow(int column);
};
