#pragma once

// Pictures of emoji cells. An SVG emoji costs about 0.1 ms to draw and a screen of the table
// holds 200 of them, so after the cell cache was dropped (a highlight, collapsing blocks) a
// screen of emoji would take twice a frame; drawn from these pixmaps it takes a tenth.

#include <QCache>
#include <QColor>
#include <QPixmap>
#include <QRect>

namespace uc {
struct Cp;
struct GlyphStyleSets;
} // namespace uc

class EmojiCellCache
{
public:
    static constexpr qsizetype MAX_BYTES = 16 << 20;

    // The switch: off, every emoji is drawn from its SVG
    bool isOn = true;

    // drawChar of a table cell (the glyph step, CUSTOM_ONLY): an SVG emoji through the cache,
    // anything else directly
    void drawChar(QPainter* painter, const QRect& rect, const uc::Cp& cp, const QColor& color,
                  const uc::GlyphStyleSets& sets);

    int nPictures() const { return fCache.count(); }
    void clear() { fCache.clear(); }

private:
    struct Key
    {
        char32_t code;
        QSize physical;
        QRgb color; // a missing picture draws a tofu box in it
        bool operator==(const Key&) const = default;
    };
    friend size_t qHash(const Key& key, size_t seed) noexcept;

    QCache<Key, QPixmap> fCache{MAX_BYTES};
};
