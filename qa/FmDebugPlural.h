#pragma once

// For the numbers 0 to 101: the plural form the current language's cardinal rule picks and
// how each of its ordinal channels writes the number, for translators to check their rules.

#include <QAbstractTableModel>
#include <QDialog>

#include <vector>

#include "loc/LocFmt.h"

class QTreeView;
class QDialogButtonBox;

class PluralModel final : public QAbstractTableModel
{
public:
    static constexpr int N_NUMBERS = 102; // every two-digit ending, then 100 and 101

    // Takes the current language's channels again.
    void reset();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    // Valid while the language they belong to stays loaded.
    std::vector<const loc::OrdChannel*> fChannels;
};

class FmDebugPlural final : public QDialog
{
public:
    explicit FmDebugPlural(QWidget* parent);

    // Re-reads the current language, puts the focus on the first cell, then runs modally.
    int exec() override;
    // All of exec but the modal run.
    void prepare();

    QTreeView* treePlural = nullptr;
    QDialogButtonBox* buttonBox = nullptr;

    const PluralModel& model() const { return fModel; }

private:
    PluralModel fModel;
};
