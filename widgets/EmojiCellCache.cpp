/*
 * Draws table glyphs and keeps SVG emoji as pictures, each rendered once per code, device size and
 * colour. The cache charges a picture's byte count as its cost. Other characters, a switched-off
 * cache, an empty size or a picture too large for the cache are drawn straight onto the painter.
 */
#include "widgets/EmojiCellCache.h"

#include <QPainter>

#include <cmath>

#include "draw/routines.h"
#include "uc/UcData.h"
#include "uc/UcLib.h"

size_t qHash(const EmojiCellCache::Key& key, size_t seed) noexcept
{
    // The colour is part of the key, so one emoji in two text colours takes two pictures.
    return qHashMulti(seed, uint32_t(key.code), key.physical.width(), key.physical.height(),
                      key.color);
}

void EmojiCellCache::drawChar(QPainter* painter, const QRect& rect, const uc::Cp& cp,
                              const QColor& color, const uc::GlyphStyleSets& sets)
{
    auto direct = [&] {
        ::drawChar(painter, rect, Fsz::TABLE, 100, cp, color, TableDraw::CUSTOM_ONLY,
                   uc::EmojiDraw::MOSTLY_GRAPHIC, sets, UseMargins::YES);
    };
    if (!isOn || cp.drawMethod(uc::EmojiDraw::MOSTLY_GRAPHIC, sets) != uc::DrawMethod::SVG_EMOJI) {
        direct();
        return;
    }
    // A painter without a device counts as ratio 1.
    const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    const QSize physical(static_cast<int>(std::lround(rect.width() * ratio)),
                         static_cast<int>(std::lround(rect.height() * ratio)));
    if (physical.isEmpty()) {
        direct();
        return;
    }
    const Key key{char32_t(cp.code), physical, color.rgba()};
    QPixmap* picture = fCache.object(key);
    if (!picture) {
        picture = new QPixmap(physical);
        picture->fill(Qt::transparent);
        // With the ratio set, the picture holds device pixels but draws at the cell's logical
        // size.
        picture->setDevicePixelRatio(ratio);
        {
            QPainter p(picture);
            ::drawChar(&p, QRect(QPoint(0, 0), rect.size()), Fsz::TABLE, 100, cp, color,
                       TableDraw::CUSTOM_ONLY, uc::EmojiDraw::MOSTLY_GRAPHIC, sets,
                       UseMargins::YES);
        }
        // Four bytes a pixel: a 30×30 picture costs 3600.
        const qsizetype bytes = qsizetype(physical.width()) * physical.height() * 4;
        // A failed insert has already deleted the picture, so the picture is not used again.
        if (!fCache.insert(key, picture, bytes)) {
            direct(); // larger than the whole cache
            return;
        }
    }
    painter->drawPixmap(QPointF(rect.topLeft()), *picture);
}
