#pragma once

// Colour emoji: SVG files in the archive Fonts/emoji.zip, drawn by one program-wide painter;
// skin-tone variants without a file of their own are recoloured from their base.

#include "draw/Zippy.h"
#include "uc/GetCp.h"
#include "uc/SvgChecker.h"

#include <QByteArray>
#include <QPixmap>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QColor;
class QPainter;
class QRect;
class QSvgRenderer;

///// Skin-tone recolouring ////////////////////////////////////////////////////////////////////

// The colours of one skin tone: what replaces each group of the default yellow colours.
struct RecolorLib
{
    static constexpr int N_SLOTS = 17;
    std::array<std::string_view, N_SLOTS> values; // by slot

    // Every default colour replaced by its slot, in the fixed order (upper and lower case).
    void runOn(QByteArray& bytes) const;
    // runOn applied only to the element that defines the id (a gradient with its stops);
    // false when no such element is found.
    bool recolorId(QByteArray& bytes, std::string_view id) const;
    void recolorIds(QByteArray& bytes, std::span<const std::string> ids) const;
    // The three skin markers of person '1' or '2' in colour-separated files.
    void runColorSeparatedBiracialOn(char person, QByteArray& bytes) const;
};

// Index = skin-tone modifier − U+1F3FB.
extern const std::array<RecolorLib, 5> allRecolors;

struct RecolorInfo
{
    std::u32string name;              // the sequence without its skin-tone modifiers
    const RecolorLib* lib1 = nullptr; // first tone; null = no recolouring
    const RecolorLib* lib2 = nullptr; // second tone, null when there is one

    void runOn(QByteArray& bytes) const;
    // Two people cut apart at "#00fefe" marker elements; false (bytes unchanged) with none.
    bool runInterleaving(QByteArray& bytes) const;
    void runColorSeparated(QByteArray& bytes) const;
};

///// The painter //////////////////////////////////////////////////////////////////////////////

// What a renderer lookup gives: null = nothing to draw; mirror = flip left to right.
struct SvgThing
{
    QSvgRenderer* renderer = nullptr;
    bool mirror = false;
};

class EmojiPainter : public uc::SvgChecker
{
public:
    struct TapeEntry
    {
        uint16_t subtape = 0;
        uint32_t offset = 0;
        uint32_t length = 0;
    };

    struct Hash
    {
        using is_transparent = void;
        size_t operator()(std::u32string_view s) const noexcept
        {
            return std::hash<std::u32string_view>()(s);
        }
        size_t operator()(std::string_view s) const noexcept
        {
            return std::hash<std::string_view>()(s);
        }
    };

    // The archive is `archivePath`, or when empty Fonts/emoji.zip beside the executable.
    // Touches no file until first used.
    explicit EmojiPainter(QString archivePath = {});
    ~EmojiPainter() override;
    EmojiPainter(const EmojiPainter&) = delete;
    EmojiPainter& operator=(const EmojiPainter&) = delete;

    static GetCp getCp(std::u32string_view text) { return GetCp::of(text); }
    // The sequence's file name plus extension and a zero byte; throws std::logic_error when
    // the buffer is too small. Returns the name without the zero.
    static std::string_view getFileName(std::span<char> buffer, std::u32string_view sequence,
                                        std::string_view extension);
    // Flags drawn with another flag's picture (BV and SJ as NO ...), else the sequence itself.
    static std::u32string_view followClone(std::u32string_view sequence);
    static RecolorInfo checkForRecolor(std::u32string_view sequence);
    // The thin upright box of a missing emoji.
    static void drawEmojiTofu(QPainter* painter, const QRect& rect, const QColor& color);

    // Whether the archive has a picture of the code point alone.
    bool canDraw(char32_t cp) override;

    // The emoji, `size` pixels high at most and centred, or the tofu box in the colour.
    void draw(QPainter* painter, const QRect& rect, char32_t cp, int size, const QColor& color);
    void draw(QPainter* painter, const QRect& rect, std::u32string_view sequence, int size,
              const QColor& color);

    // Renderers live until shutdown(); a code point without picture is remembered as such.
    SvgThing getRenderer(char32_t cp);
    SvgThing getRenderer(std::u32string_view sequence);

    // The SVG bytes, a view into a loaded block; empty when the archive has no such file.
    std::string_view getSvg(char32_t cp);
    std::string_view getSvg(std::u32string_view sequence);

    // Deletes every renderer and closes the archive: renderers are Qt objects and must go
    // before the application object. Registered as a Qt post routine for `emp` as soon as
    // the archive opens; a later use starts afresh.
    void shutdown();

    // Number of index records and of block slots, and the file names in byte order (these
    // open the archive).
    size_t tapeSize();
    size_t nSubtapes();
    std::vector<std::string_view> fileNames();

private:
    using Tape = std::unordered_map<std::string, TapeEntry, Hash, std::equal_to<>>;

    QString fArchivePath;
    std::unique_ptr<zippy::Archive> fArchive; // null until the first use
    std::vector<std::string> fSubtapes;       // empty = not loaded (yet)
    Tape fTape;
    std::unordered_map<char32_t, std::unique_ptr<QSvgRenderer>> fCpRenderers;
    std::unordered_map<std::u32string, std::unique_ptr<QSvgRenderer>, Hash, std::equal_to<>>
        fSeqRenderers;

    // Pictures rendered at one size: a screen of table cells would otherwise rasterise every
    // SVG again on each paint. Bounded; emptied whole when full.
    struct PixKey
    {
        const QSvgRenderer* renderer;
        int width, height;
        double ratio;
        bool mirror;
        bool operator==(const PixKey&) const = default;
    };
    struct PixKeyHash
    {
        size_t operator()(const PixKey& k) const noexcept
        {
            return std::hash<const void*>()(k.renderer) ^ (size_t(k.width) << 1) ^
                   (size_t(k.height) << 17) ^ (size_t(k.ratio * 8) << 33) ^ size_t(k.mirror);
        }
    };
    static constexpr size_t MAX_PIXMAPS = 1000;
    std::unordered_map<PixKey, QPixmap, PixKeyHash> fPixmaps;

    void ensureTape();
    void readTape(std::string_view bytes);
    std::string_view getSubtape(unsigned n);
    const TapeEntry* lookupTape(std::u32string_view sequence);
    std::string_view svgOf(const TapeEntry* entry);
    void drawThing(QPainter* painter, const QRect& rect, SvgThing thing, int size,
                   const QColor& color);
};

extern EmojiPainter emp;
