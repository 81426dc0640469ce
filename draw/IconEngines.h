#pragma once

// Icon engines of blocks, scripts, search results and library nodes. Each engine paints one
// pixmap at the exact device size and ratio that a view asks for (Veng::paint1); pictures
// come from the embedded resources ":/Scripts/", ":/ScTall/", ":/ScLong/", ":/ScSmall/",
// ":/ScBig/" and ":ScCustom/", drawn in the placeholder colours "#c01c28" (picture) and
// "#f9f06b" (holes) that recolouring replaces by a continent's colours.

#include <QBitmap>
#include <QIconEngine>
#include <QImage>
#include <QPixmap>
#include <QSvgRenderer>

#include <memory>
#include <string_view>

#include "core/u_SharedPtr.h"
#include "core/u_TypedFlags.h"
#include "draw/PixSource.h"
#include "uc/UcData.h"
#include "uc/UcLib.h"

namespace uc {
struct Continent;
}

class MyRenderer : public QSvgRenderer, public dumb::SpTarget
{
public:
    explicit MyRenderer(const QString& fileName) : QSvgRenderer(fileName) {}
    explicit MyRenderer(const QByteArray& contents) : QSvgRenderer(contents) {}
};

// What the pictures of tools/gen_icons.py are drawn to, in SVG user units, and the placeholder
// colours the engines replace; a test reads every generated picture against these.
namespace iconpic {
inline constexpr std::string_view FG_PLACEHOLDER = "#c01c28"; // the character
inline constexpr std::string_view BG_PLACEHOLDER = "#f9f06b"; // parts that show the background
inline constexpr double SQUARE = 16;         // side of the square pictures; long ones stay shorter
inline constexpr double TALL_HEIGHT = 14;    // height of a tall picture
inline constexpr unsigned char NO_STEM = 16; // stem position of a tall picture: no snapping
} // namespace iconpic

// Colours that replace the placeholders of a picture
struct IconPalette
{
    QColor fg; // replaces iconpic::FG_PLACEHOLDER
    QColor bg; // replaces iconpic::BG_PLACEHOLDER

    // The file with both placeholders replaced; throws std::logic_error when it cannot be read
    QByteArray repaintFile(const QString& fileName) const;
    // Every `what` replaced by "#rrggbb" of `by`
    static void replaceColor(QByteArray& data, std::string_view what, const QColor& by);
};

namespace ie {

// SVG pictures parsed so far in this process; repaints must not add to it
unsigned nSvgParses();

class Veng : public QIconEngine
{
public:
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state,
                         qreal scale) override;
    // Qt 6.4 asks for scaled pixmaps through this hook rather than scaledPixmap
    void virtual_hook(int id, void* data) override;

    // The one place where icons are made: `size` in device pixels
    QPixmap myScaledPixmap(const QSize& size, QIcon::Mode mode, qreal scale);

    // Paints into r (at the origin, device pixels) at the device pixel ratio `scale`
    virtual void paint1(QPainter* painter, const QRect& r, qreal scale) = 0;
    virtual QPixmap* cache(qreal) { return nullptr; }
};

// An SVG picture shared by an engine and its clones, parsed on the first paint
class LazySvg : public dumb::SpTarget
{
public:
    // ":/Scripts/%04X.svg" of the block start, recoloured when the icon has RECOLOR
    LazySvg(const uc::SynthIcon& icon, char32_t start);
    explicit LazySvg(QString fileName) : fFileName(std::move(fileName)) {}

    void loadPalette(const uc::Continent& continent);
    void loadPalette(const QColor& fg, const QColor& bg);
    void loadPaletteIf(const uc::SynthIcon& icon);

    // The renderer, built on the first call; later calls keep the first mode
    dumb::Sp<MyRenderer> get(Qt::AspectRatioMode mode);
    const QString& fileName() const { return fFileName; }
    bool hasPalette() const { return fHasPalette; }

private:
    QString fFileName;
    dumb::Sp<MyRenderer> fRenderer;
    IconPalette fPalette;
    bool fHasPalette = false;
};

// ":/Scripts/%04X.svg" and the like
QString blockPicture(const char* folder, char32_t start);

// The engine of a block in the block list, by its icon kind; custom ones by the block start
Veng* newBlockEngine(const uc::Block& block);

enum class Mfg : unsigned char
{
    SHIFT_DOWN = 0x1
};

// Block engines: the block's picture on its continent's background

class Hint : public Veng
{
public:
    explicit Hint(const uc::Block& block);
    Hint* clone() const override { return new Hint(*this); }
    void paint1(QPainter* painter, const QRect& r, qreal scale) override;

protected:
    dumb::Sp<LazySvg> fSvg;
    const uc::SynthIcon* fIcon;
};

class Format : public Hint
{
public:
    using Hint::Hint;
    Format* clone() const override { return new Format(*this); }
    void paint1(QPainter* painter, const QRect& r, qreal scale) override;
};

