/*
 * Shows, for each number from 0 to N_NUMBERS - 1, the plural form the current language's cardinal
 * rule gives it and the text each of its ordinal channels makes of it. PluralModel keeps pointers
 * to the channels, and reset takes them anew. The table has the number column, then the cardinal
 * column, then one column per channel; with no language there is only the number column.
 * FmDebugPlural owns the model, and its exec resets the model and selects the first cell before
 * the modal run.
 */
#include "qa/FmDebugPlural.h"

#include <QAbstractButton>
#include <QDialogButtonBox>
#include <QHeaderView>
#include <QTreeView>
#include <QVBoxLayout>

#include <cstdlib>

#include "loc/LocList.h"

void PluralModel::reset()
{
    // The list is emptied and filled between the begin and end calls, so attached views never read
    // columns against a half-built list.
    beginResetModel();
    fChannels.clear();
    // With no language loaded there is nothing but the numbers to show
    if (loc::currLang)
        for (auto& channel : loc::currLang->ordChannels)
            fChannels.push_back(&channel);
    endResetModel();
}

int PluralModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : N_NUMBERS;
}

int PluralModel::columnCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    // Number, cardinal, then one column per channel: three channels give 5 columns.
    return loc::currLang ? 2 + static_cast<int>(fChannels.size()) : 1;
}

QVariant PluralModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || index.row() < 0 || index.row() >= N_NUMBERS)
        return {};
    const int n = index.row();
    const int col = index.column();
    if (col == 0)
        return n;
    if (!loc::currLang)
        return QStringLiteral("???");
    if (col == 1) {
        // Rows start at 0, so n is never negative. Row 21 asks the rule for the form of 21 and
        // gets back an index into pluralNames.
        auto plural = static_cast<size_t>(loc::currLang->cardinalRule().ofUint(std::abs(n)));
        if (plural >= loc::pluralNames.size())
            return QStringLiteral("Bad???");
        auto name = loc::pluralNames[plural];
        return QString::fromLatin1(name.data(), qsizetype(name.size()));
    }
    const size_t iChannel = col - 2;
    if (iChannel >= fChannels.size())
        return QStringLiteral("???");
    // The channel's text is taken as UTF-8 bytes.
    auto text = fChannels[iChannel]->fmt(n);
    return QString::fromUtf8(reinterpret_cast<const char*>(text.data()), qsizetype(text.size()));
}

QVariant PluralModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal)
        return {};
    if (section == 0)
        return QStringLiteral("Number");
    if (section == 1)
        return QStringLiteral("Cardinal");
    const size_t iChannel = section - 2;
    // A negative section would turn into a huge size_t; the explicit test catches it as well.
    if (section < 0 || iChannel >= fChannels.size())
        return QStringLiteral("???");
    return QString::fromStdString(fChannels[iChannel]->name);
}

FmDebugPlural::FmDebugPlural(QWidget* parent) : QDialog(parent)
{
    setObjectName("FmDebugPlural");
    resize(364, 493);
    setWindowTitle("Plural rule debugger");
    auto layout = new QVBoxLayout(this);
    treePlural = new QTreeView(this);
    treePlural->setObjectName("treePlural");
    treePlural->setIndentation(0);
    treePlural->setUniformRowHeights(true);
    treePlural->header()->setDefaultSectionSize(60);
    layout->addWidget(treePlural);
    buttonBox = new QDialogButtonBox(QDialogButtonBox::Close, this);
    buttonBox->setObjectName("buttonBox");
    layout->addWidget(buttonBox);
    treePlural->setModel(&fModel);
    connect(buttonBox, &QDialogButtonBox::clicked, this, &QDialog::close);
}

void FmDebugPlural::prepare()
{
    fModel.reset();
    treePlural->setCurrentIndex(fModel.index(0, 0));
    treePlural->setFocus();
}

int FmDebugPlural::exec()
{
    prepare();
    return QDialog::exec();
}
