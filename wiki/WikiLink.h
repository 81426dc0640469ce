#pragma once

// Links of descriptions, labels and popups: an href of the program's vocabulary is parsed
// into a link object, which acts through two interfaces that the main window implements.
// So the description layer needs no widgets, windows or clipboard of its own.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include <QRect>

#include "core/u_TinyOpt.h"

class QWidget;
class QString;
class FontSource;

namespace uc {
struct Cp;
class Request;
enum class DosLang : uint8_t;
enum class WinLang : uint8_t;
} // namespace uc

// A dictionary key passed by value ("Common.Copied"); the receiver looks it up.
struct LocKey
{
    const char* key;

    constexpr LocKey(const char* k) noexcept : key(k) {}
    std::string_view sv() const { return key; }
};

class EgypChecker
{
public:
    // Whether the description font has U+A7BD.
    virtual bool hasEgypI() const = 0;
    virtual ~EgypChecker() = default;
};

namespace mywiki {

enum class LinkClass : uint8_t
{
    POPUP,
    COPY,
    GOTO,
    INTERNET
};

class Gui;

// An immutable clickable link.
class Link
{
public:
    virtual void go(QWidget* widget, TinyOpt<QRect> rect, const std::shared_ptr<Link const>& self,
                    Gui& gui) const = 0;
    virtual LinkClass clazz() const { return LinkClass::POPUP; }
    virtual ~Link() = default;
};

// A link whose popup enters the popup history.
class HistoryLink : public Link
{
public:
    LinkClass clazz() const override { return LinkClass::POPUP; }
    // Title of the popup in the back line of a later popup.
    virtual std::u8string header() const = 0;
    // Two history links with equal identities are one history entry.
    virtual const void* obj() const = 0;
};

struct HistoryPlace
{
    std::shared_ptr<HistoryLink const> link;
    unsigned index = 0xFFFFFFFF;
};

// What a link may ask of the main window.
class InternalLinkWalker
{
public:
    virtual void gotoCp(QWidget* initiator, char32_t cp) = 0;
    virtual void gotoBlockCp(QWidget* initiator, char32_t cp) = 0;
    virtual void gotoLibCp(QWidget* initiator, char32_t cp) = 0;
    virtual void blinkAddCpToFavs() = 0;
    virtual void blinkRespect(QWidget* initiator, TinyOpt<QRect> rect) = 0;
    // The request lives only during the call.
    virtual void searchForRequest(const uc::Request& request) = 0;
    virtual void searchForDosAlt(uc::DosLang lang) = 0;
    virtual void searchForWinAlt(uc::WinLang lang) = 0;
    virtual void popupCpFonts(char32_t cp) = 0;
    virtual ~InternalLinkWalker() = default;
};

// What a link may do on screen. Rectangles of the virtual operations are global; the
// non-virtual ones take them relative to the widget.
class Gui
{
public:
    using SelfLink = std::shared_ptr<Link const>;

    virtual void popupAtAbs(QWidget* widget, const QRect& rect, const SelfLink& self,
                            const QString& html) = 0;
    virtual void popupCharAbs(QWidget* widget, const QRect& rect, const SelfLink& self,
                              const uc::Cp& cp) = 0;
    virtual void goToHistory(QWidget* widget, unsigned index) = 0;
    virtual void copyTextAbs(QWidget* widget, const QRect& rect, const QString& text,
                             LocKey key) = 0;
    virtual void followUrl(const QString& url) = 0;
    virtual FontSource& fontSource() = 0;
    virtual InternalLinkWalker& linkWalker() = 0;
    virtual ~Gui() = default;

    void popupAtRel(QWidget* widget, const QRect& rect, const SelfLink& self, const QString& html);
    void popupCharRel(QWidget* widget, const QRect& rect, const SelfLink& self, const uc::Cp& cp);
    void popupAtWidget(QWidget* widget, const SelfLink& self, const QString& html);
    void popupCharWidget(QWidget* widget, const SelfLink& self, const uc::Cp& cp);
    void popupAtRelMaybe(QWidget* widget, TinyOpt<QRect> rect, const SelfLink& self,
                         const QString& html);
    void popupCharRelMaybe(QWidget* widget, TinyOpt<QRect> rect, const SelfLink& self,
                           const uc::Cp& cp);
    void copyTextRel(QWidget* widget, TinyOpt<QRect> rect, const QString& text, LocKey key);

    // The rectangle (or the widget's whole area when there is none) in global coordinates.
    static QRect globalRect(QWidget* widget, TinyOpt<QRect> rect);
};

///// Following ////////////////////////////////////////////////////////////////////////////////

// Follows a clicked href; rect is the anchor in the widget's coordinates when known. A
// rejected href does nothing.
void go(QWidget* widget, TinyOpt<QRect> rect, Gui& gui, std::string_view href);
// The link of a character card, for callers that open one without an href.
std::unique_ptr<Link> makeCpLink(const uc::Cp& cp);

///// Parsing //////////////////////////////////////////////////////////////////////////////////

// Null when the href is rejected.
std::unique_ptr<Link> parseLink(std::string_view href);
std::unique_ptr<Link> parseLink(std::string_view scheme, std::string_view target);

std::unique_ptr<Link> parseGotoCpLink(std::string_view target);
std::unique_ptr<Link> parseGotoBlockLink(std::string_view target);
std::unique_ptr<Link> parseGotoLibCpLink(std::string_view target);
std::unique_ptr<Link> parseGotoInterfaceLink(std::string_view target);
std::unique_ptr<Link> parsePopBidiLink(std::string_view target);
std::unique_ptr<Link> parsePopCpLink(std::string_view target);
std::unique_ptr<Link> parsePopScriptLink(std::string_view target);
std::unique_ptr<Link> parsePopIBlockLink(std::string_view target);
std::unique_ptr<Link> parsePopFontsLink(std::string_view target);
std::unique_ptr<Link> parsePopTermLink(std::string_view target);
std::unique_ptr<Link> parsePopVersionLink(std::string_view target);
std::unique_ptr<Link> parsePopOldCompLink(std::string_view target);
std::unique_ptr<Link> parsePopBreakLink(std::string_view target);
std::unique_ptr<Link> parseHistoryLink(std::string_view target);
std::unique_ptr<Link> parsePopCatLink(std::string_view target);
std::unique_ptr<Link> parsePopInputLink(std::string_view target);
std::unique_ptr<Link> parsePopGlyphStyleLink(std::string_view target);
std::unique_ptr<Link> parseCharRequestLink(std::string_view target);
std::unique_ptr<Link> parseEmojiRequestLink(std::string_view target);
std::unique_ptr<Link> parseAltDosRequestLink(std::string_view target);
std::unique_ptr<Link> parseAltWinRequestLink(std::string_view target);

} // namespace mywiki