// A picture 14 units tall whose stem lands on the pixel grid
class Tall : public Veng
{
public:
    explicit Tall(const uc::Block& block);
    Tall(const uc::SynthIcon& icon, std::string_view path, unsigned char stem, uc::ImbaX imbaX,
         bool pixelCenter);
    Tall* clone() const override { return new Tall(*this); }
    void paint1(QPainter* painter, const QRect& r, qreal scale) override;

private:
    dumb::Sp<LazySvg> fSvg;
    QColor fBg;
    unsigned char fStem;
    uc::ImbaX fImbaX;
    bool fPixelCenter;
};

// A picture fitted by its long side, measured against 16 units
class ByLong : public Veng
{
public:
    explicit ByLong(const uc::Block& block);
    ByLong(const uc::SynthIcon& icon, std::string_view path);
    ByLong* clone() const override { return new ByLong(*this); }
    void paint1(QPainter* painter, const QRect& r, qreal scale) override;

private:
    dumb::Sp<LazySvg> fSvg;
    QColor fBg;
};

// A small picture set on a floor of 13.8 units
class Small : public Veng
{
public:
    explicit Small(const uc::Block& block);
    Small(const uc::SynthIcon& icon, std::string_view path, unsigned char stem, uc::ImbaX imbaX);
    Small* clone() const override { return new Small(*this); }
    void paint1(QPainter* painter, const QRect& r, qreal scale) override;

private:
    dumb::Sp<LazySvg> fSvg;
    QColor fBg;
    unsigned char fStem;
    uc::ImbaX fImbaX;
};

// Custom engines of single blocks

// A picture with a margin in 160ths of the icon width
class Margin : public Veng
{
public:
    Margin(const uc::SynthIcon& icon, std::string_view path, int margin, Flags<Mfg> flags = {});
    Margin* clone() const override { return new Margin(*this); }
    void paint1(QPainter* painter, const QRect& r, qreal scale) override;

private:
    dumb::Sp<LazySvg> fSvg;
    QColor fBg;
    int fMargin;
    Flags<Mfg> fFlags;
};

// Engines that paint a fixed picture (shared by clones) on row-0 colours
class FixedSvg : public Veng
{
protected:
    explicit FixedSvg(const char* path) : fSvg(new LazySvg(QString::fromLatin1(path))) {}
    dumb::Sp<LazySvg> fSvg;
};

#define GLYPHARY_FIXED_ENGINE(Name)                                                                \
    class Name : public FixedSvg                                                                   \
    {                                                                                              \
    public:                                                                                        \
        Name();                                                                                    \
        Name* clone() const override { return new Name(*this); }                                   \
        void paint1(QPainter* painter, const QRect& r, qreal scale) override;                      \
    };
GLYPHARY_FIXED_ENGINE(PlayingCard)
GLYPHARY_FIXED_ENGINE(Mahjong)
GLYPHARY_FIXED_ENGINE(ThreeD)
GLYPHARY_FIXED_ENGINE(SqIdeo)
GLYPHARY_FIXED_ENGINE(OneCircle)
GLYPHARY_FIXED_ENGINE(Ffi)
#undef GLYPHARY_FIXED_ENGINE

// Pixel art scaled by whole factors
class CoarseImage : public Veng
{
public:
    CoarseImage(const QColor& bg, const QSize& margins, const char* path);
    CoarseImage* clone() const override { return new CoarseImage(*this); }
    void paint1(QPainter* painter, const QRect& r, qreal scale) override;

private:
    QColor fBg;
    QSize fMargins;
    QPixmap fPicture;
};

class BlockElem : public Veng
{
public:
    BlockElem();
    BlockElem* clone() const override { return new BlockElem(*this); }
    void paint1(QPainter* painter, const QRect& r, qreal scale) override;

private:
    QBitmap fPattern;
};

// Pixel art of legacy computers, inverted in dark mode
class Legacy : public Veng
{
public:
    explicit Legacy(const char* path);
    Legacy(const Legacy& other) : Veng(other), fPicture(other.fPicture) {}
    Legacy* clone() const override { return new Legacy(*this); }
    void paint1(QPainter* painter, const QRect& r, qreal scale) override;

private:
    QImage fPicture;
    std::unique_ptr<QImage> fInverted;
};

// A colour emoji-like picture whose one colour changes on dark backgrounds
class PaintEmoji : public Veng
{
public:
    PaintEmoji(const char* path, const char* find, const char* replace);
    PaintEmoji* clone() const override { return new PaintEmoji(*this); }
    void paint1(QPainter* painter, const QRect& r, qreal scale) override;

private:
    const char* fPath;
    const char* fFind;
    const char* fReplace;
    dumb::Sp<MyRenderer> fRenderer;
};

