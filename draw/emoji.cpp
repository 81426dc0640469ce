/*
 * Draws colour emoji from SVG files in a ZIP archive. The entry tape.bin maps file names
 * (hexadecimal code points joined by '-', plus ".svg") to byte ranges of numbered block entries,
 * and each block is read when first needed. Lookups run ensureTape, lookupTape, svgOf and
 * getSubtape; getRenderer wraps the bytes in a QSvgRenderer cached per code point or sequence, and
 * drawThing rasterises it through a bounded pixmap cache or draws a tofu box. A sequence with one
 * or two skin-tone modifiers and no file of its own borrows the file without them, with its fixed
 * colours rewritten by text replacement.
 */
#include "draw/emoji.h"

#include "draw/routines.h"
#include "draw/TempFont.h"
#include "core/i_MemStream.h"
#include "core/u_Strings.h"
#include "uc/EmojiCodes.h"

#include <QCoreApplication>

#include <cmath>
#include <QPaintDevice>
#include <QPainter>
#include <QSvgRenderer>

#include <algorithm>
#include <charconv>
#include <iostream>
#include <stdexcept>
#include <utility>

namespace {

using uc::emoji::isSkinTone;
using uc::emoji::SKIN_1;
using uc::emoji::VS15;
using uc::emoji::VS16;

///// Recolouring //////////////////////////////////////////////////////////////////////////////

// The start of a stop-color attribute of #6D4C41 (hair gradients): it has a slot of its own,
// and matches before the plain colour does.
constexpr std::string_view STOP_HAIR = "stop-color=\"#6D4C41";

// One replacement step: the text `from` becomes the RecolorLib value at index `slot`, so several
// source colours can share one target, as "#FFCA28" and "#FEC926" both do with slot 1.
struct ReplStep
{
    std::string_view from;
    int slot;
};

// Each step runs over the text the previous ones left.
constexpr ReplStep REPL_STEPS[]{
    {"#FFB300", 0},  {"#FFCA28", 1},  {"#FEC926", 1},  {"#EDA600", 2},  {"#543930", 3},
    {STOP_HAIR, 4},  {"#6D4C41", 5},  {"#E59600", 6},  {"#E49600", 7},  {"#795548", 8},
    {"#404040", 9},  {"#FAA700", 10}, {"#B55E19", 11}, {"#F8AB17", 12}, {"#E89E07", 13},
    {"#E89D07", 13}, {"#CE5010", 14}, {"#7042A6", 15}, {"#277D71", 16}, {"#404141", 9},
    {"#76593F", 8},
};

// Skin colours of person 1 and 2 in files that keep the two apart by reserved colours:
// "#" digit "0000" letter, the letter telling which slot.
constexpr std::string_view SEPARATED_TEMPLATE = "#000000";
// A colour-separated marker differs from SEPARATED_TEMPLATE in its person digit at index 1 and in
// its last character, which picks the slot.
struct SeparatedMarker
{
    char last;
    int slot;
};
// Traced for person '1': the markers become "#100002", "#10000A" and "#10000B", and are replaced
// with slots 1, 10 and 11 of the tone.
constexpr SeparatedMarker SEPARATED_MARKERS[]{{'2', 1}, {'A', 10}, {'B', 11}};

// The quotes are part of the needle, so only an attribute whose whole value is this colour
// matches; the search is case-sensitive, so only this lower-case spelling is found.
constexpr std::string_view INTERLEAVE_MARKER = "\"#00fefe\"";
// collectUrls takes the text between these two as a gradient id, so only quoted references such as
// fill="url(#g)" are found.
constexpr std::string_view URL_OPEN = "\"url(#";
constexpr std::string_view URL_CLOSE = ")\"";

// Wraps the characters of a string_view without copying them, for the QByteArray search and
// replace calls.
QByteArrayView bv(std::string_view s)
{
    return QByteArrayView(s.data(), static_cast<qsizetype>(s.size()));
}

// Every occurrence of `from`, then of `from` in lower case, becomes `to`.
void repl(QByteArray& bytes, std::string_view from, std::string_view to)
{
    // An empty value leaves the text as it is, so a slot without a value keeps its default colour.
    if (to.empty())
        return;
    bytes.replace(bv(from), bv(to));
    // The lower-case copy lives on the stack; 32 bytes hold every source used here, the longest
    // being STOP_HAIR at 19 characters.
    char lower[32];
    if (from.size() > sizeof(lower))
        throw std::logic_error("[repl] Source colour too long");
    std::transform(from.begin(), from.end(), lower, [](char c) { return lat::toLower(c); });
    const std::string_view lowerFrom(lower, from.size());
    // When lower-casing changes nothing, as with an all-digit colour, a second pass would find
    // nothing new, so it is skipped.
    if (lowerFrom != from)
        bytes.replace(bv(lowerFrom), bv(to));
}

// The byte range of one element. End 0 can mean "not found" because a found element ends at least
// one byte past its '<'.
struct Span
{
    qsizetype start = 0, end = 0; // [start, end); end 0 = not found

