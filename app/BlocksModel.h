#pragma once

// The model of the block combo: the 347 blocks in one of four orders. Rows stay empty
// until the first build, which the first language activation runs (names and sort keys are
// localised). Block icons are made on first request and kept as long as the model.

#include "app/BlockOrder.h"
#include "uc/UcData.h"

#include <QAbstractTableModel>
#include <QIcon>

#include <array>
#include <memory>

// Strict less-than predicates of the orders, for a stable sort
bool isAlphaLess(const uc::Block* a, const uc::Block* b);
bool isContinentLess(const uc::Block* a, const uc::Block* b);
bool isTechLess(const uc::Block* a, const uc::Block* b);

class BlocksModel : public QAbstractTableModel
{
public:
    explicit BlocksModel(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    int rowCount(const QModelIndex& = {}) const override { return uc::N_BLOCKS; }
    int columnCount(const QModelIndex& = {}) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override;

    // The block of a row; the first block for a row out of range or not built yet
    const uc::Block& at(size_t row) const;
    // The row of a block in the current order; −1 before the first build
    int rowOf(const uc::Block& block) const;
    // Re-sorts (announced to views as a layout change, persistent indexes follow their
    // blocks) and returns the new row of the block that stood at oldRow
    unsigned build(BlockOrder order, uint64_t oldRow);
    BlockOrder order() const { return fOrder; }
    bool isBuilt() const { return fBlocks[0] != nullptr; }

    // Debugging prefixes of the display texts; return the new state
    bool toggleSortingTelltales();
    bool toggleBlockNumbers();
    static void prependNumber(QString& text, int row);
    static void prependTelltales(QString& text, const uc::Block* block);

    QString displayText(int row) const;
    // The texts the rows may show in the current language, in the orders that show translated
    // names, without the debugging prefixes; some blocks have two (with and without ellipsis)
    static QStringList translatedTexts();

private:
    std::array<const uc::Block*, uc::N_BLOCKS> fBlocks{};
    std::array<int, uc::N_BLOCKS> fCachedIndex; // by the block's permanent index
    mutable std::array<std::unique_ptr<QIcon>, uc::N_BLOCKS> fIcons;
    BlockOrder fOrder = BlockOrder::CONTINENT;
    bool fShowTelltales = false;
    bool fShowNumbers = false;

    void signalAllTexts();
};
