/*
 * Counts every code point by its tofu state: drawn by the program, drawn by a font, or tofu. The
 * counts are kept overall, by script group with a breakdown by version, by plane and by block.
 * Model::build turns the counters into table rows and returns the list of tofu code points.
 * FmTofuStats runs build once, in its constructor, and fills the stats table and the read-only
 * Memo with the results. Memo blocks typing, input methods, paste and drop, but leaves navigation
 * and selection working.
 */
#include "qa/FmTofuStats.h"

#include <QHeaderView>
#include <QKeyEvent>

#include <cstdio>

#include "uc/SvgChecker.h"
#include "ui_FmTofuStats.h"

namespace tofu {

// Counts one code point under its state. firstTofu keeps the first tofu met across calls, and
// build makes those calls in cpInfo order.
void Counter::reg(int cp, uc::TofuState state)
{
    switch (state) {
    case uc::TofuState::TOFU:
        ++nTofu;
        if (firstTofu < 0)
            firstTofu = cp;
        break;
    case uc::TofuState::CUSTOM:
        ++nCustom;
        break;
    case uc::TofuState::GOOD:
        ++nGood;
        break;
    }
}

namespace {

constexpr int N_GROUPS = 3;
// Group numbers past the last name all fall into Rest.
constexpr std::array<const char*, N_GROUPS> groupNames{"CJK", "Non-CJK ideo", "Rest"};
constexpr int N_PLANES = 17;

struct VersionCounter
{
    Counter total;
    std::array<Counter, uc::N_VERSIONS> byVersion;
};

// At least four upper-case hex digits: 0x41 gives 0041, and 0x1F600 gives 1F600.
QString hex4(int cp)
{
    char buf[16];
    std::snprintf(buf, sizeof(buf), "%04X", unsigned(cp));
    return QString::fromLatin1(buf);
}

} // namespace

std::vector<char32_t> Model::build(uc::SvgChecker& checker)
{
    beginResetModel();
    fRows.clear();
    std::vector<char32_t> tofuList;
    Counter all;
    std::array<VersionCounter, N_GROUPS> groups;
    std::array<Counter, N_PLANES> planes;
    std::array<Counter, uc::N_BLOCKS> blocks;

    for (size_t i = 0; i < uc::N_CPS; ++i) {
        const auto& cp = uc::cpInfo[i];
        const int code = cp.code.value();
        const auto info = cp.tofuInfo(checker);
        all.reg(code, info.state);
        // The plane is the code shifted right by 16, so 0x1F600 gives plane 1. Codes up to
        // 0x10FFFF fit the 17 counters.
        planes[code >> 16].reg(code, info.state);
        if (info.block)
            blocks[info.block->permanentIndex()].reg(code, info.state);
        // Clamped, so group 5 counts as group 2, Rest.
        auto& group = groups[std::min<int>(info.group, N_GROUPS - 1)];
        group.total.reg(code, info.state);
        group.byVersion[static_cast<int>(cp.ecVersion)].reg(code, info.state);
        if (info.state == uc::TofuState::TOFU)
            tofuList.push_back(code);
    }

    // Row order is All; then each group followed by those of its versions that have tofu; then
    // every plane holding a code point; then each block with tofu, in uc::blocks order.
    fRows.push_back({"All", all});
    for (int g = 0; g < N_GROUPS; ++g) {
        fRows.push_back({groupNames[g], groups[g].total});
        for (int v = 0; v < uc::N_VERSIONS; ++v) {
            auto& counter = groups[g].byVersion[v];
            if (counter.nTofu > 0)
                fRows.push_back(
                    {"-- " + QString::fromStdString(uc::versionInfo[v].techName()), counter});
        }
    }
    for (int p = 0; p < N_PLANES; ++p)
        if (planes[p].total() > 0)
            fRows.push_back({"Plane " + QString::number(p), planes[p]});
    for (auto& block : uc::blocks) {
        auto& counter = blocks[block.permanentIndex()];
        if (counter.nTofu > 0)
            fRows.push_back(
                {QString::fromUtf8(block.name.data(), qsizetype(block.name.size())), counter});
    }
    endResetModel();
    return tofuList;
}

int Model::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(fRows.size());
}