    bool found() const { return end != 0; }
};

// The whole element (start tag to end tag, or a self-closing one) holding the needle.
Span findTag(const QByteArray& bytes, QByteArrayView needle, qsizetype from)
{
    // The search starts at `from`, and the element is taken to begin at the last '<' before the
    // needle, so the needle must sit inside a start tag.
    const qsizetype b = bytes.indexOf(needle, from);
    if (b < 0)
        return {};
    const qsizetype start = bytes.lastIndexOf('<', b);
    if (start < 0)
        return {};
    const qsizetype gt = bytes.indexOf('>', b);
    if (gt < 0)
        return {};
    // A '/' just before the first '>' after the needle marks a self-closing element, which ends
    // there.
    if (gt > 0 && bytes[gt - 1] == '/')
        return {start, gt + 1};
    // The tag name runs from after '<' to the first space; with no space before the needle, or
    // with an empty name, no element is reported.
    const qsizetype space = bytes.indexOf(' ', start);
    if (space < 0 || space >= b || space == start + 1)
        return {};
    // The element ends at the first "</name" after its start tag and the '>' after that. For
    // <linearGradient id="g">…</linearGradient>, the span covers the whole gradient with its
    // stops.
    QByteArray closing = "</";
    closing += QByteArrayView(bytes).sliced(start + 1, space - start - 1);
    const qsizetype close = bytes.indexOf(closing, gt + 1);
    if (close < 0)
        return {};
    const qsizetype end = bytes.indexOf('>', close + closing.size());
    if (end < 0)
        return {};
    return {start, end + 1};
}

// Gradient ids referenced as "url(#id)" in the text.
void collectUrls(const QByteArray& piece, std::vector<std::string>& ids)
{
    // Scans left to right and appends every reference, so an id used twice appears twice; an
    // unclosed "url(#" ends the scan.
    qsizetype pos = 0;
    for (;;) {
        const qsizetype open = piece.indexOf(bv(URL_OPEN), pos);
        if (open < 0)
            return;
        const qsizetype idStart = open + qsizetype(URL_OPEN.size());
        const qsizetype close = piece.indexOf(bv(URL_CLOSE), idStart);
        if (close < 0)
            return;
        // An empty id, as in "url(#)", is skipped.
        if (close > idStart)
            ids.emplace_back(piece.constData() + idStart, close - idStart);
        pos = close + qsizetype(URL_CLOSE.size());
    }
}

///// Archive //////////////////////////////////////////////////////////////////////////////////

constexpr char32_t ARR_US[]{0x1F1FA, 0x1F1F8};
// Two-code-point targets of FLAG_CLONES; each is read through a pointer to its first element, with
// length 2.
constexpr char32_t ARR_NO[]{0x1F1F3, 0x1F1F4};
constexpr char32_t ARR_IO[]{0x1F1EE, 0x1F1F4};
constexpr char32_t ARR_ES[]{0x1F1EA, 0x1F1F8};
constexpr char32_t ARR_FR[]{0x1F1EB, 0x1F1F7};

// A two-code-point sequence drawn with another sequence's picture; `to` points at a two-element
// array.
struct Clone
{
    char32_t from[2];
    const char32_t* to;
};

// Searched in order by followClone; both code points must match.
constexpr Clone FLAG_CLONES[]{
    {{0x1F1E7, 0x1F1FB}, ARR_NO}, // BV
    {{0x1F1F8, 0x1F1EF}, ARR_NO}, // SJ
    {{0x1F1E8, 0x1F1F5}, ARR_FR}, // CP
    {{0x1F1F2, 0x1F1EB}, ARR_FR}, // MF
    {{0x1F1E9, 0x1F1EC}, ARR_IO}, // DG
    {{0x1F1EA, 0x1F1E6}, ARR_ES}, // EA
    {{0x1F1FA, 0x1F1F2}, ARR_US}, // UM
};

// The suffix is a zero-width joiner, U+27A1 and VS16. getRenderer strips it before the lookup and
// draws the rest flipped left to right.
constexpr std::u32string_view FACING_RIGHT = U"\u200D\u27A1\uFE0F";

constexpr const char* TAPE_NAME = "tape.bin";
// count u32; records of subtape u16, offset u32, length u32, nameLength u16, name
constexpr uint64_t TAPE_RECORD_HEAD = 2 + 4 + 4 + 2;
// Room for getFileName's output, with ".svg" and the zero byte. A longer name throws, and
// lookupTape then reports it and returns null.
constexpr size_t NAME_BUFFER = 80;
// Enough for "%u.bin" with any 32-bit unsigned number: ten digits, four characters and the zero
// byte.
constexpr size_t SUBTAPE_NAME_BUFFER = 20;

// qAddPostRoutine takes a plain function, so the global painter's shutdown is called through this
// wrapper.
void shutdownEmp()
{
    emp.shutdown();
}

void reportError(std::string_view message)
{
    std::cout << "ERROR: " << message << std::endl;
}

// KeepAspectRatio stops a picture with a non-square view box from being stretched to the target
// rectangle.
std::unique_ptr<QSvgRenderer> makeRenderer(const QByteArray& bytes)
{
    auto renderer = std::make_unique<QSvgRenderer>(bytes);
    renderer->setAspectRatioMode(Qt::KeepAspectRatio);
    return renderer;
}

} // namespace

