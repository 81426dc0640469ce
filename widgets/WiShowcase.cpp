/*
 * Shows one object at a time, a code point or a library node, held in fShownObj. Each set overload
 * rebuilds every part of the panel from that object: the large sample, the system-font view, the
 * code label, the copy buttons, the favourites action and, when given, the description viewer.
 * setupGlyphStyle records fCurrentChannel. redrawSampleChar, syncGlyphStyle and glyphStyleClicked
 * all read it, so the code-point set must call it before redrawing the sample. Copy buttons go
 * through copyShown, and label links are re-emitted as linkActivated with the label as initiator.
 */
#include "widgets/WiShowcase.h"

#include <QAction>
#include <QFontMetrics>
#include <QMouseEvent>
#include <QTextBrowser>
#include <QToolBar>

#include "core/u_Qstrings.h"
#include "draw/FontMatch.h"
#include "draw/emoji.h"
#include "loc/LocDic.h"
#include "loc/LocFmt.h"
#include "uc/UcFonts.h"
#include "uc/UcTables.h"
#include "widgets/CodeText.h"
#include "skin/Skin.h"
#include "widgets/WiOsStyle.h"
#include "widgets/WiSample.h"
#include "wiki/MyPages.h"

#include "ui_WiShowcase.h"

///// ShownObj, BangButton /////////////////////////////////////////////////////////////////////

std::optional<char32_t> ShownObj::digCp() const
{
    // A bare code point is returned as it is, even without a record in cpsByCode. A node gives one
    // only when EmojiPainter::getCp finds that its sequence is a single code point.
    if (auto cp = maybeCp())
        return *cp;
    if (auto node = maybeNode()) {
        auto r = EmojiPainter::getCp(node->value);
        if (r.isSingle())
            return r.cp;
    }
    // The empty state, or a node whose sequence is more than one code point.
    return std::nullopt;
}

BangButton::BangButton(QWidget* parent) : QToolButton(parent)
{
    // The button filters its own events, so it sees a press before QWidget's own event handling,
    // which ignores mouse input on a disabled widget.
    installEventFilter(this);
}

bool BangButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::MouseButtonPress && !isEnabled())
        emit banged();
    // Returning false lets every event go on unchanged, enabled or not.
    return false;
}

///// WiShowcase ///////////////////////////////////////////////////////////////////////////////

WiShowcase::WiShowcase(QWidget* parent) : QWidget(parent), fUi(new Ui::WiShowcase)
{
    fUi->setupUi(this);
    connect(fUi->wiSample, &WiSample::linkActivated, this, &WiShowcase::linkActivated);
    connect(fUi->wiOsStyle, &WiOsStyle::linkActivated, this, &WiShowcase::linkActivated);
    connect(fUi->lbCharCode, &QLabel::linkActivated, this, &WiShowcase::lbCharCodeLinkActivated);
    connect(fUi->lbStyleHelp, &QLabel::linkActivated, this, &WiShowcase::lbStyleHelpLinkActivated);
    connect(fUi->btCopy, &QPushButton::clicked, this, &WiShowcase::btCopyClicked);
    connect(fUi->btCopyEx, &QPushButton::clicked, this, &WiShowcase::btCopyExClicked);

    // Fixed widths measured on sample text, so later setText calls in set() do not resize the
    // buttons.
    QFontMetrics metrics(fUi->btCopyEx->font());
    fUi->btCopyEx->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("+000000")));
    fUi->btMenu->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("0000")));
    fUi->btMenu->hide();

    fStyleRadios.setRadio(0, fUi->radioStyle0);
    fStyleRadios.setRadio(1, fUi->radioStyle1);
    connect(fUi->radioStyle0, &QRadioButton::clicked, this, &WiShowcase::glyphStyleClicked);
    connect(fUi->radioStyle1, &QRadioButton::clicked, this, &WiShowcase::glyphStyleClicked);
    fUi->wiGlyphStyle->hide();
    fUi->btCopyEx->hide();

    // Registers the form with loc::man; translateMe below retranslates it.
    loc::man.add(*this);
}

