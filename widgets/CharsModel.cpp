/*
 * Serves the all-characters table and the model-and-delegate base shared by the character tables.
 * RowCache keeps only the starting code of each aligned row of eight that holds a character.
 * CharsModel::build fills it from the code-ordered records and, when collapsing is on, skips the
 * rest of a collapsible block after its first group. The view asks data and headerData and calls
 * paint, which hands painting to the cell cache. HighlightHost holds up to MAX_CLIENTS models and
 * makes each re-emit its background role when the highlighted family changes.
 */
#include "widgets/CharsModel.h"

#include <QApplication>
#include <QListView>
#include <QPainter>

#include <algorithm>
#include <stdexcept>

#include "draw/routines.h"
#include "uc/UcData.h"
#include "uc/UcFonts.h"
#include "uc/UcLib.h"
#include "uc/UcTables.h"
#include "skin/i_DarkMode.h"

namespace {

bool isCollapsible(const uc::Block* block)
{
    return block && block->flags.have(uc::Bfg::COLLAPSIBLE);
}

const uc::Block* collapsibleBlockOf(char32_t code)
{
    auto block = uc::blockOf(code);
    return isCollapsible(block) ? block : nullptr;
}

// Outside the group of eight that holds the block's first character
bool isOutsideFirstGroup(const uc::Block& block, char32_t code)
{
    // The group is taken from the block's first allocated character, or from its start when it has
    // none.
    const char32_t first =
        block.firstAllocated ? char32_t(block.firstAllocated->code) : block.startingCp;
    // Masking off the low three bits compares groups: with first at 0x4E00, 0x4E07 stays inside
    // (0x4E07 ^ 0x4E00 = 7) and 0x4E08 falls outside.
    return ((code ^ first) & ~char32_t(7)) != 0;
}

bool isNonCharacter(char32_t code)
{
    // Noncharacters are the last two codes of every plane (low 16 bits FFFE or FFFF) and the range
    // FDD0–FDEF.
    return (code & 0xFFFF) > 0xFFFD || (code >= 0xFDD0 && code <= 0xFDEF);
}

const uc::Continent::Collapse& collapseColors(const uc::Block& block)
{
    return uc::continentInfo[static_cast<int>(block.synthIcon.ecContinent)].collapse;
}

} // namespace

EmojiCellCache& emojiCells()
{
    // A function-local static gives every table one cache, created on first use.
    static EmojiCellCache cache;
    return cache;
}

MaybeChar::MaybeChar(const uc::Cp& record) : code(record.code), cp(&record) {}

///// RowCache /////////////////////////////////////////////////////////////////////////////////

RowCache::RowCache(int aNCols) : nCols(aNCols), colMask(aNCols - 1), rowMask(-aNCols)
{
    // The masks work only for powers of two. With 8 columns, colMask is 7 and rowMask is −8, so
    // code 0x41 starts its row at 0x40 and sits in column 1.
    if (aNCols <= 0 || (aNCols & colMask) != 0)
        throw std::logic_error("[RowCache] row width must be a power of two");
}

void RowCache::addCp(const uc::Cp& cp)
{
    ensureRow(cp.code);
}

RowCache::Row& RowCache::ensureRow(char32_t rowStart)
{
    rowStart &= static_cast<char32_t>(rowMask);
    // Only the last row is compared, so codes must arrive in ascending order. Several characters
    // of one row then add a single row.
    if (fRows.empty() || fRows.back().startingCp != rowStart)
        fRows.push_back({rowStart});
    return fRows.back();
}

MaybeChar RowCache::charAt(size_t row, unsigned column) const
{
    if (row >= fRows.size() || column >= static_cast<unsigned>(nCols))
        return {};
    const char32_t code = fRows[row].startingCp + column;
    // The code exists even when the cell is vacant; its record comes from cpsByCode.
    return {code, uc::cpsByCode[code]};
}

char32_t RowCache::startingCpAt(int row) const
{
    if (row < 0 || static_cast<size_t>(row) >= fRows.size())
        return MaybeChar::NO_CODE;
    return fRows[row].startingCp;
}

