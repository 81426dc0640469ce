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
#include "widgets/Skin.h"
#include "widgets/WiOsStyle.h"
#include "widgets/WiSample.h"
#include "wiki/MyPages.h"

#include "ui_WiShowcase.h"

///// ShownObj, BangButton /////////////////////////////////////////////////////////////////////

std::optional<char32_t> ShownObj::digCp() const
{
    if (auto cp = maybeCp())
        return *cp;
    if (auto node = maybeNode()) {
        auto r = EmojiPainter::getCp(node->value);
        if (r.isSingle())
            return r.cp;
    }
    return std::nullopt;
}

BangButton::BangButton(QWidget* parent) : QToolButton(parent)
{
    installEventFilter(this);
}

bool BangButton::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == this && event->type() == QEvent::MouseButtonPress && !isEnabled())
        emit banged();
    return false;
}

///// WiShowcase ///////////////////////////////////////////////////////////////////////////////

WiShowcase::WiShowcase(QWidget* parent) : QWidget(parent), ui(new Ui::WiShowcase)
{
    ui->setupUi(this);
    connect(ui->wiSample, &WiSample::linkActivated, this, &WiShowcase::linkActivated);
    connect(ui->wiOsStyle, &WiOsStyle::linkActivated, this, &WiShowcase::linkActivated);
    connect(ui->lbCharCode, &QLabel::linkActivated, this, &WiShowcase::lbCharCodeLinkActivated);
    connect(ui->lbStyleHelp, &QLabel::linkActivated, this, &WiShowcase::lbStyleHelpLinkActivated);
    connect(ui->btCopy, &QPushButton::clicked, this, &WiShowcase::btCopyClicked);
    connect(ui->btCopyEx, &QPushButton::clicked, this, &WiShowcase::btCopyExClicked);

    QFontMetrics metrics(ui->btCopyEx->font());
    ui->btCopyEx->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("+000000")));
    ui->btMenu->setFixedWidth(metrics.horizontalAdvance(QStringLiteral("0000")));
    ui->btMenu->hide();

    styleRadios.setRadio(0, ui->radioStyle0);
    styleRadios.setRadio(1, ui->radioStyle1);
    connect(ui->radioStyle0, &QRadioButton::clicked, this, &WiShowcase::glyphStyleClicked);
    connect(ui->radioStyle1, &QRadioButton::clicked, this, &WiShowcase::glyphStyleClicked);
    ui->wiGlyphStyle->hide();
    ui->btCopyEx->hide();

    loc::man.add(*this);
}

WiShowcase::~WiShowcase()
{
    delete ui;
}

void WiShowcase::translateMe()
{
    loc::translateForm(this);
    ui->wiSample->translateMe();
}

void WiShowcase::switchToLib()
{
    ui->wiSample->switchToLib();
}

QToolBar* WiShowcase::toolbar()
{
    if (!fToolbar) {
        fToolbar = new QToolBar(ui->layToolbar->parentWidget());
        ui->layToolbar->addWidget(fToolbar);
    }
    return fToolbar;
}

void WiShowcase::setupGlyphStyle(const uc::Cp& cp)
{
    const auto channel = cp.ecStyleChannel();
    const auto& info = uc::glyphStyleChannelInfo[static_cast<int>(channel)];
    if (info.nSettings <= 0) {
        ui->wiGlyphStyle->hide();
        currentChannel = uc::EcGlyphStyleChannel::NONE;
        return;
    }
    QFont normalFont = ui->wiGlyphStyle->font();
    QFont struckFont = normalFont;
    struckFont.setStrikeOut(true);
    // Only as many settings as there are radios
    const unsigned n = std::min<unsigned>(info.nSettings, styleRadios.size());
    std::string key;
    for (unsigned i = 0; i < n; ++i) {
        key = "GlyphVar.";
        key += info.id;
        key += '.';
        key += char('0' + i);
        auto radio = styleRadios.buttonAt(i);
        radio->setText(loc::dic.get(key).argQ());
        const bool hasVariant = cp.flags.numeric() & (uint16_t(uc::Cfg::STYLE_0) << i);
        radio->setFont(hasVariant ? normalFont : struckFont);
    }
    currentChannel = channel;
    auto target = "pgs:" + std::to_string(static_cast<int>(channel));
    ui->lbStyleHelp->setText(qPopupLinkNoLoc(QStringLiteral("&nbsp;?&nbsp;"), target.c_str()));
    ui->wiGlyphStyle->show();
}

