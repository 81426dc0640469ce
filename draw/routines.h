#pragma once

// Drawing routines of cells, samples and emoji: one character, sequence, library folder or
// script sample into a rectangle of a painter. They choose nothing themselves: the drawing
// method, font and text come from the character database and the font table; the routines
// add the program's own pictures of spaces, controls, abbreviations, tags and the virtual
// virama. GUI thread only.

#include <QColor>
#include <QFont>
#include <QRectF>

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>
#include <utility>

#include "uc/UcData.h"
#include "uc/UcFonts.h"
#include "uc/UcLib.h"

class QPainter;
class QRect;

namespace uc {
class SvgChecker;
}

// Base point size, multiplied by a percent where a routine takes one
enum class Fsz : unsigned char
{
    ICON = 14,  // search and library icons, folder tiles, script icons
    TABLE = 15, // table cells, the library's code-point image
    SAMPLE = 50 // the custom sample widget
};

// What drawChar adds to a glyph sample
enum class TableDraw : unsigned char
{
    CUSTOM_ONLY,      // the caller drew the text: only the emoji marker and the cross
    ALL,              // text plus the emoji marker
    ALL_NO_EMOJI_MARK // text, never the marker
};

// An SVG emoji drawn by drawChar takes 4/5 of the height instead of all of it
enum class UseMargins : unsigned char
{
    NO,
    YES
};

// The dashed frame at a quarter of the colour's alpha
enum class Thinner : unsigned char
{
    NO,
    YES
};

// Whether a stroked frame gets at least half a device pixel of inset
enum class BareFrame : unsigned char
{
    NO,
    YES
};

// Colour of the deprecation cross.
inline constexpr QColor FG_DEPRECATED{221, 0, 0};

// One tile of a library folder's icon.
struct CharTile
{
    std::u32string_view text; // empty = no tile
    uc::EmojiDraw emojiDraw = uc::EmojiDraw::GRAPHIC;

    // Whether the tile is drawn as an SVG emoji.
    bool isEmoji(const uc::GlyphStyleSets& sets) const;
};

// Divisors of the frame height by line length in bytes; index 9 also serves three lines and
// any longer line.
struct AbbrTable
{
    std::array<double, 10> divisors;

    double forLength(size_t length) const { return divisors[std::min<size_t>(length, 9)]; }
};

extern const AbbrTable atAbbr; // abbreviations
extern const AbbrTable atTags; // tag characters

// One to three lines of an abbreviation picture; line3 is only filled when line2 is.
struct AbbrLines
{
    std::u8string_view line1, line2, line3;

    // The abbreviation split at spaces, or a word of 4 to 6 bytes cut in two.
    static AbbrLines split(std::u8string_view text);
    int count() const { return line2.empty() ? 1 : line3.empty() ? 2 : 3; }
    // The text's pixel size is the frame height divided by this.
    double divisor(const AbbrTable& table) const;
};

// Two overlapping rectangles: r without its bottom h/k, and r without its top h/k.
struct RcPair
{
    QRectF upper, lower;

    RcPair(const QRectF& r, double k);
};

// The frame square of drawControlFrame (before the pixel adjustment) and its pen width.
struct ControlFrame
{
    QRectF frame;
    double penWidth = 0;
};

///// Cells and samples ////////////////////////////////////////////////////////////////////////

// One code point by its drawing method.
void drawChar(QPainter* painter, const QRect& rect, Fsz fsz, int percent, const uc::Cp& cp,
              const QColor& color, TableDraw tableDraw, uc::EmojiDraw emojiDraw,
              const uc::GlyphStyleSets& sets, UseMargins useMargins);

// The glyph text in the code point's font; shift (in point sizes) grows the rectangle
// upwards when negative, downwards when positive.
void drawSample(QPainter* painter, QRect rect, Fsz fsz, int percent, const uc::Cp& cp,
                const QColor& color, uc::EmojiDraw emojiDraw, const uc::GlyphStyleSets& sets,
                float shift);

// The cell font of a font-based method; nothing for the others.
std::optional<QFont> fontAt(uc::DrawMethod method, int fsz, int percent, const uc::Cp& cp);
// The cell font at a point size, for the table model's font role; nothing when the method
// needs no font.
std::optional<QFont> fontAt(uc::EmojiDraw emojiDraw, const uc::Cp& cp, int size,
                            const uc::GlyphStyleSets& sets);

// The dashed frame of controls, spaces and abbreviations. Leaves its pen on the painter.
ControlFrame drawControlFrame(QPainter* painter, const QRect& rect, QColor color, Thinner thinner);

