#pragma once

// The search results tree. A grouped reply shows its groups (blocks, library folders) at the
// top level with their lines below; a flat reply shows the lines of its only group at the top
// level. Group rows carry all ones as internal id, line rows their group's index.

#include <QAbstractItemModel>
#include <QStyledItemDelegate>

#include "uc/request.h"

class PixSource;

class SearchModel : public QAbstractItemModel, public QStyledItemDelegate
{
public:
    static constexpr quintptr GROUP_ID = ~quintptr{0};

    SearchModel(const PixSource& aPixSource, const uc::GlyphStyleSets& aGlyphSets)
        : fPixSource(&aPixSource), fGlyphSets(&aGlyphSets)
    {
    }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& index) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& = {}) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // Takes a new result: model reset
    void set(uc::ReplyStyle style, uc::EcVersion version, uc::PrimaryObj primaryObj,
             SafeVector<uc::SearchGroup>&& groups);

    // STUB out of range
    const uc::SearchLine& lineAt(size_t group, size_t line) const;
    // Null for an invalid index and a group row; STUB out of range
    const uc::SearchLine* lineAt(const QModelIndex& index) const;
    static bool isGroup(const QModelIndex& index)
    {
        return !index.isValid() || index.internalId() == GROUP_ID;
    }
    size_t groupSizeAt(size_t group) const;
    QVariant groupData(size_t group, int role) const;
    size_t nGroups() const { return fGroups.size(); }
    bool hasGroups() const { return !fGroups.empty(); }

    uc::ReplyStyle replyStyle() const { return fReplyStyle; }
    uc::EcVersion version() const { return fVersion; }
    uc::PrimaryObj primaryObj() const { return fPrimaryObj; }

    // The two lines of a line row, as the tree shows them
    QString lineText(const uc::SearchLine& line) const;
    // The count text of a block group
    QString blockCountText(const uc::Block& block, size_t nLines) const;

    QAbstractItemModel* model() { return this; }
    QStyledItemDelegate* delegate() { return this; }

private:
    uc::ReplyStyle fReplyStyle = uc::ReplyStyle::FLAT;
    uc::EcVersion fVersion = uc::EcVersion::NONE;
    uc::PrimaryObj fPrimaryObj = uc::PrimaryObj::CHAR;
    const PixSource* fPixSource;
    const uc::GlyphStyleSets* fGlyphSets;
    SafeVector<uc::SearchGroup> fGroups;

    QVariant lineData(const uc::SearchLine& line, int role) const;
};

// ": " and the numeric value of the code as its numeric type puts it; nothing when the code
// has no numeric value
void appendNumeric(QString& text, char32_t code);

// Copies a result line: its character, or its library node's whole sequence. The dictionary
// key of the confirmation; null when the line had nothing to copy
const char* copySearchLine(const uc::SearchLine& line);