int Model::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : N_COLUMNS;
}

QVariant Model::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || index.row() < 0 || size_t(index.row()) >= fRows.size())
        return {};
    auto& c = fRows[index.row()].counter;
    switch (index.column()) {
    case 0:
        return c.total();
    case 1:
        return c.nCustom;
    case 2:
        return c.nGood;
    case 3:
        // Zero tofu shows as an empty cell so that rows with tofu stand out, and the same goes for
        // a missing first tofu.
        return c.nTofu == 0 ? QVariant() : QVariant(c.nTofu);
    case 4:
        return c.firstTofu < 0 ? QVariant() : QVariant(hex4(c.firstTofu));
    default:
        return {};
    }
}

QVariant Model::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || section < 0)
        return {};
    if (orientation == Qt::Horizontal) {
        if (section >= N_COLUMNS)
            return {};
        auto name = colNames[section];
        return QString::fromLatin1(name.data(), qsizetype(name.size()));
    }
    if (size_t(section) >= fRows.size())
        return {};
    return fRows[section].name;
}

Memo::Memo(QWidget* parent) : QPlainTextEdit(parent)
{
    setReadOnly(true);
    setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
}

// Backspace and the Enter keys are ignored, so Qt passes them on to the parent widgets instead of
// the text.
void Memo::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        event->ignore();
        return;
    default:
        break;
    }
    // Keys that carry no text, such as the arrows, go through unchanged.
    if (event->text().isEmpty()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    // The same key without its text: shortcuts and navigation still work, nothing is typed
    QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->nativeScanCode(),
                   event->nativeVirtualKey(), event->nativeModifiers(), QString(),
                   event->isAutoRepeat(), event->count(), event->device());
    QPlainTextEdit::keyPressEvent(&copy);
    // The original event takes the copy's outcome, so a key the editor did not use still
    // propagates.
    event->setAccepted(copy.isAccepted());
}

// Input-method text is dropped, so composed characters cannot be typed either.
void Memo::inputMethodEvent(QInputMethodEvent* event)
{
    event->ignore();
}

// No paste or drop is offered, and an insertion that arrives anyway does nothing.
bool Memo::canInsertFromMimeData(const QMimeData*) const
{
    return false;
}

void Memo::insertFromMimeData(const QMimeData*) {}

} // namespace tofu

FmTofuStats::FmTofuStats(QWidget* parent, uc::SvgChecker& checker)
    : QDialog(parent), fUi(std::make_unique<Ui_FmTofuStats>())
{
    fUi->setupUi(this);
    connect(fUi->buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(fUi->buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
    fUi->tableStats->setModel(&fModel);
    // Counted once here; later calls to exec show the same figures again.
    buildModel(checker);
}

FmTofuStats::~FmTofuStats() = default;

tofu::Memo& FmTofuStats::memo()
{
    return *fUi->memoTofuList;
}

int FmTofuStats::exec()
{
    // If asked again while visible, it returns 0 rather than starting a second modal loop.
    if (isVisible())
        return 0;
    return QDialog::exec();
}

void FmTofuStats::buildModel(uc::SvgChecker& checker)
{
    auto tofuList = fModel.build(checker);
    QString text;
    char buf[16];
    for (auto cp : tofuList) {
        // One code per line, in the same form as the first-tofu column.
        std::snprintf(buf, sizeof(buf), "%04X\n", unsigned(cp));
        text += QLatin1String(buf);
    }
    fUi->memoTofuList->setPlainText(text);
    // Rows keep a fixed height, and columns fit their contents only after the model has been
    // filled.
    fUi->tableStats->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fUi->tableStats->resizeColumnsToContents();
}
