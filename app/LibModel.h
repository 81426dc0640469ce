#pragma once

// The library tree: folders of emoji and other sequences. An index carries its node's row in
// the library table; the invalid index is the root. The model paints nothing of its own but
// sizes the rows by the window's icon size, so it is also the view's delegate.

#include <QAbstractItemModel>
#include <QStyledItemDelegate>

class PixSource;
namespace uc {
struct LibNode;
}

class LibModel : public QAbstractItemModel, public QStyledItemDelegate
{
public:
    explicit LibModel(const PixSource& aPixSource) : fPixSource(&aPixSource) {}

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& = {}) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The root for an invalid index or an id out of range
    static const uc::LibNode& nodeAt(const QModelIndex& index);
    // The invalid index for the root
    QModelIndex indexOf(const uc::LibNode& node) const;
    // Titles follow the language: every row repaints
    void retranslate();

    QAbstractItemModel* model() { return this; }
    QStyledItemDelegate* delegate() { return this; }

private:
    const PixSource* fPixSource;
};
