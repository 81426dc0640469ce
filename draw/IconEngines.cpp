/*
 * Icon engines that paint block, search-result and library icons into pixmaps. Veng funnels
 * QIconEngine's paint, pixmap and scaled-pixmap requests into myScaledPixmap, which calls the
 * engine's paint1 in device pixels, applies the style's mode variant and tags the pixmap with the
 * scale. LazySvg keeps a resource path and parses it on the first get, after swapping placeholder
 * colours through IconPalette when a palette was loaded. The block engines place a block's script
 * picture using its hint fields; custom engines draw single blocks with code or fixed pictures.
 * newBlockEngine chooses by the engine bits of the icon flags, and the util functions share the
 * pixel geometry.
 */
#include "draw/IconEngines.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

#include <cmath>
#include <stdexcept>

#include "core/u_Qstrings.h"
#include "draw/routines.h"
#include "uc/UcTables.h"
#include "skin/i_DarkMode.h"

// The pictures live in a static library of their own, which nothing else would pull in
static void initIconResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace {

// A file-scope object whose constructor registers the resources during this translation unit's
// static initialisation.
struct IconResources
{
    IconResources() { initIconResources(); }
} iconResources;

// Fixed colours that do not follow dark mode, unlike the continent colours read through
// bg0/fg0/bgOf.
constexpr QColor BG_CJK{0xFF, 0xF0, 0xF5};
constexpr QColor FG_CJK{0x5C, 0x35, 0x66};
constexpr QColor FRAME_CJK{0x75, 0x50, 0x7B};
constexpr QColor HEART_RED{0xD4, 0x00, 0x00};
constexpr QColor CL_BG{0xF6, 0xF2, 0xEE};
constexpr QColor CL_FRAME{0x30, 0x00, 0x00};
constexpr uc::SvgHint NO_HINT{};

// Counts every SVG parse made through parsed(); read by ie::nSvgParses. It is a plain counter, not
// atomic.
unsigned svgParses = 0;

MyRenderer* parsed(MyRenderer* renderer)
{
    ++svgParses;
    return renderer;
}

// std::lround rounds halves away from zero: 2.5 gives 3, -2.5 gives -3.
int nearest(double x)
{
    return static_cast<int>(std::lround(x));
}

// Continent 0 supplies the colours of most custom engines.
const uc::Continent& row0()
{
    return uc::continentInfo[0];
}

QColor bg0()
{
    return row0().icon.bgColor(dark::isActuallyOn());
}

QColor fg0()
{
    return row0().icon.fgColor(dark::isActuallyOn());
}

// The picture is drawn light on dark
bool isDarkBg()
{
    // Compares only green channels under the current dark-mode state; true when the background is
    // the darker of the two.
    return bg0().green() < fg0().green();
}

QColor bgOf(const uc::SynthIcon& icon)
{
    return icon.maybeMissingContinent().icon.bgColor(dark::isActuallyOn());
}

QString toPath(std::string_view path)
{
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

// The palette is loaded only for icons flagged RECOLOR; others parse the file unchanged.
dumb::Sp<ie::LazySvg> recoloredSvg(const uc::SynthIcon& icon, const QString& path)
{
    dumb::Sp<ie::LazySvg> svg(new ie::LazySvg(path));
    svg->loadPaletteIf(icon);
    return svg;
}

QSizeF svgSize(MyRenderer& renderer)
{
    return renderer.viewBoxF().size();
}

} // namespace

using ie::LazySvg;

///// IconPalette //////////////////////////////////////////////////////////////////////////////

void IconPalette::replaceColor(QByteArray& data, std::string_view what, const QColor& by)
{
    // Eight bytes hold '#', six lower-case hex digits and the terminator, since each channel is
    // 0..255. Colour (0x12, 0xAB, 0xFF) becomes "#12abff".
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", by.red(), by.green(), by.blue());
    // QByteArray::replace replaces every occurrence, not just the first.
    data.replace(QByteArrayView(what.data(), static_cast<qsizetype>(what.size())),
                 QByteArrayView(buf));
}

QByteArray IconPalette::repaintFile(const QString& fileName) const
{
    QFile f(fileName);
    // A missing resource throws instead of yielding an empty picture.
    if (!f.open(QIODevice::ReadOnly))
        throw std::logic_error("[IconPalette.repaintFile] Cannot open icon");
    QByteArray data = f.readAll();
    replaceColor(data, iconpic::FG_PLACEHOLDER, fg);
    replaceColor(data, iconpic::BG_PLACEHOLDER, bg);
    return data;
}

///// Veng /////////////////////////////////////////////////////////////////////////////////////

unsigned ie::nSvgParses()
{
    return svgParses;
}

// The rect is converted to device pixels, and a wide rect is drawn as a square of its height,
// centred. For 40x20 logical at scale 2, w and h are 80 and 40; w becomes 40 and shift is (39 -
// 19) >> 1 = 10 logical pixels.
void ie::Veng::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State)
{
    qreal scale = 1.0;
    if (auto device = painter->device())
        scale = device->devicePixelRatio();
    int w = static_cast<int>(std::lround(rect.width() * scale));
    int h = static_cast<int>(std::lround(rect.height() * scale));
    int shift = 0;
    if (w > h) {
        w = h;
        shift = ((rect.right() - rect.left()) - (rect.bottom() - rect.top())) >> 1;
    }
    // The pixmap carries scale as its device pixel ratio, so it is drawn at logical size.
    auto pix = myScaledPixmap(QSize(w, h), mode, scale);
    painter->drawPixmap(QPointF(rect.left() + shift, rect.top()), pix);
}

QPixmap ie::Veng::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return scaledPixmap(size, mode, state, 1.0);
}

QPixmap ie::Veng::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State, qreal scale)
{
    return myScaledPixmap(size, mode, scale);
}

