// The font chains over the whole database, with the staged program fonts: what the tofu count
// calls good is really drawn from a font that has its glyph, and what some staged file or
// installed stand-in family maps is not counted tofu.

#include <QCoreApplication>
#include <QDir>
#include <QGlyphRun>
#include <QImage>
#include <QPainter>
#include <QTextLayout>
#include <gtest/gtest.h>

#include <bitset>
#include <map>
#include <memory>
#include <span>
#include <sstream>

#include "DrawFixture.h"
#include "draw/MemFont.h"
#include "draw/routines.h"
#include "uc/SvgChecker.h"

namespace {

// Refuses every SVG, so tofu states depend on fonts alone.
class NoSvg final : public uc::SvgChecker
{
public:
    bool canDraw(char32_t) override { return false; }
};

// Glyph runs of the text as Qt lays it out in the font: (family, has a .notdef) per run
struct Run
{
    QString family;
    // True when the run contains glyph index 0, the .notdef glyph.
    bool notdef;
};

// Lays the text out as a single line, so Qt splits it into runs by the font it actually used,
// fallback fonts included.
std::vector<Run> layOut(const QString& text, const QFont& font)
{
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    std::vector<Run> r;
    for (const auto& run : layout.glyphRuns()) {
        const auto glyphs = run.glyphIndexes();
        r.push_back({run.rawFont().familyName(), glyphs.contains(0)});
    }
    return r;
}

// Records flagged NO_SYSTEM_FONT ask for the font as known tofu. The pixel size is 50, in the
// sample place.
QFont drawingFont(const uc::Cp& cp, const uc::Font& record)
{
    Flags<uc::FontGetFg> flags;
    if (cp.flags.have(uc::Cfg::NO_SYSTEM_FONT))
        flags |= uc::FontGetFg::KNOWN_TOFU;
    return record.get(uc::FontPlace::SAMPLE, 50, flags, &cp);
}

// Faults by block: "Block name: count (U+first...)"
class ByBlock
{
public:
    // Counts faults per block and keeps only the first code and reason for each block. The map
    // orders text() by block name.
    void add(char32_t code, const std::string& why = {})
    {
        auto name = uc::blockOf(code)->name;
        auto& x = fBlocks[std::string(name.begin(), name.end())];
        if (x.n++ == 0) {
            std::ostringstream os;
            os << "U+" << std::hex << std::uppercase << unsigned(code) << ' ' << why;
            x.first = os.str();
        }
        ++fTotal;
    }
    int total() const { return fTotal; }
    std::string text() const
    {
        std::ostringstream os;
        for (auto& [name, x] : fBlocks)
            os << "\n  " << name << ": " << x.n << " (" << x.first << ")";
        return os.str();
    }

private:
    struct Block
    {
        int n = 0;
        std::string first;
    };
    std::map<std::string, Block> fBlocks;
    int fTotal = 0;
};

class FontChains : public DrawFixture
{
};

// Every record that the tofu statistics count good lays out with no .notdef, in either
// Glagolitic style
TEST_F(FontChains, EveryGoodCharacterHasItsGlyph)
{
    NoSvg noSvg;
    uc::GlyphStyleSets alt;
    alt[uc::EcGlyphStyleChannel::GLAG] = 1;
    ByBlock faults;
    // Only records counted GOOD are checked. The style-1 pass runs only for records on the
    // Glagolitic channel.
    for (auto& cp : std::span(uc::cpInfo, uc::N_CPS)) {
        if (cp.tofuInfo(noSvg).state != uc::TofuState::GOOD)
            continue;
        auto& record = *cp.font(match::Normal::INST);
        const QFont font = drawingFont(cp, record);
        for (const uc::GlyphStyleSets* sets :
             {&uc::GlyphStyleSets::EMPTY, static_cast<const uc::GlyphStyleSets*>(&alt)}) {
            if (sets == &alt && cp.ecStyleChannel() != uc::EcGlyphStyleChannel::GLAG)
                continue;
            auto proxy = cp.sampleProxy(uc::ProxyType::DRAW, uc::EmojiDraw::MOSTLY_GRAPHIC, *sets);
            // Empty proxy text means the record is painted by code, so there is nothing to lay
            // out.
            if (proxy.text.isEmpty())
                continue;
            for (auto& run : layOut(proxy.text, font)) {
                if (run.notdef) {
                    faults.add(cp.code, (run.family + " row " + QString::number(record.index()) +
                                         (sets == &alt ? " style 1" : ""))
                                            .toStdString());
                    // One .notdef run is enough, and the record is reported once per style.
                    break;
                }
            }
        }
    }
    EXPECT_EQ(faults.total(), 0) << "counted good, drawn as .notdef:" << faults.text();
}

// What a staged file or a stand-in family of the table's system rows maps is not tofu
TEST_F(FontChains, NothingAFontMapsIsTofu)
{
    // Holds one bit for each code point up to U+10FFFF, which is 0x110000 / 8 = 139264 bytes, so
    // it is allocated on the heap.
    auto mapped = std::make_unique<std::bitset<0x110000>>();
    const QDir fonts(expandTempFontName(""));
    for (const auto& name : fonts.entryList({"*.ttf", "*.otf"}, QDir::Files)) {
        MemFont font;
        ASSERT_TRUE(font.load(fonts.filePath(name)));
        font.traverseCps([&](char32_t cp, unsigned) {
            if (cp < 0x110000)
                mapped->set(cp);
        });
    }
    std::vector<std::pair<QString, QFontMetrics>> families;
    QStringList seen;
    // Only system rows are used: file-font rows and rows whose families name a file are skipped.
    // Each comma-separated family is measured once.
    for (auto& f : uc::fontInfo) {
        if (f.isFileFont())
            continue;
        auto here = uc::sysFamiliesFor(f.family);
        if (uc::isFontFileName(here))
            continue;
        for (auto& name : QString::fromUtf8(here.data(), here.size()).split(',')) {
            if (seen.contains(name))
                continue;
            seen.append(name);
            QFont q(name, 50);
            // Without font merging, inFontUcs4 answers for the family itself and not for
            // fallbacks.
            q.setStyleStrategy(QFont::NoFontMerging);
            families.emplace_back(name, QFontMetrics(q));
        }
    }

    NoSvg noSvg;
    ByBlock faults;
    for (auto& cp : std::span(uc::cpInfo, uc::N_CPS)) {
        // Only TOFU records drawn through a font, whose method sorts below VIRTUAL_VIRAMA, are
        // checked.
        if (cp.tofuInfo(noSvg).state != uc::TofuState::TOFU ||
            cp.drawMethod(uc::EmojiDraw::MOSTLY_GRAPHIC, uc::GlyphStyleSets::EMPTY) >=
                uc::DrawMethod::VIRTUAL_VIRAMA)
            continue;
        const std::string chain = "chain from row " + std::to_string(cp.firstFont().index());
        // A staged file is checked first, and otherwise the first installed family that maps the
        // code is reported.
        if (mapped->test(cp.code)) {
            faults.add(cp.code, chain + ", a staged file");
            continue;
        }
        for (auto& [name, metrics] : families) {
            if (metrics.inFontUcs4(cp.code)) {
                faults.add(cp.code, chain + ", " + name.toStdString());
                break;
            }
        }
    }
    EXPECT_EQ(faults.total(), 0) << "mapped by a font, counted tofu:" << faults.text();
}

// Rows of table cells for people to look at: screenshots/font_chains.png
TEST_F(FontChains, Screenshot)
{
    uc::GlyphStyleSets alt;
    alt[uc::EcGlyphStyleChannel::GLAG] = 1;
    struct Line
    {
        const char* label;
        char32_t first;
        int n;
        const uc::GlyphStyleSets* sets;
    };
    const Line lines[]{
        {"Thaana", 0x0780, 16, &uc::GlyphStyleSets::EMPTY},
        {"Thaana marks", 0x07A6, 11, &uc::GlyphStyleSets::EMPTY},
        {"Glagolitic", 0x2C00, 16, &uc::GlyphStyleSets::EMPTY},
        {"Glagolitic style 1", 0x2C00, 16, &alt},
        {"Cypro-Minoan", 0x12F90, 16, &uc::GlyphStyleSets::EMPTY},
        {"Dives Akuru digits", 0x11950, 10, &uc::GlyphStyleSets::EMPTY},
        {"Dives Akuru", 0x11900, 16, &uc::GlyphStyleSets::EMPTY},
        {"Nandinagari", 0x119A0, 16, &uc::GlyphStyleSets::EMPTY},
        {"Oriya B53 B54", 0x0B53, 2, &uc::GlyphStyleSets::EMPTY},
        {"Legacy CEBA", 0x1CEBA, 6, &uc::GlyphStyleSets::EMPTY},
        {"Legacy CCFA", 0x1CCFA, 2, &uc::GlyphStyleSets::EMPTY},
    };
    constexpr int CELL = 44, LABEL = 130;
    // Sixteen cells make the widest row: 130 + 16 * 44 = 834 pixels wide, and 11 rows * 44 = 484
    // pixels high.
    const int width = LABEL + 16 * CELL, height = int(std::size(lines)) * CELL;
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        // The painter lives in this scope, so it finishes before the image is saved.
        QPainter p(&image);
        QFont labelFont("DejaVu Sans");
        labelFont.setPixelSize(11);
        for (int i = 0; i < int(std::size(lines)); ++i) {
            auto& line = lines[i];
            p.setFont(labelFont);
            p.setPen(Qt::darkGray);
            p.drawText(QRect(2, i * CELL, LABEL, CELL), Qt::AlignVCenter, line.label);
            for (int j = 0; j < line.n; ++j) {
                auto c = uc::cpsByCode[line.first + j];
                // A code point without a record leaves a blank cell.
                if (!c)
                    continue;
                const QRect cell(LABEL + j * CELL, i * CELL, CELL, CELL);
                drawCharBorder(&p, cell, Qt::lightGray);
                drawChar(&p, cell, Fsz::TABLE, 100, *c, Qt::black, TableDraw::ALL,
                         uc::EmojiDraw::MOSTLY_GRAPHIC, *line.sets, UseMargins::YES);
            }
        }
    }
    // The image is written next to the test executable, and the folder is created if it is
    // missing.
    const QString folder = QCoreApplication::applicationDirPath() + "/screenshots";
    QDir().mkpath(folder);
    EXPECT_TRUE(image.save(folder + "/font_chains.png"));
}

} // namespace