void WiShowcase::set(char32_t code, const EgypChecker& checker, QTextBrowser* viewer,
                     FontMatch& fontMatch, const uc::GlyphStyleSets& sets)
{
    shownObj.value = code;
    const uc::Cp* cp = (code < 0x110000) ? uc::cpsByCode[code] : nullptr;
    ui->btCopy->setEnabled(true);

    auto text = codetext::copyableCode(code);
    if (hasBacklink) {
        auto& font = uc::fontInfo[32]; // DejaVu Serif has the arrow
        auto families = font.familiesComma();
        loc::Fmt<char> link(" <a href='gc:{1}' style='{2}; font-family:{3}'>↪</a>");
        link(str::toU8(codetext::hex4(code)))(styleBigInet())(str::toU8(families));
        text += link.q();
    }
    ui->lbCharCode->setText(text);

    if (cp) {
        if (cp->isMark()) {
            ui->btCopyEx->setText(QStringLiteral("+25CC"));
            ui->btCopyEx->show();
        } else if (cp->flags.have(uc::Cfg::VS15_EMOJI)) {
            ui->btCopyEx->setText(QStringLiteral("+VS16"));
            ui->btCopyEx->show();
        } else {
            ui->btCopyEx->hide();
        }
        ui->wiOsStyle->setCp(*cp, fontMatch);
        setupGlyphStyle(*cp);
    } else {
        ui->wiOsStyle->setEmptyCode(code);
        ui->btCopyEx->hide();
        ui->wiGlyphStyle->hide();
        currentChannel = uc::EcGlyphStyleChannel::NONE;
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
    if (shownObj.maybeNode())
        return;
    if (auto code = shownObj.maybeCp(); code && *code < 0x110000) {
        if (auto cp = uc::cpsByCode[*code]) {
            ui->wiSample->showCp(*cp, uc::EmojiDraw::MOSTLY_GRAPHIC, sets, false);
            styleRadios.set(sets[currentChannel]);
            return;
        }
    }
    ui->wiSample->showNothing();
}

void WiShowcase::set(const uc::LibNode& node, const EgypChecker& checker, QTextBrowser* viewer,
                     FontMatch& fontMatch)
{
    shownObj.value = &node;
    ui->wiGlyphStyle->hide();
    ui->btCopyEx->hide();
    const bool isEmoji = node.flags.have(uc::Lfg::GRAPHIC_EMOJI);
    if (!node.value.empty()) {
        const auto mode = node.emojiDraw();
        if ((node.value.size() > 1 && mode != uc::EmojiDraw::TEXT) || isEmoji) {
            ui->wiSample->showEmoji(node.value, isEmoji);
        } else {
            auto first = node.value[0];
            auto cp = (first < 0x110000) ? uc::cpsByCode[first] : nullptr;
            if (cp)
                ui->wiSample->showCp(*cp, mode, uc::GlyphStyleSets::EMPTY, false);
            else
                ui->wiSample->showNothing();
        }
        if (isEmoji)
            ui->wiOsStyle->setEmojiText(node.value, fontMatch);
        else
            ui->wiOsStyle->setCustomText(node.value, fontMatch);

        char full[150];
        uc::sprintPlus(full, std::size(full), node.value);
        std::string shown;
        if (node.value.size() > 2) {
            shown = codetext::hex4(node.value[0]).toStdString() + "+…";
        } else {
            shown = full;
        }
        if (shown.empty()) {
            ui->lbCharCode->clear();
        } else {
            QString text = QStringLiteral("U+");
            mywiki::appendCopyableHt(
                text, full,
                std::u8string_view(reinterpret_cast<const char8_t*>(shown.data()), shown.size()),
                codetext::COPY_STYLE_CLASS);
            ui->lbCharCode->setText(text);
        }
        ui->btCopy->setEnabled(true);
    } else {
        ui->wiSample->showNothing();
        ui->lbCharCode->clear();
        ui->btCopy->setEnabled(false);
        ui->wiOsStyle->setNothing();
        ui->wiGlyphStyle->hide();
        currentChannel = uc::EcGlyphStyleChannel::NONE;
    }
    if (favsAction)
        reenableFavs();

    if (viewer) {
        QString html;
        if (!node.value.empty()) {
            html = mywiki::buildHtml(node, uc::libNodes[node.iParent], checker);
        } else {
            html = mywiki::buildLibFolderHtml(
                node, palette().color(QPalette::Disabled, QPalette::WindowText));
        }
        viewer->setText(html);
    }
}

void WiShowcase::reset()
{
    ui->wiSample->showNothing();
    ui->lbCharCode->clear();
    ui->btCopy->setEnabled(false);
    ui->wiOsStyle->setNothing();
    ui->wiGlyphStyle->hide();
    currentChannel = uc::EcGlyphStyleChannel::NONE;
}

void WiShowcase::copyShown(uc::CopiedChannel channel, QWidget* initiator)
{
    if (auto code = shownObj.maybeCp()) {
        uc::copyCp(*code, channel);
        emit copiedPopped(initiator);
    } else if (auto node = shownObj.maybeNode()) {
        if (uc::copyNode(*node))
            emit copiedPopped(initiator);
    }
}

void WiShowcase::btCopyClicked()
{
    copyShown(uc::CopiedChannel::CHAR, ui->btCopy);
}

void WiShowcase::btCopyExClicked()
{
    copyShown(uc::CopiedChannel::SAMPLE, ui->btCopyEx);
}

void WiShowcase::lbCharCodeLinkActivated(const QString& link)
{
    emit linkActivated(ui->lbCharCode, link);
}

void WiShowcase::lbStyleHelpLinkActivated(const QString& link)
{
    emit linkActivated(ui->lbStyleHelp, link);
}

void WiShowcase::glyphStyleClicked()
{
    emit glyphStyleChanged(currentChannel, styleRadios.get(0));
}

void WiShowcase::syncGlyphStyle(const uc::GlyphStyleSets& sets, uc::EcGlyphStyleChannel channel)
{
    if (channel == uc::EcGlyphStyleChannel::NONE || channel != currentChannel)
        return;
    styleRadios.set(sets[channel]);
    redrawSampleChar(sets);
}

void WiShowcase::reenableFavs()
{
    if (!favsAction)
        return;
    auto c = shownObj.digCp();
    if (!c) {
        favsAction->setEnabled(false);
        favsAction->setChecked(false);
        return;
    }
    const bool enabled = *c < 0x110000 && uc::cpsByCode[*c];
    favsAction->setEnabled(enabled);
    favsAction->setChecked(enabled && favsSet && favsSet->contains(*c));
}