// Scaled-pixmap requests arriving through the hook take the same path as scaledPixmap; every other
// hook goes to the base class.
void ie::Veng::virtual_hook(int id, void* data)
{
    if (id == QIconEngine::ScaledPixmapHook) {
        auto& arg = *static_cast<QIconEngine::ScaledPixmapArgument*>(data);
        arg.pixmap = myScaledPixmap(arg.size, arg.mode, arg.scale);
        return;
    }
    QIconEngine::virtual_hook(id, data);
}

QPixmap ie::Veng::myScaledPixmap(const QSize& size, QIcon::Mode mode, qreal scale)
{
    // cache(scale) is reused only when its size equals the request; this method never stores into
    // it.
    if (auto cached = cache(scale); cached && cached->size() == size)
        return *cached;
    QPixmap pix(size);
    // Ratio 1 while painting keeps paint1's coordinates in device pixels; scale is passed on for
    // thickness and grid choices.
    pix.setDevicePixelRatio(1);
    pix.fill(Qt::transparent);
    {
        QPainter painter(&pix);
        paint1(&painter, QRect(0, 0, size.width(), size.height()), scale);
    }
    // Disabled, active and selected modes use the style's generated variant; a null result keeps
    // the plain picture.
    if (mode != QIcon::Normal) {
        QStyleOption opt;
        opt.palette = QApplication::palette();
        auto generated = QApplication::style()->generatedIconPixmap(mode, pix, &opt);
        if (!generated.isNull())
            pix = generated;
    }
    pix.setDevicePixelRatio(scale);
    return pix;
}

///// LazySvg //////////////////////////////////////////////////////////////////////////////////

QString ie::blockPicture(const char* folder, char32_t start)
{
    char buf[40];
    // Upper-case hex padded to at least four digits: "Scripts" with 0x1900 gives
    // ":/Scripts/1900.svg", and 0x10100 gives ":/Scripts/10100.svg".
    std::snprintf(buf, sizeof buf, ":/%s/%04X.svg", folder, static_cast<unsigned>(start));
    return QString::fromLatin1(buf);
}

LazySvg::LazySvg(const uc::SynthIcon& icon, char32_t start)
    : fFileName(blockPicture("Scripts", start))
{
    loadPaletteIf(icon);
}

void LazySvg::loadPalette(const uc::Continent& continent)
{
    // Colours are fixed now, under the current dark-mode state; a renderer built from them does
    // not follow a later switch.
    bool isDark = dark::isActuallyOn();
    loadPalette(continent.icon.fgColor(isDark), continent.icon.bgColor(isDark));
}

void LazySvg::loadPalette(const QColor& fg, const QColor& bg)
{
    fPalette.fg = fg;
    fPalette.bg = bg;
    fHasPalette = true;
}

void LazySvg::loadPaletteIf(const uc::SynthIcon& icon)
{
    if (icon.flags.have(uc::Ifg::RECOLOR))
        loadPalette(icon.maybeMissingContinent());
}

dumb::Sp<MyRenderer> LazySvg::get(Qt::AspectRatioMode mode)
{
    // Parsed once, and mode applies only at that first call; later calls return the same renderer
    // whatever mode they pass. A palette loaded after the first get is never applied.
    if (!fRenderer) {
        if (fHasPalette)
            fRenderer.reset(parsed(new MyRenderer(fPalette.repaintFile(fFileName))));
        else
            fRenderer.reset(parsed(new MyRenderer(fFileName)));
        fRenderer->setAspectRatioMode(mode);
    }
    return fRenderer;
}

///// Util /////////////////////////////////////////////////////////////////////////////////////

unsigned util::getMargin(unsigned a, unsigned b)
{
    // The margin is about a seventh of a*b, rounded down to an even number, with a floor of 2. a
    // 16, b 1 gives 2; a 32, b 1 gives 4; b 0 gives no margin.
    if (b == 0)
        return 0;
    auto ab = a * b;
    return (ab < 14) ? 2 : (ab / 14) * 2;
}

double util::scaledThickness(double t, double scale, double max)
{
    if (scale <= 1)
        return t;
    // The thickness grows with the square root of scale, up to max: t 0.3 at scale 4 gives 0.6.
    return std::min(max, t * std::sqrt(scale));
}

util::CardDimensions util::cardDimensions(const QRect& r, double scale, unsigned k,
                                          double thickness)
{
    // At scale 1, n is nearest(15.9) = 16, m is 2, h is 14, and k 10 gives w = 10. A 16x16 rect at
    // the origin then gets left 3 and top (2 + 15 - 16 + 1) >> 1 = 1; the outline sits half a
    // pixel inside the card, so a one-pixel pen falls on whole pixels.
    int n = nearest(scale * 16 - 0.1);
    int m = (n < 14) ? 2 : (n / 14) * 2;
    int h = n - m;
    int w = nearest(k / 14.0 * h);
    int left = r.left() + (r.right() - r.left() - w + 1) / 2;
    int top = r.top() + ((m + r.bottom() - n - r.top() + 1) >> 1);
    return {.thickness = scaledThickness(thickness, scale, 0.9),
            .card = QRect(left, top, w, h),
            .outline = QRectF(left + 0.5, top + 0.5, w - 1, h - 1)};
}

void util::drawHintedSvg(QPainter* painter, const QRect& r, QSvgRenderer& renderer,
                         const uc::SvgHint& hint)
{
    QRectF target(r);
    // Nudging applies only when both sides exceed 16 pixels.
    if (r.right() - r.left() > 15 && r.bottom() - r.top() > 15) {
        // Unit is a sixteenth of the side. The shift puts position horzPos - horzImba/10 on a
        // whole pixel. At width 32 (unit 2), horzPos 5 and imba 3 give lround(9.4) - 10, moving
        // the picture 1 pixel left; at width 24 (unit 1.5), horzPos 5 and imba 0 give 8 - 7.5 =
        // +0.5.
        if (hint.horzPos != 0) {
            auto unit = 0.0625 * target.width();
            target.moveLeft(target.left() +
                            std::lround((hint.horzPos - hint.horzImba * 0.1) * unit) -
                            hint.horzPos * unit);
        }
        if (hint.vertPos != 0) {
            auto unit = 0.0625 * target.height();
            target.moveTop(target.top() + std::lround((hint.vertPos - hint.vertImba * 0.1) * unit) -
                           hint.vertPos * unit);
        }
    }
    renderer.render(painter, target);
}

