/*
 * Presents the flat uc::libNodes table as a tree: an index's internal id is its node's position in
 * the table, node 0 is the root behind the invalid index, and each node's children sit next to
 * each other from iFirstChild, so a child's row is its offset from there. data gives each node's
 * title with its codes and an icon drawn from the shared pixel source.
 */
#include "app/LibModel.h"

#include <QIcon>

#include "draw/IconEngines.h"
#include "draw/PixSource.h"
#include "uc/UcLib.h"

namespace {

bool isValidRow(quintptr i)
{
    return i < static_cast<quintptr>(uc::nLibNodes());
}

quintptr idOf(const QModelIndex& index)
{
    return index.isValid() ? index.internalId() : 0;
}

} // namespace

int LibModel::rowCount(const QModelIndex& parent) const
{
    auto i = idOf(parent);
    if (!isValidRow(i))
        return 0;
    return std::max<int>(uc::libNodes[i].nChildren, 0);
}

QModelIndex LibModel::index(int row, int column, const QModelIndex& parent) const
{
    auto i = idOf(parent);
    if (!isValidRow(i) || row < 0 || row >= uc::libNodes[i].nChildren)
        return {};
    return createIndex(row, column, static_cast<quintptr>(uc::libNodes[i].iFirstChild + row));
}

QModelIndex LibModel::parent(const QModelIndex& index) const
{
    if (!index.isValid())
        return {};
    auto i = index.internalId();
    if (!isValidRow(i))
        return {};
    auto p = uc::libNodes[i].iParent;
    if (p <= 0)
        return {};
    // The parent's row is its offset among its own parent's children; e.g. node 17, whose
    // grandparent's children start at 12, is row 5.
    const auto& grand = uc::libNodes[uc::libNodes[p].iParent];
    return createIndex(p - grand.iFirstChild, 0, static_cast<quintptr>(p));
}

const uc::LibNode& LibModel::nodeAt(const QModelIndex& index)
{
    auto i = idOf(index);
    return uc::libNodes[isValidRow(i) ? i : 0];
}

QModelIndex LibModel::indexOf(const uc::LibNode& node) const
{
    auto k = &node - uc::libNodes;
    // k < 1 turns away the root, which has no index, as well as any node outside the table.
    if (k < 1 || k >= uc::nLibNodes())
        return {};
    auto first = uc::libNodes[node.iParent].iFirstChild;
    if (k < first)
        return {};
    return createIndex(static_cast<int>(k - first), 0, static_cast<quintptr>(k));
}

QVariant LibModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !isValidRow(index.internalId()))
        return {};
    const auto& node = uc::libNodes[index.internalId()];
    switch (role) {
    case Qt::DisplayRole:
        return node.viewableTitle(uc::TitleMode::CODES);
    case Qt::DecorationRole:
        // QIcon takes ownership of the engine it is given and deletes it.
        return QIcon(new ie::Node(*fPixSource, node));
    default:
        return {};
    }
}

QSize LibModel::sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const
{
    // A 36-pixel icon, for instance, gives rows of 38×38.
    auto side = fPixSource->pixSize() + 2;
    return {side, side};
}

void LibModel::retranslate()
{
    // A range of rows repaints the whole viewport, deeper levels included
    if (int n = rowCount(); n > 0)
        emit dataChanged(index(0, 0), index(n - 1, 0));
}
