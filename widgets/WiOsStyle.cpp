/*
 * Shows a character or sequence as the system's fonts draw it. FontMatch finds a system font for
 * the character, the label shows the text in that font, and the title links to the font's family.
 * When no font has the character, a tofu demonstration is shown instead: either a family whose
 * missing-glyph shape has an outline draws a character it lacks, or, if no family qualifies, a box
 * is painted. The tofu family is searched for once and cached in fTofuFamily.
 */
#include "widgets/WiOsStyle.h"

#include "core/u_Qstrings.h"
#include "draw/FontMatch.h"
#include "draw/emoji.h"
#include "loc/LocDic.h"
#include "uc/UcData.h"
#include "uc/UcFonts.h"
#include "skin/Skin.h"

#include "ui_WiOsStyle.h"

#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

// Target and text go in without escaping, so text may carry markup.
QString qPopupLinkNoLoc(const QString& text, const char* target)
{
    return QStringLiteral("<a href='") + QString::fromUtf8(target) + QStringLiteral("' style='") +
           QString::fromLatin1(stylePopup()) + QStringLiteral("'>") + text + QStringLiteral("</a>");
}

QString qPopupLink(std::string_view key, const char* target)
{
    return qPopupLinkNoLoc(loc::dic.get(key).argQ(), target);
}

namespace {

// The table names Windows families; this platform may know them under other names
QFont windowsFont(std::string_view windowsFamily)
{
    // The comma-separated names from sysFamiliesFor become the font's family list, tried in order.
    auto families = QString::fromUtf8(uc::sysFamiliesFor(windowsFamily)).split(u',');
    QFont font;
    font.setFamilies(families);
    font.setPointSize(50);
    return font;
}

constexpr char32_t DOTTED_CIRCLE = 0x25CC;

// A mark is shown on a dotted circle, which the family chosen for the mark often lacks (no
// font merging: a box). The circle then comes from a family that has it, second in the list.
QFont withDottedCircle(const QFont& font, const QString& text, FontMatch& fontMatch)
{
    // Nothing changes when the text has no dotted circle or the chosen font already has one.
    if (!text.contains(QChar(DOTTED_CIRCLE)) || QFontMetrics(font).inFontUcs4(DOTTED_CIRCLE))
        return font;
    auto circleFont = fontMatch.sysFontFor(DOTTED_CIRCLE, font.pointSize());
    if (!circleFont)
        return font;
    QFont r = font;
    r.setFamilies({font.family(), circleFont->family()});
    // Font merging is switched back on for this copy only, so the circle can come from the second
    // family.
    r.setStyleStrategy(QFont::StyleStrategy(r.styleStrategy() & ~QFont::NoFontMerging));
    return r;
}

constexpr char32_t TOFU_DEMO_CODE = 0x11EE0;

QFont withFamily(const QFont& font, const QString& family)
{
    QFont r = font;
    r.setFamilies({family});
    return r;
}

// Where no family draws its missing-glyph shape, the program's own box of a missing emoji, as
// tall as the tofu font's lines
QPixmap drawnTofu(const QFont& font, double ratio, const QColor& color)
{
    // The box is square, one line height of the tofu font on each side: at ratio 2, a 60-pixel
    // line gives a 120 by 120 device-pixel map shown as 60 by 60.
    const int side = QFontMetrics(font).height();
    QPixmap pixmap(QSize(side, side) * ratio);
    pixmap.setDevicePixelRatio(ratio);
    // A transparent fill means only the box shows, not a background.
    pixmap.fill(Qt::transparent);
    {
        // The painter is scoped so that painting ends before the pixmap is returned.
        QPainter painter(&pixmap);
        EmojiPainter::drawEmojiTofu(&painter, QRect(0, 0, side, side), color);
    }
    return pixmap;
}

} // namespace