util::FormatInfo util::getFormatInfo(const QRect& r, double scale)
{
    // a and b differ only near half-integer scales: at 1.5, a is 1 and b is 2. inner adds a, b and
    // int(scale + 0.79), giving 3 at scale 1 and 5 at scale 1.5.
    int a = nearest(scale - 0.001);
    int b = nearest(scale + 0.001);
    int inner = a + b + static_cast<int>(scale + 0.79);
    return {.outer = r.adjusted(b, b, -b, -b),
            .inner = r.adjusted(inner, inner, -inner, -inner),
            .thickness = static_cast<unsigned>(a)};
}

void util::drawPixelBorder(QPainter* painter, const QRect& r, unsigned t, const QColor& color)
{
    // Four strips t thick, inside r; the corners are filled twice.
    int th = static_cast<int>(t);
    painter->fillRect(QRect(r.left(), r.top(), r.width(), th), color);
    painter->fillRect(QRect(r.left(), r.top(), th, r.height()), color);
    painter->fillRect(QRect(r.left(), r.bottom() - th + 1, r.width(), th), color);
    painter->fillRect(QRect(r.right() - th + 1, r.top(), th, r.height()), color);
}

namespace {

struct Dashes
{
    int e, count, n;
};

Dashes dashesOf(const QRect& r, unsigned t)
{
    // e is the cell size (1 when t is 0) and count is how many cells fit across. n is made even
    // when the leftover is under t/2. Width 13 with t 4 gives count 3, leftover 1 < 2, so n is 2;
    // width 16 with t 3 gives 5 and 5.
    int e = t ? static_cast<int>(t) : 1;
    int w = r.right() - r.left() + 1;
    int count = w / e;
    int n = count;
    if (w % e < static_cast<int>(t / 2))
        n &= ~1;
    return {e, count, n};
}

} // namespace

void util::drawLoResFormat(QPainter* painter, const QRect& r, unsigned t, const QColor& color)
{
    // Cells alternate: the top row runs from the left corner and the bottom row from the right
    // corner. The sides start at index 2 because index 0 is a corner already drawn. n comes from
    // the width but steps down the sides too, so r is treated as square.
    const auto [e, count, n] = dashesOf(r, t);
    const int side = e;
    auto square = [&](int x, int y) { painter->fillRect(QRect(x, y, side, side), color); };
    const int xr = r.right() - e + 1, yb = r.bottom() - e + 1;
    for (int i = 0; i < count; i += 2) {
        square(r.left() + i * e, r.top());
        square(xr - i * e, yb);
    }
    // With fewer than 3 cells no side cell exists beyond the corners.
    if (n < 3)
        return;
    for (int j = 2; j < n; j += 2) {
        square(r.left(), r.top() + j * e);
        square(xr, yb - j * e);
    }
}

// Draws only the side cells: the left edge downward from the top corner and the bottom edge
// leftward from the right corner, leaving both corners empty.
void util::drawFormatBottomLeft(QPainter* painter, const QRect& r, unsigned t, const QColor& color)
{
    auto [e, count, n] = dashesOf(r, t);
    if (n < 3)
        return;
    const int xr = r.right() - e + 1, yb = r.bottom() - e + 1;
    for (int j = 2; j < n; j += 2) {
        painter->fillRect(QRect(r.left(), r.top() + j * e, e, e), color);
        painter->fillRect(QRect(xr - j * e, yb, e, e), color);
    }
}

///// Block engines ////////////////////////////////////////////////////////////////////////////

ie::Hint::Hint(const uc::Block& block)
    : fSvg(new LazySvg(block.synthIcon, block.startingCp)), fIcon(&block.synthIcon)
{
}

void ie::Hint::paint1(QPainter* painter, const QRect& r, qreal)
{
    painter->fillRect(r, bgOf(*fIcon));
    util::drawHintedSvg(painter, r, *fSvg->get(Qt::KeepAspectRatio), fIcon->svgHint);
}

void ie::Format::paint1(QPainter* painter, const QRect& r, qreal scale)
{
    // The frame colour is the continent's frameColor field, which takes no dark-mode flag, unlike
    // the background.
    painter->fillRect(r, bgOf(*fIcon));
    int a = nearest(scale - 0.001);
    int b = nearest(scale + 0.001);
    util::drawLoResFormat(painter, r.adjusted(b, b, -b, -b), a,
                          fIcon->maybeMissingContinent().icon.frameColor);
    util::drawHintedSvg(painter, r, *fSvg->get(Qt::KeepAspectRatio), fIcon->svgHint);
}

ie::Tall::Tall(const uc::Block& block)
    : fSvg(recoloredSvg(block.synthIcon, blockPicture("ScTall", block.startingCp))),
      fBg(bgOf(block.synthIcon)), fStem(block.synthIcon.svgHint.horzPos),
      fImbaX(block.synthIcon.svgHint.horzImba),
      fPixelCenter(block.synthIcon.flags.have(uc::Ifg::PIXEL_CENTER))
{
}

ie::Tall::Tall(const uc::SynthIcon& icon, std::string_view path, unsigned char stemPos,
               uc::ImbaX imba, bool isPixelCenter)
    : fSvg(recoloredSvg(icon, toPath(path))), fBg(bgOf(icon)), fStem(stemPos), fImbaX(imba),
      fPixelCenter(isPixelCenter)
{
}

