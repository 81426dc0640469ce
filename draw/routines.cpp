/*
 * Paints code points, abbreviations and icons for tables, search results and folder tiles.
 * drawChar asks the code point for its draw method and hands it to a font sample, bars marking a
 * space's width, rotated text, a dashed control frame with an abbreviation, a funky-font glyph, a
 * grid picture or tag label, a virama beside a dotted circle, or an SVG emoji through the global
 * `emp`. drawControlFrame sizes the dashed square from the cell and snaps it to device pixels; the
 * frame and pen width it returns place text inside.
 */
#include "draw/routines.h"

#include "core/u_Qstrings.h"
#include "draw/emoji.h"

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

const AbbrTable atAbbr{{1.5, 2.5, 2.5, 2.5, 3.0, 3.75, 3.75, 3.75, 3.75, 3.75}};
const AbbrTable atTags{{1.5, 2.1, 2.1, 2.5, 3.0, 3.75, 3.75, 3.75, 3.75, 3.75}};

namespace {

// Trailing spaces are included when the text is measured, so a sample made of a space is centred
// by its full advance.
constexpr auto GLYPH_FLAGS = Qt::AlignCenter | Qt::TextSingleLine | Qt::TextIncludeTrailingSpaces;
constexpr char32_t DOTTED_CIRCLE = 0x25CC;
// Glyph codes in the font returned by uc::funkyFont, used by drawVirtualVirama and drawTagText.
constexpr char16_t FUNKY_VIRAMA = 0xE011;
constexpr char16_t FUNKY_TAG_OUTLINE = 0xE009;

double ratioOf(QPainter* painter)
{
    // Without a paint device, the ratio is taken as 1.
    const QPaintDevice* device = painter->device();
    return device ? device->devicePixelRatioF() : 1.0;
}

Thinner thinnerAt(uc::FontPlace place)
{
    // drawControlFrame draws Thinner frames at a quarter of the colour's alpha, so frames around
    // samples are fainter than those in cells.
    return place == uc::FontPlace::SAMPLE ? Thinner::YES : Thinner::NO;
}

QString textOf(char32_t code)
{
    QString r;
    str::append(r, code);
    return r;
}

// The code point's drawing font; with a percent, the hinting rule of small sizes applies
QFont cpFont(const uc::Cp& cp, uc::FontPlace place, int size, int percent)
{
    auto& record = *cp.font(match::Normal::INST);
    Flags<uc::FontGetFg> getFlags;
    if (cp.flags.have(uc::Cfg::NO_SYSTEM_FONT))
        getFlags |= uc::FontGetFg::KNOWN_TOFU;
    QFont r = record.get(place, size, getFlags, &cp);
    // At 80% or less, fonts flagged NO_HINT_SMALL are drawn unhinted; a percent of 100, as the
    // second fontAt passes, keeps hinting on.
    if (percent <= 80 && record.flags.have(uc::Ffg::NO_HINT_SMALL))
        r.setHintingPreference(QFont::PreferNoHinting);
    return r;
}

QFont cellFont(const uc::Cp& cp, int fsz, int percent)
{
    // The size is scaled by percent in integers: 40 at 70% gives 28, rounded down.
    return cpFont(cp, uc::FontPlace::CELL, fsz * percent / 100, percent);
}

// Moves one edge so that the centred text sits where the style sheet's padding would put it
QRect shiftedByStyleSheet(QRect rect, const uc::StyleSheet& sheet)
{
    // Equal paddings already leave centred text in place.
    if (sheet.top == sheet.bottom)
        return rect;
    // k is the rectangle's height scaled to the content. With height 60, top 20 and bottom 0, k is
    // 6000/120 = 50, and the top moves down by round(20 × 50 / 100) = 10, leaving 50 pixels, so
    // the centre moves down 5.
    const float k = rect.height() * 100 / float(sheet.top + 100 + sheet.bottom);
    if (sheet.bottom < sheet.top)
        rect.setTop(rect.top() + std::lround((sheet.top - sheet.bottom) * k / 100));
    else
        rect.setBottom(rect.bottom() - std::lround((sheet.bottom - sheet.top) * k / 100));
    return rect;
}

const QString& abbreviationFamily()
{
    // The family name is looked up once and kept for the program's life.
    static const QString r = QString::fromLatin1(uc::sysFamiliesFor("Arial"));
    return r;
}

void drawAbbrLines(QPainter* painter, const AbbrLines& lines, const QColor& color, QRectF rect,
                   double inset, const AbbrTable& table)
{
    QFont font(abbreviationFamily());
    font.setStyleStrategy(QFont::PreferAntialias);
    // The pixel size is the height divided by the table's divisor, and at least 1.
    font.setPixelSize(std::max(1, static_cast<int>(rect.height() / lines.divisor(table))));
    painter->setFont(font);
    painter->setBrush(color);
    // Only the left edge moves in, by the frame's pen width or by 1 pixel, whichever is larger.
    rect.setLeft(rect.left() + std::max(1.0, inset));
    switch (lines.count()) {
    case 1:
        painter->drawText(rect, Qt::AlignCenter, str::toQ(lines.line1));
        break;
    // Two lines get overlapping halves from RcPair. For a height of 30 and k 2.5, the cut is 12,
    // the upper box spans 0–18 and the lower spans 12–30, so the lines centre at 9 and 21.
    case 2: {
        RcPair pair(rect, 2.5);
        painter->drawText(pair.upper, Qt::AlignCenter, str::toQ(lines.line1));
        painter->drawText(pair.lower, Qt::AlignCenter, str::toQ(lines.line2));
        break;
    }
    default: {
        // With three lines, the middle one centres in the whole box and the outer two in RcPair
        // halves with k 1.8, which pushes them further out than k 2.5 would.
        RcPair pair(rect, 1.8);
        painter->drawText(pair.upper, Qt::AlignCenter, str::toQ(lines.line1));
        painter->drawText(rect, Qt::AlignCenter, str::toQ(lines.line2));
        painter->drawText(pair.lower, Qt::AlignCenter, str::toQ(lines.line3));
    }
    }
}

// Filled rectangles of the Egyptian format controls, in units of a 3 x 3 grid: x0, x1, y0, y1
// with T = 2u/3 and S = 3u/2 written as negative codes
struct GridRect
{
    // Edges in grid units from 0 to 3, or one of the negative codes below.
    int x0, x1, y0, y1;
};
// These codes are negative so they cannot clash with unit counts 0 to 3; gridValue turns them into
// pixels.
constexpr int T = -1, S = -2, U3_T = -3, U3_S = -4;

struct GridPicture
{
    char32_t code;
    std::array<GridRect, 5> rects;
    // Only the first `n` entries of `rects` are used; the rest stay zero.
    int n;
};

// Coordinates in units; the special codes are resolved by gridValue
constexpr GridPicture GRID_PICTURES[]{
    {0x13432, {{{0, 1, 0, 1}, {2, 3, 0, 2}, {0, 3, 2, 3}}}, 3},
    {0x13433, {{{0, 3, 0, 1}, {2, 3, 1, 3}, {0, 1, 2, 3}}}, 3},
    {0x13434, {{{0, 1, 0, 2}, {2, 3, 0, 1}, {0, 3, 2, 3}}}, 3},
    {0x13435, {{{0, 3, 0, 1}, {0, 1, 1, 3}, {2, 3, 2, 3}}}, 3},
    {0x13439, {{{0, 3, 0, T}, {0, T, 0, 3}, {U3_T, 3, 0, 3}, {0, 3, U3_T, 3}, {1, 2, 1, 2}}}, 5},
    {0x1343A, {{{1, 2, 0, 1}, {0, T, 0, 3}, {U3_T, 3, 0, 3}, {0, 3, U3_S, 3}}}, 4},
    {0x1343B, {{{1, 2, 2, 3}, {0, T, 0, 3}, {U3_T, 3, 0, 3}, {0, 3, 0, S}}}, 4},
};

int gridValue(int v, int u)
{
    // Traced for u = 9: t is 6 and s is 13 (integer division), so T gives 6, S gives 13, U3_T
    // gives 21, U3_S gives 14, and a plain 2 gives 18.
    const int t = 2 * u / 3, s = 3 * u / 2;
    switch (v) {
    case T:
        return t;
    case S:
        return s;
    case U3_T:
        return 3 * u - t;
    case U3_S:
        return 3 * u - s;
    default:
        return v * u;
    }
}

bool drawGridPicture(QPainter* painter, const QRectF& frame, const QColor& color, char32_t code)
{
    // A code not in the table returns false, so the caller tries the next kind of picture.
    auto it = std::ranges::find(GRID_PICTURES, code, &GridPicture::code);
    if (it == std::end(GRID_PICTURES))
        return false;
    // The 3u grid is centred in the frame, with u being a 5.5th of the frame's smaller side. A 55
    // × 55 frame at the origin gives u = 10 and a grid from 13 to 43, since lround(27.5 − 15) is
    // 13.
    const double fu = std::min(frame.width(), frame.height()) / 5.5;
    const int u = static_cast<int>(std::lround(fu));
    const int x = static_cast<int>(std::lround(frame.x() + frame.width() / 2 - 1.5 * fu));
    const int y = static_cast<int>(std::lround(frame.y() + frame.height() / 2 - 1.5 * fu));
    for (int i = 0; i < it->n; ++i) {
        auto& g = it->rects[i];
        int x0 = gridValue(g.x0, u), x1 = gridValue(g.x1, u);
        int y0 = gridValue(g.y0, u), y1 = gridValue(g.y1, u);
        painter->fillRect(QRect(x + x0, y + y0, x1 - x0, y1 - y0), color);
    }
    return true;
}

char16_t funkyGlyphOf(char32_t code)
{
    // Returns 0 for a code point without a funky glyph. Code points in a run map to consecutive
    // glyphs, so 0x16F90, the second of its run, gets 0xE003.
    switch (code) {
    case 0x303E:
        return 0xE010;
    case 0x13431:
        return 0xE008;
    case 0x1343C:
    case 0x1343D:
    case 0x1343E:
    case 0x1343F:
        return char16_t(0xE00B + (code - 0x1343C));
    case 0x16F8F:
    case 0x16F90:
    case 0x16F91:
    case 0x16F92:
        return char16_t(0xE002 + (code - 0x16F8F));
    case 0x1BCA0:
    case 0x1BCA1:
        return char16_t(0xE006 + (code - 0x1BCA0));
    default:
        return 0;
    }
}

void drawCharText(QPainter* painter, const QRect& rect, Fsz fsz, const QColor& color,
                  const uc::Cp& cp)
{
    // Draws the code point in its sample font, placed by the style sheet; drawCharOverEmoji uses
    // it beside the small emoji.
    auto& record = *cp.font(match::Normal::INST);
    QFont font = record.get(uc::FontPlace::SAMPLE, static_cast<int>(fsz), {}, &cp);
    painter->setFont(font);
    painter->setPen(color);
    painter->drawText(record.styleSheet.applyToGraphicSample(rect, font.pointSizeF()),
                      Qt::AlignCenter, textOf(char32_t(cp.code)));
}

} // namespace

