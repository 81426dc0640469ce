#pragma once

// The large sample of one character or library sequence: Qt text in a label when a font can
// draw it, else the custom drawing page (spaces, controls, abbreviations, vertical forms,
// SVG emoji, graphic samples). The head line above is a title, or for emoji a link to the
// same character in the library.

#include <QWidget>

#include <cstdint>
#include <string_view>

#include "uc/UcData.h"
#include "uc/UcLib.h"

namespace Ui {
class WiSample;
}
class QFont;

class WiSample : public QWidget
{
    Q_OBJECT
public:
    explicit WiSample(QWidget* parent = nullptr);
    ~WiSample() override;

    // keepTitle: SVG emoji keep the title instead of the to-library link
    void showCp(const uc::Cp& cp, uc::EmojiDraw emojiMode, const uc::GlyphStyleSets& sets,
                bool keepTitle);
    // isEmojiNode: the sequence comes from an emoji node of the library
    void showEmoji(std::u32string_view sequence, bool isEmojiNode);
    void showNothing();
    void clearSample();
    void hideHead();
    void switchToLib() { fIsLib = true; }
    void translateMe();

    Ui::WiSample* form() const { return fUi; }

signals:
    void linkActivated(QWidget* initiator, QString link);

private slots:
    void labelLinkActivated(const QString& link);

private:
    Ui::WiSample* fUi;
    const uc::Font* fLastFont = nullptr;
    uint8_t fHeadMode = 0; // 0 not written since retranslation, 1 title, 2 to-library link
    QString fTitleText, fToLibText;
    bool fIsLib = false;

    void headToTitle();
    void headToLib(char32_t code);
    // Yields the font record only for a graphic sample
    const uc::Font* drawWithQt(const uc::Cp& cp, uc::EmojiDraw emojiMode,
                               const uc::GlyphStyleSets& sets, bool isGraphicAllowed);
    QFont briefFont(const uc::Cp& cp);
    void abbreviationFont(const uc::Cp& cp);
    void setQtFont(const uc::Font* font, const QFont& qfont);
    void showCustom();
};