WiShowcase::~WiShowcase()
{
    delete fUi;
}

void WiShowcase::translateMe()
{
    loc::translateForm(this);
    fUi->wiSample->translateMe();
}

void WiShowcase::switchToLib()
{
    fUi->wiSample->switchToLib();
}

QToolBar* WiShowcase::toolbar()
{
    if (!fToolbar) {
        // Created on the first request only, then reused; it is parented to the widget that owns
        // layToolbar.
        fToolbar = new QToolBar(fUi->layToolbar->parentWidget());
        fUi->layToolbar->addWidget(fToolbar);
    }
    return fToolbar;
}

void WiShowcase::setupGlyphStyle(const uc::Cp& cp)
{
    const auto channel = cp.ecStyleChannel();
    // The channel's numeric value indexes the info table.
    const auto& info = uc::glyphStyleChannelInfo[static_cast<int>(channel)];
    // A channel whose only other setting the fonts cannot draw has nothing to offer
    if (info.nSettings <= 0 || (info.nSettings == 2 && !uc::isGlyphStyleOffered(channel, 1))) {
        fUi->wiGlyphStyle->hide();
        fCurrentChannel = uc::EcGlyphStyleChannel::NONE;
        return;
    }
    QFont normalFont = fUi->wiGlyphStyle->font();
    QFont struckFont = normalFont;
    // The struck font marks settings for which this code point has no variant.
    struckFont.setStrikeOut(true);
    // Only as many settings as there are radios
    const unsigned n = std::min<unsigned>(info.nSettings, fStyleRadios.size());
    std::string key;
    for (unsigned i = 0; i < n; ++i) {
        key = "GlyphVar.";
        key += info.id;
        key += '.';
        // Builds keys such as "GlyphVar.<id>.0" and "GlyphVar.<id>.1"; a single digit is enough
        // while n stays below ten.
        key += char('0' + i);
        auto radio = fStyleRadios.buttonAt(i);
        radio->setText(loc::dic.get(key).argQ());
        // Bit i above STYLE_0 tells whether variant i exists; for i = 1 it tests STYLE_0 << 1.
        const bool hasVariant = cp.flags.numeric() & (uint16_t(uc::Cfg::STYLE_0) << i);
        radio->setFont(hasVariant ? normalFont : struckFont);
        // Enabling depends only on the fonts, so a radio can be enabled yet struck out for this
        // code point.
        radio->setEnabled(uc::isGlyphStyleOffered(channel, i));
    }
    // Recorded only after the radios are filled; the radio slot reports its choice under this
    // channel.
    fCurrentChannel = channel;
    // The help link is "pgs:" plus the channel number, for example "pgs:1".
    auto target = "pgs:" + std::to_string(static_cast<int>(channel));
    fUi->lbStyleHelp->setText(qPopupLinkNoLoc(QStringLiteral("&nbsp;?&nbsp;"), target.c_str()));
    fUi->wiGlyphStyle->show();
}