// The margin is about 13/160 of the height, rounded: H 32 gives m 3 and a picture 26 pixels tall.
void ie::Tall::paint1(QPainter* painter, const QRect& r, qreal)
{
    painter->fillRect(r, fBg);
    const int W = r.width(), H = r.height();
    int m = (13 * H + 79) / 160;
    int h = H - 2 * m;
    // Too small an icon leaves only the background.
    if (h <= 0)
        return;
    auto renderer = fSvg->get(Qt::KeepAspectRatio);
    double u = h / iconpic::TALL_HEIGHT;
    double w = svgSize(*renderer).width() * u;
    double x0 = (W - w) * 0.5;
    double offset;
    // NO_STEM just centres the picture; otherwise the stem position, less the imbalance tenths, is
    // snapped to a whole pixel.
    if (fStem == iconpic::NO_STEM) {
        offset = x0;
    } else {
        double t = (fStem - fImbaX * 0.1) * u + x0;
        // With PIXEL_CENTER the centre of a one-unit stem is snapped to a pixel centre; otherwise
        // the stem's left edge is snapped to a pixel edge. The picture is shifted by the same
        // amount.
        offset = fPixelCenter ? 0.5 + nearest(t - 0.5) - (fStem + 0.5) * u : nearest(t) - fStem * u;
    }
    renderer->render(painter, QRectF(r.left() + offset, r.top() + m, w, h));
}

ie::ByLong::ByLong(const uc::Block& block)
    : fSvg(recoloredSvg(block.synthIcon, blockPicture("ScLong", block.startingCp))),
      fBg(bgOf(block.synthIcon))
{
}

ie::ByLong::ByLong(const uc::SynthIcon& icon, std::string_view path)
    : fSvg(recoloredSvg(icon, toPath(path))), fBg(bgOf(icon))
{
}

// Fits the picture's long side inside the square minus a margin that grows as that side falls
// short of iconpic::SQUARE units (times 0.78 per unit at scale 1). It is rendered along its own
// orientation and centred on both axes.
void ie::ByLong::paint1(QPainter* painter, const QRect& r, qreal scale)
{
    painter->fillRect(r, fBg);
    const int S = std::min(r.width(), r.height());
    auto renderer = fSvg->get(Qt::KeepAspectRatio);
    auto size = svgSize(*renderer);
    const bool isWide = size.width() > size.height();
    double longSide = std::max(size.width(), size.height());
    double shortSide = std::min(size.width(), size.height());
    // A degenerate picture draws nothing, which also avoids dividing by zero.
    if (shortSide <= 0)
        return;
    int e =
        static_cast<int>((S - (iconpic::SQUARE - longSide) * scale * 0.78) * shortSide / longSide);
    // A picture too small for the margin leaves only the background.
    if (e <= 0)
        return;
    double longPx = longSide * e / shortSide;
    double longOffset = (S - longPx) * 0.5;
    int shortOffset = (S - e) / 2;
    if (isWide)
        renderer->render(painter, QRectF(r.left() + longOffset, r.top() + shortOffset, longPx, e));
    else
        renderer->render(painter, QRectF(r.left() + shortOffset, r.top() + longOffset, e, longPx));
}

ie::Small::Small(const uc::Block& block)
    : fSvg(recoloredSvg(block.synthIcon, blockPicture("ScSmall", block.startingCp))),
      fBg(bgOf(block.synthIcon)), fStem(block.synthIcon.svgHint.horzPos),
      fImbaX(block.synthIcon.svgHint.horzImba)
{
}

ie::Small::Small(const uc::SynthIcon& icon, std::string_view path, unsigned char stemPos,
                 uc::ImbaX imba)
    : fSvg(recoloredSvg(icon, toPath(path))), fBg(bgOf(icon)), fStem(stemPos), fImbaX(imba)
{
}

void ie::Small::paint1(QPainter* painter, const QRect& r, qreal)
{
    painter->fillRect(r, fBg);
    const int W = r.width(), H = r.height();
    // Same margin as Tall; side is the inner square.
    int m = (13 * H + 79) / 160;
    int side = std::min(W, H) - 2 * m;
    auto renderer = fSvg->get(Qt::KeepAspectRatio);
    auto size = svgSize(*renderer);
    if (side <= 0 || size.height() <= 0)
        return;
    // About side/13.8 pixels per SVG unit, rounded to the nearest whole pixel of picture height.
    // Side 26 with a picture 6 units tall gives (1560 + 69) / 138 = 11.
    int g = static_cast<int>((10 * size.height() * side + 69) / 138);
    double u = g / size.height();
    double w = size.width() * g / size.height();
    // The stem is snapped to a whole pixel as in Tall, without the pixel-centre variant.
    double x = r.left() + nearest((fStem - fImbaX * 0.1) * u + (W - w) * 0.5) - fStem * u;
    // The picture sits on the bottom margin, not centred vertically.
    int y = r.top() + m + side - g;
    renderer->render(painter, QRectF(x, y, w, g));
}

///// Search results and library nodes /////////////////////////////////////////////////////////

void ie::Cp::paint1(QPainter* painter, const QRect& r, qreal scale)
{
    drawSearchChar(painter, r, fCp, fSource->winColor(), fEmojiDraw, *fSets, scale);
}

void ie::Node::paint1(QPainter* painter, const QRect& r, qreal scale)
{
    const QColor c = fSource->winColor();
    // A node without characters is drawn as a folder tile; otherwise its characters are drawn
    // without emoji marks.
    if (fNode->value.empty())
        drawFolderTile(painter, r, *fNode, c, uc::GlyphStyleSets::EMPTY, scale);
    else
        drawSearchChars(painter, r, fNode->value, c, fNode->emojiDraw(),
                        TableDraw::ALL_NO_EMOJI_MARK, uc::GlyphStyleSets::EMPTY, scale);
}

void ie::Nonchar::paint1(QPainter* painter, const QRect& r, qreal)
{
    const QColor c = source->winColor();
    drawCharBorder(painter, r, c);
    // The cross-hatch covers the whole rect, border included, in the window text colour.
    painter->fillRect(r, QBrush(c, Qt::DiagCrossPattern));
}

void ie::Murky::paint1(QPainter* painter, const QRect& r, qreal)
{
    drawMurkyRect(painter, r, source->winColor());
}

void ie::CustomAbbr::paint1(QPainter* painter, const QRect& r, qreal)
{
    const QColor c = fSource->winColor();
    drawCharBorder(painter, r, c);
    drawAbbreviation(painter, r, fText, c);
}

