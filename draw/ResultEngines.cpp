/*
 * Paints each result engine into its rect, asking the source for the window text colour on every
 * call, so a palette change shows on the next paint. Characters and library nodes go to the shared
 * search drawing routines; noncharacters, murky and abbreviation placeholders draw a border with a
 * fill or text. Synth draws a block's icon either from an SVG set up in its constructor or from
 * the block's one or two subject characters, upright or turned a quarter.
 */
#include "draw/ResultEngines.h"

#include <QPainter>

#include <cmath>

#include "draw/routines.h"
#include "uc/UcLib.h"
#include "uc/UcTables.h"
#include "widgets/i_DarkMode.h"

void ie::Cp::paint1(QPainter* painter, const QRect& r, qreal scale)
{
    drawSearchChar(painter, r, cp, source->winColor(), emojiDraw, *sets, scale);
}

void ie::Node::paint1(QPainter* painter, const QRect& r, qreal scale)
{
    auto color = source->winColor();
    // A node with a value shows its characters; one without is a folder and gets a tile.
    if (!node->value.empty()) {
        drawSearchChars(painter, r, node->value, color, node->emojiDraw(),
                        TableDraw::ALL_NO_EMOJI_MARK, uc::GlyphStyleSets::EMPTY, scale);
    } else {
        drawFolderTile(painter, r, *node, color, uc::GlyphStyleSets::EMPTY, scale);
    }
}

void ie::Nonchar::paint1(QPainter* painter, const QRect& r, qreal)
{
    auto color = source->winColor();
    drawCharBorder(painter, r, color);
    painter->fillRect(r, QBrush(color, Qt::DiagCrossPattern));
}

void ie::Murky::paint1(QPainter* painter, const QRect& r, qreal)
{
    drawMurkyRect(painter, r, source->winColor());
}

void ie::CustomAbbr::paint1(QPainter* painter, const QRect& r, qreal)
{
    auto color = source->winColor();
    drawCharBorder(painter, r, color);
    drawAbbreviation(painter, r, text, color);
}

ie::Synth::Synth(const PixSource& aSource, const uc::SynthIcon& aIcon, char32_t start)
    : source(&aSource), icon(&aIcon)
{
    // Start 0 leaves svg null, so paint1 takes the text path below.
    if (start == 0)
        return;
    if (aIcon.flags.have(uc::Ifg::BIG_SVG)) {
        svg.reset(new LazySvg(blockPicture("ScBig", start)));
    } else if (aIcon.flags.have(uc::Ifg::SCRIPT_SVG) || aIcon.flags.have(uc::Ifg::MISSING_CONTINENT)) {
        svg.reset(new LazySvg(aIcon, start));
    }
}

void ie::Synth::paint1(QPainter* painter, const QRect& r, qreal scale)
{
    QColor c = source->winColor();
    const auto& continent = icon->maybeMissingContinent();
    bool isDark = dark::isActuallyOn();
    // A continent without colours gets the murky placeholder; otherwise its background and
    // foreground, picked for dark mode, replace the window colour for the glyph.
    if (continent.hasNoColors) {
        drawMurkyRect(painter, r, c);
    } else {
        painter->fillRect(r, continent.icon.bgColor(isDark));
        drawCharBorder(painter, r, c);
        c = continent.icon.fgColor(isDark);
    }

    const int w = r.width(), h = r.height();
    if (svg) {
        int side = std::min(w, h);
        QRectF target;
        if (icon->flags.have(uc::Ifg::BIG_SVG)) {
            // BIG_SVG fills three quarters of the shorter side: side 40 gives k 30, centred and
            // inset by 0.3 pixel on each edge.
            int k = static_cast<int>(std::lround(side * 0.75));
            target = QRectF(r.left() + ((w - k) >> 1) + 0.3, r.top() + ((h - k) >> 1) + 0.3,
                            k - 0.6, k - 0.6);
        } else {
            // Other SVGs take three fifths of the shorter side with BIGGER, else half: side 40
            // gives 24 or 20.
            int k = icon->flags.have(uc::Ifg::BIGGER) ? side * 3 / 5 : side >> 1;
            target = QRectF(r.left() + ((w - k) >> 1), r.top() + ((h - k) >> 1), k, k);
        }
        svg->get(Qt::KeepAspectRatio)->render(painter, target);
        return;
    }

    QRect box = r;
    // Widening the box on one side by a third of the width, or a quarter of the height, moves its
    // centre, and so the centred glyph, by half that in the named direction.
    if (icon->flags.have(uc::Ifg::MOVE_LEFT))
        box.setLeft(box.left() - w / 3);
    else if (icon->flags.have(uc::Ifg::MOVE_RIGHT))
        box.setRight(box.right() + w / 3);
    if (icon->flags.have(uc::Ifg::MOVE_DOWN))
        box.setBottom(box.bottom() + (h >> 2));
    else if (icon->flags.have(uc::Ifg::MOVE_UP))
        box.setTop(box.top() - (h >> 2));

    double factor = icon->flags.have(uc::Ifg::SMALLER)  ? 0.8
                    : icon->flags.have(uc::Ifg::BIGGER) ? 1.25
                                                        : 1.0;
    // Scale 1 with SMALLER gives 96 percent, with BIGGER 150, with neither 120.
    int percent = static_cast<int>(std::lround(scale * factor * 120));

    std::u32string text;
    bool dotted = icon->flags.have(uc::Ifg::DOTTED_CIRCLE);
    for (char32_t code : {icon->subj, icon->subj2}) {
        if (code == 0)
            continue;
        // With DOTTED_CIRCLE each subject gets U+25CC before it; a zero subj2 adds nothing.
        if (dotted)
            text += U'\u25CC';
        text += code;
    }

    bool cw = icon->flags.have(uc::Ifg::VERTICAL_CW);
    if (!cw && !icon->flags.have(uc::Ifg::VERTICAL_CCW)) {
        drawIconChars(painter, box, percent, text, c);
        return;
    }
    // Turned text needs a font for the first subject; a code past U+10FFFF, or one with no record
    // or no font, draws only the background.
    const uc::Cp* cp = icon->subj < 0x110000 ? uc::cpsByCode[icon->subj] : nullptr;
    if (!cp)
        return;
    auto font = fontAt(uc::DrawMethod::SAMPLE, 14, percent, *cp);
    if (!font)
        return;
    QString qtext;
    // Converting one code point at a time turns each supplementary one into a surrogate pair.
    for (char32_t code : text)
        qtext += QString::fromUcs4(&code, 1);
    drawVertical(painter, box, *font, cw ? 90 : -90, c, qtext);
}
