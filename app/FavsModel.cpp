/*
 * Lays the favourites store out as a grid: favourite number n sits in row n / N_COLUMNS, column n
 * % N_COLUMNS, and toOrder and indexOfOrder convert between the two. The row count follows the
 * store. add and erase announce a row to the view only when the count crosses a row boundary.
 * Backgrounds mark highlighted characters and shade the empty trailing cells, and the row headers
 * show each row's first code in hex.
 */
#include "app/FavsModel.h"

#include "uc/UcData.h"
#include "skin/i_DarkMode.h"

FavsModel::FavsModel(QWidget* aOwner, dumb::Sp<HighlightHost> aHost,
                     const uc::GlyphStyleSets& aGlyphSets, config::Favs& aFavs)
    : VirtualCharsModel(aOwner, std::move(aHost), aGlyphSets), fFavs(aFavs)
{
}

int FavsModel::rowCount(const QModelIndex& parent) const
{
    // Cells have no children: views and proxies walk the tree by this
    if (parent.isValid())
        return 0;
    return rowsOf(fFavs.size());
}

int FavsModel::toOrder(int row, int column) const
{
    if (row < 0 || column < 0 || column >= N_COLUMNS)
        return -1;
    // Widened to 64 bits so a large row cannot overflow the product; row 2, column 3 gives order 2
    // × 8 + 3 = 19.
    auto order = static_cast<int64_t>(row) * N_COLUMNS + column;
    if (order >= static_cast<int64_t>(fFavs.size()))
        return -1;
    return static_cast<int>(order);
}

int FavsModel::toOrder(const QModelIndex& index) const
{
    if (!index.isValid())
        return -1;
    return toOrder(index.row(), index.column());
}

QModelIndex FavsModel::indexOfOrder(int64_t order) const
{
    if (order < 0)
        return {};
    return index(static_cast<int>(order / N_COLUMNS), static_cast<int>(order % N_COLUMNS));
}

MaybeChar FavsModel::charAt(const QModelIndex& index) const
{
    auto order = toOrder(index);
    if (order < 0)
        return {};
    auto code = fFavs.codes()[order];
    return {code, uc::cpsByCode[code]};
}

QVariant FavsModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::BackgroundRole)
        return VirtualCharsModel::data(index, role);
    auto c = charAt(index);
    // Cells holding a favourite turn yellow when highlighted and otherwise keep the default; cells
    // past the last favourite take the palette's alternate base.
    if (c.isInTable()) {
        if (c.cp && host() && host()->isHighlighted(*c.cp))
            return QColor(Qt::yellow);
        return {};
    }
    return ownerPalette().color(QPalette::AlternateBase);
}

QVariant FavsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return section + 1;
    auto order = static_cast<int64_t>(section) * N_COLUMNS;
    if (section < 0 || order >= static_cast<int64_t>(fFavs.size()))
        return {};
    auto code = fFavs.codes()[order];
    auto text = QString::asprintf("%04x", static_cast<unsigned>(code));
    // Four-digit codes get a figure space so they line up with five-digit ones: "00e9" plus U+2007
    // beside "1f600".
    if (code <= 0xFFFF)
        text += QChar(0x2007);
    return text;
}

int64_t FavsModel::add(char32_t code)
{
    // Rejected codes return here, before any row is announced.
    if (code >= 0x110000 || !uc::cpsByCode[code] || fFavs.contains(code))
        return -1;
    const int oldRows = rowCount();
    // The count is taken before adding: with 16 favourites, the 17th opens a new third row.
    const bool isNewRow = fFavs.size() % N_COLUMNS == 0;
    // Rows are filled in order, so the row that comes is the last one
    if (isNewRow)
        beginInsertRows({}, oldRows, oldRows);
    auto pos = fFavs.add(code);
    if (isNewRow)
        endInsertRows();
    return pos;
}

int64_t FavsModel::erase(char32_t code)
{
    if (!fFavs.contains(code))
        return -1;
    const int oldRows = rowCount();
    // With 17 favourites the last row holds just one cell, so removing any favourite makes that
    // row vanish.
    const bool isRowGone = fFavs.size() % N_COLUMNS == 1;
    if (isRowGone)
        beginRemoveRows({}, oldRows - 1, oldRows - 1);
    auto pos = fFavs.erase(code);
    if (isRowGone)
        endRemoveRows();
    return pos;
}

void FavsModel::reset()
{
    beginResetModel();
    endResetModel();
}

void FavsModel::redraw()
{
    emit dataChanged({}, {}, {});
    if (auto n = rowCount(); n > 0)
        emit headerDataChanged(Qt::Vertical, 0, n - 1);
}