// The rectangle to stroke with a pen of width 2 x halfPen so that the stroke's outer edges
// fall on whole device pixels of the painter.
QRectF adjustedToPhysicalPixels(QPainter* painter, const QRectF& rect, double halfPen,
                                BareFrame bareFrame);

void drawSampledControl(QPainter* painter, const QRect& rect, const uc::SampleProxy& proxy,
                        const QFont& font, const QColor& color, uc::FontPlace place);

// Advance width (at least 1) and bar height of a space.
std::pair<int, int> spaceDimensions(const QFont& font, char32_t code);
// Two bars whose gap is the space's advance width.
void drawSpace(QPainter* painter, const QRect& rect, const QFont& font, QColor color,
               uc::FontPlace place, bool framed, char32_t code);

// Text rotated by the angle in degrees (+90 clockwise).
void drawVertical(QPainter* painter, const QRect& rect, const QFont& font, int angle, QColor color,
                  const QString& text);

// Frame, dotted circle and the virama glyph under it.
void drawVirtualVirama(QPainter* painter, const QRect& rect, const QColor& color, Fsz fsz,
                       const uc::Cp& cp);

// Frame plus an abbreviation in one to three lines.
void drawAbbreviation(QPainter* painter, const QRect& rect, std::u8string_view abbreviation,
                      const QColor& color);
// The abbreviation lines without a frame.
void drawAbbrText(QPainter* painter, std::u8string_view abbreviation, const QColor& color,
                  QRectF rect, double inset);

// Frame plus the program's picture of a control; the frame alone when it has none.
void drawCustomControl(QPainter* painter, const QRect& rect, const QColor& color,
                       uc::FontPlace place, char32_t code);
// A tag character's text over the tag outline, without a frame.
void drawTagText(QPainter* painter, std::u8string_view text, const QColor& color,
                 const QRectF& rect, double inset, uc::FontPlace place);
// One glyph of the program's symbol font.
void drawFunkySample(QPainter* painter, const QRectF& rect, const QColor& color,
                     uc::FontPlace place, float scale, QChar glyph);

// A text glyph with its SVG emoji in the top right corner.
void drawCharOverEmoji(QPainter* painter, const QRect& rect, Fsz fsz, const QColor& color,
                       char32_t code);

// The red 8 x 8 cross in the top right corner.
void drawDeprecated(QPainter* painter, const QRect& rect);
// The 16 x 16 emoji marker in the top right corner.
void drawEmojiIcon(QPainter* painter, const QRect& rect, char32_t code);

// The emoji picture of the sequence filling the rectangle's height, without margins.
void drawEmojiDirect(QPainter* painter, const QRect& rect, std::u32string_view sequence,
                     const QColor& color);

///// Icons ////////////////////////////////////////////////////////////////////////////////////

void drawCharBorder(QPainter* painter, const QRect& rect, const QColor& color);
void drawMurkyRect(QPainter* painter, const QRect& rect, const QColor& color);

// Search-result icon of one code point; the border alone for a null record.
void drawSearchChar(QPainter* painter, const QRect& rect, const uc::Cp* cp, const QColor& color,
                    uc::EmojiDraw emojiDraw, const uc::GlyphStyleSets& sets, double scale);
// Icon of a library sequence.
void drawSearchChars(QPainter* painter, const QRect& rect, std::u32string_view text,
                     const QColor& color, uc::EmojiDraw emojiDraw, TableDraw tableDraw,
                     const uc::GlyphStyleSets& sets, double scale);

// The first four sequences of a folder, skipping skin tones and components; four empty
// tiles for a node that has a sequence of its own.
std::array<CharTile, 4> getCharTiles(const uc::LibNode& node);
void drawCharTiles(QPainter* painter, const QRect& rect, const std::array<CharTile, 4>& tiles,
                   const QColor& color, const uc::GlyphStyleSets& sets, double scale);
void drawFolderTile(QPainter* painter, const QRect& rect, const uc::LibNode& node,
                    const QColor& color, const uc::GlyphStyleSets& sets, double scale);

// A script's sample characters (script icons).
void drawIconChars(QPainter* painter, const QRect& rect, int percent, std::u32string_view text,
                   const QColor& color);

// Whether the emoji painter has a picture of the sequence; a named or variation sequence of
// text characters has none and is drawn as text
bool hasEmojiPicture(std::u32string_view sequence);

// The program-wide emoji painter, asked whether an emoji can be drawn.
uc::SvgChecker& svgChecker();