///// Small types //////////////////////////////////////////////////////////////////////////////

bool CharTile::isEmoji(const uc::GlyphStyleSets& sets) const
{
    // Empty text is never emoji. A sequence of several code points counts as emoji only when the
    // tile asks for graphic emoji; a single code point with VS16 always counts; a plain one
    // follows its draw method.
    if (text.empty())
        return false;
    auto g = EmojiPainter::getCp(text);
    if (!g.isSingle())
        return emojiDraw == uc::EmojiDraw::GRAPHIC;
    if (g.vs16)
        return true;
    auto cp = uc::cpsByCode[g.cp];
    return cp && cp->drawMethod(emojiDraw, sets) == uc::DrawMethod::SVG_EMOJI;
}

AbbrLines AbbrLines::split(std::u8string_view text)
{
    // Splits at up to two spaces into at most three lines; the third line keeps any further
    // spaces. Without a space, five bytes split 2 + 3 when bytes 2 and 3 are digits ("AB12C" gives
    // "AB" and "12C") and 3 + 2 otherwise. Four or six bytes split in half ("NBSP" gives "NB" and
    // "SP"); other lengths stay on one line.
    auto space = text.find(u8' ');
    if (space != std::u8string_view::npos) {
        auto rest = text.substr(space + 1);
        auto space2 = rest.find(u8' ');
        if (space2 == std::u8string_view::npos)
            return {text.substr(0, space), rest, {}};
        return {text.substr(0, space), rest.substr(0, space2), rest.substr(space2 + 1)};
    }
    auto isDigit = [](char8_t c) { return c >= u8'0' && c <= u8'9'; };
    switch (text.size()) {
    case 5: {
        size_t cut = (isDigit(text[2]) && isDigit(text[3])) ? 2 : 3;
        return {text.substr(0, cut), text.substr(cut), {}};
    }
    case 4:
    case 6:
        return {text.substr(0, text.size() / 2), text.substr(text.size() / 2), {}};
    default:
        return {text, {}, {}};
    }
}