ie::Synth::Synth(const PixSource& aSource, const uc::SynthIcon& aIcon, char32_t start)
    : fSource(&aSource), fIcon(&aIcon)
{
    // Start 0 means no picture, so paint1 draws the subject characters as text.
    if (start == 0)
        return;
    if (aIcon.flags.have(uc::Ifg::BIG_SVG))
        fSvg.reset(new LazySvg(blockPicture("ScBig", start)));
    else if (aIcon.flags.have(uc::Ifg::SCRIPT_SVG | uc::Ifg::MISSING_CONTINENT))
        fSvg.reset(new LazySvg(aIcon, start));
}

void ie::Synth::paint1(QPainter* painter, const QRect& r, qreal scale)
{
    QColor c = fSource->winColor();
    const auto& continent = fIcon->maybeMissingContinent();
    const bool isDark = dark::isActuallyOn();
    // A continent without colours gets the murky rect and keeps the window colour for text.
    if (continent.hasNoColors) {
        drawMurkyRect(painter, r, c);
    } else {
        painter->fillRect(r, continent.icon.bgColor(isDark));
        drawCharBorder(painter, r, c);
        c = continent.icon.fgColor(isDark);
    }

    const int W = r.width(), H = r.height();
    const auto flags = fIcon->flags;
    if (fSvg) {
        const int side = std::min(W, H);
        QRectF target;
        // Big pictures take three quarters of the side, inset 0.3 pixels on each edge; others take
        // half, or three fifths with BIGGER. Side 32 gives 23.4, 16 or 19.
        if (flags.have(uc::Ifg::BIG_SVG)) {
            const int k = nearest(side * 0.75);
            target = QRectF(r.left() + ((W - k) >> 1) + 0.3, r.top() + ((H - k) >> 1) + 0.3,
                            k - 0.6, k - 0.6);
        } else {
            const int k = flags.have(uc::Ifg::BIGGER) ? side * 3 / 5 : side >> 1;
            target = QRectF(r.left() + ((W - k) >> 1), r.top() + ((H - k) >> 1), k, k);
        }
        fSvg->get(Qt::KeepAspectRatio)->render(painter, target);
        return;
    }

    QRect box = r;
    // Widening the box by a third of W on one side moves its centre by a sixth: W 30 extends it 10
    // pixels and shifts the text 5.
    if (flags.have(uc::Ifg::MOVE_LEFT | uc::Ifg::MOVE_RIGHT)) {
        const int d = W / 3;
        if (flags.have(uc::Ifg::MOVE_LEFT))
            box.setLeft(box.left() - d);
        else
            box.setRight(box.right() + d);
    }
    if (flags.have(uc::Ifg::MOVE_DOWN | uc::Ifg::MOVE_UP)) {
        const int d = H >> 2;
        if (flags.have(uc::Ifg::MOVE_DOWN))
            box.setBottom(box.bottom() + d);
        else
            box.setTop(box.top() - d);
    }
    const double factor = flags.have(uc::Ifg::SMALLER)  ? 0.8
                          : flags.have(uc::Ifg::BIGGER) ? 1.25
                                                        : 1.0;
    // Scale 1 with SMALLER gives 96 percent; with BIGGER it gives 150.
    const int percent = nearest(scale * factor * 120);

    std::u32string text;
    const bool withCircle = flags.have(uc::Ifg::DOTTED_CIRCLE);
    // subj and subj2 are drawn in order, zero entries skipped, each after a dotted circle (U+25CC)
    // when DOTTED_CIRCLE is set.
    for (char32_t code : {fIcon->subj, fIcon->subj2}) {
        if (code == 0)
            continue;
        if (withCircle)
            text += U'\u25CC';
        text += code;
    }

    if (!flags.have(uc::Ifg::VERTICAL_CW | uc::Ifg::VERTICAL_CCW)) {
        drawIconChars(painter, box, percent, text, c);
        return;
    }
    // Vertical text needs a sample font for the first subject; an unknown code or no font falls
    // back to upright drawing.
    const uc::Cp* cp = uc::cpsByCode[fIcon->subj];
    auto font = cp ? fontAt(uc::DrawMethod::SAMPLE, static_cast<int>(Fsz::ICON), percent, *cp)
                   : std::nullopt;
    if (!font) { // no font for a vertical sample: upright is the best we can do
        drawIconChars(painter, box, percent, text, c);
        return;
    }
    QString s;
    str::append(s, std::u32string_view(text));
    drawVertical(painter, box, *font, flags.have(uc::Ifg::VERTICAL_CW) ? 90 : -90, c, s);
}

///// Custom engines ///////////////////////////////////////////////////////////////////////////

ie::Margin::Margin(const uc::SynthIcon& icon, std::string_view path, int marginOf160,
                   Flags<Mfg> marginFlags)
    : fSvg(recoloredSvg(icon, toPath(path))), fBg(bgOf(icon)), fMargin(marginOf160),
      fFlags(marginFlags)
{
}

void ie::Margin::paint1(QPainter* painter, const QRect& r, qreal)
{
    painter->fillRect(r, fBg);
    const int W = r.width();
    // The margin is fMargin/160 of the width, rounded: W 32 and 13 give 3. It is used on both
    // axes.
    int e = (W * fMargin + 79) / 160;
    QRect target = r.adjusted(e, e, -e, -e);
    if (fFlags.have(Mfg::SHIFT_DOWN))
        target.translate(0, (W + 15) / 32);
    fSvg->get(Qt::KeepAspectRatio)->render(painter, QRectF(target));
}

ie::PlayingCard::PlayingCard() : FixedSvg(":ScCustom/playcard.svg") {}

