/*
 * Holds one display mode and the data it needs, set by the setters and drawn by paintEvent in the
 * window text colour. The setters of modes shown on the designed size call restore first, which
 * puts back the minimum size that init remembered; the space modes grow that minimum to fit the
 * space, and the vertical mode sets it from the font's height. Abbreviations and emoji sequences
 * are kept as views, not copies. Every setter but setNormal requests a repaint.
 */
#include "draw/WiCustomDraw.h"

#include "draw/emoji.h"
#include "draw/routines.h"

#include <QFontMetrics>
#include <QPainter>

#include <algorithm>

void WiCustomDraw::init()
{
    // Must run after the form has set its sizes, as restore returns to this value.
    fDesignedMinSize = minimumSize();
}

void WiCustomDraw::restore()
{
    // Only the mode needs resetting: paintEvent reads just the fields of the current mode.
    fMode = Mode::NORMAL;
    setMinimumSize(fDesignedMinSize);
}

void WiCustomDraw::setNormal()
{
    restore();
}

void WiCustomDraw::setSpace1(const QFont& newFont, char32_t code, Mode mode)
{
    fFont = newFont;
    fCp = code;
    fMode = mode;
    auto [w, h] = spaceDimensions(newFont, code);
    // Twenty pixels are added to the space's width, and neither side goes below the design: a
    // space 300×60 on a design of 200×100 gives 320×100.
    setMinimumSize(std::max(w + 20, fDesignedMinSize.width()),
                   std::max(h, fDesignedMinSize.height()));
    update();
}

void WiCustomDraw::setSpace(const QFont& newFont, char32_t code)
{
    setSpace1(newFont, code, Mode::SPACE);
}

void WiCustomDraw::setSpaceFramed(const QFont& newFont, char32_t code)
{
    setSpace1(newFont, code, Mode::SPACE_FRAMED);
}

void WiCustomDraw::setCode(char32_t code, Mode mode)
{
    restore();
    fCp = code;
    fMode = mode;
    update();
}

void WiCustomDraw::setAbbreviation(std::u8string_view text)
{
    restore();
    fAbbreviation = text;
    fMode = Mode::ABBREVIATION;
    update();
}

void WiCustomDraw::setCustomControl(char32_t code)
{
    setCode(code, Mode::CUSTOM_CONTROL);
}

void WiCustomDraw::setVirtualVirama(char32_t code)
{
    setCode(code, Mode::VIRTUAL_VIRAMA);
}

void WiCustomDraw::setSampledControl(const QFont& newFont, const uc::SampleProxy& newProxy)
{
    restore();
    fFont = newFont;
    fProxy = newProxy;
    fMode = Mode::SAMPLED_CONTROL;
    update();
}

void WiCustomDraw::setEmoji(char32_t code)
{
    setCode(code, Mode::EMOJI_CP);
}

void WiCustomDraw::setEmoji(std::u32string_view seq)
{
    restore();
    fSequence = seq;
    fMode = Mode::EMOJI_SEQ;
    update();
}

void WiCustomDraw::setVertical(const QFont& newFont, const uc::SampleProxy& newProxy, int newAngle)
{
    fFont = newFont;
    fProxy = newProxy;
    fAngle = newAngle;
    fMode = Mode::VERTICAL;
    const int h = QFontMetrics(newFont).height();
    // The minimum follows the font: a height of 50 gives 50 wide and 40 high.
    setMinimumSize(h, h * 4 / 5);
    update();
}

void WiCustomDraw::setCharOverEmoji(char32_t code)
{
    fCp = code;
    fMode = Mode::CHAR_OVER_EMOJI;
    update();
}

void WiCustomDraw::setGraphicSample(const QFont& newFont, const uc::SampleProxy& newProxy)
{
    fFont = newFont;
    fProxy = newProxy;
    fMode = Mode::GRAPHIC_SAMPLE;
    update();
}

void WiCustomDraw::paintEvent(QPaintEvent* event)
{
    // The base widget paints first; NORMAL adds nothing on top.
    QWidget::paintEvent(event);
    if (fMode == Mode::NORMAL)
        return;
    QPainter painter(this);
    // The own area: the same as the geometry of a page at its stacked widget's origin, and
    // right for a widget shown anywhere else
    const QRect rect = this->rect();
    const QColor color = palette().color(QPalette::WindowText);
    // Emoji take 17/20 of the height: a rect 100 high gives 85.
    const int emojiSize = (rect.bottom() - rect.top() + 1) * 17 / 20;
    switch (fMode) {
    case Mode::NORMAL:
        break;
    case Mode::SPACE:
    case Mode::SPACE_FRAMED:
        drawSpace(&painter, rect, fFont, color, uc::FontPlace::SAMPLE, fMode == Mode::SPACE_FRAMED,
                  fCp);
        break;
    case Mode::ABBREVIATION:
        drawAbbreviation(&painter, rect, fAbbreviation, color);
        break;
    case Mode::CUSTOM_CONTROL:
        drawCustomControl(&painter, rect, color, uc::FontPlace::SAMPLE, fCp);
        break;
    case Mode::EMOJI_CP:
        emp.draw(&painter, rect, fCp, emojiSize, color);
        break;
    case Mode::EMOJI_SEQ:
        emp.draw(&painter, rect, fSequence, emojiSize, color);
        break;
    case Mode::VERTICAL:
        drawVertical(&painter, rect, fFont, fAngle, color, fProxy.text);
        break;
    case Mode::VIRTUAL_VIRAMA:
        // A code point without a record draws nothing.
        if (auto record = uc::cpsByCode[fCp])
            drawVirtualVirama(&painter, rect, color, Fsz::SAMPLE, *record);
        break;
    case Mode::SAMPLED_CONTROL:
        drawSampledControl(&painter, rect, fProxy, fFont, color, uc::FontPlace::SAMPLE);
        break;
    case Mode::CHAR_OVER_EMOJI:
        drawCharOverEmoji(&painter, rect, Fsz::SAMPLE, color, fCp);
        break;
    case Mode::GRAPHIC_SAMPLE:
        painter.setFont(fFont);
        painter.setPen(color);
        // The proxy's style sheet derives the target rect from the widget rect and the font's
        // point size; the text is centred in it.
        painter.drawText(fProxy.styleSheet.applyToGraphicSample(rect, fFont.pointSizeF()),
                         Qt::AlignCenter, fProxy.text);
        break;
    }
}
