/*
 * Paints a label's text through a cache of pixmaps, one for each text, sized in device pixels, and
 * lets a label hint its minimum height. paintEvent first empties the whole cache when the button
 * colours have changed. It then fetches or creates the entry for the current text, redraws it only
 * when isOk finds the pixmap at the wrong size, and copies it back scaled to logical pixels.
 */
#include "widgets/CachedLabel.h"

#include <QPainter>

#include <cmath>

QSize CachedLabel::deviceSize() const
{
    const double ratio = devicePixelRatioF();
    // Rounded to the nearest pixel: 101 logical pixels at ratio 1.5 give 152, since 151.5 rounds
    // up.
    return {static_cast<int>(std::lround(width() * ratio)),
            static_cast<int>(std::lround(height() * ratio))};
}

void CachedLabel::checkForTotalInvalidation()
{
    const QColor button = palette().color(QPalette::Button);
    const QColor buttonText = palette().color(QPalette::ButtonText);
    // Every cached pixmap is filled and written in these two colours, so a change makes all of
    // them stale.
    if (button != fButtonColor || buttonText != fButtonTextColor) {
        fButtonColor = button;
        fButtonTextColor = buttonText;
        fCache.clear();
    }
}

bool CachedLabel::isOk(CacheEntry& entry) const
{
    const QSize size = deviceSize();
    if (entry.pixmap.size() == size)
        return true;
    entry.pixmap = QPixmap(size);
    return false;
}

void CachedLabel::paintEvent(QPaintEvent* event)
{
    if (!useCache || text().isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    checkForTotalInvalidation();
    const QString key = text();
    CacheEntry* entry = fCache.object(key);
    if (!entry) {
        entry = new CacheEntry;
        fCache.insert(key, entry);
    }
    const double ratio = devicePixelRatioF();
    // A null pixmap, with zero width or height, is never drawn into and is skipped below.
    if (!isOk(*entry) && !entry->pixmap.isNull()) {
        ++fRenders;
        QColor background = fButtonColor;
        // Forced opaque so that the copied pixmap fully covers the label.
        background.setAlpha(255);
        entry->pixmap.fill(background);
        QFont font = this->font();
        // The pixmap is in device pixels, so the font is scaled by the ratio. A font set in pixels
        // has no point size (pointSizeF is −1) and is scaled through its pixel size.
        if (font.pointSizeF() > 0)
            font.setPointSizeF(font.pointSizeF() * ratio);
        else
            font.setPixelSize(static_cast<int>(std::lround(font.pixelSize() * ratio)));
        QPainter painter(&entry->pixmap);
        painter.setFont(font);
        painter.setPen(fButtonTextColor);
        painter.drawText(entry->pixmap.rect(), Qt::AlignCenter, key);
    }
    if (entry->pixmap.isNull())
        return;
    QPainter painter(this);
    // The target is in logical pixels: a 152-pixel pixmap at ratio 1.5 covers about 101.3.
    const QRectF target(0, 0, entry->pixmap.width() / ratio, entry->pixmap.height() / ratio);
    painter.drawPixmap(target, entry->pixmap, QRectF(entry->srcRect()));
}

bool HintableLabel::setSmall(bool value)
{
    if (value == fIsSmall)
        return false;
    fIsSmall = value;
    updateGeometry();
    return true;
}

QSize HintableLabel::sizeHint() const
{
    QSize hint = CachedLabel::sizeHint();
    // A small label hints the height of its minimum size and keeps the base class's width.
    if (fIsSmall)
        hint.setHeight(minimumSize().height());
    return hint;
}

QSize HintableLabel::minimumSizeHint() const
{
    QSize hint = CachedLabel::minimumSizeHint();
    if (fIsSmall)
        hint.setHeight(minimumSize().height());
    return hint;
}
