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
    return static_cast<int>(entries.size());
}

QVariant FontSupportModel::data(const QModelIndex& index, int role) const
{
    if (role == Qt::DisplayRole && index.row() >= 0 &&
        static_cast<size_t>(index.row()) < entries.size())
        return entries[index.row()].family;
    return {};
}

void FontSupportModel::loadFrom(char32_t code)
{
    sample.clear();
    auto cp = (code < 0x110000) ? uc::cpsByCode[code] : nullptr;
    if (cp && cp->isMark())
        sample += QChar(0x25CC);
    str::append(sample, code);

    auto fonts = source.allSysFonts(code, QFontDatabase::Any,
                                    std::numeric_limits<unsigned long long>::max());
    beginResetModel();
    entries.clear();
    entries.reserve(fonts.fonts.size());
    for (auto& font : fonts.fonts)
        entries.push_back({font.family});
    // QString's operator< compares UTF-16 units, case-sensitively
    std::sort(entries.begin(), entries.end(),
              [](const Entry& x, const Entry& y) { return x.family < y.family; });
    endResetModel();
}

///// FmFontSupport ////////////////////////////////////////////////////////////////////////////

FmFontSupport::FmFontSupport(QWidget* parent, FontSource& source)
    : QDialog(parent), ui(new Ui::FmFontSupport), model(source)
{
    ui->setupUi(this);
    ui->listFonts->setModel(&model);
    connect(ui->buttonBox, &QDialogButtonBox::clicked, this, &QDialog::close);
    connect(ui->listFonts->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FmFontSupport::selectionChanged);
}

FmFontSupport::~FmFontSupport()
{
    delete ui;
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
        size_t n = 199;
        while (n > 0 && (title[n] & 0xC0) == 0x80)
            --n;
        title.resize(n);
    }
    setWindowTitle(
        QString::fromUtf8(reinterpret_cast<const char*>(title.data()), qsizetype(title.size())));
    model.loadFrom(code);
    selectFirstFontIf();
}

void FmFontSupport::selectFirstFontIf()
{
    if (model.allEntries().empty()) {
        ui->lbSample->setText({});
    } else {
        ui->listFonts->setCurrentIndex(model.index(0));
    }
    ui->listFonts->setFocus();
}

void FmFontSupport::selectionChanged(const QModelIndex& current, const QModelIndex&)
{
    if (current.isValid() && static_cast<size_t>(current.row()) < model.allEntries().size()) {
        QFont font(model.allEntries()[current.row()].family, 50);
        ui->lbSample->setFont(font);
        ui->lbSample->setText(model.sampleText());
    } else {
        ui->lbSample->setText({});
    }
}