RowCache::Coords RowCache::findCode(char32_t code) const
{
    // upper_bound finds the first row that starts after the code, and the row before it is taken.
    // With rows 0x40, 0x48 and 0x60, code 0x52 gives row 1 and a delta of 10. That is not below 8,
    // so the column is 0.
    auto it = std::upper_bound(fRows.begin(), fRows.end(), code,
                               [](char32_t c, const Row& row) { return c < row.startingCp; });
    // The code lies below the first row's start.
    if (it == fRows.begin())
        return {-1, 0};
    --it;
    const char32_t delta = code - it->startingCp;
    return {static_cast<int>(it - fRows.begin()),
            delta < static_cast<char32_t>(nCols) ? static_cast<int>(delta) : 0};
}

///// HighlightHost ////////////////////////////////////////////////////////////////////////////

void HighlightHost::addClient(VirtualCharsModel* model)
{
    if (!model)
        return;
    // The clients live in a fixed array of MAX_CLIENTS slots.
    if (fCount >= MAX_CLIENTS)
        throw std::logic_error("# of clients exceeded!");
    fClients[fCount++] = model;
}

void HighlightHost::removeClient(VirtualCharsModel* model)
{
    auto end = fClients.begin() + fCount;
    auto it = std::find(fClients.begin(), end, model);
    if (it == end)
        return;
    // Shifts the later clients down so that the first fCount slots stay filled and in order.
    std::move(it + 1, end, it);
    fClients[--fCount] = nullptr;
}

void HighlightHost::highlightFamily(std::string_view family)
{
    // Setting the same family again repaints nothing.
    if (family == fFamily)
        return;
    fFamily = family;
    for (int i = 0; i < fCount; ++i)
        emit fClients[i]->dataChanged({}, {}, {Qt::BackgroundRole});
}

bool HighlightHost::isHighlighted(const uc::Cp& cp) const
{
    if (fFamily.empty())
        return false;
    // Draw methods ordered at or after VIRTUAL_VIRAMA are never highlighted, whatever font the
    // record gives.
    if (cp.drawMethod(uc::EmojiDraw::MOSTLY_GRAPHIC, uc::GlyphStyleSets::EMPTY) >=
        uc::DrawMethod::VIRTUAL_VIRAMA)
        return false;
    auto font = cp.font(match::NullForTofu::INST);
    return font && font->family == fFamily;
}

///// VirtualCharsModel ////////////////////////////////////////////////////////////////////////

VirtualCharsModel::VirtualCharsModel(QWidget* aOwner, dumb::Sp<HighlightHost> aHost,
                                     const uc::GlyphStyleSets& aGlyphSets)
    : fOwner(aOwner), fGlyphSets(aGlyphSets), fHost(std::move(aHost)),
      fStyleList(std::make_unique<QListView>())
{
    if (fHost)
        fHost->addClient(this);
    // The model and the delegate are both QObjects, so the cast picks the model side for the cache
    // to connect to.
    fCache.connectSignals(static_cast<const QAbstractItemModel*>(this));
}

VirtualCharsModel::~VirtualCharsModel()
{
    // Leaving the host keeps it from emitting through a destroyed model.
    if (fHost)
        fHost->removeClient(this);
}

QPalette VirtualCharsModel::ownerPalette() const
{
    // A model without an owner falls back to the application palette.
    return fOwner ? fOwner->palette() : QApplication::palette();
}

QString VirtualCharsModel::textAt(const QModelIndex& index) const
{
    auto c = charAt(index);
    if (!c.cp)
        return {};
    return c.cp->sampleProxy(uc::ProxyType::TABLE, uc::EmojiDraw::MOSTLY_GRAPHIC, fGlyphSets).text;
}

QColor VirtualCharsModel::fgAt(const uc::Cp&, TableColors) const
{
    // The base has no special colours; CharsModel overrides this.
    return {};
}

QColor VirtualCharsModel::fgAt(const QModelIndex& index, TableColors tableColors) const
{
    auto c = charAt(index);
    if (!c.cp)
        return {};
    return fgAt(*c.cp, tableColors);
}

std::optional<QFont> VirtualCharsModel::fontAt(const QModelIndex& index) const
{
    auto c = charAt(index);
    if (!c.cp)
        return std::nullopt;
    return ::fontAt(uc::EmojiDraw::MOSTLY_GRAPHIC, *c.cp, FONT_SIZE, fGlyphSets);
}