///// RecolorLib, RecolorInfo //////////////////////////////////////////////////////////////////

// clang-format off
const std::array<RecolorLib, 5> allRecolors{{
    {{ "#FFD29C", "#F9DDBD", "#E6B77E", "#312D2D", "stop-color=\"#454140", "#454140", "#EDC391",
       "#DBA689", "#444444", "#312D2D", "#EFB682", "#B26830", "#EDBD82", "#D89852", "#CE5010",
       "#7042A6", "#277D71" }},
    {{ "#CCA47A", "#E0BB95", "#BA8F63", "#AB872F", "stop-color=\"#BFA055", "#AB872F", "#C48E6A",
       "#C48E6A", "#6D4C41", "#5D4037", "#D19661", "#8D542E", "#C48E6A", "#A87254", "#CE5010",
       "#7042A6", "#277D71" }},
    {{ "#A47B62", "#BA8D68", "#91674D", "#543930", "stop-color=\"#6D4C41", "#613E31", "#99674F",
       "#99674F", "#5D4037", "#49362E", "#9A6648", "#62392B", "#99674F", "#824E3A", "#B74615",
       "#67469B", "#30665C" }},
    {{ "#8D5738", "#A56C43", "#875334", "#3C2C23", "stop-color=\"#554138", "#42312C", "#7A4C32",
       "#875334", "#473530", "#42312C", "#824624", "#422319", "#875334", "#63351E", "#87340F",
       "#613E93", "#325B54" }},
    {{ "#5C4037", "#70534A", "#4A2F27", "#232020", "stop-color=\"#444140", "#1A1717", "#3C2B24",
       "#33251F", "#1A1717", "#1A1717", "#58382B", "#000000", "#573D36", "#492C25", "#60280F",
       "#3F2563", "#1D3A35" }},
}};
// clang-format on