double AbbrLines::divisor(const AbbrTable& table) const
{
    // Three lines are sized as if nine characters long, and two lines by the longer one. One line
    // uses its byte length, except that a single character, judged by its UTF-8 lead byte and the
    // matching length, counts as 0: "é" is two bytes led by 0xC3, so it uses forLength(0).
    switch (count()) {
    case 3:
        return table.forLength(9);
    case 2:
        return table.forLength(std::max(line1.size(), line2.size()));
    default:;
    }
    size_t n = line1.size();
    if (n == 1 || (n == 2 && line1[0] >= 0xC0 && line1[0] <= 0xDF) ||
        (n == 3 && line1[0] >= 0xE0 && line1[0] <= 0xEF)) // one character
        n = 0;
    return table.forLength(n);
}

RcPair::RcPair(const QRectF& r, double k)
{
    // Both halves are h − h/k high and overlap in the middle; the upper one starts at the top and
    // the lower one ends at the bottom.
    const double h = r.height(), cut = h / k;
    upper = QRectF(r.x(), r.y(), r.width(), h - cut);
    lower = QRectF(r.x(), r.y() + cut, r.width(), h - cut);
}

///// Frames ///////////////////////////////////////////////////////////////////////////////////

QRectF adjustedToPhysicalPixels(QPainter* painter, const QRectF& rect, double halfPen,
                                BareFrame bareFrame)
{
    // The outer edge, rect widened by half the pen, is rounded to device pixels and then shrunk by
    // the half pen. At ratio 1, a rect from 10.3 to 30.3 with half pen 0.25 rounds to 10–31. A
    // bare frame raises the half pen to 0.5, giving 10.5–30.5, where a one-pixel pen fills columns
    // 10 and 30 exactly.
    const double ratio = ratioOf(painter);
    double hw = halfPen;
    QRectF outer;
    if (ratio == 1.0) {
        outer = QRectF(QPointF(std::round(rect.left() - hw), std::round(rect.top() - hw)),
                       QPointF(std::round(rect.right() + hw), std::round(rect.bottom() + hw)));
        if (bareFrame == BareFrame::YES)
            hw = std::max(hw, 0.5);
    } else {
        // At other ratios the corners are mapped into device space, rounded there and mapped back,
        // so the snapping follows physical pixels under any painter transform.
        const QTransform& toDevice = painter->deviceTransform();
        const QPointF a = toDevice.map(QPointF(rect.left() - hw, rect.top() - hw));
        const QPointF b = toDevice.map(QPointF(rect.right() + hw, rect.bottom() + hw));
        const QTransform fromDevice = toDevice.inverted();
        outer = QRectF(fromDevice.map(QPointF(std::round(a.x()), std::round(a.y()))),
                       fromDevice.map(QPointF(std::round(b.x()), std::round(b.y()))));
        if (bareFrame == BareFrame::YES)
            hw = std::max(hw, hw / (2 * ratio));
    }
    return outer.adjusted(hw, hw, -hw, -hw);
}

