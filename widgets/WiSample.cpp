/*
 * Fills the sample area according to a code point's draw method. The sample goes either to a label
 * page, as text in the font chosen through the character's font record, or to the custom-draw
 * page, which has its own routine for each method. drawWithQt returns the font record only when
 * that font asks for a graphic sample, and the caller then draws the sample on the custom page.
 * The head label switches between a title and a library link; fHeadMode skips repeated title
 * writes until translateMe resets it. fLastFont remembers the font last put on the label page, so
 * setQtFont switches pages only when that font changes.
 */
#include "widgets/WiSample.h"

#include <QPalette>

#include "core/u_Qstrings.h"
#include "draw/WiCustomDraw.h"
#include "draw/emoji.h"
#include "draw/routines.h"
#include "loc/LocDic.h"
#include "uc/UcFonts.h"
#include "widgets/CodeText.h"
#include "skin/Skin.h"

#include "ui_WiSample.h"

WiSample::WiSample(QWidget* parent) : QWidget(parent), fUi(new Ui::WiSample)
{
    fUi->setupUi(this);
    fUi->pageSampleCustom->init();
    connect(fUi->lbSampleTitle, &QLabel::linkActivated, this, &WiSample::labelLinkActivated);
}

WiSample::~WiSample()
{
    delete fUi;
}

void WiSample::labelLinkActivated(const QString& link)
{
    emit linkActivated(qobject_cast<QWidget*>(sender()), link);
}

void WiSample::translateMe()
{
    // The texts are cached, and resetting fHeadMode makes the next headToTitle write the new
    // title.
    fTitleText = loc::dic.get("Sample.Sample").argQ();
    fToLibText = loc::dic.get("Sample.ToLib").argQ();
    fHeadMode = 0;
}

void WiSample::hideHead()
{
    fUi->lbSampleTitle->hide();
}

void WiSample::headToTitle()
{
    // When the title is already shown, the redundant setText is skipped.
    if (fHeadMode == 1)
        return;
    fHeadMode = 1;
    fUi->lbSampleTitle->setText(fTitleText);
}

void WiSample::headToLib(char32_t code)
{
    // The link is always rewritten because it depends on the code; mode 2 lets a later headToTitle
    // write the title again.
    fHeadMode = 2;
    auto text = QStringLiteral("<a href='glc:%1' style='%2'>")
                    .arg(codetext::hex4(code), QString::fromLatin1(styleInet()));
    text += fToLibText;
    text += QStringLiteral("</a>");
    fUi->lbSampleTitle->setText(text);
}

void WiSample::clearSample()
{
    fUi->lbSample->clear();
    fUi->lbSample->setStyleSheet({});
    // A null fLastFont makes the next setQtFont with any non-null font switch back to the label
    // page.
    fUi->lbSample->setFont(QFont());
    fLastFont = nullptr;
}

void WiSample::showNothing()
{
    fUi->stackSample->setCurrentWidget(fUi->pageSampleQt);
    fUi->lbSample->setText({});
    headToTitle();
}

void WiSample::showCustom()
{
    fUi->stackSample->setCurrentWidget(fUi->pageSampleCustom);
}

namespace {

Flags<uc::FontGetFg> tofuFlags(const uc::Cp& cp)
{
    // Characters flagged NO_SYSTEM_FONT request KNOWN_TOFU from the font getter; all others pass
    // no flags.
    return cp.flags.have(uc::Cfg::NO_SYSTEM_FONT) ? Flags<uc::FontGetFg>(uc::FontGetFg::KNOWN_TOFU)
                                                  : Flags<uc::FontGetFg>();
}

} // namespace

void WiSample::setQtFont(const uc::Font* font, const QFont& qfont)
{
    fUi->lbSample->setFont(qfont);
    // The label only gets a space here; callers then show the custom page on top.
    fUi->lbSample->setText(QStringLiteral(" "));
    if (font != fLastFont) {
        fUi->stackSample->setCurrentWidget(fUi->pageSampleQt);
        fLastFont = font;
    }
}

