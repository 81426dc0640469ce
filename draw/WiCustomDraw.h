#pragma once

// The page of the large character sample that shows what plain Qt text cannot: spaces,
// controls, abbreviations, the virtual virama, vertical text, SVG emoji, a text glyph with its
// emoji form and graphic samples placed by a font's style sheet.

#include <QFont>
#include <QSize>
#include <QWidget>

#include <string_view>

#include "uc/UcFonts.h"

class WiCustomDraw : public QWidget
{
public:
    enum class Mode : unsigned char
    {
        NORMAL,
        SPACE,
        SPACE_FRAMED,
        ABBREVIATION,
        CUSTOM_CONTROL,
        EMOJI_CP,
        EMOJI_SEQ,
        VERTICAL,
        VIRTUAL_VIRAMA,
        SAMPLED_CONTROL,
        CHAR_OVER_EMOJI,
        GRAPHIC_SAMPLE
    };

    using QWidget::QWidget;
    ~WiCustomDraw() override = default;

    // Remembers the current minimum size as the designed one; once, after the form is built.
    void init();

    // Nothing custom (the panel shows its label page); requests no repaint.
    void setNormal();
    void setSpace(const QFont& font, char32_t cp);
    void setSpaceFramed(const QFont& font, char32_t cp);
    void setSpace1(const QFont& font, char32_t cp, Mode mode);
    // The views must live as long as the widget shows them: database and library texts do
    void setAbbreviation(std::u8string_view abbreviation);
    void setCustomControl(char32_t cp);
    void setVirtualVirama(char32_t cp);
    void setSampledControl(const QFont& font, const uc::SampleProxy& proxy);
    void setEmoji(char32_t cp);
    void setEmoji(std::u32string_view sequence);
    // angle is +90 or −90
    void setVertical(const QFont& font, const uc::SampleProxy& proxy, int angle);
    void setCharOverEmoji(char32_t cp);
    void setGraphicSample(const QFont& font, const uc::SampleProxy& proxy);

    Mode mode() const { return fMode; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QSize fDesignedMinSize{};
    Mode fMode = Mode::NORMAL;
    std::u8string_view fAbbreviation{};
    QFont fFont{};
    char32_t fCp = 0;
    std::u32string_view fSequence{};
    int fAngle = 90;
    uc::SampleProxy fProxy{};

    void restore();
    // The modes that show one code point on the designed minimum size
    void setCode(char32_t code, Mode mode);
};
