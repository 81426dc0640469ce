/*
 * Keeps the block combo's rows as pointers into the block table, sorted by one of the four orders,
 * and maps each block back to its row through fCachedIndex, keyed by the block's permanent index.
 * Only build fills both arrays and moves the views' persistent indexes. Until build first runs
 * every row is empty, so at falls back to the first block, rowOf gives −1, and displayText and
 * data give nothing. The row texts depend on the order and on the two debugging switches; icons
 * are made per block on first request.
 */
#include "app/BlocksModel.h"

#include "draw/IconEngines.h"
#include "loc/LocList.h"

#include <algorithm>

namespace {

// Builds the string from pointer and length, so the view needs no terminating zero.
QString toQ(std::u8string_view text)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(text.data()),
                             static_cast<qsizetype>(text.size()));
}

// The name as the alphabetical and continental orders show it: the language's ellipsis
// before the names that have one
QString ellipsizedName(const uc::Block& block)
{
    QString text;
    // Without a current language no ellipsis is put in front.
    if (block.loc.hasEllipsis && loc::currLang)
        text = toQ(loc::currLang->ellipsis.text);
    return text + toQ(block.loc.name);
}

std::string_view asSv(std::u8string_view text)
{
    return {reinterpret_cast<const char*>(text.data()), text.size()};
}

} // namespace

// Compares the localised sort keys element by element; on a full tie the subkey decides as a
// signed byte, so a subkey stored as 0xFF (−1) comes before 0.
bool isAlphaLess(const uc::Block* a, const uc::Block* b)
{
    for (size_t i = 0; i < std::size(a->loc.sortKey); ++i) {
        if (a->loc.sortKey[i] != b->loc.sortKey[i])
            return a->loc.sortKey[i] < b->loc.sortKey[i];
    }
    return static_cast<int8_t>(a->alphaKey.subKey) < static_cast<int8_t>(b->alphaKey.subKey);
}

bool isContinentLess(const uc::Block* a, const uc::Block* b)
{
    // Continents compare by their enum number; blocks of one continent fall back to the
    // alphabetical order.
    auto ca = static_cast<uint8_t>(a->synthIcon.ecContinent);
    auto cb = static_cast<uint8_t>(b->synthIcon.ecContinent);
    if (ca != cb)
        return ca < cb;
    return isAlphaLess(a, b);
}

bool isTechLess(const uc::Block* a, const uc::Block* b)
{
    // The table's names end in a zero byte, but a view need not: compare within the views
    std::string_view na = asSv(a->name), nb = asSv(b->name);
    // At most 100 characters are compared; past the end of the shorter view a 0 stands in, so a
    // prefix sorts first, e.g. "Arabic" before "Arabic Extended-A". Equal names give false, and
    // the stable sort keeps their table order.
    size_t n = std::min<size_t>(100, std::max(na.size(), nb.size()));
    for (size_t i = 0; i < n; ++i) {
        int ca = i < na.size() ? tolower(static_cast<unsigned char>(na[i])) : 0;
        int cb = i < nb.size() ? tolower(static_cast<unsigned char>(nb[i])) : 0;
        if (ca != cb)
            return ca < cb;
        // Both characters are 0 here: both names have ended, or a zero byte inside them ends the
        // comparison.
        if (ca == 0)
            break;
    }
    return false;
}

const uc::Block& BlocksModel::at(size_t row) const
{
    // fBlocks holds nulls only before the first build.
    if (row >= fBlocks.size() || !fBlocks[row])
        return uc::blocks[0];
    return *fBlocks[row];
}

int BlocksModel::rowOf(const uc::Block& block) const
{
    // fCachedIndex is written only by build, so isBuilt guards reading it earlier.
    return isBuilt() ? fCachedIndex[block.permanentIndex()] : -1;
}