void RecolorLib::runOn(QByteArray& bytes) const
{
    // The steps run in table order over the whole text, so a replacement equal to a later source
    // is rewritten again. With allRecolors[2], slot 4 equals STOP_HAIR itself, so the following
    // "#6D4C41" step turns those stops into slot 5's "#613E31".
    for (const ReplStep& step : REPL_STEPS)
        repl(bytes, step.from, values[step.slot]);
}

bool RecolorLib::recolorId(QByteArray& bytes, std::string_view id) const
{
    // The needle is the exact attribute id="…". Only the first element carrying it is changed: it
    // is cut out, recoloured and put back, so colours elsewhere in the file stay as they are.
    QByteArray needle = "id=\"";
    needle += bv(id);
    needle += '"';
    const Span tag = findTag(bytes, needle, 0);
    if (!tag.found())
        return false;
    QByteArray element = bytes.sliced(tag.start, tag.end - tag.start);
    runOn(element);
    bytes.replace(tag.start, tag.end - tag.start, element);
    return true;
}

void RecolorLib::recolorIds(QByteArray& bytes, std::span<const std::string> ids) const
{
    // Ids without a defining element are passed over, since recolorId's result is not checked.
    for (const std::string& id : ids)
        recolorId(bytes, id);
}

void RecolorLib::runColorSeparatedBiracialOn(char person, QByteArray& bytes) const
{
    // The marker is built in a seven-byte array with no terminator; the string_view carries its
    // length.
    char marker[SEPARATED_TEMPLATE.size()];
    std::copy(SEPARATED_TEMPLATE.begin(), SEPARATED_TEMPLATE.end(), marker);
    marker[1] = person;
    for (const SeparatedMarker& m : SEPARATED_MARKERS) {
        marker[sizeof(marker) - 1] = m.last;
        repl(bytes, std::string_view(marker, sizeof(marker)), values[m.slot]);
    }
}

void RecolorInfo::runOn(QByteArray& bytes) const
{
    // No tone means no change, because the sequence has a file of its own. One tone recolours the
    // whole file. Two tones try the interleaved layout first and fall back to colour-separated
    // markers.
    if (!lib1)
        return;
    if (!lib2) {
        lib1->runOn(bytes);
        return;
    }
    if (!runInterleaving(bytes))
        runColorSeparated(bytes);
}

bool RecolorInfo::runInterleaving(QByteArray& bytes) const
{
    if (!lib1 || !lib2)
        return false;
    // The text is cut at every marker element. The part before the first marker is the head, and
    // the parts between markers alternate between the two people. For head, M, A, M, B, M, C,
    // piece A goes to lib1, B to lib2, and C, which runs to the end, to lib1 again. The marker
    // elements are left out of the result.
    const QByteArrayView marker = bv(INTERLEAVE_MARKER);
    const Span first = findTag(bytes, marker, 0);
    if (!first.found())
        return false;

    QByteArray head = bytes.first(first.start);
    std::vector<QByteArray> pieces;
    // Gradient ids referenced from each person's pieces, gathered so that the gradients defined in
    // the head can be recoloured by the person who uses them.
    std::vector<std::string> ids[2];
    qsizetype pos = first.end;
    for (bool more = true; more;) {
        const Span next = findTag(bytes, marker, pos);
        more = next.found();
        // A marker's end always lies beyond the search start, so pos only grows.
        QByteArray piece =
            more ? bytes.sliced(pos, std::max<qsizetype>(0, next.start - pos)) : bytes.sliced(pos);
        if (more)
            pos = std::max(pos, next.end);
        const size_t person = pieces.size() % 2;
        collectUrls(piece, ids[person]);
        (person == 0 ? lib1 : lib2)->runOn(piece);
        pieces.push_back(std::move(piece));
    }
    // A gradient used by both people is rewritten by lib1 first, and lib2 then sees lib1's colours
    // rather than the defaults.
    lib1->recolorIds(head, ids[0]);
    lib2->recolorIds(head, ids[1]);

    // The final size is summed first so the joined text is built with one allocation.
    qsizetype total = head.size();
    for (const QByteArray& piece : pieces)
        total += piece.size();
    bytes = std::move(head);
    bytes.reserve(total);
    for (const QByteArray& piece : pieces)
        bytes += piece;
    return true;
}

