/*
 * Builds two popups. FmPopup is a word-wrapped ClickableLabel in the given background and border
 * colours. FmPopupChar loads a designer form, and setCp fills it with the sample, the copyable
 * code, action links and the character's popup HTML. A click on a text label hides either popup.
 * The setters return the popup itself, so calls can be chained.
 */
#include "widgets/FmPopup.h"

#include <QVBoxLayout>

#include "loc/LocDic.h"
#include "loc/LocFmt.h"
#include "widgets/CodeText.h"
#include "skin/Skin.h"
#include "widgets/WiSample.h"
#include "wiki/MyPages.h"
#include "wiki/WikiHistory.h"

#include "ui_FmPopupChar.h"

///// FmPopup //////////////////////////////////////////////////////////////////////////////////

FmPopup::FmPopup(QWidget* owner, pop::ClickMemory& memory, const char* bgColour,
                 const char* borderColour)
    : WiPopup(owner, memory)
{
    fLayout = new QVBoxLayout(this);
    fLayout->setContentsMargins(0, 0, 0, 0);
    // The placeholder text stands until setText replaces it.
    fLabel = new ClickableLabel(QStringLiteral("[QLabel]"), this);
    fLabel->setWordWrap(true);
    fLayout->addWidget(fLabel);
    // Both colours are inserted as given, as CSS values in the label's style sheet.
    fLabel->setStyleSheet(
        QStringLiteral("QLabel { background-color: %1; padding: 10px; border: 1px solid %2 }")
            .arg(QString::fromLatin1(bgColour), QString::fromLatin1(borderColour)));
    connect(fLabel, &ClickableLabel::clicked, this, &QWidget::hide);
}

FmPopup& FmPopup::setText(const QString& html)
{
    fLabel->setText(html);
    return *this;
}

void FmPopup::deselectLink()
{
    // Selecting zero characters from position 0 leaves nothing selected.
    fLabel->setSelection(0, 0);
}

void FmPopup::mySetFocus()
{
    fLabel->setFocus(Qt::OtherFocusReason);
}

///// FmPopupChar //////////////////////////////////////////////////////////////////////////////

FmPopupChar::FmPopupChar(QWidget* owner, pop::ClickMemory& memory)
    : WiPopup(owner, memory), fUi(new Ui::FmPopupChar)
{
    fUi->setupUi(this);
    fUi->wiSample->hideHead();
    // The #wiBg selector keeps the background and border on that widget alone, not on its
    // children.
    fUi->wiBg->setStyleSheet(QStringLiteral("#wiBg { background-color: ") +
                             QString::fromLatin1(cnameBgPopup()) +
                             QStringLiteral("; border: 1px solid ") +
                             QString::fromLatin1(cnameBorderPopup()) + QStringLiteral("; }"));
    connect(fUi->lbCode, &ClickableLabel::clicked, this, &QWidget::hide);
    connect(fUi->lbText, &ClickableLabel::clicked, this, &QWidget::hide);
}

FmPopupChar::~FmPopupChar()
{
    delete fUi;
}

ClickableLabel* FmPopupChar::lbText() const
{
    return fUi->lbText;
}
ClickableLabel* FmPopupChar::lbCode() const
{
    return fUi->lbCode;
}
QLabel* FmPopupChar::lbToBlocks() const
{
    return fUi->lbToBlocks;
}
QLabel* FmPopupChar::lbCopy() const
{
    return fUi->lbCopy;
}
QLabel* FmPopupChar::lbCopyVs16() const
{
    return fUi->lbCopyVs16;
}

void FmPopupChar::adjustSize()
{
    // The inner widgets are sized first, so the popup's own adjustSize sees their new sizes.
    fUi->wiControl->adjustSize();
    fUi->wiBg->adjustSize();
    WiPopup::adjustSize();
}

void FmPopupChar::deselectLink()
{
    fUi->lbText->setSelection(0, 0);
}

namespace {

// The action links act through their label's own signal: the href does nothing
QString actionLink(std::string_view key)
{
    // {1} takes the link style and {2} the localized text; the dictionary text is reinterpreted
    // from char8_t bytes.
    loc::Fmt<char> f("<a href='gi:xxx' style='{1}'>{2}</a>");
    auto& text = loc::dic.get(key).text;
    f(styleInet())(std::string_view(reinterpret_cast<const char*>(text.data()), text.size()));
    return f.q();
}

} // namespace

FmPopupChar& FmPopupChar::setCp(const uc::Cp& cp, const uc::GlyphStyleSets& sets,
                                const EgypChecker& checker, const mywiki::HistoryPlace& place)
{
    fCode = cp.code;
    // The sample draws emoji mostly as graphics.
    fUi->wiSample->showCp(cp, uc::EmojiDraw::MOSTLY_GRAPHIC, sets, false);
    fUi->lbCode->setText(codetext::copyableCode(fCode));
    fUi->lbToBlocks->setText(actionLink("Main.Local.FindBlk"));
    fUi->lbCopy->setText(actionLink("Main.Local.Copy"));
    // The extra copy link is offered only for a character carrying the VS15_EMOJI flag.
    const bool hasVs16 = cp.flags.have(uc::Cfg::VS15_EMOJI);
    if (hasVs16)
        fUi->lbCopyVs16->setText(actionLink("Main.Popup.CopyVs16"));
    // The label is hidden otherwise, so it keeps no text from an earlier character.
    fUi->lbCopyVs16->setVisible(hasVs16);
    fUi->lbText->clear();
    auto html = mywiki::buildHtml(cp, checker, mywiki::HtmlVariant::POPUP);
    // The back line to the popup history goes after the page body.
    mywiki::appendHistoryLink(html, place);
    fUi->lbText->setText(html);
    return *this;
}
