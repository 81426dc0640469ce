#pragma once

// How the installed fonts draw the character: the text in the first system font that has it,
// titled with that font's family as a link to every font that has it; a "tofu" box when none
// has it. Also the two makers of popup links.

#include <QFont>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <optional>
#include <string_view>

namespace Ui {
class WiOsStyle;
}
namespace uc {
struct Cp;
}
class FontMatch;

// An anchor in the popup-link style; text is HTML and goes in unescaped
QString qPopupLinkNoLoc(const QString& text, const char* target);
// The same with the dictionary text of key
QString qPopupLink(std::string_view key, const char* target);

// The first of the families that draws a visible box for the tofu demonstration: it lacks the
// character and its missing-glyph shape has an outline. Empty when none does.
QString findTofuFamily(const QFont& tofuFont, const QStringList& families);

class WiOsStyle : public QWidget
{
    Q_OBJECT
public:
    // U+11EE0, a character the tofu font lacks
    static constexpr char16_t TOFU_DEMO[] = u"\U00011EE0";

    explicit WiOsStyle(QWidget* parent = nullptr);
    ~WiOsStyle() override;

    void setCp(const uc::Cp& cp, FontMatch& fontMatch);
    void setCustomText(std::u32string_view sequence, FontMatch& fontMatch);
    void setEmojiText(std::u32string_view sequence, FontMatch& fontMatch);
    void setEmptyCode(char32_t code);
    void setInvisible();
    void setTofu();
    void setNothing();
    void setSmall(bool value);
    // The family of the tofu demonstration; empty: a drawn box. Without this call it is found
    // among the installed families on first use (the tofu font's own ones alone when no font
    // search came before).
    void setTofuFamily(const QString& family) { fTofuFamily = family; }

    Ui::WiOsStyle* form() const { return fUi; }

signals:
    void linkActivated(QWidget* widget, QString url);

private slots:
    void slotLinkActivated(const QString& url);

private:
    Ui::WiOsStyle* fUi;
    QFont fFontInvisible, fFontTofu;
    std::optional<QString> fTofuFamily;

    void charStep(const uc::Cp& cp, const QString& text, FontMatch& fontMatch);
    void chooseTofuFamily(const FontMatch& fontMatch);
};

// Low 16 bits FFFE or FFFF, or U+FDD0..U+FDEF
constexpr bool isNonChar(char32_t code)
{
    return (code & 0xFFFE) == 0xFFFE || (code >= 0xFDD0 && code <= 0xFDEF);
}