void RecolorInfo::runColorSeparated(QByteArray& bytes) const
{
    // Each tone replaces only its own person's markers: '1' for the first tone and '2' for the
    // second.
    if (lib1)
        lib1->runColorSeparatedBiracialOn('1', bytes);
    if (lib2)
        lib2->runColorSeparatedBiracialOn('2', bytes);
}

///// EmojiPainter /////////////////////////////////////////////////////////////////////////////

EmojiPainter emp;

// Only the path is stored; the archive is opened by ensureTape on first use.
EmojiPainter::EmojiPainter(QString archivePath) : fArchivePath(std::move(archivePath)) {}

// Defined here, where QSvgRenderer is a complete type, because emoji.h only declares it and the
// unique_ptr members need the full type to delete their renderers.
EmojiPainter::~EmojiPainter() = default;

std::string_view EmojiPainter::getFileName(std::span<char> buffer, std::u32string_view sequence,
                                           std::string_view extension)
{
    // VS16 is dropped, and every other code point is written in lower-case hexadecimal with '-'
    // before all but the first. {0x1F600, VS16} gives "1f600.svg", and {0x1F600, 0x2764} gives
    // "1f600-2764.svg".
    char* const begin = buffer.data();
    char* const end = begin + buffer.size();
    char* p = begin;
    for (char32_t c : sequence) {
        if (c == VS16)
            continue;
        if (p != begin) {
            if (p == end)
                throw std::logic_error("[getSvg] Buffer overrun");
            *p++ = '-';
        }
        auto [next, ec] = std::to_chars(p, end, static_cast<uint32_t>(c), 16);
        if (ec != std::errc())
            throw std::logic_error("[getSvg] Buffer overrun");
        p = next;
    }
    // The remaining room must hold the extension and the zero byte written after it.
    if (static_cast<size_t>(end - p) < extension.size() + 1)
        throw std::logic_error("[getSvg] Buffer overrun");
    p = std::copy(extension.begin(), extension.end(), p);
    *p = '\0';
    return std::string_view(begin, p - begin);
}

std::u32string_view EmojiPainter::followClone(std::u32string_view sequence)
{
    // Only two-code-point sequences can be clones. The view returned for a clone points into a
    // static table, so it stays valid.
    if (sequence.size() == 2) {
        for (const Clone& clone : FLAG_CLONES)
            if (sequence[0] == clone.from[0] && sequence[1] == clone.from[1])
                return std::u32string_view(clone.to, 2);
    }
    return sequence;
}

RecolorInfo EmojiPainter::checkForRecolor(std::u32string_view sequence)
{
    // Finds up to two skin-tone modifiers; a single code point, no modifier or a third modifier
    // gives no recolouring. For X, T1, ZWJ, Y, T2 the result has the name X, ZWJ, Y, with lib1
    // from T1 and lib2 from T2.
    if (sequence.size() <= 1)
        return {};
    const size_t i1 = std::find_if(sequence.begin(), sequence.end(), isSkinTone) - sequence.begin();
    if (i1 == sequence.size())
        return {};
    const size_t i2 =
        std::find_if(sequence.begin() + i1 + 1, sequence.end(), isSkinTone) - sequence.begin();
    // The search past i2 runs only when a second tone exists.
    if (i2 != sequence.size() &&
        std::find_if(sequence.begin() + i2 + 1, sequence.end(), isSkinTone) != sequence.end())
        return {}; // three tones are not recoloured
    RecolorInfo r;
    r.name.reserve(sequence.size());
    for (size_t i = 0; i < sequence.size(); ++i)
        if (i != i1 && i != i2)
            r.name += sequence[i];
    // The modifier's distance from SKIN_1 indexes the five-entry allRecolors, so the index stays
    // in range only if isSkinTone accepts just the five modifiers from SKIN_1 on.
    r.lib1 = &allRecolors[sequence[i1] - SKIN_1];
    if (i2 != sequence.size())
        r.lib2 = &allRecolors[sequence[i2] - SKIN_1];
    return r;
}