void WiShowcase::set(char32_t code, const EgypChecker& checker, QTextBrowser* viewer,
                     FontMatch& fontMatch, const uc::GlyphStyleSets& sets)
{
    fShownObj.value = code;
    // cpsByCode is read only below 0x110000. Above that, or for a code without a record, cp is
    // null.
    const uc::Cp* cp = (code < 0x110000) ? uc::cpsByCode[code] : nullptr;
    fUi->btCopy->setEnabled(true);

    auto text = codetext::copyableCode(code);
    // The backlink is a "gc:" link with the hex code, drawn in DejaVu Serif's families for the
    // arrow glyph.
    if (hasBacklink) {
        auto& font = uc::fontOf(uc::efont::DEJAVU_SERIF); // it has the arrow
        auto families = font.familiesComma();
        loc::Fmt<char> link(" <a href='gc:{1}' style='{2}; font-family:{3}'>↪</a>");
        link(str::toU8(codetext::hex4(code)))(styleBigInet())(str::toU8(families));
        text += link.q();
    }
    fUi->lbCharCode->setText(text);

    if (cp) {
        // Marks offer a copy with U+25CC, and VS15_EMOJI characters a copy with VS16. btCopyEx
        // copies through CopiedChannel::SAMPLE.
        if (cp->isMark()) {
            fUi->btCopyEx->setText(QStringLiteral("+25CC"));
            fUi->btCopyEx->show();
        } else if (cp->flags.have(uc::Cfg::VS15_EMOJI)) {
            fUi->btCopyEx->setText(QStringLiteral("+VS16"));
            fUi->btCopyEx->show();
        } else {
            fUi->btCopyEx->hide();
        }
        fUi->wiOsStyle->setCp(*cp, fontMatch);
        // Must precede redrawSampleChar below, which reads the channel set here.
        setupGlyphStyle(*cp);
    } else {
        fUi->wiOsStyle->setEmptyCode(code);
        fUi->btCopyEx->hide();
        fUi->wiGlyphStyle->hide();
        // Without a record there is no glyph-style channel.
        fCurrentChannel = uc::EcGlyphStyleChannel::NONE;
    }
    if (favsAction)
        reenableFavs();
    redrawSampleChar(sets);

    if (viewer) {
        QString html;
        if (cp) {
            html = mywiki::buildHtml(*cp, checker, mywiki::HtmlVariant::DFLT);
        } else if (isNonChar(code)) {
            html = mywiki::buildNonCharHtml(code);
        } else {
            html = mywiki::buildVacantCpHtml(
                code, palette().color(QPalette::Disabled, QPalette::WindowText));
        }
        viewer->setText(html);
    }
}

void WiShowcase::redrawSampleChar(const uc::GlyphStyleSets& sets)
{
    // A node draws its own sample in set(node), and glyph-style sets do not apply to it.
    if (fShownObj.maybeNode())
        return;
    if (auto code = fShownObj.maybeCp(); code && *code < 0x110000) {
        if (auto cp = uc::cpsByCode[*code]) {
            fUi->wiSample->showCp(*cp, uc::EmojiDraw::MOSTLY_GRAPHIC, sets, false);
            // The radios follow the setting stored for the current channel.
            fStyleRadios.set(sets[fCurrentChannel]);
            return;
        }
    }
    // Codes out of range or without a record, and the empty state.
    fUi->wiSample->showNothing();
}

void WiShowcase::set(const uc::LibNode& node, const EgypChecker& checker, QTextBrowser* viewer,
                     FontMatch& fontMatch)
{
    fShownObj.value = &node;
    // Library nodes never show glyph-style radios or the extra copy button.
    fUi->wiGlyphStyle->hide();
    fUi->btCopyEx->hide();
    const bool isEmoji = node.flags.have(uc::Lfg::GRAPHIC_EMOJI);
    if (!node.value.empty()) {
        const auto mode = node.emojiDraw();
        // Emoji drawing is used for a flagged graphic emoji, or for a multi-code-point sequence
        // not drawn as text. Otherwise only the first code point is shown, with no glyph style.
        if ((node.value.size() > 1 && mode != uc::EmojiDraw::TEXT) || isEmoji) {
            fUi->wiSample->showEmoji(node.value, isEmoji);
        } else {
            auto first = node.value[0];
            auto cp = (first < 0x110000) ? uc::cpsByCode[first] : nullptr;
            if (cp)
                fUi->wiSample->showCp(*cp, mode, uc::GlyphStyleSets::EMPTY, false);
            else
                fUi->wiSample->showNothing();
        }
        if (isEmoji)
            fUi->wiOsStyle->setEmojiText(node.value, fontMatch);
        else
            fUi->wiOsStyle->setCustomText(node.value, fontMatch);

        char full[150];
        uc::sprintPlus(full, std::size(full), node.value);
        std::string shown;
        // For more than two code points the label shows the first code and "+…", but the copy
        // target stays the full "+"-joined text.
        if (node.value.size() > 2) {
            shown = codetext::hex4(node.value[0]).toStdString() + "+…";
        } else {
            shown = full;
        }
        // Empty only when sprintPlus wrote nothing.
        if (shown.empty()) {
            fUi->lbCharCode->clear();
        } else {
            QString text = QStringLiteral("U+");
            mywiki::appendCopyableHt(
                text, full,
                std::u8string_view(reinterpret_cast<const char8_t*>(shown.data()), shown.size()),
                codetext::COPY_STYLE_CLASS);
            fUi->lbCharCode->setText(text);
        }
        fUi->btCopy->setEnabled(true);
    } else {
        // An empty value is a folder: reset clears the sample, the label and copying, and the
        // folder description is still built below.
        reset();
    }
    if (favsAction)
        reenableFavs();

    if (viewer) {
        QString html;
        if (!node.value.empty()) {
            // The description also gets the parent node, found through iParent.
            html = mywiki::buildHtml(node, uc::libNodes[node.iParent], checker);
        } else {
            html = mywiki::buildLibFolderHtml(
                node, palette().color(QPalette::Disabled, QPalette::WindowText));
        }
        viewer->setText(html);
    }
}