// Search results and library nodes: characters or placeholders in the window text colour,
// asked of the PixSource on every paint so that icons follow the palette

class Cp : public Veng
{
public:
    Cp(const PixSource& aSource, uc::EmojiDraw aEmojiDraw, const uc::Cp* aCp,
       const uc::GlyphStyleSets& aSets)
        : fSource(&aSource), fEmojiDraw(aEmojiDraw), fCp(aCp), fSets(&aSets)
    {
    }
    Cp* clone() const override { return new Cp(*this); }
    void paint1(QPainter* painter, const QRect& r, qreal scale) override;

private:
    const PixSource* fSource;
    uc::EmojiDraw fEmojiDraw;
    const uc::Cp* fCp;
    const uc::GlyphStyleSets* fSets;
};

// A library sequence, or the tiles of a folder
class Node : public Veng
{
public:
    Node(const PixSource& aSource, const uc::LibNode& aNode) : fSource(&aSource), fNode(&aNode) {}
    Node* clone() const override { return new Node(*this); }
    void paint1(QPainter* painter, const QRect& r, qreal scale) override;

private:
    const PixSource* fSource;
    const uc::LibNode* fNode;
};

#define GLYPHARY_PLACEHOLDER_ENGINE(Name)                                                          \
    class Name : public Veng                                                                       \
    {                                                                                              \
    public:                                                                                        \
        explicit Name(const PixSource& aSource) : source(&aSource) {}                              \
        Name* clone() const override { return new Name(*this); }                                   \
        void paint1(QPainter* painter, const QRect& r, qreal scale) override;                      \
                                                                                                   \
    private:                                                                                       \
        const PixSource* source;                                                                   \
    };
GLYPHARY_PLACEHOLDER_ENGINE(Nonchar)
GLYPHARY_PLACEHOLDER_ENGINE(Murky)
#undef GLYPHARY_PLACEHOLDER_ENGINE

// A framed abbreviation such as "PUA"; the text is static and not owned
class CustomAbbr : public Veng
{
public:
    CustomAbbr(const PixSource& aSource, const char8_t* aText) : fSource(&aSource), fText(aText) {}
    CustomAbbr* clone() const override { return new CustomAbbr(*this); }
    void paint1(QPainter* painter, const QRect& r, qreal scale) override;

private:
    const PixSource* fSource;
    const char8_t* fText;
};

// A block or script shown as a search result: its icon characters, or its picture, on the
// continent's colours
class Synth : public Veng
{
public:
    // start = the block's first code point; 0 = never a picture
    Synth(const PixSource& source, const uc::SynthIcon& icon, char32_t start);
    Synth* clone() const override { return new Synth(*this); }
    void paint1(QPainter* painter, const QRect& r, qreal scale) override;

private:
    const PixSource* fSource;
    const uc::SynthIcon* fIcon;
    dumb::Sp<LazySvg> fSvg; // null when the icon is drawn with characters
};

#define GLYPHARY_CODE_ENGINE(Name)                                                                 \
    class Name : public Veng                                                                       \
    {                                                                                              \
    public:                                                                                        \
        Name* clone() const override { return new Name(*this); }                                   \
        void paint1(QPainter* painter, const QRect& r, qreal scale) override;                      \
    };
GLYPHARY_CODE_ENGINE(ControlPic)
GLYPHARY_CODE_ENGINE(BoxDraw)
GLYPHARY_CODE_ENGINE(CjkStructure)
GLYPHARY_CODE_ENGINE(Taixu)
GLYPHARY_CODE_ENGINE(TallyMark)
#undef GLYPHARY_CODE_ENGINE

} // namespace ie

namespace util {

// 0 when b is 0; else 2 when a·b < 14; else (a·b / 14)·2
unsigned getMargin(unsigned a, unsigned b);
double scaledThickness(double t, double scale, double max);

struct CardDimensions
{
    double thickness;
    QRect card;
    QRectF outline; // on pixel centres, for a one-pixel pen
};
// A playing card or mahjong tile k fourteenths as wide as it is tall
CardDimensions cardDimensions(const QRect& r, double scale, unsigned k, double thickness);

// Renders into r, shifted so that the hinted design point lands on a whole pixel (17 px up)
void drawHintedSvg(QPainter* painter, const QRect& r, QSvgRenderer& renderer,
                   const uc::SvgHint& hint);

struct FormatInfo
{
    QRect outer, inner;
    unsigned thickness;
};
FormatInfo getFormatInfo(const QRect& r, double scale);

void drawPixelBorder(QPainter* painter, const QRect& r, unsigned t, const QColor& color);
// The dashed square frame of format characters
void drawLoResFormat(QPainter* painter, const QRect& r, unsigned t, const QColor& color);
// Its left and bottom dashes only, without the corners that start them
void drawFormatBottomLeft(QPainter* painter, const QRect& r, unsigned t, const QColor& color);

} // namespace util