ControlFrame drawControlFrame(QPainter* painter, const QRect& rect, QColor color, Thinner thinner)
{
    // The frame is a centred square whose side is 0.7 of the height or 5/6 of the width, whichever
    // is smaller; the pen is 1/88 of 5/6 of the width. For an 88 × 88 cell, the side is 61.6 and
    // the pen about 0.83: at ratio 1 it is drawn without antialiasing, and at ratio 1.5 (1.25
    // device pixels) it is antialiased and narrowed to one device pixel.
    const double w = rect.width(), h = rect.height();
    const double side = std::min(0.7 * h, w * 5 / 6);
    const QRectF frame(rect.left() + (w - side) / 2, rect.top() + (h - side) / 2, side, side);

    double penWidth = (w * 5 / 6) / 88;
    const double ratio = ratioOf(painter);
    const double devicePen = ratio * penWidth;
    bool antialias;
    if (ratio > 1) {
        antialias = devicePen > 1;
        if (antialias && devicePen <= 1.3)
            penWidth = 1 / ratio; // exactly one device pixel
    } else {
        antialias = devicePen > 1.3;
    }
    painter->setRenderHint(QPainter::Antialiasing, antialias);

    const QRectF stroked = adjustedToPhysicalPixels(painter, frame, penWidth / 2, BareFrame::YES);
    // Thinner frames keep a quarter of the colour's alpha; `color` is a parameter copy, so the
    // caller's colour is unchanged.
    if (thinner == Thinner::YES)
        color.setAlpha(color.alpha() / 4);
    painter->setPen(QPen(QBrush(color), penWidth, Qt::DashLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(stroked);
    // The frame returned is the square before snapping, together with the pen width, so callers
    // can place text inside it.
    return {frame, penWidth};
}

///// Fonts and samples ////////////////////////////////////////////////////////////////////////

std::optional<QFont> fontAt(uc::DrawMethod method, int fsz, int percent, const uc::Cp& cp)
{
    // Methods from VIRTUAL_VIRAMA onwards get no cell font, which relies on the order of
    // uc::DrawMethod.
    if (method >= uc::DrawMethod::VIRTUAL_VIRAMA)
        return std::nullopt;
    return cellFont(cp, fsz, percent);
}

std::optional<QFont> fontAt(uc::EmojiDraw emojiDraw, const uc::Cp& cp, int size,
                            const uc::GlyphStyleSets& sets)
{
    // Unlike the other fontAt, the size is used unscaled, and percent 100 keeps the small-size
    // hinting rule off.
    if (cp.drawMethod(emojiDraw, sets) >= uc::DrawMethod::VIRTUAL_VIRAMA)
        return std::nullopt;
    return cpFont(cp, uc::FontPlace::CELL, size, 100);
}

void drawSample(QPainter* painter, QRect rect, Fsz fsz, int percent, const uc::Cp& cp,
                const QColor& color, uc::EmojiDraw emojiDraw, const uc::GlyphStyleSets& sets,
                float shift)
{
    QFont font = cellFont(cp, static_cast<int>(fsz), percent);
    painter->setFont(font);
    painter->setBrush(color);
    painter->setPen(color);
    // A shift moves one edge by that fraction of the point size, and the centred text moves half
    // as far. With MARCHEN's −0.3 at 20 points, the top rises 6 and the text rises 3.
    if (shift != 0) {
        const int delta = static_cast<int>(std::lround(font.pointSizeF() * shift));
        if (shift < 0)
            rect.setTop(rect.top() + delta);
        else
            rect.setBottom(rect.bottom() + delta);
    }
    // The text drawn is the code point's drawing proxy, not the code point itself.
    auto proxy = cp.sampleProxy(uc::ProxyType::DRAW, emojiDraw, sets);
    painter->drawText(rect, GLYPH_FLAGS, proxy.text);
}

void drawSampledControl(QPainter* painter, const QRect& rect, const uc::SampleProxy& proxy,
                        const QFont& font, const QColor& color, uc::FontPlace place)
{
    drawControlFrame(painter, rect, color, thinnerAt(place));
    painter->setFont(font);
    painter->setPen(color);
    painter->drawText(shiftedByStyleSheet(rect, proxy.styleSheet), GLYPH_FLAGS, proxy.text);
}

std::pair<int, int> spaceDimensions(const QFont& font, char32_t code)
{
    // The width is the absolute advance, at least 1, so the bars stay apart for spaces with zero
    // or negative advance; the height is 4/5 of the line height. Code points above U+FFFF are
    // measured as a string.
    QFontMetrics metrics(font);
    int width = (code <= 0xFFFF) ? metrics.horizontalAdvance(QChar(char16_t(code)))
                                 : metrics.horizontalAdvance(textOf(code));
    width = std::abs(width);
    if (width == 0)
        width = 1;
    return {width, metrics.height() * 4 / 5};
}

void drawSpace(QPainter* painter, const QRect& rect, const QFont& font, QColor color,
               uc::FontPlace place, bool framed, char32_t code)
{
    if (framed)
        drawControlFrame(painter, rect, color, thinnerAt(place));
    // Antialiasing is on only when the device pixel ratio is not 1.
    painter->setRenderHint(QPainter::Antialiasing, ratioOf(painter) != 1.0);
    auto [w, h] = spaceDimensions(font, code);
    // The bars are translucent and sit on either side of the advance: the left one ends at x0, and
    // the right one starts at x0 + w.
    color.setAlpha(70);
    // Bar thickness is 4% of the height and at least 1 pixel; a height of 25 gives 1.
    const int t = std::max(1, static_cast<int>(std::lround(0.04 * h)));
    const int x0 = rect.left() + (rect.width() - w) / 2;
    const int y0 = rect.top() + (rect.height() - h) / 2;
    painter->fillRect(x0 - t, y0, t, h, color);
    painter->fillRect(x0 + w, y0, t, h, color);
}

void drawVertical(QPainter* painter, const QRect& rect, const QFont& font, int angle, QColor color,
                  const QString& text)
{
    // The rotation turns about the painter's origin, and the text is drawn into the preimage of
    // rect, so it lands in rect turned by `angle` degrees.
    const QTransform saved = painter->transform();
    QTransform rotation;
    rotation.rotate(angle);
    painter->setTransform(rotation, true);
    // The rotation alone is undone: any transform the caller had set stays valid for rect
    const QRectF mapped = rotation.inverted().mapRect(QRectF(rect));
    painter->setFont(font);
    painter->setPen(color);
    painter->drawText(mapped, GLYPH_FLAGS, text);
    painter->setTransform(saved);
}

void drawVirtualVirama(QPainter* painter, const QRect& rect, const QColor& color, Fsz fsz,
                       const uc::Cp& cp)
{
    // The dotted circle is drawn in the sample area, and the funky virama glyph is placed at an
    // explicit point beside it, with its vertical position chosen by the block's flags.
    const QRectF frame = drawControlFrame(painter, rect, color, Thinner::NO).frame;
    auto& record = *cp.font(match::Normal::INST);
    const QFont font = record.get(uc::FontPlace::SAMPLE, static_cast<int>(fsz), {}, &cp);
    const QFontMetrics metrics(font);
    const QRect circle = metrics.boundingRect(QChar(char16_t(DOTTED_CIRCLE)));

    auto& block = *uc::blockOf(cp.code);
    QRect sample = shiftedByStyleSheet(rect, record.styleSheet);
    // VIRAMA_UP blocks lift the circle by half its height to leave room below.
    if (block.flags.have(uc::Bfg::VIRAMA_UP))
        sample.setBottom(sample.bottom() - (circle.bottom() - circle.top() + 1) / 2);

    painter->setFont(font);
    painter->setPen(color);
    painter->drawText(sample, Qt::AlignCenter, QString(QChar(char16_t(DOTTED_CIRCLE))));

    // The baseline Qt gives vertically centred text: the middle of the area plus half of ascent
    // minus descent.
    const int baseline = sample.top() + (sample.bottom() - sample.top() + 1) / 2 +
                         (metrics.ascent() - metrics.descent()) / 2;
    double y;
    if (block.flags.have(uc::Bfg::VIRAMA_MID)) {
        const int hB = circle.height();
        // hB cancels out, so y is the middle of the circle's bounding box, measured from the
        // baseline.
        y = ((baseline + circle.top() - hB) + (baseline + circle.bottom() + hB)) / 2.0;
    } else {
        // Otherwise the glyph goes midway between the circle's bottom and the frame's bottom.
        y = ((baseline + circle.bottom()) + (frame.y() + frame.height())) / 2.0;
    }
    int size = static_cast<int>(fsz);
    // VIRAMA_BIG enlarges the size by 14/10 in integers: 30 becomes 42.
    if (block.flags.have(uc::Bfg::VIRAMA_BIG))
        size = size * 14 / 10;
    painter->setFont(uc::funkyFont(uc::FontPlace::CELL, size));
    painter->drawText(QPointF(sample.left() + sample.width() / 2.0, y),
                      QString(QChar(FUNKY_VIRAMA)));
}

///// Program pictures /////////////////////////////////////////////////////////////////////////

void drawAbbrText(QPainter* painter, std::u8string_view abbreviation, const QColor& color,
                  QRectF rect, double inset)
{
    drawAbbrLines(painter, AbbrLines::split(abbreviation), color, rect, inset, atAbbr);
}

void drawAbbreviation(QPainter* painter, const QRect& rect, std::u8string_view abbreviation,
                      const QColor& color)
{
    auto frame = drawControlFrame(painter, rect, color, Thinner::NO);
    // The text goes inside the unsnapped frame, inset on the left by the frame's pen width.
    drawAbbrText(painter, abbreviation, color, frame.frame, frame.penWidth);
}

void drawFunkySample(QPainter* painter, const QRectF& rect, const QColor& color,
                     uc::FontPlace place, float scale, QChar glyph)
{
    QFont font = uc::funkyFont(place, 50);
    // The size 50 is replaced by a pixel size of 0.75 × width × scale: a width of 40 at scale 1.2
    // gives 36.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(0.75 * rect.width() * scale))));
    painter->setFont(font);
    painter->setBrush(color);
    painter->drawText(rect, Qt::AlignCenter, QString(glyph));
}

void drawTagText(QPainter* painter, std::u8string_view text, const QColor& color,
                 const QRectF& rect, double inset, uc::FontPlace place)
{
    // The label is laid out with a blank second line, then the outline glyph is drawn over it at
    // 1.2 times the usual size.
    drawAbbrLines(painter, AbbrLines{text, u8" ", {}}, color, rect, inset, atTags);
    drawFunkySample(painter, rect, color, place, 1.2f, QChar(FUNKY_TAG_OUTLINE));
}

void drawCustomControl(QPainter* painter, const QRect& rect, const QColor& color,
                       uc::FontPlace place, char32_t code)
{
    // Tries the funky glyph first, then the grid picture, then the tag range; any other code gets
    // only the frame.
    auto frame = drawControlFrame(painter, rect, color, Thinner::NO);
    if (auto glyph = funkyGlyphOf(code)) {
        drawFunkySample(painter, frame.frame, color, place, 1, QChar(glyph));
        return;
    }
    if (drawGridPicture(painter, frame.frame, color, code))
        return;
    if (code >= 0xE0000 && code <= 0xE00FF) {
        // Other tags show the single byte code − 0xE0000, so 0xE0041 shows "A"; the array outlives
        // the drawTagText call that reads it.
        char8_t oneByte[1]{static_cast<char8_t>(code - 0xE0000)};
        std::u8string_view text;
        switch (code) {
        case 0xE0001:
            text = u8"BEGIN";
            break;
        case 0xE0020:
            text = u8"SP";
            break;
        case 0xE007F:
            text = u8"END";
            break;
        default:
            text = {oneByte, 1};
        }
        drawTagText(painter, text, color, frame.frame, frame.penWidth, place);
    }
}

void drawCharOverEmoji(QPainter* painter, const QRect& rect, Fsz fsz, const QColor& color,
                       char32_t code)
{
    // A small emoji, 2/5 of the smaller side, sits in the top-right corner. The text is drawn
    // before it, or after it for blocks flagged TEXT_OVER_EMOJI, and an unknown code point gets
    // the tofu box. A 50 × 50 cell gives a 20-pixel emoji.
    auto cp = uc::cpsByCode[code];
    const bool textOver = cp && uc::blockOf(code)->flags.have(uc::Bfg::TEXT_OVER_EMOJI);
    if (cp && !textOver)
        drawCharText(painter, rect, fsz, color, *cp);
    const int side = std::min(rect.width(), rect.height());
    if (side <= 0)
        return;
    const int d = side * 2 / 5;
    emp.draw(painter,
             QRect(QPoint(rect.right() - d, rect.top()), QPoint(rect.right(), rect.top() + d)),
             code, d, color);
    if (textOver)
        drawCharText(painter, rect, fsz, color, *cp);
    else if (!cp)
        EmojiPainter::drawEmojiTofu(painter, rect, color);
}

void drawDeprecated(QPainter* painter, const QRect& rect)
{
    // Two 8-pixel diagonals form a cross 4 pixels in from the top-right corner.
    painter->setPen(FG_DEPRECATED);
    const int r = rect.right(), t = rect.top();
    painter->drawLine(r - 12, t + 4, r - 4, t + 12);
    painter->drawLine(r - 12, t + 12, r - 4, t + 4);
}

void drawEmojiIcon(QPainter* painter, const QRect& rect, char32_t code)
{
    // A 16-pixel box, corners included, in the top-right corner; the blue only shows if the tofu
    // box is drawn.
    emp.draw(painter,
             QRect(QPoint(rect.right() - 15, rect.top()), QPoint(rect.right(), rect.top() + 15)),
             code, 15, QColor(Qt::blue));
}

void drawEmojiDirect(QPainter* painter, const QRect& rect, std::u32string_view sequence,
                     const QColor& color)
{
    emp.draw(painter, rect, sequence, rect.height(), color);
}

///// The dispatcher ///////////////////////////////////////////////////////////////////////////

void drawChar(QPainter* painter, const QRect& rect, Fsz fsz, int percent, const uc::Cp& cp,
              const QColor& color, TableDraw tableDraw, uc::EmojiDraw emojiDraw,
              const uc::GlyphStyleSets& sets, UseMargins useMargins)
{
    using M = uc::DrawMethod;
    // The draw method picks one branch, and the deprecated cross is added after any of them.
    const auto method = cp.drawMethod(emojiDraw, sets);
    switch (method) {
    case M::SAMPLE:
        // CUSTOM_ONLY skips the plain sample itself.
        if (tableDraw != TableDraw::CUSTOM_ONLY)
            drawSample(painter, rect, fsz, percent, cp, color, emojiDraw, sets, 0);
        // Code points flagged VS15_EMOJI also get the small emoji icon, unless the table asks for
        // no mark.
        if (cp.flags.have(uc::Cfg::VS15_EMOJI) && tableDraw != TableDraw::ALL_NO_EMOJI_MARK)
            drawEmojiIcon(painter, rect, cp.code);
        break;
    case M::SPACE:
    case M::SPACE_FRAMED:
        // fontAt is dereferenced here and for the vertical methods, which relies on these methods
        // coming before VIRTUAL_VIRAMA.
        drawSpace(painter, rect, *fontAt(method, static_cast<int>(fsz), percent, cp), color,
                  uc::FontPlace::CELL, method == M::SPACE_FRAMED, cp.code);
        break;
    case M::MARCHEN:
        // Marchen samples sit higher: the top edge is raised by 0.3 of the point size.
        drawSample(painter, rect, fsz, percent, cp, color, emojiDraw, sets, -0.3f);
        break;
    case M::SAMPLED_CONTROL:
        drawControlFrame(painter, rect, color, Thinner::NO);
        drawSample(painter, rect, fsz, percent, cp, color, emojiDraw, sets, 0);
        break;
    case M::VERTICAL_CW:
    case M::VERTICAL_CCW: {
        // The rotated text uses the conservative proxy with no style sets, whatever the caller
        // asked for.
        auto proxy = cp.sampleProxy(uc::ProxyType::DRAW, uc::EmojiDraw::CONSERVATIVE,
                                    uc::GlyphStyleSets::EMPTY);
        drawVertical(painter, rect, *fontAt(method, static_cast<int>(fsz), percent, cp),
                     method == M::VERTICAL_CW ? 90 : -90, color, proxy.text);
        break;
    }
    case M::VIRTUAL_VIRAMA:
        drawVirtualVirama(painter, rect, color, fsz, cp);
        break;
    case M::ABBREVIATION:
        drawAbbreviation(painter, rect, cp.abbrev(), color);
        break;
    case M::CUSTOM_CONTROL:
        drawCustomControl(painter, rect, color, uc::FontPlace::CELL, cp.code);
        break;
    case M::SVG_EMOJI: {
        int size = rect.height();
        // With margins, the emoji is 4/5 of the height: 40 becomes 32.
        if (useMargins == UseMargins::YES)
            size = size * 4 / 5;
        emp.draw(painter, rect, cp.code, size, color);
        break;
    }
    }
    if (cp.flags.have(uc::Cfg::DEPRECATED))
        drawDeprecated(painter, rect);
}

///// Icons ////////////////////////////////////////////////////////////////////////////////////

void drawCharBorder(QPainter* painter, const QRect& rect, const QColor& color)
{
    // A faint outline at alpha 30; the right and bottom edges are pulled in by one so a one-pixel
    // pen stays inside rect.
    QColor c = color;
    c.setAlpha(30);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(c);
    painter->drawRect(QRect(rect.topLeft(), QPoint(rect.right() - 1, rect.bottom() - 1)));
}

void drawMurkyRect(QPainter* painter, const QRect& rect, const QColor& color)
{
    // A light fill at alpha 15 under the usual border.
    QColor c = color;
    c.setAlpha(15);
    painter->fillRect(rect, c);
    drawCharBorder(painter, rect, color);
}

void drawSearchChar(QPainter* painter, const QRect& rect, const uc::Cp* cp, const QColor& color,
                    uc::EmojiDraw emojiDraw, const uc::GlyphStyleSets& sets, double scale)
{
    drawCharBorder(painter, rect, color);
    // Scale becomes a percent, so 1.25 gives 125; a null code point leaves only the border.
    if (cp)
        drawChar(painter, rect, Fsz::ICON, static_cast<int>(std::lround(100 * scale)), *cp, color,
                 TableDraw::ALL, emojiDraw, sets, UseMargins::YES);
}

void drawSearchChars(QPainter* painter, const QRect& rect, std::u32string_view text,
                     const QColor& color, uc::EmojiDraw emojiDraw, TableDraw tableDraw,
                     const uc::GlyphStyleSets& sets, double scale)
{
    drawCharBorder(painter, rect, color);
    if (text.empty())
        return;
    auto g = EmojiPainter::getCp(text);
    // When GetCp says the text may be shown as text in this emoji mode, only a single known code
    // point is drawn; longer sequences leave just the border.
    if (g.mayBeText(emojiDraw)) {
        if (!g.isSingle())
            return;
        if (auto cp = uc::cpsByCode[g.cp])
            drawChar(painter, rect, Fsz::ICON, static_cast<int>(std::lround(100 * scale)), *cp,
                     color, tableDraw, emojiDraw, sets, UseMargins::YES);
    } else if (!hasEmojiPicture(text)) {
        // Sequences without an emoji picture fall back to their characters; those with a picture
        // are drawn at 4/5 of the height.
        drawIconChars(painter, rect, static_cast<int>(std::lround(100 * scale)), text, color);
    } else {
        emp.draw(painter, rect, text, rect.height() * 4 / 5, color);
    }
}

std::array<CharTile, 4> getCharTiles(const uc::LibNode& node)
{
    // A node with a value of its own gets no tiles. Otherwise, each child not flagged
    // SKIN_OR_COMPONENT gives the first value found down its chain of first children, and the
    // first four such values fill the tiles in order.
    std::array<CharTile, 4> r;
    if (!node.value.empty())
        return r;
    size_t n = 0;
    for (auto& child : node.children()) {
        if (child.flags.have(uc::Lfg::SKIN_OR_COMPONENT))
            continue;
        const uc::LibNode* p = &child;
        while (p && p->value.empty())
            p = (p->iFirstChild < 0) ? nullptr : &uc::libNodes[p->iFirstChild];
        if (!p)
            continue;
        r[n] = {p->value, p->emojiDraw()};
        if (++n == r.size())
            break;
    }
    return r;
}

void drawCharTiles(QPainter* painter, const QRect& rect, const std::array<CharTile, 4>& tiles,
                   const QColor& color, const uc::GlyphStyleSets& sets, double scale)
{
    // At scale 1 this is 70%, rounded.
    const int percent = static_cast<int>(std::llround(70 * scale));
    drawCharBorder(painter, rect, color);
    int x = rect.left() + 2, y = rect.top() + 2;
    // The drawing area is the rectangle less 2 pixels on each side, cut to a centred square.
    int w = (rect.right() - 2) - x, h = (rect.bottom() - 2) - y;
    if (w > h) {
        x += (w - h) >> 1;
        w = h;
    } else if (h > w) {
        y += (h - w) >> 1;
        h = w;
    }
    // A 2 × 2 grid of half-side boxes with a 1-pixel gap; tile i goes to the right when i is odd
    // and to the lower row from the third tile on.
    const int half = w / 2;
    for (size_t i = 0; i < tiles.size(); ++i) {
        auto& tile = tiles[i];
        // getCharTiles fills tiles from the front, so the first empty one ends the drawing.
        if (tile.text.empty())
            break;
        const QRect box(x + ((i & 1) ? half + 1 : 0), y + ((i >= 2) ? half + 1 : 0), half, half);
        auto g = EmojiPainter::getCp(tile.text);
        // Multi-code-point text without a picture is drawn as characters. Multi-code-point text
        // with a picture, or a single code point with VS16, is drawn as an emoji. A plain single
        // code point goes through drawChar without the emoji mark.
        if (!g.isSingle() && !hasEmojiPicture(tile.text)) {
            drawIconChars(painter, box, percent, tile.text, color);
        } else if (!g.isSingle() || g.vs16) {
            emp.draw(painter, box, tile.text, half, color);
        } else if (auto cp = uc::cpsByCode[g.cp]) {
            drawChar(painter, box, Fsz::ICON, percent, *cp, color, TableDraw::ALL_NO_EMOJI_MARK,
                     tile.emojiDraw, sets, UseMargins::NO);
        }
    }
}

void drawFolderTile(QPainter* painter, const QRect& rect, const uc::LibNode& node,
                    const QColor& color, const uc::GlyphStyleSets& sets, double scale)
{
    drawCharTiles(painter, rect, getCharTiles(node), color, sets, scale);
}

void drawIconChars(QPainter* painter, const QRect& rect, int percent, std::u32string_view text,
                   const QColor& color)
{
    if (text.empty())
        return;
    // A single code point goes through drawChar with graphic emoji.
    if (text.size() == 1) {
        if (auto cp = uc::cpsByCode[text[0]])
            drawChar(painter, rect, Fsz::ICON, percent, *cp, color, TableDraw::ALL,
                     uc::EmojiDraw::GRAPHIC, uc::GlyphStyleSets::EMPTY, UseMargins::YES);
        return;
    }
    // A sequence takes its font from its first code point, or from the second when the first is
    // the dotted circle carrying a mark; an unknown key leaves the painter's current font in
    // place.
    const char32_t key = (text[0] == DOTTED_CIRCLE) ? text[1] : text[0];
    if (auto cp = uc::cpsByCode[key])
        painter->setFont(cellFont(*cp, static_cast<int>(Fsz::ICON), percent));
    painter->setBrush(color);
    painter->setPen(color);
    QString s;
    str::append(s, text);
    painter->drawText(rect, GLYPH_FLAGS, s);
}

bool hasEmojiPicture(std::u32string_view sequence)
{
    // Asking for the renderer loads and caches it, so after this check the picture is ready to
    // draw.
    return emp.getRenderer(sequence).renderer != nullptr;
}

uc::SvgChecker& svgChecker()
{
    // Exposes `emp` through the uc::SvgChecker interface, whose canDraw it overrides.
    return emp;
}