QVariant VirtualCharsModel::data(const QModelIndex& index, int role) const
{
    switch (role) {
    case Qt::DisplayRole: {
        auto text = textAt(index);
        // An empty text gives no display data instead of an empty string.
        if (text.isEmpty())
            return {};
        return text;
    }
    case Qt::FontRole:
        if (auto font = fontAt(index))
            return *font;
        return {};
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::ForegroundRole:
        if (auto color = fgAt(index, TableColors::YES); color.isValid())
            return color;
        return {};
    default:
        return {};
    }
}

void VirtualCharsModel::initStyleOption(QStyleOptionViewItem* option,
                                        const QModelIndex& index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // QStyledItemDelegate::paint calls this override, so the plain delegate painting in paintItem1
    // draws no focus or selection; paintItem draws those itself. A remaining background brush
    // keeps half its alpha.
    if (option->state & (QStyle::State_HasFocus | QStyle::State_Selected)) {
        option->state &= ~(QStyle::State_HasFocus | QStyle::State_Selected);
        auto& brush = option->backgroundBrush;
        if (brush.style() != Qt::NoBrush && brush.color().isValid()) {
            QColor color = brush.color();
            color.setAlpha(color.alpha() / 2);
            brush.setColor(color);
        }
    }
}

void VirtualCharsModel::paint(QPainter* painter, const QStyleOptionViewItem& option,
                              const QModelIndex& index) const
{
    // Painting goes through the cell cache, which is given this object as its ItemPainter.
    fCache.paint(painter, option, index, *this);
}

void VirtualCharsModel::drawChar(QPainter* painter, const QRect& rect, const QModelIndex& index,
                                 const QColor& color) const
{
    auto c = charAt(index);
    if (!c.cp)
        return;
    // The character's own colour wins over the one passed in.
    auto own = fgAt(*c.cp, TableColors::YES);
    emojiCells().drawChar(painter, rect, *c.cp, own.isValid() ? own : color, fGlyphSets);
}

void VirtualCharsModel::paintItem1(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index, const QColor& color) const
{
    QStyledItemDelegate::paint(painter, option, index);
    drawChar(painter, option.rect, index, color);
}