const uc::Font* WiSample::drawWithQt(const uc::Cp& cp, uc::EmojiDraw emojiMode,
                                     const uc::GlyphStyleSets& sets, bool isGraphicAllowed)
{
    // The custom page is reset to its normal state before either branch runs.
    fUi->pageSampleCustom->setNormal();
    auto font = cp.font(match::Normal::INST);
    if (font) {
        fUi->lbSample->setFont(font->get(uc::FontPlace::SAMPLE, 50, tofuFlags(cp), &cp));
        // A graphic-sample font leaves the label empty and returns its record, so the caller draws
        // on the custom page.
        if (isGraphicAllowed && font->flags.have(uc::Ffg::GRAPHIC_SAMPLE)) {
            clearSample();
            return font;
        }
    } else {
        clearSample();
    }
    // Otherwise the proxy text and its style sheet go into the label on the label page, and null
    // is returned.
    fUi->stackSample->setCurrentWidget(fUi->pageSampleQt);
    fLastFont = font;
    auto proxy = cp.sampleProxy(uc::ProxyType::DRAW, emojiMode, sets);
    fUi->lbSample->setStyleSheet(proxy.styleSheet.toQ());
    fUi->lbSample->setText(proxy.text);
    return nullptr;
}

QFont WiSample::briefFont(const uc::Cp& cp)
{
    auto font = cp.font(match::Normal::INST);
    // KNOWN_TOFU is passed for every character here, unlike the tofuFlags used elsewhere.
    QFont q = font ? font->get(uc::FontPlace::SAMPLE, 50, uc::FontGetFg::KNOWN_TOFU, &cp) : QFont();
    // Either way, the QFont is returned for the caller's custom drawing.
    if (font && font->flags.have(uc::Ffg::GRAPHIC_SAMPLE)) {
        clearSample();
    } else {
        setQtFont(font, q);
    }
    return q;
}

void WiSample::abbreviationFont(const uc::Cp& cp)
{
    auto block = uc::blockOf(cp.code);
    const uc::Font* font = nullptr;
    // Only blocks flagged SHOW_ABBR_FONT take the main font; otherwise the label is cleared and
    // the custom page draws alone.
    if (block && block->flags.have(uc::Bfg::SHOW_ABBR_FONT))
        font = cp.font(match::MainFont::INST);
    if (font) {
        setQtFont(font, font->get(uc::FontPlace::SAMPLE, 50, tofuFlags(cp), &cp));
    } else {
        clearSample();
    }
}

