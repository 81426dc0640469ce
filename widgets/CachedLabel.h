#pragma once

// Labels of the system-font view. CachedLabel can draw each text once into a pixmap of its
// own device size and copy that afterwards (some system fonts are slow to draw);
// HintableLabel can keep the height of its minimum size in its size hints.

#include <QCache>
#include <QColor>
#include <QLabel>
#include <QPixmap>

class CachedLabel : public QLabel
{
public:
    // Texts kept; the least recently drawn one goes first
    static constexpr int MAX_ENTRIES = 32;

    struct CacheEntry
    {
        QPixmap pixmap; // device pixels

        QRect srcRect() const { return pixmap.rect(); }
    };

    bool useCache = false;

    using QLabel::QLabel;

    // The label's size in device pixels
    QSize deviceSize() const;
    // Empties the cache when the palette's button colours changed since it was filled
    void checkForTotalInvalidation();
    // False when the entry's pixmap had another size: it got a new, undrawn one
    bool isOk(CacheEntry& entry) const;

    int nEntries() const { return fCache.count(); }
    // How many times a text was drawn into a pixmap
    int nRenders() const { return fRenders; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor fButtonTextColor, fButtonColor;
    QCache<QString, CacheEntry> fCache{MAX_ENTRIES};
    int fRenders = 0;
};

class HintableLabel : public CachedLabel
{
public:
    using CachedLabel::CachedLabel;

    // True when the flag changed (the owner then lays out its group again)
    bool setSmall(bool value);
    bool isSmall() const { return fIsSmall; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

private:
    bool fIsSmall = false;
};
