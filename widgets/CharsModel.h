#pragma once

// The 8-column character tables. A model is at the same time the item model and the item
// delegate of its view: it answers the view's data queries and paints the cells itself,
// through its cell cache. The highlight host marks every character drawn with one font
// family in all tables at once.

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QStyledItemDelegate>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/u_SharedPtr.h"
#include "draw/FontMatch.h"
#include "widgets/EmojiCellCache.h"
#include "widgets/TableCache.h"

class QListView;

namespace uc {
struct Cp;
struct GlyphStyleSets;
} // namespace uc

// Emoji pictures of every character table
EmojiCellCache& emojiCells();

// A cell: a code point and its record, null for a vacant cell. NO_CODE with a null record
// lies outside the table.
struct MaybeChar
{
    static constexpr char32_t NO_CODE = 0xFFFFFFFF;

    char32_t code = NO_CODE;
    const uc::Cp* cp = nullptr;

    MaybeChar() = default;
    MaybeChar(char32_t aCode, const uc::Cp* aCp) : code(aCode), cp(aCp) {}
    explicit MaybeChar(const uc::Cp& record);

    bool hasCp() const { return cp != nullptr; }
    bool isInTable() const { return code != NO_CODE; }
};

// Plain colours, or the table's own (collapsed blocks in continent colours)
enum class TableColors : uint8_t
{
    NO,
    YES
};

// The rows of the all-characters table: the first code point of each, ascending.
class RowCache
{
public:
    struct Row
    {
        char32_t startingCp;
    };

    struct Coords
    {
        int row, column;
    };

    const int nCols;   // a power of two
    const int colMask; // nCols − 1
    const int rowMask; // code & rowMask = the first code of its row

    explicit RowCache(int nCols);

    void clear() { fRows.clear(); }
    void addCp(const uc::Cp& cp);
    Row& ensureRow(char32_t rowStart);

    // NO_CODE for a row or column out of range
    MaybeChar charAt(size_t row, unsigned column) const;
    char32_t startingCpAt(int row) const;
    // The last row starting at or before the code; column 0 when the code lies beyond that
    // row (a collapsed code lands on the row before it); row −1 before the first row.
    Coords findCode(char32_t code) const;
    int size() const { return static_cast<int>(fRows.size()); }

private:
    std::vector<Row> fRows;
};

class VirtualCharsModel;

// The font family highlighted in every table; models register at construction.
class HighlightHost : public dumb::SpTarget
{
public:
    static constexpr int MAX_CLIENTS = 4;

    // Null is ignored; a fifth client throws std::logic_error.
    void addClient(VirtualCharsModel* model);
    // A model that goes before the host leaves no dangling pointer behind
    void removeClient(VirtualCharsModel* model);
    // A new family (empty = none) repaints every client's table and drops its cache.
    void highlightFamily(std::string_view family);
    bool isHighlighted(const uc::Cp& cp) const;
    const std::string& family() const { return fFamily; }
    int nClients() const { return fCount; }

private:
    std::array<VirtualCharsModel*, MAX_CLIENTS> fClients{};
    int fCount = 0;
    std::string fFamily;
};

// Abstract 8-column model and delegate; subclasses say which character sits in a cell.
// Both bases are QObjects: the delegate side has no parent and lives as long as the model.
class VirtualCharsModel : public QAbstractTableModel, public QStyledItemDelegate, public ItemPainter
{
public:
    static constexpr int N_COLUMNS = 8;
    static constexpr int FONT_SIZE = 15;

    VirtualCharsModel(QWidget* owner, dumb::Sp<HighlightHost> host,
                      const uc::GlyphStyleSets& glyphSets);
    ~VirtualCharsModel() override;

    int columnCount(const QModelIndex& = {}) const override { return N_COLUMNS; }
    QVariant data(const QModelIndex& index, int role) const override;

    virtual MaybeChar charAt(const QModelIndex& index) const = 0;
    virtual QString textAt(const QModelIndex& index) const;
    // Special text colour of a character; invalid = none
    virtual QColor fgAt(const uc::Cp& cp, TableColors tableColors) const;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // The glyph of the cell's character, in the colour unless the character has its own
    virtual void drawChar(QPainter* painter, const QRect& rect, const QModelIndex& index,
                          const QColor& color) const;
    void paintItem(QPainter* painter, const QStyleOptionViewItem& option,
                   const QModelIndex& index) const override;

    QColor fgAt(const QModelIndex& index, TableColors tableColors) const;
    std::optional<QFont> fontAt(const QModelIndex& index) const;

    QStyledItemDelegate* delegate() { return this; }
    QAbstractItemModel* model() { return this; }
    TableCache& cache() const { return fCache; }
    const dumb::Sp<HighlightHost>& host() const { return fHost; }

protected:
    QWidget* const fOwner;
    const uc::GlyphStyleSets& fGlyphSets;

    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    // The background, text and glyph of one cell
    void paintItem1(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index,
                    const QColor& color) const;
    QPalette ownerPalette() const;

private:
    dumb::Sp<HighlightHost> fHost;
    mutable TableCache fCache;
    // Never shown: the widget argument when the application style draws the focused cell
    std::unique_ptr<QListView> fStyleList;
};

// All characters, one row per aligned group of eight, in code order; CJK-like blocks can
// collapse to the group that holds their first character.
class CharsModel : public VirtualCharsModel
{
public:
    static constexpr QColor BG_HIGHLIGHT_LIGHT{0xFF, 0xFF, 0x00};
    static constexpr QColor BG_HIGHLIGHT_DARK{0x19, 0x19, 0x70};

    bool isCjkCollapsed = true;

    // Empty until the first build
    CharsModel(QWidget* owner, dumb::Sp<HighlightHost> host, const uc::GlyphStyleSets& glyphSets);

    int rowCount(const QModelIndex& = {}) const override { return fRows.size(); }
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    MaybeChar charAt(const QModelIndex& index) const override;
    using VirtualCharsModel::fgAt;
    QColor fgAt(const uc::Cp& cp, TableColors tableColors) const override;

    void build();
    QModelIndex indexOf(char32_t code) const;
    bool isCharCollapsed(char32_t code) const;
    void addCp(const uc::Cp& cp) { fRows.addCp(cp); }
    // The window's system-font search, main family "Cambria" as this platform names it
    FontMatch& fontMatch() { return fMatch; }

private:
    FontMatch fMatch;
    RowCache fRows{N_COLUMNS};
};