unsigned BlocksModel::build(BlockOrder order, uint64_t oldRow)
{
    fOrder = order;
    // Taken before re-sorting, so oldRow is read in the old order; an out-of-range oldRow
    // remembers the first block.
    const uc::Block* remembered = &at(oldRow);

    emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    // The old rows and persistent indexes are kept so each old row can be translated into its new
    // one after the sort.
    const auto oldBlocks = fBlocks;
    const auto oldPersistent = persistentIndexList();

    // Every sort starts from table order, so CODE keeps that order, and ties in the other orders
    // keep it too.
    for (int i = 0; i < uc::N_BLOCKS; ++i)
        fBlocks[i] = &uc::blocks[i];
    switch (order) {
    case BlockOrder::ALPHA:
        std::stable_sort(fBlocks.begin(), fBlocks.end(), isAlphaLess);
        break;
    case BlockOrder::CONTINENT:
        std::stable_sort(fBlocks.begin(), fBlocks.end(), isContinentLess);
        break;
    case BlockOrder::TECH:
        std::stable_sort(fBlocks.begin(), fBlocks.end(), isTechLess);
        break;
    case BlockOrder::CODE:
        break;
    }
    // Inverse of fBlocks: if the block with permanent index 5 lands in row 0, fCachedIndex[5]
    // becomes 0.
    for (int i = 0; i < uc::N_BLOCKS; ++i)
        fCachedIndex[fBlocks[i]->permanentIndex()] = i;

    // Persistent indexes (the combo's current item) follow their blocks; rows that were
    // still empty keep their numbers
    QModelIndexList newPersistent;
    newPersistent.reserve(oldPersistent.size());
    for (const auto& old : oldPersistent) {
        int newRow = old.row();
        if (newRow >= 0 && newRow < uc::N_BLOCKS && oldBlocks[newRow])
            newRow = fCachedIndex[oldBlocks[newRow]->permanentIndex()];
        newPersistent.append(index(newRow, old.column()));
    }
    // Must fall between layoutAboutToBeChanged and layoutChanged so views never see half-moved
    // indexes.
    changePersistentIndexList(oldPersistent, newPersistent);
    emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    return fCachedIndex[remembered->permanentIndex()];
}

bool BlocksModel::toggleSortingTelltales()
{
    fShowTelltales = !fShowTelltales;
    signalAllTexts();
    return fShowTelltales;
}

bool BlocksModel::toggleBlockNumbers()
{
    fShowNumbers = !fShowNumbers;
    signalAllTexts();
    return fShowNumbers;
}

void BlocksModel::signalAllTexts()
{
    // Only the texts change, not the icons, hence the single role.
    emit dataChanged(index(0, 0), index(uc::N_BLOCKS - 1, 0), {Qt::DisplayRole});
}

void BlocksModel::prependNumber(QString& text, int row)
{
    // Numbers are 1-based: row 0 gets "1. ".
    text.prepend(QString::number(row + 1) + ". ");
}

void BlocksModel::prependTelltales(QString& text, const uc::Block* block)
{
    if (block && block->loc.telltales)
        text.prepend("[1] ");
}

QString BlocksModel::displayText(int row) const
{
    if (row < 0 || row >= uc::N_BLOCKS || !fBlocks[row])
        return {};
    const uc::Block* block = fBlocks[row];
    QString text;
    switch (fOrder) {
    case BlockOrder::TECH:
        text = toQ(block->name);
        break;
    case BlockOrder::ALPHA:
    case BlockOrder::CONTINENT:
        text = ellipsizedName(*block);
        break;
    case BlockOrder::CODE:
        text = toQ(block->loc.name);
        break;
    }
    if (fShowNumbers)
        prependNumber(text, row);
    // Telltales go on after the number, so with both switches a row reads "[1] 1. Name"; the TECH
    // order never shows them.
    if (fShowTelltales && fOrder != BlockOrder::TECH)
        prependTelltales(text, block);
    return text;
}

QStringList BlocksModel::translatedTexts()
{
    QStringList r;
    r.reserve(uc::N_BLOCKS + 16);
    // Follows table order, not the current order; a block with an ellipsis contributes its plain
    // name and then the ellipsized one.
    for (const auto& block : uc::blocks) {
        r.push_back(toQ(block.loc.name));
        if (block.loc.hasEllipsis)
            r.push_back(ellipsizedName(block));
    }
    return r;
}

QVariant BlocksModel::data(const QModelIndex& index, int role) const
{
    const int row = index.row();
    if (row < 0 || row >= uc::N_BLOCKS || !fBlocks[row])
        return {};
    switch (role) {
    case Qt::DisplayRole:
        return displayText(row);
    case Qt::DecorationRole: {
        const auto i = fBlocks[row]->permanentIndex();
        // Icons are indexed by permanent index, so a re-sort keeps them; fIcons is mutable because
        // data is const.
        if (!fIcons[i])
            fIcons[i] = std::make_unique<QIcon>(ie::newBlockEngine(*fBlocks[row]));
        return *fIcons[i];
    }
    default:
        return {};
    }
}