void ie::PlayingCard::paint1(QPainter* painter, const QRect& r, qreal scale)
{
    const QColor bg = bg0(), fg = fg0();
    painter->fillRect(r, bg);
    // k 10 makes the card 10/14 as wide as it is tall. At scale 1 the card is 14 tall, so a pip is
    // nearest(1.27) = 1 pixel, dy is 2, and the corner radius 1.4.
    auto dim = util::cardDimensions(r, scale, 10, 0.3);
    const QRect& card = dim.card;
    const int hc = card.height();
    const int pip = nearest(hc / 11.0);
    const double radius = hc * 0.1;

    painter->setBrush(Qt::white);
    painter->setRenderHint(QPainter::Antialiasing, true);
    // On a dark background the white card is filled without outline; otherwise it is outlined in
    // the foreground colour.
    if (bg.green() < fg.green()) {
        painter->setPen(Qt::NoPen);
        painter->drawRoundedRect(QRectF(card), radius, radius, Qt::AbsoluteSize);
    } else {
        painter->setPen(QPen(fg, dim.thickness));
        painter->drawRoundedRect(dim.outline, radius, radius, Qt::AbsoluteSize);
    }
    // Antialiasing is off so the red pips fill whole pixels.
    painter->setRenderHint(QPainter::Antialiasing, false);
    const int dy = nearest(hc / 9.0);
    painter->fillRect(QRect(card.left() + 1, card.top() + dy, pip, pip), HEART_RED);
    // right - pip: the lower pip ends one pixel inside the right edge, mirroring left + 1 at the
    // top.
    painter->fillRect(QRect(card.right() - 1 - pip + 1, card.bottom() - dy - pip + 1, pip, pip),
                      HEART_RED);
    painter->setRenderHint(QPainter::Antialiasing, true);
    fSvg->get(Qt::KeepAspectRatio)->render(painter, QRectF(card));
}

ie::Mahjong::Mahjong() : FixedSvg(":ScCustom/mahjong.svg") {}

void ie::Mahjong::paint1(QPainter* painter, const QRect& r, qreal scale)
{
    painter->fillRect(r, bg0());
    auto dim = util::cardDimensions(r, scale, 10, 0.25);
    painter->setRenderHint(QPainter::Antialiasing, false);
    // Card and frame use fixed colours, so the tile looks the same in both modes.
    painter->fillRect(dim.card, CL_BG);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(CL_FRAME, dim.thickness));
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->drawRect(dim.outline);
    fSvg->get(Qt::KeepAspectRatio)->render(painter, QRectF(dim.card));
}

ie::ThreeD::ThreeD() : FixedSvg(":ScCustom/3D.svg")
{
    // The palette is taken now, so the recoloured picture keeps the dark-mode state of
    // construction time.
    fSvg->loadPalette(row0());
}

void ie::ThreeD::paint1(QPainter* painter, const QRect& r, qreal scale)
{
    painter->fillRect(r, bg0());
    // At scale 1 on 16 pixels, the border is inset 1 and 1 thick, and the picture gets the 10x10
    // inner rect.
    auto info = util::getFormatInfo(r, scale);
    util::drawPixelBorder(painter, info.outer, info.thickness, fg0());
    util::drawHintedSvg(painter, info.inner, *fSvg->get(Qt::KeepAspectRatio), NO_HINT);
}

ie::SqIdeo::SqIdeo() : FixedSvg(":ScCustom/sqideo.svg")
{
    // The square ideographs take the colours of the East-Asian continent
    fSvg->loadPalette(uc::continentInfo[static_cast<int>(uc::EcContinent::CJK)]);
}

void ie::SqIdeo::paint1(QPainter* painter, const QRect& r, qreal scale)
{
    painter->fillRect(r, BG_CJK);
    // The whole outer rect is filled with the frame colour, leaving a b-wide BG_CJK margin; the
    // picture is then drawn over the full rect.
    painter->fillRect(util::getFormatInfo(r, scale).outer, FRAME_CJK);
    util::drawHintedSvg(painter, r, *fSvg->get(Qt::KeepAspectRatio), NO_HINT);
}

ie::OneCircle::OneCircle() : FixedSvg(":ScCustom/1circ.svg")
{
    fSvg->loadPalette(row0());
}

void ie::OneCircle::paint1(QPainter* painter, const QRect& r, qreal scale)
{
    painter->fillRect(r, bg0());
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(fg0(), 0.7 * scale));
    // half is half the pen width, so the stroke stays inside the rect inset by d.
    int d = (r.width() + 9) / 16;
    double half = 0.35 * scale;
    painter->drawEllipse(QRectF(r.adjusted(d, d, -d, -d)).adjusted(half, half, -half, -half));
    fSvg->get(Qt::KeepAspectRatio)->render(painter, QRectF(r));
}

ie::Ffi::Ffi() : FixedSvg(":ScCustom/ffi.svg")
{
    fSvg->loadPalette(row0());
}

void ie::Ffi::paint1(QPainter* painter, const QRect& r, qreal scale)
{
    const int W = r.width();
    double a = 5.8 * scale;
    // W 16 at scale 1 gives d = nearest(5.1) = 5, u 1 and e = nearest(2.3) = 2. The target is then
    // 14x12 at left + 1, top + 2; aspect ratio is ignored, so it is stretched to exactly that.
    int d = nearest((W - a) * 0.5);
    int u = d / 5;
    int e = nearest(W * 0.5 - 5.7 * u);
    QRectF target(r.left() + e - u, r.top() + nearest(a) - 4 * scale, 14 * u, 12 * scale);
    painter->fillRect(r, bg0());
    fSvg->get(Qt::IgnoreAspectRatio)->render(painter, target);
}

ie::CoarseImage::CoarseImage(const QColor& background, const QSize& marginUnits, const char* path)
    : fBg(background), fMargins(marginUnits), fPicture(QString::fromLatin1(path))
{
}

void ie::CoarseImage::paint1(QPainter* painter, const QRect& r, qreal scale)
{
    painter->fillRect(r, fBg);
    if (fPicture.isNull())
        return;
    // Integer magnification only, never below 1, with smoothing off so image pixels stay square.
    // At scale 1, n is 16, and margin units (1, 0) leave 14 and 16 pixels; a picture 7 wide then
    // gets kx = 2.
    const unsigned n = nearest(16 * scale - 0.1);
    const unsigned pw = fPicture.width(), ph = fPicture.height();
    unsigned kx = (n - util::getMargin(n, fMargins.width())) / pw;
    unsigned ky = (n - util::getMargin(n, fMargins.height())) / ph;
    int k = std::max(1u, std::min(kx, ky));
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawPixmap(QRect(r.left() + ((r.width() - k * int(pw)) >> 1),
                              r.top() + ((r.height() - k * int(ph)) >> 1), k * pw, k * ph),
                        fPicture);
}

