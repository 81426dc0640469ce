/*
 * Shows which installed fonts have a glyph for one code point. FmFontSupport::exec or loadFrom
 * builds the window title from a language-file format filled with the code in hex, then has
 * FontSupportModel reload: the model builds the sample text, asks FontSource for every system font
 * with the code, and replaces its entries, sorted by family. The dialog then selects the first
 * row. Its currentChanged signal drives selectionChanged, which draws the sample at 50 points in
 * that family. The model must reload before selectFirstFontIf, so that row 0 is a new entry.
 */
#include "widgets/FmFontSupport.h"

#include <QFont>

#include <algorithm>
#include <limits>

#include "core/u_Qstrings.h"
#include "draw/FontSource.h"
#include "loc/LocDic.h"
#include "loc/LocFmt.h"
#include "uc/UcData.h"
#include "widgets/CodeText.h"

#include "ui_FmFontSupport.h"

///// FontSupportModel /////////////////////////////////////////////////////////////////////////

int FontSupportModel::rowCount(const QModelIndex&) const
{
    return static_cast<int>(fEntries.size());
}

QVariant FontSupportModel::data(const QModelIndex& index, int role) const
{
    // Any other role, or a row outside the entries, gives an empty QVariant.
    if (role == Qt::DisplayRole && index.row() >= 0 &&
        static_cast<size_t>(index.row()) < fEntries.size())
        return fEntries[index.row()].family;
    return {};
}

void FontSupportModel::loadFrom(char32_t code)
{
    fSample.clear();
    // A code at or past 0x110000 has no record, so it gets no mark handling.
    auto cp = (code < 0x110000) ? uc::cpsByCode[code] : nullptr;
    // A mark gets a base character put before it, so the sample shows the mark attached to
    // something.
    if (cp && cp->isMark())
        fSample += QChar(0x25CC);
    str::append(fSample, code);

    auto fonts = fSource.allSysFonts(code, QFontDatabase::Any,
                                     std::numeric_limits<unsigned long long>::max());
    // The fonts are fetched before the reset, so views see the old rows only until the new list is
    // ready.
    beginResetModel();
    fEntries.clear();
    fEntries.reserve(fonts.fonts.size());
    for (auto& font : fonts.fonts)
        fEntries.push_back({font.family});
    // QString's operator< compares UTF-16 units, case-sensitively
    std::sort(fEntries.begin(), fEntries.end(),
              [](const Entry& x, const Entry& y) { return x.family < y.family; });
    endResetModel();
}

///// FmFontSupport ////////////////////////////////////////////////////////////////////////////

FmFontSupport::FmFontSupport(QWidget* parent, FontSource& source)
    : QDialog(parent), fUi(new Ui::FmFontSupport), fModel(source)
{
    fUi->setupUi(this);
    fUi->listFonts->setModel(&fModel);
    connect(fUi->buttonBox, &QDialogButtonBox::clicked, this, &QDialog::close);
    connect(fUi->listFonts->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FmFontSupport::selectionChanged);
}

FmFontSupport::~FmFontSupport()
{
    delete fUi;
}

int FmFontSupport::exec(char32_t code)
{
    loadFrom(code);
    return QDialog::exec();
}

void FmFontSupport::loadFrom(char32_t code)
{
    // Our own format, not printf's: the text comes from a language file
    loc::FmtL<char8_t> f(loc::dic.get("Prop.Os.FontsFor").text);
    auto hex = str::toU8(codetext::hex4(code));
    f(std::u8string_view(reinterpret_cast<const char8_t*>(hex.data()), hex.size()));
    auto title = std::move(f).giveStr();
    // The title is cut to 199 bytes, at a code point's start
    if (title.size() > 199) {
        // The loop steps back over UTF-8 continuation bytes (10xxxxxx). If bytes 197 to 199 make
        // one three-byte character, n goes 199, 198, 197, and the whole character is dropped.
        size_t n = 199;
        while (n > 0 && (title[n] & 0xC0) == 0x80)
            --n;
        title.resize(n);
    }
    setWindowTitle(
        QString::fromUtf8(reinterpret_cast<const char*>(title.data()), qsizetype(title.size())));
    fModel.loadFrom(code);
    selectFirstFontIf();
}

void FmFontSupport::selectFirstFontIf()
{
    if (fModel.allEntries().empty()) {
        // With no fonts no row becomes current, so the sample from an earlier character is cleared
        // here.
        fUi->lbSample->setText({});
    } else {
        // A changed current index fires currentChanged, which fills the sample through
        // selectionChanged.
        fUi->listFonts->setCurrentIndex(fModel.index(0));
    }
    fUi->listFonts->setFocus();
}

void FmFontSupport::selectionChanged(const QModelIndex& current, const QModelIndex&)
{
    if (current.isValid() && static_cast<size_t>(current.row()) < fModel.allEntries().size()) {
        // The second QFont argument is the point size.
        QFont font(fModel.allEntries()[current.row()].family, 50);
        fUi->lbSample->setFont(font);
        fUi->lbSample->setText(fModel.sampleText());
    } else {
        fUi->lbSample->setText({});
    }
}