// Leaves fShownObj as it is; only the visible parts and the channel are cleared.
void WiShowcase::reset()
{
    fUi->wiSample->showNothing();
    fUi->lbCharCode->clear();
    fUi->btCopy->setEnabled(false);
    fUi->wiOsStyle->setNothing();
    fUi->wiGlyphStyle->hide();
    fCurrentChannel = uc::EcGlyphStyleChannel::NONE;
}

void WiShowcase::copyShown(uc::CopiedChannel channel, QWidget* initiator)
{
    // A code point is copied through the requested channel and always pops the notice. A node
    // ignores the channel and pops only when copyNode reports success.
    if (auto code = fShownObj.maybeCp()) {
        uc::copyCp(*code, channel);
        emit copiedPopped(initiator);
    } else if (auto node = fShownObj.maybeNode()) {
        if (uc::copyNode(*node))
            emit copiedPopped(initiator);
    }
}

void WiShowcase::btCopyClicked()
{
    copyShown(uc::CopiedChannel::CHAR, fUi->btCopy);
}

void WiShowcase::btCopyExClicked()
{
    copyShown(uc::CopiedChannel::SAMPLE, fUi->btCopyEx);
}

void WiShowcase::lbCharCodeLinkActivated(const QString& link)
{
    emit linkActivated(fUi->lbCharCode, link);
}

void WiShowcase::lbStyleHelpLinkActivated(const QString& link)
{
    emit linkActivated(fUi->lbStyleHelp, link);
}

void WiShowcase::glyphStyleClicked()
{
    emit glyphStyleChanged(fCurrentChannel, fStyleRadios.get(0));
}

void WiShowcase::syncGlyphStyle(const uc::GlyphStyleSets& sets, uc::EcGlyphStyleChannel channel)
{
    // Changes to other channels, or to none, are ignored; a matching one updates the radios and
    // redraws the sample.
    if (channel == uc::EcGlyphStyleChannel::NONE || channel != fCurrentChannel)
        return;
    fStyleRadios.set(sets[channel]);
    redrawSampleChar(sets);
}

void WiShowcase::reenableFavs()
{
    if (!favsAction)
        return;
    auto c = fShownObj.digCp();
    if (!c) {
        favsAction->setEnabled(false);
        favsAction->setChecked(false);
        return;
    }
    // Only a code point with a record can be a favourite; it is checked when favsSet exists and
    // contains it.
    const bool enabled = *c < 0x110000 && uc::cpsByCode[*c];
    favsAction->setEnabled(enabled);
    favsAction->setChecked(enabled && favsSet && favsSet->contains(*c));
}