ie::BlockElem::BlockElem() : fPattern(QString::fromLatin1(":ScCustom/blockelem.png")) {}

void ie::BlockElem::paint1(QPainter* painter, const QRect& r, qreal)
{
    painter->fillRect(r, bg0());
    if (fPattern.isNull())
        return;
    const int W = r.width(), H = r.height();
    // 3/5 of the height, rounded up to even and no wider than W: H 16 gives 9 + 1 = 10. It is
    // centred and runs the full height.
    int b = std::min(((3 * H) / 5 + 1) & ~1, W);
    painter->fillRect(QRect(r.left() + ((W - b) >> 1), r.top(), b, H), QBrush(fg0(), fPattern));
}

ie::Legacy::Legacy(const char* path) : fPicture(QString::fromLatin1(path)) {}

void ie::Legacy::paint1(QPainter* painter, const QRect& r, qreal scale)
{
    painter->fillRect(r, bg0());
    if (fPicture.isNull())
        return;
    int n = nearest(16 * scale - 0.1);
    // The integer magnification grows one step per 11 pixels: scale 2 gives n 32 and k 2; below n
    // 12 it stays 1.
    int k = (n - 1 >= 11) ? (n - 1) / 11 : 1;
    int wp = fPicture.width() * k;
    int hp = fPicture.height() * k;
    int x = (wp > r.right() - r.left()) ? 0 : std::max(1, r.left() + ((r.width() - wp) >> 1));
    int y = r.top() + ((r.height() - hp) >> 1);
    const QImage* shown = &fPicture;
    if (isDarkBg()) {
        // The inverted copy is made once, on the first dark paint, and kept for later ones.
        if (!fInverted) {
            fInverted = std::make_unique<QImage>(fPicture);
            fInverted->invertPixels(QImage::InvertRgb);
        }
        shown = fInverted.get();
    }
    painter->setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter->drawImage(QRect(x, y, wp, hp), *shown);
}

ie::PaintEmoji::PaintEmoji(const char* fileName, const char* findText, const char* replaceText)
    : fPath(fileName), fFind(findText), fReplace(replaceText)
{
}

void ie::PaintEmoji::paint1(QPainter* painter, const QRect& r, qreal)
{
    painter->fillRect(r, bg0());
    // Built on the first paint: the colour swap depends on the background at that moment and is
    // not redone after a switch. The swap replaces every occurrence of fFind.
    if (!fRenderer) {
        QFile f(QString::fromLatin1(fPath));
        if (!f.open(QIODevice::ReadOnly))
            throw std::logic_error("[PaintEmoji] Cannot open icon");
        auto data = f.readAll();
        if (isDarkBg())
            data.replace(fFind, fReplace);
        fRenderer.reset(parsed(new MyRenderer(data)));
    }
    fRenderer->render(painter, QRectF(r));
}

void ie::ControlPic::paint1(QPainter* painter, const QRect& r, qreal)
{
    painter->fillRect(r, bg0());
    const QColor fg = fg0();
    const int S = std::min(r.width(), r.height());
    // S 16 gives c 9 and d 1. The bottom bar fills row 14 from x + 0 to x + 9, with x 3 and base
    // 15; the two uprights rise from row 11 to row 13 at both ends, forming a cup.
    const int c = (9 * S + 8) / 16, d = (S + 8) / 16;
    const int x = r.left() + (S - d - c) / 2;
    const int base = r.top() + S - (13 * (r.height() - 1) + 92) / 160;
    painter->fillRect(QRect(QPoint(x, base - d), QPoint(x + d + c - 1, base - 1)), fg);
    const int top = base - d - (3 * S + 8) / 16;
    painter->fillRect(QRect(QPoint(x, top), QPoint(x + d - 1, base - d - 1)), fg);
    painter->fillRect(QRect(QPoint(x + c, top), QPoint(x + c + d - 1, base - d - 1)), fg);
}

void ie::BoxDraw::paint1(QPainter* painter, const QRect& r, qreal)
{
    painter->fillRect(r, bg0());
    const QColor fg = fg0();
    const int S = std::min(r.width(), r.height());
    // S 16 gives c 3 and d 1: vertical lines at x 6 and 9 run the full height, and a 4-pixel stub
    // at row 8 reaches the first line from the left.
    const int c = (3 * S + 8) / 16, d = (S + 8) / 16;
    const int x = r.left() + (S - d - c + 1) / 2;
    const int T = r.top();
    painter->fillRect(QRect(QPoint(x, T), QPoint(x + d - 1, T + S - 1)), fg);
    painter->fillRect(QRect(QPoint(x + c, T), QPoint(x + c + d - 1, T + S - 1)), fg);
    const int stubLeft = x - (4 * S + 8) / 16;
    painter->fillRect(QRect(stubLeft, T + (S - d + 1) / 2, x - stubLeft, d), fg);
}

void ie::TallyMark::paint1(QPainter* painter, const QRect& r, qreal)
{
    painter->fillRect(r, bg0());
    const QColor fg = fg0();
    const int W = r.width(), H = r.height();
    // W 16 gives d 3, t 1 and f 13. g becomes 14 so that H - g is even and the four strokes are
    // centred exactly; they stand at x 3, 6, 9 and 12.
    const int d = (3 * W) / 16;
    const int t = std::max(1, d / 2);
    const int f = static_cast<int>(4.5 * d);
    const int g = f + ((H % 2 != f % 2) ? 1 : 0);
    const int x = r.left() + (W - t - 3 * d) / 2;
    const int y = r.top() + ((H - g) >> 1);
    for (int i = 0; i < 4; ++i)
        painter->fillRect(QRect(x + i * d, y, t, g), fg);
    painter->setRenderHint(QPainter::Antialiasing, true);
    painter->setPen(QPen(fg, t - 0.3));
    // The slash overhangs the outer strokes by a and runs from 80% down on the left to 20% down on
    // the right.
    const double a = 0.4 * d + 0.5;
    painter->drawLine(QPointF(x - a, y + 0.8 * g), QPointF(x + t + 3 * d + a, y + (1 - 0.8) * g));
}