QString findTofuFamily(const QFont& tofuFont, const QStringList& families)
{
    for (auto& family : families) {
        // Each candidate is tried as the font's only family.
        const QRawFont raw = QRawFont::fromFont(withFamily(tofuFont, family));
        // Many families leave glyph 0 empty: no-font-merging text would show nothing
        if (raw.isValid() && !raw.supportsCharacter(TOFU_DEMO_CODE) &&
            !raw.pathForGlyph(0).isEmpty())
            return family;
    }
    // An empty result tells setTofu to paint the box instead of drawing text.
    return {};
}

WiOsStyle::WiOsStyle(QWidget* parent)
    : QWidget(parent), fUi(new Ui::WiOsStyle),
      // Cambria at 50 points, as the label first gets it: one font engine serves both
      fFontInvisible(uc::fontInfo[0].get(uc::FontPlace::SAMPLE, 50, {}, nullptr)),
      fFontTofu(windowsFont("Times New Roman"))
{
    // No font merging: Qt must not borrow the demo character from another family, or there would
    // be no missing glyph to show.
    fFontTofu.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferAntialias |
                                                    QFont::PreferQuality | QFont::ForceOutline));
    fUi->setupUi(this);
    fUi->lbOs->setFont(fFontInvisible);
    connect(fUi->lbOsTitle, &QLabel::linkActivated, this, &WiOsStyle::slotLinkActivated);
    setSmall(false);
}

WiOsStyle::~WiOsStyle()
{
    delete fUi;
}

void WiOsStyle::slotLinkActivated(const QString& url)
{
    auto widget = qobject_cast<QWidget*>(sender());
    // When the sender is not a widget, this widget is reported as the initiator instead.
    emit linkActivated(widget ? widget : this, url);
}

void WiOsStyle::setSmall(bool value)
{
    // The group's size is recomputed only when lbOs->setSmall returns true.
    if (fUi->lbOs->setSmall(value))
        fUi->grpOs->adjustSize();
}

void WiOsStyle::setCp(const uc::Cp& cp, FontMatch& fontMatch)
{
    charStep(cp, cp.osProxy(), fontMatch);
}

void WiOsStyle::charStep(const uc::Cp& cp, const QString& text, FontMatch& fontMatch)
{
    // No glyph or no text leads to the invisible state, not to tofu.
    if (!cp.hasGlyph() || text.isEmpty()) {
        setInvisible();
        return;
    }
    // The writing system of the character's substituted script guides the system font search.
    const auto ws = static_cast<QFontDatabase::WritingSystem>(
        uc::scriptInfo[static_cast<int>(cp.ecScriptSubstituted())].writingSystem);
    auto font = fontMatch.sysFontFor(cp, ws, 50);
    if (!font) {
        // The tofu family is chosen here because FontMatch has just searched and can widen the
        // candidates with its fonts.
        chooseTofuFamily(fontMatch);
        setTofu();
        return;
    }
    const auto family = font->family();
    // Flags looked up by family name decide the layout size and whether the label caches a pixmap.
    const auto flags = static_cast<uint8_t>(fb::getOrEmpty(family.toStdString()));
    setSmall(flags & static_cast<uint8_t>(fb::Info::SMALL_LAYOUT));
    fUi->lbOs->useCache = flags & static_cast<uint8_t>(fb::Info::PIXMAP_CACHE);
    fUi->lbOs->setFont(withDottedCircle(*font, text, fontMatch));
    fUi->lbOs->setText(text);
    // The target holds the code in decimal and the writing-system number: code 0x905 with writing
    // system 11 gives pf:2309/11.
    auto title = QStringLiteral("<a href='pf:%1/%2' style='%3'>")
                     .arg(QString::number(uint32_t(cp.code)), QString::number(int(ws)),
                          QString::fromLatin1(stylePopup()));
    // The family is escaped because the title is rich text.
    title += family.toHtmlEscaped();
    title += QStringLiteral("</a>");
    fUi->lbOsTitle->setText(title);
}