void VirtualCharsModel::paintItem(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const
{
    if (option.state & QStyle::State_HasFocus) {
        // The focused cell looks like the selected item of a list
        QStyleOptionViewItem copy = option;
        // The state is replaced rather than merged. The hidden fStyleList is passed as the widget,
        // so the style draws a list's selected item.
        copy.state = QStyle::State_Enabled | QStyle::State_On | QStyle::State_Selected |
                     QStyle::State_Active | QStyle::State_Item | QStyle::State_KeyboardFocusChange;
        QApplication::style()->drawControl(QStyle::CE_ItemViewItem, &copy, painter,
                                           fStyleList.get());
    } else if (option.state & QStyle::State_Selected) {
        // A merely selected cell gets a frame and no fill
        QStyleOptionViewItem copy = option;
        copy.state &= ~QStyle::State_Selected;
        auto style = fOwner ? fOwner->style() : QApplication::style();
        // PE_FrameMenu draws only a frame around the cell.
        style->drawPrimitive(QStyle::PE_FrameMenu, &copy, painter, option.widget);
    }
    // The glyph is drawn in the owner's window text colour unless the character has its own.
    paintItem1(painter, option, index, ownerPalette().color(QPalette::WindowText));
}

///// CharsModel ///////////////////////////////////////////////////////////////////////////////

CharsModel::CharsModel(QWidget* aOwner, dumb::Sp<HighlightHost> aHost,
                       const uc::GlyphStyleSets& aGlyphSets)
    : VirtualCharsModel(aOwner, std::move(aHost), aGlyphSets), fMatch([] {
          // The lambda runs once, in the member initializer, and turns the UTF-8 family name into
          // a QString for fMatch.
          auto family = uc::sysFamiliesFor("Cambria");
          return QString::fromUtf8(family.data(), static_cast<qsizetype>(family.size()));
      }())
{
}

void CharsModel::build()
{
    beginResetModel();
    fRows.clear();
    // The characters come in code order: a block is looked up when they leave the last one
    const uc::Block* block = nullptr;
    for (size_t i = 0; i < uc::N_CPS; ++i) {
        auto& cp = uc::cpInfo[i];
        // With collapsing off, every character adds its row.
        if (isCjkCollapsed) {
            // block stays valid for every code up to its end, so it is looked up once per block.
            if (!block || cp.code > block->endingCp)
                block = uc::blockOf(cp.code);
            if (isCollapsible(block) && isOutsideFirstGroup(*block, cp.code)) {
                // So are the rest of the block's characters (a hundred thousand in CJK)
                const auto last = block->lastAllocated;
                // The loop jumps only when the block's last allocated character lies at or after
                // the current one within cpInfo; the loop's ++i then moves past it. Otherwise only
                // this character is skipped.
                if (last >= &cp && last < uc::cpInfo + uc::N_CPS)
                    i = static_cast<size_t>(last - uc::cpInfo);
                continue;
            }
        }
        fRows.addCp(cp);
    }
    endResetModel();
}

MaybeChar CharsModel::charAt(const QModelIndex& index) const
{
    // A default-constructed index has no model and gives an outside cell.
    if (index.row() < 0 || index.column() < 0 || !index.model())
        return {};
    return fRows.charAt(static_cast<size_t>(index.row()), static_cast<unsigned>(index.column()));
}

QColor CharsModel::fgAt(const uc::Cp& cp, TableColors tableColors) const
{
    // Continent colours apply only to table colouring with collapsing on.
    if (tableColors != TableColors::YES || !isCjkCollapsed)
        return {};
    auto block = collapsibleBlockOf(cp.code);
    if (!block)
        return {};
    auto& colors = collapseColors(*block);
    return dark::isActuallyOn() ? colors.darkTextColor : colors.textColor;
}

QVariant CharsModel::data(const QModelIndex& index, int role) const
{
    // This model answers only the background role itself.
    if (role != Qt::BackgroundRole)
        return VirtualCharsModel::data(index, role);
    auto c = charAt(index);
    if (c.cp) {
        // The highlight wins over the continent colour of a collapsed block.
        if (host() && host()->isHighlighted(*c.cp))
            return dark::isActuallyOn() ? BG_HIGHLIGHT_DARK : BG_HIGHLIGHT_LIGHT;
        if (isCjkCollapsed) {
            if (auto block = collapsibleBlockOf(c.code)) {
                auto& colors = collapseColors(*block);
                return dark::isActuallyOn() ? colors.darkBgColor : colors.bgColor;
            }
        }
        // An ordinary character has no background of its own.
        return {};
    }
    // A cell without a record: AlternateBase for an unassigned code, a diagonal cross for a
    // noncharacter. NO_CODE has FFFF in its low 16 bits, so a cell outside the table also gets the
    // cross.
    if (!isNonCharacter(c.code))
        return ownerPalette().color(QPalette::AlternateBase);
    return QBrush(ownerPalette().color(QPalette::WindowText), Qt::DiagCrossPattern);
}

QVariant CharsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    static constexpr char HEX[] = "0123456789abcdef";
    if (orientation == Qt::Horizontal) {
        // The range check keeps section + N_COLUMNS inside HEX: section 3 reads "3b", from HEX[3]
        // and HEX[11].
        if (section < 0 || section >= N_COLUMNS)
            return {};
        const char text[2]{HEX[section], HEX[section + N_COLUMNS]};
        return QString::fromLatin1(text, 2);
    }
    auto start = fRows.startingCpAt(section);
    if (start == MaybeChar::NO_CODE)
        return {};
    // "%04x" by hand: the header asks for its labels by the hundred, and printf is slow
    char text[8];
    int n = 0;
    // Digits are written from the end backwards until the code is used up and at least four digits
    // exist. 0x41 gives "0041" and 0x1F600 gives "1f600"; eight slots hold any 32-bit code.
    for (auto code = static_cast<uint32_t>(start); code != 0 || n < 4; code >>= 4)
        text[std::size(text) - ++n] = HEX[code & 15];
    return QString::fromLatin1(text + std::size(text) - n, n);
}

QModelIndex CharsModel::indexOf(char32_t code) const
{
    auto place = fRows.findCode(code);
    // The code lies before the first row.
    if (place.row < 0)
        return {};
    return index(place.row, place.column);
}

bool CharsModel::isCharCollapsed(char32_t code) const
{
    // The same test that build uses to skip characters.
    if (!isCjkCollapsed)
        return false;
    auto block = collapsibleBlockOf(code);
    return block && isOutsideFirstGroup(*block, code);
}