void WiSample::showCp(const uc::Cp& cp, uc::EmojiDraw emojiMode, const uc::GlyphStyleSets& sets,
                      bool keepTitle)
{
    // A space is drawn as a frame; its text colour is faint, but the Ogham space mark is visible
    if (cp.ecCategory == uc::EcCategory::Zs && cp.ecScript != uc::EcScript::Ogam) {
        auto palette = this->palette();
        QColor colour = palette.color(QPalette::WindowText);
        // An alpha of 70 out of 255 keeps about 27 percent of the text colour's opacity.
        colour.setAlpha(70);
        palette.setBrush(QPalette::All, QPalette::WindowText, colour);
        fUi->lbSample->setPalette(palette);
    } else {
        // Other characters get the widget's own palette back, undoing the faint colour left by an
        // earlier space.
        fUi->lbSample->setPalette(palette());
    }

    auto* custom = fUi->pageSampleCustom;
    const char32_t code = cp.code;
    const auto method = cp.drawMethod(emojiMode, sets);
    switch (method) {
    case uc::DrawMethod::SAMPLE:
        // Outside the library, a SAMPLE character flagged VS15_EMOJI is drawn over its emoji on
        // the custom page, and the head links to the library.
        if (!fIsLib && cp.flags.have(uc::Cfg::VS15_EMOJI)) {
            showCustom();
            custom->setCharOverEmoji(code);
            headToLib(code);
            return;
        }
        // Every other SAMPLE character takes the MARCHEN path.
        [[fallthrough]];
    case uc::DrawMethod::MARCHEN:
        // The result is non-null only for a graphic sample, which is then drawn on the custom page
        // with the same proxy the label would have received.
        if (auto font = drawWithQt(cp, emojiMode, sets, true)) {
            auto proxy = cp.sampleProxy(uc::ProxyType::DRAW, emojiMode, sets);
            showCustom();
            custom->setGraphicSample(font->get(uc::FontPlace::SAMPLE, 50, tofuFlags(cp), &cp),
                                     proxy);
        }
        break;
    case uc::DrawMethod::SPACE:
    case uc::DrawMethod::SPACE_FRAMED: {
        auto q = briefFont(cp);
        showCustom();
        if (method == uc::DrawMethod::SPACE)
            custom->setSpace(q, code);
        else
            custom->setSpaceFramed(q, code);
    } break;
    case uc::DrawMethod::SAMPLED_CONTROL:
    case uc::DrawMethod::VERTICAL_CW:
    case uc::DrawMethod::VERTICAL_CCW: {
        auto q = briefFont(cp);
        // These proxies ignore the glyph style settings.
        auto proxy = cp.sampleProxy(uc::ProxyType::DRAW, emojiMode, uc::GlyphStyleSets::EMPTY);
        showCustom();
        if (method == uc::DrawMethod::SAMPLED_CONTROL)
            custom->setSampledControl(q, proxy);
        else
            custom->setVertical(q, proxy, (method == uc::DrawMethod::VERTICAL_CW) ? 90 : -90);
    } break;
    case uc::DrawMethod::VIRTUAL_VIRAMA:
        abbreviationFont(cp);
        showCustom();
        custom->setVirtualVirama(code);
        break;
    case uc::DrawMethod::ABBREVIATION:
        abbreviationFont(cp);
        showCustom();
        custom->setAbbreviation(cp.abbrev());
        break;
    case uc::DrawMethod::CUSTOM_CONTROL:
        abbreviationFont(cp);
        showCustom();
        custom->setCustomControl(code);
        break;
    case uc::DrawMethod::SVG_EMOJI:
        // The label is emptied, so only the custom page shows the emoji.
        clearSample();
        showCustom();
        custom->setEmoji(code);
        if (keepTitle)
            headToTitle();
        else
            headToLib(code);
        return;
    // Other methods return with the sample and head as they were; only the palette has changed.
    default:
        return;
    }
    // Each method that breaks out of the switch ends with the title.
    headToTitle();
}

void WiSample::showEmoji(std::u32string_view sequence, bool isEmojiNode)
{
    // A named or variation sequence of text characters has no picture: Qt draws it as text
    // in the font of its first character
    if (!isEmojiNode && !EmojiPainter::getCp(sequence).isSingle() && !hasEmojiPicture(sequence)) {
        if (auto cp = uc::cpsByCode[sequence[0]]) {
            // The label keeps the first character's font from drawWithQt, and the whole sequence
            // then replaces its proxy text.
            drawWithQt(*cp, uc::EmojiDraw::CONSERVATIVE, uc::GlyphStyleSets::EMPTY, false);
            QString text;
            str::append(text, sequence);
            fUi->lbSample->setText(text);
            headToTitle();
            return;
        }
    }
    // Sequences whose first character has no record also come here, to the custom emoji drawing.
    showCustom();
    fUi->pageSampleCustom->setEmoji(sequence);
    auto single = EmojiPainter::getCp(sequence);
    // Only a sequence that stands for a single code point, outside emoji nodes, links to that
    // character in the library.
    if (!isEmojiNode && single.isSingle()) {
        headToLib(single.cp);
    } else {
        headToTitle();
    }
}
