/*
 * Tests the icon engines derived from ie::Veng at several levels. Framework tests use a Probe
 * engine to check how logical size and device ratio become the rectangle paint1 gets, and also
 * centring, the disabled look, margins, hinted SVG and recolouring. Catalogue tests feed single
 * engines pictures written to a temporary folder or read from resources. Result tests build
 * search-result and library engines on a WinColor source whose window colour can change between
 * paints. Block tests run newBlockEngine over every block in light and dark mode, and screenshot
 * tests lay every icon out in sheets. ie::nSvgParses lets tests see when a picture is parsed,
 * shared or skipped.
 */
#include "draw/IconEngines.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QPainter>
#include <QRawFont>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleOption>
#include <QTemporaryDir>

#include <algorithm>
#include <functional>
#include <set>
#include <string_view>
#include <typeinfo>
#include <vector>
#include <gtest/gtest.h>

#include "DrawFixture.h"
#include "draw/PixSource.h"
#include "uc/UcData.h"
#include "uc/UcFonts.h"
#include "uc/UcLib.h"
#include "uc/UcTables.h"
#include "skin/i_DarkMode.h"

namespace {

// Remembers what the framework hands to paint1, and fills the rectangle
class Probe : public ie::Veng
{
public:
    // Set by the last paint1 call; tests read them to see the device-pixel rectangle and ratio the
    // framework chose.
    QRect lastRect;
    qreal lastScale = 0;
    Probe* clone() const override { return new Probe(*this); }
    void paint1(QPainter* painter, const QRect& r, qreal scale) override
    {
        lastRect = r;
        lastScale = scale;
        painter->fillRect(r, Qt::red);
    }
};

// The box of pixels whose colour differs from the top-left one
QRect inkBox(const QImage& image, QRgb background)
{
    // Grows one pixel at a time; a null QRect united with a pixel gives that pixel, so an image
    // with no differing pixel yields an empty box.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != background)
                box |= QRect(x, y, 1, 1);
    return box;
}

QRect inkBox(const QImage& image)
{
    return inkBox(image, image.pixel(0, 0));
}

// Asks the engine directly for a side × side pixmap at the given ratio, converted to ARGB32 so
// pixel() values compare as plain QRgb.
QImage paintAt(ie::Veng& engine, int side, qreal scale)
{
    return engine.myScaledPixmap(QSize(side, side), QIcon::Normal, scale)
        .toImage()
        .convertToFormat(QImage::Format_ARGB32);
}

// Pictures made for a test: a temporary folder
class Pictures
{
public:
    // Writes a solid image of the given size and colour into the temporary folder and returns its
    // path, valid while this Pictures lives.
    QString png(const char* name, QSize size, QColor color = Qt::black)
    {
        QImage image(size, QImage::Format_ARGB32);
        image.fill(color);
        auto path = fDir.filePath(name);
        image.save(path);
        return path;
    }
    // Writes the text as given; f is closed when it is destroyed, before the caller uses the path.
    QString svg(const char* name, const char* text)
    {
        auto path = fDir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(text);
        return path;
    }

private:
    // Removed with its files when the Pictures object is destroyed.
    QTemporaryDir fDir;
};

bool isNear(QRgb a, QRgb b)
{
    // Each colour channel within 7 either way, alpha ignored, so smoothed pixels near a
    // placeholder colour still count.
    return std::abs(qRed(a) - qRed(b)) < 8 && std::abs(qGreen(a) - qGreen(b)) < 8 &&
           std::abs(qBlue(a) - qBlue(b)) < 8;
}

} // namespace

///// Framework ////////////////////////////////////////////////////////////////////////////////

TEST(IconFramework, PixmapAtRatio)
{
    // Owned by the icon after the next line; the raw pointer stays usable only while icon lives.
    auto probe = new Probe;
    QIcon icon(probe); // takes the engine
    // 16 logical pixels at ratio 1.5 give a 24 × 24 pixmap, and paint1 gets that device-pixel
    // rectangle and the ratio.
    auto pix = icon.pixmap(QSize(16, 16), 1.5);
    EXPECT_EQ(QSize(24, 24), pix.size());
    EXPECT_EQ(1.5, pix.devicePixelRatio());
    EXPECT_EQ(QRect(0, 0, 24, 24), probe->lastRect);
    EXPECT_EQ(1.5, probe->lastScale);

    // Painting on a device of ratio 1.5 asks for the same pixmap
    QPixmap target(48, 48);
    // 48 × 48 device pixels at ratio 1.5 are 32 × 32 logical, room for the 16 × 16 icon.
    target.setDevicePixelRatio(1.5);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    icon.paint(&painter, QRect(0, 0, 16, 16));
    EXPECT_EQ(QRect(0, 0, 24, 24), probe->lastRect);
}

