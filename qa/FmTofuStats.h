#pragma once

// Counts of code points drawn by the program, drawn by a font and left as tofu (no font has
// them), by script group and version, plane and block; and the list of tofu code points.

#include <QAbstractTableModel>
#include <QDialog>
#include <QPlainTextEdit>

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "core/u_Vector.h"
#include "uc/UcData.h"

class Ui_FmTofuStats;

namespace uc {
class SvgChecker;
}

namespace tofu {

struct Counter
{
    int nCustom = 0, nGood = 0, nTofu = 0;
    int firstTofu = -1; // the first tofu code point met

    void reg(int cp, uc::TofuState state);
    int total() const { return nCustom + nGood + nTofu; }
};

struct Named
{
    QString name;
    Counter counter;
};

class Model final : public QAbstractTableModel
{
public:
    static constexpr int N_COLUMNS = 5;
    static constexpr std::array<std::string_view, N_COLUMNS> colNames{"Total", "Custom-drawn",
                                                                      "Good", "Tofu", "1st tofu"};

    // Counts every record again; returns the tofu code points in table order.
    std::vector<char32_t> build(uc::SvgChecker& checker);

    const SafeVector<Named>& allRows() const { return fRows; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    SafeVector<Named> fRows;
};

// The tofu list: read-only, but navigation, selection and copying work.
class Memo final : public QPlainTextEdit
{
public:
    // Selectable by mouse and keyboard; no key, paste, drop or menu entry edits it
    explicit Memo(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;
};

} // namespace tofu

class FmTofuStats final : public QDialog
{
public:
    // Counts everything once, here: later openings show the same figures.
    FmTofuStats(QWidget* parent, uc::SvgChecker& checker);
    ~FmTofuStats() override;

    // 0 at once when already shown.
    int exec() override;

    const tofu::Model& model() const { return fModel; }
    tofu::Memo& memo();

private:
    std::unique_ptr<Ui_FmTofuStats> fUi;
    tofu::Model fModel;

    void buildModel(uc::SvgChecker& checker);
};
