#pragma once

// The two popups that description links open: a text popup with a ready HTML page, and the
// character card (sample, code, go-to and copy links, the popup variant of the character page
// with the popup-history back line). Their links are connected by whoever owns them.

#include <QString>

#include "uc/UcData.h"
#include "widgets/u_Popup.h"

namespace Ui {
class FmPopupChar;
}
class QVBoxLayout;
class EgypChecker;
namespace mywiki {
struct HistoryPlace;
}

class FmPopup : public WiPopup
{
    Q_OBJECT
public:
    FmPopup(QWidget* owner, pop::ClickMemory& memory, const char* bgColour,
            const char* borderColour);

    FmPopup& setText(const QString& html);
    void deselectLink();
    void mySetFocus() override;

    ClickableLabel* label() const { return fLabel; }

private:
    ClickableLabel* fLabel;
    QVBoxLayout* fLayout;
};

class FmPopupChar : public WiPopup
{
    Q_OBJECT
public:
    FmPopupChar(QWidget* owner, pop::ClickMemory& memory);
    ~FmPopupChar() override;

    FmPopupChar& setCp(const uc::Cp& cp, const uc::GlyphStyleSets& sets, const EgypChecker& checker,
                       const mywiki::HistoryPlace& place);
    void adjustSize() override;
    void deselectLink();

    char32_t code() const { return fCode; }
    ClickableLabel* lbText() const;
    ClickableLabel* lbCode() const;
    QLabel* lbToBlocks() const;
    QLabel* lbCopy() const;
    QLabel* lbCopyVs16() const;
    Ui::FmPopupChar* form() const { return fUi; }

private:
    char32_t fCode = 0;
    Ui::FmPopupChar* fUi;
};