TEST(IconFramework, WideRectangleIsCentredSquare)
{
    struct Case
    {
        QSize rect;
        QSize pixmap;
        int left;
    };
    // A wide rectangle shrinks to a centred square, e.g. 40 × 20 gives 20 × 20 at left (40 − 20) /
    // 2 = 10; a tall one keeps its full size at the left edge.
    const Case cases[] = {
        {QSize(40, 20), QSize(20, 20), 10},
        {QSize(20, 40), QSize(20, 40), 0},
        {QSize(16, 16), QSize(16, 16), 0},
    };
    for (auto& c : cases) {
        Probe probe;
        QImage image(64, 64, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        probe.paint(&painter, QRect(QPoint(0, 0), c.rect), QIcon::Normal, QIcon::Off);
        painter.end();
        EXPECT_EQ(c.pixmap, probe.lastRect.size()) << c.rect.width();
        // The background is transparent (0), so the ink box is exactly what the probe filled.
        EXPECT_EQ(QRect(QPoint(c.left, 0), c.pixmap), inkBox(image, 0)) << c.rect.width();
    }
}

TEST(IconFramework, DisabledIsTheStyles)
{
    Probe probe;
    auto normal = probe.myScaledPixmap(QSize(16, 16), QIcon::Normal, 1);
    auto disabled = probe.myScaledPixmap(QSize(16, 16), QIcon::Disabled, 1);
    QStyleOption opt;
    opt.palette = QApplication::palette();
    // The expected pixmap is the style's own disabled filter applied to the normal pixmap with the
    // application palette.
    auto expected = QApplication::style()->generatedIconPixmap(QIcon::Disabled, normal, &opt);
    EXPECT_EQ(expected.toImage(), disabled.toImage());
    EXPECT_NE(normal.toImage(), disabled.toImage());
}

TEST(IconFramework, Margins)
{
    struct Case
    {
        unsigned a, b, expected;
    };
    // Cases pin the table of util::getMargin, e.g. (16, 1) gives 2 and (16, 0) gives none.
    const Case cases[] = {{16, 1, 2}, {10, 1, 2}, {30, 2, 8}, {16, 0, 0}, {24, 1, 2}, {28, 1, 4}};
    for (auto& c : cases)
        EXPECT_EQ(c.expected, util::getMargin(c.a, c.b)) << c.a << "·" << c.b;
}

TEST(IconFramework, HintedSvg)
{
    // A bar whose left edge is off the grid; the hint names it
    QSvgRenderer renderer(QByteArray(
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="16" height="16" viewBox="0 0 16 16">)"
        R"(<rect x="5.3" y="0" width="4" height="16" fill="#000"/></svg>)"));
    // Each render starts from a fresh white image, so two renders differ only by the hint.
    auto render = [&](int side, uc::SvgHint hint) {
        QImage image(side, side, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        util::drawHintedSvg(&painter, image.rect(), renderer, hint);
        return image;
    };
    const uc::SvgHint hint{.horzPos = 5};
    // 16 pixels: the hint is ignored
    EXPECT_EQ(render(16, {}), render(16, hint));
    // 24 pixels: the design point 5/16 (7.5 px) lands on a whole pixel, 8
    auto hinted = render(24, hint);
    EXPECT_NE(render(24, {}), hinted);
    // The half-pixel shift from snapping moves the bar's left edge clear of pixel 7.
    EXPECT_EQ(qRgb(255, 255, 255), hinted.pixel(7, 12));
    EXPECT_EQ(qRgb(0, 0, 0), hinted.pixel(9, 12)); // 5.3 → 8.45 px, whole from 9
}

TEST(IconFramework, RecolourReplacesPlaceholders)
{
    // Two placeholders, one repeated, so the test sees every match replaced and the other colour
    // kept.
    QByteArray data("<path fill=\"#c01c28\"/><path fill=\"#f9f06b\"/><path fill=\"#c01c28\"/>");
    IconPalette::replaceColor(data, "#c01c28", QColor(0x0D, 0x47, 0xA1));
    // The replacement is written in lower-case hex.
    EXPECT_EQ("<path fill=\"#0d47a1\"/><path fill=\"#f9f06b\"/><path fill=\"#0d47a1\"/>", data);
    IconPalette palette{QColor(1, 2, 3), QColor(0xAA, 0xBB, 0xCC)};
    // A resource that can't be opened throws rather than giving empty data.
    EXPECT_THROW(palette.repaintFile(":/NoSuch.svg"), std::logic_error);
}

TEST(IconFramework, CloneSharesPicture)
{
    const auto& block = uc::blocks[0];
    ie::Hint engine(block);
    std::unique_ptr<ie::Veng> copy(engine.clone());
    // Original and clone, at two sizes, parse the picture once between them: the clone shares it,
    // and a new size does not parse again.
    auto before = ie::nSvgParses();
    paintAt(engine, 16, 1);
    paintAt(*copy, 32, 2);
    paintAt(engine, 16, 1);
    EXPECT_EQ(before + 1, ie::nSvgParses());
}

///// Catalogue ////////////////////////////////////////////////////////////////////////////////

TEST(IconCatalogue, CoarseImageWholeZoom)
{
    Pictures pics;
    // The QByteArray keeps the bytes behind constData() alive for the whole test.
    auto path = pics.png("seven.png", QSize(7, 7)).toLatin1();
    ie::CoarseImage engine(Qt::white, QSize(1, 1), path.constData());
    // 16 px: k = (16 − 2) / 7 = 2
    EXPECT_EQ(QRect(1, 1, 14, 14), inkBox(paintAt(engine, 16, 1)));
    // 32 px: k = (32 − 4) / 7 = 4
    EXPECT_EQ(QRect(2, 2, 28, 28), inkBox(paintAt(engine, 32, 2)));
}

TEST(IconCatalogue, LegacyZoom)
{
    Pictures pics;
    auto path = pics.png("legacy.png", QSize(10, 11)).toLatin1();
    ie::Legacy engine(path.constData());
    // 16 px at ratio 1 shows the picture at its own size; 24 px at ratio 1.5 doubles it to 20 ×
    // 22.
    EXPECT_EQ(QSize(10, 11), inkBox(paintAt(engine, 16, 1)).size());
    EXPECT_EQ(QSize(20, 22), inkBox(paintAt(engine, 24, 1.5)).size());
}

TEST(IconCatalogue, TaixuSizes)
{
    ie::Taixu engine;
    auto box = inkBox(paintAt(engine, 16, 1));
    EXPECT_EQ(QSize(12, 14), box.size());
    // Below 14 device pixels the fixed 7 × 7 figure
    EXPECT_EQ(QSize(7, 7), inkBox(paintAt(engine, 14, 0.9)).size());
}

TEST(IconCatalogue, TallStem)
{
    Pictures pics;
    auto path =
        pics.svg(
                "bar.svg",
                R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="14" viewBox="0 0 4 14">)"
                R"(<rect x="0" y="0" width="4" height="14" fill="#c01c28"/></svg>)")
            .toStdString();
    uc::SynthIcon icon{};
    // Stem 16: centred, no snapping: 16 px gives a margin of 1 and 14 free rows
    ie::Tall centred(icon, path, 16, 0, false);
    // Ink 4 wide centred at (16 − 4) / 2 = 6, over rows 1 to 14 inside the margin of 1.
    EXPECT_EQ(QRect(6, 1, 4, 14), inkBox(paintAt(centred, 16, 1)));
    // A stem at unit 1 lands on a whole pixel at 24 px: u = 20/14, centre offset 9.14
    ie::Tall snapped(icon, path, 1, 0, false);
    auto image = paintAt(snapped, 24, 1.5);
    EXPECT_EQ(qRgb(0xC0, 0x1C, 0x28), image.pixel(10, 12)); // 1 unit = 1.43 px → edge at 10
    // No free height: the background only, and nothing parsed
    ie::Tall empty(icon, path, 16, 0, false);
    auto before = ie::nSvgParses();
    QImage none(16, 16, QImage::Format_ARGB32);
    QPainter painter(&none);
    // A zero-height rectangle; the unchanged parse count shows the engine returns before loading
    // the SVG.
    empty.paint1(&painter, QRect(0, 0, 16, 0), 1);
    EXPECT_EQ(before, ie::nSvgParses());
}

// Every picture the icon generator drew, read against what the engines assume of it: only the
// placeholder colours they replace, and the sizes they lay the pictures out by
TEST(IconCatalogue, GeneratedPicturesFitTheEngines)
{
    struct Case
    {
        const char* folder;
        std::function<bool(double w, double h)> fits;
        const char* what;
    };
    // Each generated folder has its own size rule, taken from the constants the engines lay
    // pictures out by.
    const Case cases[]{
        {"Scripts", [](double w, double h) { return w == iconpic::SQUARE && h == w; }, "square"},
        {"ScBig", [](double w, double h) { return w == iconpic::SQUARE && h == w; }, "square"},
        {"ScTall", [](double, double h) { return h == iconpic::TALL_HEIGHT; }, "tall height"},
        {"ScLong", [](double w, double h) { return std::max(w, h) < iconpic::SQUARE; },
         "long side below the square's"},
        {"ScSmall", [](double w, double h) { return w > 0 && h > 0; }, "not empty"},
    };
    // Reads width and height from the opening svg tag, in that order; a picture without them fails
    // the test.
    const QRegularExpression size(R"re(<svg [^>]*width="([0-9.]+)" height="([0-9.]+)")re");
    // Every six-digit hex colour anywhere in the file must be one of the two placeholders.
    const QRegularExpression colour("#[0-9A-Fa-f]{6}");
    for (const auto& c : cases) {
        const auto files = QDir(QString(":/") + c.folder).entryList({"*.svg"});
        // An empty folder would leave the loop below nothing to check.
        EXPECT_FALSE(files.isEmpty()) << c.folder;
        for (const auto& name : files) {
            QFile f(QString(":/%1/%2").arg(c.folder, name));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
            const QString text = QString::fromUtf8(f.readAll());
            const auto where = QString("%1/%2").arg(c.folder, name).toStdString();
            auto m = size.match(text);
            ASSERT_TRUE(m.hasMatch()) << where;
            EXPECT_TRUE(c.fits(m.captured(1).toDouble(), m.captured(2).toDouble()))
                << where << ": " << c.what;
            for (auto it = colour.globalMatch(text); it.hasNext();) {
                const auto found = it.next().captured().toStdString();
                EXPECT_TRUE(found == iconpic::FG_PLACEHOLDER || found == iconpic::BG_PLACEHOLDER)
                    << where << ": " << found;
            }
        }
    }
}

TEST(IconCatalogue, CardsAndCodeDrawnPictures)
{
    // What each engine must show at 16 px: ink inside the icon, not the whole square
    std::unique_ptr<ie::Veng> engines[] = {
        std::make_unique<ie::PlayingCard>(),  std::make_unique<ie::Mahjong>(),
        std::make_unique<ie::ThreeD>(),       std::make_unique<ie::SqIdeo>(),
        std::make_unique<ie::OneCircle>(),    std::make_unique<ie::Ffi>(),
        std::make_unique<ie::BlockElem>(),    std::make_unique<ie::ControlPic>(),
        std::make_unique<ie::BoxDraw>(),      std::make_unique<ie::TallyMark>(),
        std::make_unique<ie::CjkStructure>(),
    };
    for (auto& engine : engines) {
        auto box = inkBox(paintAt(*engine, 16, 1));
        EXPECT_FALSE(box.isEmpty()) << typeid(*engine).name();
        // typeid names the engine in a failure message.
        EXPECT_TRUE(QRect(0, 0, 16, 16).contains(box)) << typeid(*engine).name();
    }
    // The playing card: 10/14 of 14 rows wide, centred
    auto card = util::cardDimensions(QRect(0, 0, 16, 16), 1, 10, 0.3);
    EXPECT_EQ(QRect(3, 1, 10, 14), card.card);
    EXPECT_EQ(0.3, card.thickness);
}

TEST(IconCatalogue, PaintEmojiDarkColour)
{
    ie::PaintEmoji light(":ScCustom/chute.svg", "#000", "#CCC");
    auto lightImage = paintAt(light, 32, 2);
    // Only darkOne is built and painted in dark mode; forceOff right after keeps later tests in
    // light mode.
    dark::forceOn();
    ie::PaintEmoji darkOne(":ScCustom/chute.svg", "#000", "#CCC");
    auto darkImage = paintAt(darkOne, 32, 2);
    dark::forceOff();
    EXPECT_EQ(qRgb(255, 255, 255), lightImage.pixel(0, 0));
    EXPECT_EQ(qRgb(0, 0, 0), darkImage.pixel(0, 0));
    // The picture is there, in the colour the mode asks for
    EXPECT_EQ(qRgb(0, 0, 0), lightImage.pixel(16, 4));
    EXPECT_EQ(qRgb(0xCC, 0xCC, 0xCC), darkImage.pixel(16, 4));

    ie::PaintEmoji missing(":ScCustom/nosuch.svg", "#000", "#CCC");
    // Building with a missing resource doesn't throw; painting does.
    EXPECT_THROW(paintAt(missing, 16, 1), std::logic_error);
}

///// Search results and library nodes /////////////////////////////////////////////////////////

namespace {

class WinColor : public PixSource
{
public:
    // Public so tests can change the colour between paints of the same engine.
    QColor color{0, 0x80, 0};
    int pixSize() const override { return 16; }
    QColor winColor() const override { return color; }
};

const uc::Block& firstBlock(const std::function<bool(const uc::Block&)>& pred)
{
    // First block in table order matching pred; throws if none, so a test can't pass on a block
    // that isn't there.
    auto block = std::find_if(std::begin(uc::blocks), std::end(uc::blocks), pred);
    if (block == std::end(uc::blocks))
        throw std::logic_error("no such block");
    return *block;
}

bool isRow0(const uc::Block& block)
{
    // Blocks whose continent has no colours of its own.
    return block.synthIcon.maybeMissingContinent().hasNoColors;
}

// An icon drawn by characters, on the continent's colours
bool isPlainSynth(const uc::Block& block)
{
    // Excludes every flag that selects a picture or a turned layout, leaving the path that draws
    // the subject characters.
    const auto f = block.synthIcon.flags;
    return !isRow0(block) &&
           !f.have(uc::Ifg::SCRIPT_SVG | uc::Ifg::BIG_SVG | uc::Ifg::MISSING_CONTINENT |
                   uc::Ifg::VERTICAL_CW | uc::Ifg::VERTICAL_CCW);
}

const uc::LibNode& libNode(const std::function<bool(std::u32string_view)>& pred)
{
    // First node in allLibNodes order whose value matches; throws if none.
    for (auto& node : uc::allLibNodes())
        if (pred(node.value))
            return node;
    throw std::logic_error("no such node");
}

const uc::LibNode& zwjSequence()
{
    // The first node whose value contains a zero-width joiner, U+200D.
    return libNode([](auto v) { return v.find(U'\u200D') != v.npos; });
}

bool isColourful(QRgb c)
{
    // Visible (alpha over 128) with channels spread more than 60, e.g. pure green (0, 128, 0)
    // spreads 128 and counts, grey (128, 128, 128) doesn't.
    const int hi = std::max({qRed(c), qGreen(c), qBlue(c)});
    const int lo = std::min({qRed(c), qGreen(c), qBlue(c)});
    return qAlpha(c) > 128 && hi - lo > 60;
}

struct NamedEngine
{
    const char* name;
    std::unique_ptr<ie::Veng> engine;
};

// One engine of each kind, with the cases that pick different paths of Synth
std::vector<NamedEngine> resultEngines(const PixSource& source)
{
    auto synth = [&](const uc::Block& block) {
        return std::make_unique<ie::Synth>(source, block.synthIcon, block.startingCp);
    };
    // No shipped block is turned; Mongolian on its own continent is
    static const uc::SynthIcon vertical = [] {
        auto icon = firstBlock([](auto& b) { return b.startingCp == 0x1800; }).synthIcon;
        icon.subj = 0x1820;
        icon.subj2 = 0;
        icon.flags = uc::Ifg::VERTICAL_CW;
        return icon;
    }();
    // A block's own picture, as for a script whose characters no font has
    static const uc::SynthIcon scriptSvg = [] {
        // SCRIPT_SVG is added to the second block's flags, so Synth takes the picture path with
        // that block's start.
        auto icon = uc::blocks[1].synthIcon;
        icon.flags |= uc::Ifg::SCRIPT_SVG;
        return icon;
    }();
    std::vector<NamedEngine> r;
    r.push_back({"Cp A", std::make_unique<ie::Cp>(source, uc::EmojiDraw::GRAPHIC,
                                                  uc::cpsByCode[U'A'], uc::GlyphStyleSets::EMPTY)});
    r.push_back(
        {"Cp emoji", std::make_unique<ie::Cp>(source, uc::EmojiDraw::GRAPHIC,
                                              uc::cpsByCode[0x1F600], uc::GlyphStyleSets::EMPTY)});
    // Node 0's first child, used here as a folder.
    r.push_back({"Node folder",
                 std::make_unique<ie::Node>(source, uc::libNodes[uc::libNodes[0].iFirstChild])});
    r.push_back({"Node sequence", std::make_unique<ie::Node>(source, zwjSequence())});
    r.push_back({"Nonchar", std::make_unique<ie::Nonchar>(source)});
    r.push_back({"CustomAbbr", std::make_unique<ie::CustomAbbr>(source, u8"PUA")});
    r.push_back({"Synth chars", synth(firstBlock(isPlainSynth))});
    r.push_back({"Synth row 0", synth(firstBlock(isRow0))});
    r.push_back({"Synth script SVG",
                 std::make_unique<ie::Synth>(source, scriptSvg, uc::blocks[1].startingCp)});
    r.push_back({"Synth big SVG", synth(firstBlock([](auto& b) {
                     return b.synthIcon.flags.have(uc::Ifg::BIG_SVG);
                 }))});
    r.push_back({"Synth vertical", std::make_unique<ie::Synth>(source, vertical, 0x1800)});
    r.push_back({"Murky", std::make_unique<ie::Murky>(source)});
    return r;
}

class IconResults : public DrawFixture
{
};

} // namespace

TEST_F(IconResults, InkAtBothRatios)
{
    WinColor source;
    for (auto& [name, engine] : resultEngines(source)) {
        for (qreal scale : {1.0, 2.0}) {
            // Device side: 16 at ratio 1, 32 at ratio 2.
            const int side = 16 * scale;
            auto image = paintAt(*engine, side, scale);
            // Inset by 3 pixels so a frame drawn around the icon falls outside the checked area.
            const QRect inside(3, 3, side - 6, side - 6);
            // Ink inside the border: differs from the background just within it
            auto box = inkBox(image.copy(inside), image.pixel(1, 1));
            if (std::string_view(name) == "Murky")
                EXPECT_TRUE(box.isEmpty()) << "an even tint";
            else
                EXPECT_FALSE(box.isEmpty()) << name << " at " << scale;
        }
    }
}

// Asked on every paint, so icons follow the palette without being rebuilt (a Synth on its
// continent's colours still frames itself in the window colour)
TEST_F(IconResults, FollowTheWindowColour)
{
    WinColor source;
    for (auto& [name, engine] : resultEngines(source)) {
        // Reset for each engine, since the previous pass left it blue.
        source.color = QColor(0, 0x80, 0);
        auto green = paintAt(*engine, 32, 2);
        source.color = QColor(0, 0, 0xC0);
        auto blue = paintAt(*engine, 32, 2);
        // Same engine, not rebuilt: the difference must come from reading the colour at paint
        // time.
        EXPECT_NE(green, blue) << name;
    }
}

TEST_F(IconResults, SynthColours)
{
    WinColor source; // pure green
    // Row 0 has white and black of its own, which an icon must not show: only the window colour
    const auto& row0Block = firstBlock([](auto& b) {
        return isRow0(b) && !b.synthIcon.flags.have(uc::Ifg::SCRIPT_SVG | uc::Ifg::BIG_SVG);
    });
    ie::Synth murky(source, row0Block.synthIcon, row0Block.startingCp);
    auto image = paintAt(murky, 32, 2);
    int nForeign = 0, nInk = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            auto c = image.pixel(x, y);
            nInk += qAlpha(c) != 0;
            // The source is pure green, so a visible pixel with red or blue above 8 carries a
            // colour of the block's own.
            nForeign += qAlpha(c) != 0 && (qRed(c) > 8 || qBlue(c) > 8);
        }
    // More than half of the 1024 pixels must be visible, so an almost empty icon can't pass the
    // colour check.
    EXPECT_GT(nInk, 32 * 32 / 2);
    EXPECT_EQ(0, nForeign);

    // Other continents: their background, not the window's colour
    const auto& coloured = firstBlock(isPlainSynth);
    ie::Synth synth(source, coloured.synthIcon, coloured.startingCp);
    auto colouredImage = paintAt(synth, 32, 2);
    // The continent's light-mode background, expected at pixel (2, 2).
    const QRgb bg = coloured.synthIcon.maybeMissingContinent().icon.bgColor(false).rgb();
    EXPECT_EQ(bg, colouredImage.pixel(2, 2));
}

TEST_F(IconResults, SynthStartZeroLoadsNoPicture)
{
    WinColor source;
    // Every picture flag is set, yet the start passed below is 0.
    uc::SynthIcon icon{.subj = U'A',
                       .ecContinent = uc::EcContinent::CJK,
                       .flags = uc::Ifg::BIG_SVG | uc::Ifg::SCRIPT_SVG |
                                uc::Ifg::MISSING_CONTINENT | uc::Ifg::RECOLOR};
    ie::Synth noStart(source, icon, 0);
    auto before = ie::nSvgParses();
    auto image = paintAt(noStart, 32, 2);
    EXPECT_EQ(before, ie::nSvgParses());
    // Inset to 24 × 24 so only the drawn subject letter counts as ink.
    EXPECT_FALSE(inkBox(image.copy(4, 4, 24, 24), image.pixel(2, 2)).isEmpty()) << "the letter";

    // The same flags with a start do show a picture
    const auto& big = firstBlock([](auto& b) { return b.synthIcon.flags.have(uc::Ifg::BIG_SVG); });
    // A shipped BIG_SVG block's flags together with its start; only now is a picture parsed.
    icon.flags = big.synthIcon.flags;
    ie::Synth withStart(source, icon, big.startingCp);
    paintAt(withStart, 32, 2);
    EXPECT_EQ(before + 1, ie::nSvgParses());
}

TEST_F(IconResults, NodeOfFolderAndOfSequence)
{
    WinColor source;
    // A folder: four tiles of its first sequences (emoji here), one per quadrant
    ie::Node folder(source, uc::libNodes[uc::libNodes[0].iFirstChild]);
    // Each quadrant, a 32-pixel quarter inset by 3, must hold more than 20 colourful pixels.
    auto image = paintAt(folder, 64, 4);
    for (auto quadrant :
         {QRect(3, 3, 26, 26), QRect(35, 3, 26, 26), QRect(3, 35, 26, 26), QRect(35, 35, 26, 26)}) {
        int nColour = 0;
        for (int y = quadrant.top(); y <= quadrant.bottom(); ++y)
            for (int x = quadrant.left(); x <= quadrant.right(); ++x)
                nColour += isColourful(image.pixel(x, y));
        EXPECT_GT(nColour, 20) << quadrant.x() << "," << quadrant.y();
    }
    // A sequence: one picture across the middle
    ie::Node sequence(source, libNode([](auto v) { return v == U"\U0001F600"; }));
    auto one = paintAt(sequence, 64, 4);
    EXPECT_TRUE(isColourful(one.pixel(32, 32)));
    EXPECT_NE(image, one);
}

///// Every block //////////////////////////////////////////////////////////////////////////////

namespace {

// The resource a block engine reads, empty for the pictures made by code
QString pictureOf(const uc::Block& block)
{
    // The low three bits of the flags pick the engine kind: 1 gives no block picture (its engines
    // are chosen by start, see CustomEnginesByStart), 3, 4 and 5 read their own folders, all
    // others read Scripts.
    switch (block.synthIcon.flags.numeric() & 7) {
    case 1:
        return {};
    case 3:
        return ie::blockPicture("ScTall", block.startingCp);
    case 4:
        return ie::blockPicture("ScLong", block.startingCp);
    case 5:
        return ie::blockPicture("ScSmall", block.startingCp);
    default:
        return ie::blockPicture("Scripts", block.startingCp);
    }
}

// Every block icon at 16 and 32 px side by side, in block order; the light look above, the
// dark one below
QImage allBlocksSheet()
{
    // Cells 54 wide hold the 16-px icon at x + 2 and the 32-px one from x + 20 to x + 52; e.g.
    // block 25 lands in column 1 of row 1, at (54, 36) in the light half.
    constexpr int PER_ROW = 24, CELL_W = 54, CELL_H = 36;
    // Ceiling division, so a partial last row still gets its space.
    constexpr int N_ROWS = (uc::N_BLOCKS + PER_ROW - 1) / PER_ROW;
    QImage sheet(PER_ROW * CELL_W, N_ROWS * CELL_H * 2 + 8, QImage::Format_ARGB32);
    sheet.fill(QColor(0x80, 0x80, 0x80));
    QPainter painter(&sheet);
    for (int mode = 0; mode < 2; ++mode) {
        if (mode == 1)
            dark::forceOn();
        for (int i = 0; i < uc::N_BLOCKS; ++i) {
            std::unique_ptr<ie::Veng> engine(ie::newBlockEngine(uc::blocks[i]));
            int x = (i % PER_ROW) * CELL_W;
            // The dark half starts below all light rows plus an 8-pixel gap, matching the sheet
            // height above.
            int y = mode * (N_ROWS * CELL_H + 8) + (i / PER_ROW) * CELL_H;
            painter.drawPixmap(x + 2, y + 10,
                               engine->myScaledPixmap(QSize(16, 16), QIcon::Normal, 1));
            painter.drawPixmap(QRect(x + 20, y + 2, 32, 32),
                               engine->myScaledPixmap(QSize(32, 32), QIcon::Normal, 2));
        }
        if (mode == 1)
            dark::forceOff();
    }
    return sheet;
}

} // namespace

TEST(IconBlocks, EveryPictureExists)
{
    // Kind 1 blocks take engines chosen by start; the count 22 matches the start table in
    // CustomEnginesByStart.
    int nCustom = 0;
    for (int i = 0; i < uc::N_BLOCKS; ++i) {
        const auto& block = uc::blocks[i];
        nCustom += (block.synthIcon.flags.numeric() & 7) == 1;
        auto path = pictureOf(block);
        EXPECT_TRUE(path.isEmpty() || QFile::exists(path)) << path.toStdString();
        // BIG_SVG blocks also need a picture in ScBig, beside the one pictureOf names.
        if (block.synthIcon.flags.have(uc::Ifg::BIG_SVG)) {
            EXPECT_TRUE(QFile::exists(ie::blockPicture("ScBig", block.startingCp)));
        }
    }
    EXPECT_EQ(22, nCustom);
    // The resources the custom engines read, checked by name.
    for (auto name :
         {"limb.svg", "cyrlB.svg", "osge.svg", "zanb.svg", "kawi.svg", "3D.svg", "1circ.svg",
          "ffi.svg", "sqideo.svg", "playcard.svg", "mahjong.svg", "chute.svg", "blockelem.png",
          "yijing.png", "aegean.png", "legacy.png", "legacy2.png"})
        EXPECT_TRUE(QFile::exists(QString(":ScCustom/") + name)) << name;
}

TEST(IconBlocks, CustomEnginesByStart)
{
    struct Case
    {
        char32_t start;
        const std::type_info& type;
    };
    const Case cases[] = {
        {0x1900, typeid(ie::Margin)},      {0x2400, typeid(ie::ControlPic)},
        {0x2460, typeid(ie::OneCircle)},   {0x2500, typeid(ie::BoxDraw)},
        {0x2580, typeid(ie::BlockElem)},   {0x2FF0, typeid(ie::CjkStructure)},
        {0x4DC0, typeid(ie::CoarseImage)}, {0xA640, typeid(ie::Margin)},
        {0xFB00, typeid(ie::Ffi)},         {0x10100, typeid(ie::CoarseImage)},
        {0x104B0, typeid(ie::Margin)},     {0x11A00, typeid(ie::Margin)},
        {0x11F00, typeid(ie::Margin)},     {0x1CC00, typeid(ie::Legacy)},
        {0x1D300, typeid(ie::Taixu)},      {0x1D360, typeid(ie::TallyMark)},
        {0x1F000, typeid(ie::Mahjong)},    {0x1F0A0, typeid(ie::PlayingCard)},
        {0x1F100, typeid(ie::ThreeD)},     {0x1F200, typeid(ie::SqIdeo)},
        {0x1FA70, typeid(ie::PaintEmoji)}, {0x1FB00, typeid(ie::Legacy)},
    };
    // Finds the block by its exact start; a start not in the table fails with the start in hex.
    for (auto& c : cases) {
        auto block = std::find_if(std::begin(uc::blocks), std::end(uc::blocks),
                                  [&](auto& b) { return b.startingCp == c.start; });
        ASSERT_NE(std::end(uc::blocks), block) << std::hex << unsigned(c.start);
        std::unique_ptr<ie::Veng> engine(ie::newBlockEngine(*block));
        EXPECT_EQ(c.type, typeid(*engine)) << std::hex << unsigned(c.start);
    }
    // The other kinds
    struct KindCase
    {
        unsigned kind;
        const std::type_info& type;
    };
    const KindCase kinds[] = {{0, typeid(ie::Hint)},
                              {2, typeid(ie::Format)},
                              {3, typeid(ie::Tall)},
                              {4, typeid(ie::ByLong)},
                              {5, typeid(ie::Small)}};
    // The first block of each other kind must get that kind's engine; kind 1 is not here because
    // its engine depends on the start.
    for (auto& k : kinds) {
        auto block = std::find_if(std::begin(uc::blocks), std::end(uc::blocks), [&](auto& b) {
            return (b.synthIcon.flags.numeric() & 7) == k.kind;
        });
        ASSERT_NE(std::end(uc::blocks), block) << k.kind;
        std::unique_ptr<ie::Veng> engine(ie::newBlockEngine(*block));
        EXPECT_EQ(k.type, typeid(*engine)) << k.kind;
    }
}

TEST(IconBlocks, EveryIconHasInkAndNoPlaceholder)
{
    // The two placeholder colours, the same values the recolour test replaces.
    const QRgb placeholders[] = {qRgb(0xC0, 0x1C, 0x28), qRgb(0xF9, 0xF0, 0x6B)};
    for (bool isDark : {false, true}) {
        if (isDark)
            dark::forceOn();
        for (int i = 0; i < uc::N_BLOCKS; ++i) {
            const auto& block = uc::blocks[i];
            std::unique_ptr<ie::Veng> engine(ie::newBlockEngine(block));
            for (qreal scale : {1.0, 2.0}) {
                int side = 16 * scale;
                auto image = paintAt(*engine, side, scale);
                EXPECT_FALSE(inkBox(image).isEmpty())
                    << std::hex << unsigned(block.startingCp) << " dark " << isDark;
                if (!block.synthIcon.flags.have(uc::Ifg::RECOLOR))
                    continue;
                // isNear catches smoothed pixels close to a placeholder, not only exact matches.
                int nLeft = 0;
                for (int y = 0; y < side; ++y)
                    for (int x = 0; x < side; ++x)
                        for (auto p : placeholders)
                            nLeft += isNear(image.pixel(x, y), p);
                EXPECT_EQ(0, nLeft) << std::hex << unsigned(block.startingCp) << " dark " << isDark;
            }
        }
        if (isDark)
            dark::forceOff();
    }
}

// The blocks of every engine but the standard one, at 16 and 24 px, light and dark, four times
// enlarged without smoothing, so that pixel snapping shows
QImage otherEnginesSheet()
{
    std::vector<const uc::Block*> blocks;
    for (auto& block : uc::blocks)
        if ((block.synthIcon.flags.numeric() & 7) != 0)
            blocks.push_back(&block);
    // Each cell holds a 24-pixel side zoomed 4×, 96 pixels, plus a 4-pixel gap: 100 in all.
    constexpr int ZOOM = 4, CELL = 24 * ZOOM + 4, PER_ROW = 12;
    const int nRows = (int(blocks.size()) + PER_ROW - 1) / PER_ROW;
    // Each row of blocks stacks four cells (light 16, light 24, dark 16, dark 24) plus a 12-pixel
    // gap.
    QImage sheet(PER_ROW * CELL, nRows * (4 * CELL + 12), QImage::Format_ARGB32);
    sheet.fill(QColor(0x80, 0x80, 0x80));
    QPainter painter(&sheet);
    for (int mode = 0; mode < 2; ++mode) {
        if (mode == 1)
            dark::forceOn();
        for (size_t i = 0; i < blocks.size(); ++i) {
            std::unique_ptr<ie::Veng> engine(ie::newBlockEngine(*blocks[i]));
            for (int size = 0; size < 2; ++size) {
                int side = size ? 24 : 16;
                // The ratio side / 16 is 1 at 16 px and 1.5 at 24 px; scaled() defaults to fast
                // transformation, so pixels stay sharp when enlarged.
                auto image = engine->myScaledPixmap(QSize(side, side), QIcon::Normal, side / 16.0)
                                 .toImage()
                                 .scaled(side * ZOOM, side * ZOOM);
                int row = int(i) / PER_ROW;
                // mode * 2 + size picks the cell within the four-cell stack.
                painter.drawImage((int(i) % PER_ROW) * CELL + 2,
                                  row * (4 * CELL + 12) + (mode * 2 + size) * CELL + 2, image);
            }
        }
        if (mode == 1)
            dark::forceOff();
    }
    return sheet;
}

// Search-result and library engines at 16 and 32 px, light then dark, under the blocks
QImage withResultRows(const QImage& blocksSheet)
{
    constexpr int CELL_W = 54, CELL_H = 36;
    WinColor source;
    // A throwaway set of engines, built only to count them.
    const int nEngines = int(resultEngines(source).size());
    // Wide enough for both the block sheet and one row of result engines.
    QImage sheet(std::max(blocksSheet.width(), nEngines * CELL_W),
                 blocksSheet.height() + 8 + 2 * CELL_H, QImage::Format_ARGB32);
    sheet.fill(QColor(0x80, 0x80, 0x80));
    QPainter painter(&sheet);
    painter.drawImage(0, 0, blocksSheet);
    for (int mode = 0; mode < 2; ++mode) {
        const int y = blocksSheet.height() + 8 + mode * CELL_H;
        // The window behind the icons, as a view shows them
        painter.fillRect(0, y, nEngines * CELL_W, CELL_H,
                         mode ? QColor(0x20, 0x20, 0x20) : Qt::white);
        // The window colour contrasts with the painted background: black on white, light grey on
        // the dark fill.
        source.color = mode ? QColor(0xE0, 0xE0, 0xE0) : QColor(Qt::black);
        if (mode == 1)
            dark::forceOn();
        // Built anew within each mode, after the switch to dark.
        auto engines = resultEngines(source);
        for (int i = 0; i < nEngines; ++i) {
            auto& engine = *engines[i].engine;
            painter.drawPixmap(i * CELL_W + 2, y + 10,
                               engine.myScaledPixmap(QSize(16, 16), QIcon::Normal, 1));
            painter.drawPixmap(QRect(i * CELL_W + 20, y + 2, 32, 32),
                               engine.myScaledPixmap(QSize(32, 32), QIcon::Normal, 2));
        }
        if (mode == 1)
            dark::forceOff();
    }
    return sheet;
}

class IconScreens : public DrawFixture
{
};

// Each block icon's outline comes from the font the program draws its character with: the
// generator's report names that font ("U+XXXX=FONT", a staged file or an installed family), or
// says that no font of the character's chain has it ("U+XXXX~FILE")
TEST_F(IconScreens, OutlinesFromTheProgramsFonts)
{
    // The report the icon generator writes into the build folder; the test stops if it can't be
    // opened.
    QFile file(GLYPHARY_BUILD_DIR "/generated/icons/report.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    std::set<char32_t> checked;
    for (const auto& line : QString::fromUtf8(file.readAll()).split('\n')) {
        const auto items = line.split('\t');
        // Only lines whose first item is a picture path Sc…/HEX.svg are checked; the hex is the
        // block's start.
        static const QRegularExpression picture(QStringLiteral("^Sc\\w*/([0-9A-F]+)\\.svg$"));
        auto m = picture.match(items.front());
        if (!m.hasMatch())
            continue;
        const auto where = line.toStdString();
        const char32_t start = m.captured(1).toUInt(nullptr, 16);
        auto block = std::find_if(std::begin(uc::blocks), std::end(uc::blocks),
                                  [&](auto& b) { return b.startingCp == start; });
        ASSERT_NE(std::end(uc::blocks), block) << where;
        // Both subject characters; a zero subj2 is skipped below.
        for (char32_t code : {block->synthIcon.subj, block->synthIcon.subj2}) {
            auto cp = uc::cpsByCode[code];
            if (!code || !cp || !cp->hasGlyph())
                continue; // format characters show their short names
            // U+ and at least four upper-case hex digits, e.g. U+0041; the matching item goes on
            // with = and a font name or ~ and a file.
            const auto head =
                "U+" + QString::number(uint32_t(code), 16).toUpper().rightJustified(4, '0');
            // The item must be longer than the head, so a bare head doesn't match.
            auto item = std::find_if(items.begin(), items.end(), [&](auto& x) {
                return x.size() > head.size() && x.startsWith(head) &&
                       QString("=~").contains(x[head.size()]);
            });
            ASSERT_NE(items.end(), item) << where;
            const auto fontName = item->mid(head.size() + 1);
            if ((*item)[head.size()] == '~') {
                // ~ means no font of the chain has the character, so the tofu-null lookup must
                // give none.
                EXPECT_EQ(nullptr, cp->font(match::NullForTofu::INST)) << where;
                continue;
            }
            auto& record = *cp->font(match::Normal::INST);
            record.load(code); // the last record of a chain is taken unasked
            ASSERT_TRUE(record.loaded) << where;
            // A row names its file, or the family map names one for the row's system family
            const std::string file(record.isFileFont() ? std::string_view(record.family)
                                                       : uc::sysFamiliesFor(record.family));
            if (uc::isFontFileName(file)) {
                EXPECT_EQ(fontName.toStdString(), file) << where;
                // The named file must hold the character itself, not just be the chain's choice.
                EXPECT_TRUE(QRawFont(expandTempFontName(file), 50).supportsCharacter(uint(code)))
                    << where;
            } else {
                EXPECT_TRUE(record.loaded->families.contains(fontName)) << where;
                QFont font(fontName, 50);
                // NoFontMerging so Qt can't answer from a fallback font.
                font.setStyleStrategy(QFont::NoFontMerging);
                EXPECT_TRUE(QFontMetrics(font).inFontUcs4(code)) << where;
            }
            // Recorded so the check below can confirm these codes were reached.
            checked.insert(code);
        }
    }
    // Tagalog's icon once came from a Myanmar font; a mark is drawn from its own font
    for (char32_t code : {U'\u1700', U'\u0300', U'\u0041'})
        EXPECT_TRUE(checked.contains(code)) << std::hex << unsigned(code);
}

TEST_F(IconScreens, Screenshot)
{
    // Creates the output folder; the saved sheets are for viewing, and save() succeeding is the
    // only check.
    QDir().mkpath(GLYPHARY_BUILD_DIR "/screenshots");
    EXPECT_TRUE(
        withResultRows(allBlocksSheet()).save(GLYPHARY_BUILD_DIR "/screenshots/block_icons.png"));
    EXPECT_TRUE(otherEnginesSheet().save(GLYPHARY_BUILD_DIR "/screenshots/block_icons_other.png"));
}