void WiOsStyle::chooseTofuFamily(const FontMatch& fontMatch)
{
    // The search runs only once; a family set earlier through setTofuFamily also stops it.
    if (fTofuFamily)
        return;
    // The tofu font's own families come first, then the family of every font FontMatch lists.
    QStringList candidates = fFontTofu.families();
    for (auto& fn : fontMatch.allFonts())
        candidates.append(fn->family);
    fTofuFamily = findTofuFamily(fFontTofu, candidates);
}

void WiOsStyle::setInvisible()
{
    fUi->lbOs->setFont(fFontInvisible);
    fUi->lbOs->setText({});
    fUi->lbOsTitle->setText(loc::textQ("Prop.Os.Invisible"));
    setSmall(true);
}

void WiOsStyle::setTofu()
{
    // Without an earlier search, only the tofu font's own families are tried.
    if (!fTofuFamily)
        fTofuFamily = findTofuFamily(fFontTofu, fFontTofu.families());
    auto label = fUi->lbOs;
    // An empty family means none draws a visible missing glyph, so the label shows a painted box
    // instead of text.
    if (fTofuFamily->isEmpty()) {
        label->setFont(fFontTofu);
        label->setPixmap(drawnTofu(fFontTofu, label->devicePixelRatioF(),
                                   label->palette().color(label->foregroundRole())));
    } else {
        label->setFont(withFamily(fFontTofu, *fTofuFamily));
        // The demo character, in a family that lacks it, shows that family's missing-glyph shape.
        label->setText(QString::fromUtf16(TOFU_DEMO));
    }
    fUi->lbOsTitle->setText(qPopupLinkNoLoc(loc::textQ("Prop.Os.Tofu"), "pt:tofu"));
    setSmall(true);
}

void WiOsStyle::setNothing()
{
    fUi->lbOs->clear();
    fUi->lbOsTitle->setText(loc::textQ("Prop.Os.Style"));
    setSmall(true);
}

void WiOsStyle::setEmptyCode(char32_t code)
{
    fUi->lbOs->setText({});
    // Only the title changes here; the label's font and size mode stay as they were.
    fUi->lbOsTitle->setText(loc::textQ(isNonChar(code) ? "Prop.Os.NonChar" : "Prop.Os.Empty"));
}

void WiOsStyle::setCustomText(std::u32string_view sequence, FontMatch& fontMatch)
{
    if (sequence.empty()) {
        setNothing();
        return;
    }
    // A first code beyond U+10FFFF is treated like a code without a record.
    auto cp = (sequence[0] < 0x110000) ? uc::cpsByCode[sequence[0]] : nullptr;
    if (!cp) {
        setEmptyCode(sequence[0]);
        return;
    }
    QString text;
    // A lone code point uses its proxy text, as setCp does, while a longer sequence is shown as
    // given.
    if (sequence.size() == 1)
        text = cp->osProxy();
    else
        text = QString::fromUcs4(sequence.data(), qsizetype(sequence.size()));
    charStep(*cp, text, fontMatch);
}

void WiOsStyle::setEmojiText(std::u32string_view sequence, FontMatch& fontMatch)
{
    if (sequence.empty()) {
        setNothing();
        return;
    }
    // Fonts of the BMP's text-default symbols rarely have colour emoji: ask for a sure emoji
    char32_t probe = (sequence[0] < 0x10000) ? U'\U0001F300' : sequence[0];
    // The font found for the probe draws the whole sequence.
    auto font = fontMatch.sysFontFor(probe, 50);
    if (!font) {
        chooseTofuFamily(fontMatch);
        setTofu();
        return;
    }
    fUi->lbOs->setFont(*font);
    fUi->lbOs->setText(QString::fromUcs4(sequence.data(), qsizetype(sequence.size())));
    // Unlike charStep, the title is the plain family name without a link, and the size mode is
    // left unchanged.
    fUi->lbOsTitle->setText(font->family().toHtmlEscaped());
}
