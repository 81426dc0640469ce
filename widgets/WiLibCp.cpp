#include "widgets/WiLibCp.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "draw/routines.h"
#include "uc/UcLib.h"
#include "widgets/CodeText.h"
#include "widgets/Skin.h"

#include "ui_WiLibCp.h"

///// WiCpImage ////////////////////////////////////////////////////////////////////////////////

namespace {

bool sameSets(const uc::GlyphStyleSets& x, const uc::GlyphStyleSets& y)
{
    return std::equal(std::begin(x.values), std::end(x.values), std::begin(y.values));
}

} // namespace

WiCpImage::WiCpImage(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

void WiCpImage::setCp(char32_t code, const uc::GlyphStyleSets& newSets)
{
    const uc::Cp* record = (code <= 0x10FFFF) ? uc::cpsByCode[code] : nullptr;
    if (record) {
        if (record == cp && sameSets(newSets, sets))
            return;
        cp = record;
        sets = newSets;
        setCursor(Qt::PointingHandCursor);
    } else {
        if (!cp && sameSets(sets, uc::GlyphStyleSets::EMPTY))
            return;
        cp = nullptr;
        sets = uc::GlyphStyleSets::EMPTY;
        setCursor(Qt::ArrowCursor);
    }
    update();
}

void WiCpImage::mousePressEvent(QMouseEvent* event)
{
    isPressed = (event->button() == Qt::LeftButton);
}

void WiCpImage::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && isPressed &&
        rect().contains(event->position().toPoint()))
        emit clicked();
    isPressed = false;
}

void WiCpImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(r, palette().color(QPalette::Window));
    if (cp)
        drawChar(&painter, r, Fsz::TABLE, 100, *cp, palette().color(QPalette::WindowText),
                 TableDraw::ALL, uc::EmojiDraw::MOSTLY_GRAPHIC, sets, UseMargins::YES);
}

///// WiLibCp //////////////////////////////////////////////////////////////////////////////////

WiLibCp::WiLibCp(QWidget* parent) : QWidget(parent), ui(new Ui::WiLibCp)
{
    ui->setupUi(this);
    connect(ui->lbCode, &QLabel::linkActivated, this, &WiLibCp::linkActivated);
    connect(ui->wiImage, &WiCpImage::clicked, this, &WiLibCp::linkActivated);
}

WiLibCp::~WiLibCp()
{
    delete ui;
}

void WiLibCp::setCp(char32_t code, const uc::GlyphStyleSets& sets)
{
    ui->wiImage->setCp(code, sets);
    ui->lbCode->setText(QStringLiteral("<a href='g' style='%1'>%2</a>")
                            .arg(QString::fromLatin1(stylePopupLo()), codetext::hex4(code)));
    currentCode = static_cast<int>(code);
}

void WiLibCp::removeCp()
{
    ui->wiImage->setCp(0x110000, uc::GlyphStyleSets::EMPTY);
    ui->lbCode->setText(QStringLiteral("---"));
    currentCode = -1;
}

void WiLibCp::linkActivated()
{
    if (currentCode == -1)
        return;
    emit goToCp(qobject_cast<QWidget*>(sender()), char32_t(currentCode));
}
