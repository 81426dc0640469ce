/*
 * WiCpImage paints one code point the way the character table draws it, and emits clicked after a
 * left press and release inside it. WiLibCp pairs that image with a label that shows the code as a
 * link. Both the image click and the link lead to goToCp with the stored code. removeCp resets
 * that code to -1, after which clicks do nothing.
 */
#include "widgets/WiLibCp.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

#include "draw/routines.h"
#include "uc/UcLib.h"
#include "widgets/CodeText.h"
#include "skin/Skin.h"

#include "ui_WiLibCp.h"

///// WiCpImage ////////////////////////////////////////////////////////////////////////////////

namespace {

// True when the two style settings hold equal values in every position.
bool sameSets(const uc::GlyphStyleSets& x, const uc::GlyphStyleSets& y)
{
    return std::equal(std::begin(x.values), std::end(x.values), std::begin(y.values));
}

} // namespace

WiCpImage::WiCpImage(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

void WiCpImage::setCp(char32_t code, const uc::GlyphStyleSets& newSets)
{
    // Codes past U+10FFFF have no table slot and count as having no record; removeCp passes
    // 0x110000 to reach this branch.
    const uc::Cp* record = (code <= 0x10FFFF) ? uc::cpsByCode[code] : nullptr;
    if (record) {
        // With the same record and settings, there is no repaint and no cursor change.
        if (record == fCp && sameSets(newSets, fSets))
            return;
        fCp = record;
        fSets = newSets;
        setCursor(Qt::PointingHandCursor);
    } else {
        // When the image is already empty, nothing needs repainting.
        if (!fCp && sameSets(fSets, uc::GlyphStyleSets::EMPTY))
            return;
        fCp = nullptr;
        fSets = uc::GlyphStyleSets::EMPTY;
        setCursor(Qt::ArrowCursor);
    }
    update();
}

void WiCpImage::mousePressEvent(QMouseEvent* event)
{
    // Any other button clears the flag, so a right press followed by a left release does not
    // click.
    fIsPressed = (event->button() == Qt::LeftButton);
}

void WiCpImage::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs a left press and a left release, with the release inside the widget; releasing
    // after dragging out cancels it.
    if (event->button() == Qt::LeftButton && fIsPressed &&
        rect().contains(event->position().toPoint()))
        emit clicked();
    fIsPressed = false;
}

void WiCpImage::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QRect r = rect();
    // The background is filled first, so an empty image shows only the window colour.
    painter.fillRect(r, palette().color(QPalette::Window));
    if (fCp)
        drawChar(&painter, r, Fsz::TABLE, 100, *fCp, palette().color(QPalette::WindowText),
                 TableDraw::ALL, uc::EmojiDraw::MOSTLY_GRAPHIC, fSets, UseMargins::YES);
}

///// WiLibCp //////////////////////////////////////////////////////////////////////////////////

WiLibCp::WiLibCp(QWidget* parent) : QWidget(parent), fUi(new Ui::WiLibCp)
{
    fUi->setupUi(this);
    connect(fUi->lbCode, &QLabel::linkActivated, this, &WiLibCp::linkActivated);
    connect(fUi->wiImage, &WiCpImage::clicked, this, &WiLibCp::linkActivated);
}

WiLibCp::~WiLibCp()
{
    delete fUi;
}

void WiLibCp::setCp(char32_t code, const uc::GlyphStyleSets& sets)
{
    fUi->wiImage->setCp(code, sets);
    fUi->lbCode->setText(QStringLiteral("<a href='g' style='%1'>%2</a>")
                             .arg(QString::fromLatin1(stylePopupLo()), codetext::hex4(code)));
    // The code is stored as int so that -1 can mean no code point; every valid code fits.
    fCurrentCode = static_cast<int>(code);
}

void WiLibCp::removeCp()
{
    fUi->wiImage->setCp(0x110000, uc::GlyphStyleSets::EMPTY);
    fUi->lbCode->setText(QStringLiteral("---"));
    fCurrentCode = -1;
}

void WiLibCp::linkActivated()
{
    if (fCurrentCode == -1)
        return;
    // The initiator is whichever sender was used, the label or the image.
    emit goToCp(qobject_cast<QWidget*>(sender()), char32_t(fCurrentCode));
}