void ie::Taixu::paint1(QPainter* painter, const QRect& r, qreal scale)
{
    painter->fillRect(r, BG_CJK);
    // Below n 14 a fixed 7x7 pattern with 1-pixel units is drawn. Scale 2 gives n 30, u 4 and h
    // 28; 28 % 5 is 3, so w is 27, d 5 and f 6.
    const int n = nearest(16 * scale - 2.1);
    int u = 1, h = 7, w = 7, d = 1, f = 2;
    if (n > 13) {
        u = n / 7;
        h = 7 * u;
        w = h;
        switch (h % 5) {
        case 4:
            w -= 2;
            break;
        case 1:
        case 3:
            w -= 1;
            break;
        default:;
        }
        d = w / 5;
        f = d + ((w % 5 != 0) ? 1 : 0);
    }
    const int x0 = r.left() + ((r.width() - w) >> 1);
    const int y0 = r.top() + ((r.height() - h) >> 1);
    auto bar = [&](int x, int line, int length) {
        painter->fillRect(QRect(x0 + x, y0 + 2 * line * u, length, u), FG_CJK);
    };
    bar(0, 0, d + f);
    bar(d + f + d, 0, d + f);
    bar(0, 1, w);
    for (int line : {2, 3}) {
        bar(0, line, d);
        bar(d + f, line, d);
        bar(2 * (d + f), line, d);
    }
}

void ie::CjkStructure::paint1(QPainter* painter, const QRect& r, qreal scale)
{
    painter->fillRect(r, BG_CJK);
    const int a = nearest(scale - 0.001);
    const int b = nearest(scale + 0.001);
    util::drawLoResFormat(painter, r.adjusted(b, b, -b, -b), a, FRAME_CJK);
    // W 16 at scale 1 gives k = 1 + 28/3 - 1 = 9: a smaller square in the top-right corner, whose
    // left and bottom edges alone are dashed.
    const unsigned k = a + (2u * r.width() - 4u * a) / 3 - 1;
    const int ki = static_cast<int>(k);
    util::drawFormatBottomLeft(
        painter,
        QRect(QPoint(r.right() - b - ki, r.top() + b), QPoint(r.right() - b, r.top() + b + ki)), a,
        FRAME_CJK);
}

///// Choice by block //////////////////////////////////////////////////////////////////////////

namespace {

// Chosen by the block's first code point; any other block gets nullptr, and newBlockEngine then
// falls back to Hint.
ie::Veng* newCustomEngine(const uc::Block& block)
{
    const auto& icon = block.synthIcon;
    switch (block.startingCp) {
    case 0x1900:
        return new ie::Margin(icon, ":ScCustom/limb.svg", 13);
    case 0x2400:
        return new ie::ControlPic;
    case 0x2460:
        return new ie::OneCircle;
    case 0x2500:
        return new ie::BoxDraw;
    case 0x2580:
        return new ie::BlockElem;
    case 0x2FF0:
        return new ie::CjkStructure;
    case 0x4DC0:
        return new ie::CoarseImage(BG_CJK, QSize(1, 0), ":ScCustom/yijing.png");
    case 0xA640:
        return new ie::Margin(icon, ":ScCustom/cyrlB.svg", 12);
    case 0xFB00:
        return new ie::Ffi;
    case 0x10100:
        return new ie::CoarseImage(QColor(0x7F, 0xFF, 0xFF), QSize(1, 1), ":ScCustom/aegean.png");
    case 0x104B0:
        return new ie::Margin(icon, ":ScCustom/osge.svg", 13);
    case 0x11A00:
        return new ie::Margin(icon, ":ScCustom/zanb.svg", 13);
    case 0x11F00:
        return new ie::Margin(icon, ":ScCustom/kawi.svg", 20, ie::Mfg::SHIFT_DOWN);
    case 0x1CC00:
        return new ie::Legacy(":ScCustom/legacy2.png");
    case 0x1D300:
        return new ie::Taixu;
    case 0x1D360:
        return new ie::TallyMark;
    case 0x1F000:
        return new ie::Mahjong;
    case 0x1F0A0:
        return new ie::PlayingCard;
    case 0x1F100:
        return new ie::ThreeD;
    case 0x1F200:
        return new ie::SqIdeo;
    case 0x1FA70:
        return new ie::PaintEmoji(":ScCustom/chute.svg", "#000", "#CCC");
    case 0x1FB00:
        return new ie::Legacy(":ScCustom/legacy.png");
    default:
        return nullptr;
    }
}

// The masked flag value is read directly as this enum, so the order of the values must match the
// engine field of the flags.
enum class EngineKind : unsigned
{
    STANDARD,
    CUSTOM,
    FORMAT,
    TALL,
    BYLONG,
    SMALL
};

} // namespace

// Returns a newly allocated engine. CUSTOM without an entry and STANDARD both end at Hint.
ie::Veng* ie::newBlockEngine(const uc::Block& block)
{
    auto kind = static_cast<EngineKind>(block.synthIcon.flags.numeric() &
                                        static_cast<uint32_t>(uc::Ifg::ENGINE_MASK));
    switch (kind) {
    case EngineKind::CUSTOM:
        if (auto engine = newCustomEngine(block))
            return engine;
        break;
    case EngineKind::FORMAT:
        return new Format(block);
    case EngineKind::TALL:
        return new Tall(block);
    case EngineKind::BYLONG:
        return new ByLong(block);
    case EngineKind::SMALL:
        return new Small(block);
    case EngineKind::STANDARD:
        break;
    }
    return new Hint(block);
}