void EmojiPainter::drawEmojiTofu(QPainter* painter, const QRect& rect, const QColor& color)
{
    // The box is d high and 2d/3 wide, where d is the smaller of 0.6 of the height and 5/6 of the
    // width, and it is centred; the pen is 2.5% of d. For a 30 × 30 rectangle, d is 18, the box is
    // 12 × 18 and the pen is 0.45, so at ratio 1 antialiasing stays off and the line stays sharp.
    const QRectF r(rect);
    const double d = std::min(0.6 * r.height(), r.width() * 5 / 6);
    const double w = d * 2 / 3;
    const QRectF box(r.left() + (r.width() - w) / 2, r.top() + (r.height() - d) / 2, w, d);
    const double pw = 0.025 * d;
    const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    painter->setRenderHint(QPainter::Antialiasing, ratio * pw > 1.2);
    painter->setPen(QPen(QBrush(color), pw, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(adjustedToPhysicalPixels(painter, box, pw / 2, BareFrame::YES));
}

void EmojiPainter::ensureTape()
{
    if (fArchive)
        return;
    // The archive object is created before opening, so a failed open is not tried again: later
    // calls return at once and every lookup finds an empty index.
    fArchive = std::make_unique<zippy::Archive>();
    // Registered each time the archive object is created; after shutdown this happens again on the
    // next use.
    if (this == &emp)
        qAddPostRoutine(shutdownEmp);
    // An empty path falls back to "emoji.zip" passed through expandTempFontName.
    const QString path = fArchivePath.isEmpty() ? expandTempFontName("emoji.zip") : fArchivePath;
    if (!fArchive->open(path)) {
        reportError("Cannot open " + path.toStdString());
        return;
    }
    if (auto tape = fArchive->read(TAPE_NAME))
        readTape(*tape);
    else
        reportError("No tape.bin in " + path.toStdString());
}

void EmojiPainter::readTape(std::string_view bytes)
{
    Mems m(bytes.data(), bytes.size());
    uint32_t count = 0;
    // With fewer than four bytes, the count stays 0 and the index stays empty.
    if (m.remainder() >= 4)
        count = m.readID();
    // The reservation is capped by how many record heads the remaining bytes could hold, so a
    // damaged count cannot reserve a huge table: 1200 bytes left allow at most 100 records.
    fTape.reserve(std::min<uint64_t>(count, m.remainder() / TAPE_RECORD_HEAD));
    unsigned maxSubtape = 0;
    // A record cut short ends the index there.
    for (uint32_t i = 0; i < count && m.remainder() >= TAPE_RECORD_HEAD; ++i) {
        TapeEntry entry;
        entry.subtape = m.readIW();
        entry.offset = m.readID();
        entry.length = m.readID();
        const uint16_t nameLength = m.readIW();
        // A name that runs past the end stops the index here; the records before it are kept.
        if (m.remainder() < nameLength)
            break;
        // A repeated name keeps the later record.
        fTape.insert_or_assign(std::string(m.posPtr(), nameLength), entry);
        m.skip(nameLength);
        maxSubtape = std::max<unsigned>(maxSubtape, entry.subtape);
    }
    // One empty slot is made per block number up to the largest one referenced, so an empty index
    // still gets slot 0. getSubtape fills the slots later.
    fSubtapes.assign(maxSubtape + 1, std::string());
}

std::string_view EmojiPainter::getSubtape(unsigned n)
{
    ensureTape();
    if (n >= fSubtapes.size())
        return {};
    // An empty slot means "not loaded", so a block that fails to read, or reads as empty, is tried
    // again on each call. The returned view points into fSubtapes and stays valid until shutdown.
    std::string& subtape = fSubtapes[n];
    if (subtape.empty()) {
        char name[SUBTAPE_NAME_BUFFER];
        // Block n is the archive entry "n.bin", for example "3.bin" for 3.
        snprintf(name, sizeof(name), "%u.bin", n);
        if (auto data = fArchive->read(name))
            subtape = std::move(*data);
    }
    return subtape;
}

const EmojiPainter::TapeEntry* EmojiPainter::lookupTape(std::u32string_view sequence)
{
    ensureTape();
    char buffer[NAME_BUFFER];
    std::string_view name;
    try {
        name = getFileName(buffer, followClone(sequence), ".svg");
    } catch (const std::logic_error& e) {
        reportError(e.what());
        return nullptr;
    }
    // The transparent Hash and std::equal_to<> let the string_view be looked up without building a
    // std::string. The returned pointer stays valid until shutdown clears the index.
    auto it = fTape.find(name);
    return it == fTape.end() ? nullptr : &it->second;
}

std::string_view EmojiPainter::svgOf(const TapeEntry* entry)
{
    if (!entry)
        return {};
    const std::string_view subtape = getSubtape(entry->subtape);
    // The sum is taken in 64 bits so that a large offset plus a length cannot wrap around. A block
    // that failed to load has size 0, so any non-empty entry in it ends up here too.
    if (uint64_t(entry->offset) + entry->length > subtape.size()) {
        reportError("Subtape too short!");
        return {};
    }
    return subtape.substr(entry->offset, entry->length);
}

std::string_view EmojiPainter::getSvg(char32_t cp)
{
    return svgOf(lookupTape(std::u32string_view(&cp, 1)));
}

std::string_view EmojiPainter::getSvg(std::u32string_view sequence)
{
    return svgOf(lookupTape(sequence));
}

bool EmojiPainter::canDraw(char32_t cp)
{
    // Looks up the index only; no SVG bytes are loaded.
    return lookupTape(std::u32string_view(&cp, 1)) != nullptr;
}

SvgThing EmojiPainter::getRenderer(char32_t cp)
{
    // try_emplace stores a null renderer before the lookup, so a code point without a picture
    // stays cached as null and later calls skip the archive.
    auto [it, isNew] = fCpRenderers.try_emplace(cp);
    if (!isNew)
        return {it->second.get(), false};
    const std::string_view svg = getSvg(cp);
    if (svg.empty())
        return {}; // remembered as missing
    it->second = makeRenderer(QByteArray(svg.data(), qsizetype(svg.size())));
    return {it->second.get(), false};
}

SvgThing EmojiPainter::getRenderer(std::u32string_view sequence)
{
    // The facing-right suffix is removed before any lookup and becomes the mirror flag.
    bool mirror = false;
    if (sequence.ends_with(FACING_RIGHT)) {
        sequence.remove_suffix(FACING_RIGHT.size());
        mirror = true;
    }
    if (sequence.empty())
        return {};
    // One code point, alone or followed by VS15 or VS16, uses the per-code-point renderer, so both
    // presentation selectors give the same picture.
    if (sequence.size() == 1 ||
        (sequence.size() == 2 && (sequence[1] == VS15 || sequence[1] == VS16)))
        return {getRenderer(sequence[0]).renderer, mirror};
    // Sequences that found no picture are not cached, so each call for them repeats the archive
    // and recolour lookups.
    if (auto it = fSeqRenderers.find(sequence); it != fSeqRenderers.end())
        return {it->second.get(), mirror};

    RecolorInfo recolor;
    // A file of the sequence's own is used first; recolouring is tried only when there is none.
    std::string_view svg = getSvg(sequence);
    if (svg.empty()) {
        recolor = checkForRecolor(sequence);
        if (!recolor.lib1)
            return {};
        svg = getSvg(recolor.name);
        if (svg.empty())
            return {};
    }
    QByteArray bytes(svg.data(), qsizetype(svg.size()));
    recolor.runOn(bytes);
    // The key is the sequence without the facing-right suffix, so the mirrored and plain forms
    // share one renderer.
    auto& slot = fSeqRenderers[std::u32string(sequence)];
    slot = makeRenderer(bytes);
    return {slot.get(), mirror};
}

void EmojiPainter::drawThing(QPainter* painter, const QRect& rect, SvgThing thing, int size,
                             const QColor& color)
{
    if (!thing.renderer) {
        drawEmojiTofu(painter, rect, color);
        return;
    }
    // The picture is at most `size` high and centred vertically. Its width is the whole
    // rectangle's, and the renderer keeps the aspect ratio inside it. For a 40-pixel-high
    // rectangle and size 32, top moves down 4 and height becomes 32.
    const int h = rect.bottom() - rect.top() + 1;
    int top = rect.top();
    int height = h;
    if (h > size) {
        top += (h - size) >> 1;
        height = size;
    }
    // For a mirrored picture, the painter is flipped about the vertical line through the target's
    // middle, so drawing from 0 to the width lands between x + width and x.
    auto renderInto = [&](QPainter* p, int x, int y) {
        if (!thing.mirror) {
            thing.renderer->render(p, QRectF(x, y, rect.width(), height));
            return;
        }
        const QTransform saved = p->transform();
        p->scale(-1, 1);
        p->translate(-(x + rect.width()), 0);
        thing.renderer->render(p, QRectF(0, y, rect.width(), height));
        p->setTransform(saved);
    };
    // Scaled or rotated painters draw straight from the SVG, so they stay sharp
    const double ratio = painter->device() ? painter->device()->devicePixelRatioF() : 1.0;
    // Zero or negative sizes also go straight to the renderer, so no empty pixmap is made.
    if (painter->transform().type() > QTransform::TxTranslate || rect.width() <= 0 || height <= 0) {
        renderInto(painter, rect.left(), top);
        return;
    }
    // The key holds the renderer's address. shutdown empties this cache together with the
    // renderers, so an address reused later cannot match an old picture.
    const PixKey key{thing.renderer, rect.width(), height, ratio, thing.mirror};
    auto it = fPixmaps.find(key);
    if (it == fPixmaps.end()) {
        // A full cache is dropped whole rather than losing single entries.
        if (fPixmaps.size() >= MAX_PIXMAPS)
            fPixmaps.clear();
        // The pixmap is sized in device pixels: 20 × 16 at ratio 1.5 becomes 30 × 24, and
        // setDevicePixelRatio makes drawPixmap show it at 20 × 16.
        QPixmap pix(QSize(std::lround(rect.width() * ratio), std::lround(height * ratio)));
        pix.setDevicePixelRatio(ratio);
        pix.fill(Qt::transparent);
        {
            // The inner block ends this QPainter before the pixmap is moved into the cache.
            QPainter p(&pix);
            p.setRenderHint(QPainter::Antialiasing);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            renderInto(&p, 0, 0);
        }
        it = fPixmaps.emplace(key, std::move(pix)).first;
    }
    painter->drawPixmap(QPointF(rect.left(), top), it->second);
}

void EmojiPainter::draw(QPainter* painter, const QRect& rect, char32_t cp, int size,
                        const QColor& color)
{
    drawThing(painter, rect, getRenderer(cp), size, color);
}

void EmojiPainter::draw(QPainter* painter, const QRect& rect, std::u32string_view sequence,
                        int size, const QColor& color)
{
    drawThing(painter, rect, getRenderer(sequence), size, color);
}

void EmojiPainter::shutdown()
{
    // Pixmap keys hold renderer addresses, so the pixmaps and renderers are cleared together. With
    // fArchive reset, the next use reopens the archive.
    fPixmaps.clear();
    fCpRenderers.clear();
    fSeqRenderers.clear();
    fTape.clear();
    fSubtapes.clear();
    fArchive.reset();
}

size_t EmojiPainter::tapeSize()
{
    ensureTape();
    return fTape.size();
}

size_t EmojiPainter::nSubtapes()
{
    ensureTape();
    return fSubtapes.size();
}

std::vector<std::string_view> EmojiPainter::fileNames()
{
    ensureTape();
    // The views point into the index keys and stay valid until shutdown.
    std::vector<std::string_view> names;
    names.reserve(fTape.size());
    for (const auto& [name, entry] : fTape)
        names.push_back(name);
    std::sort(names.begin(), names.end());
    return names;
}
