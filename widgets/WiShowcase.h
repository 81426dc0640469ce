#pragma once

// The panel that shows what a character list has selected: the large sample, the same
// character in a system font, its code as click-to-copy text, copy buttons, an optional
// toolbar and the glyph-style choice; it also fills a description viewer that its owner
// passes in.

#include <QToolButton>
#include <QWidget>

#include <optional>
#include <unordered_set>
#include <variant>

#include "loc/LocManager.h"
#include "uc/UcData.h"
#include "uc/UcClipboard.h"
#include "uc/UcLib.h"
#include "widgets/UintRadio.h"

namespace Ui {
class WiShowcase;
}
class QAbstractButton;
class QAction;
class QTextBrowser;
class QToolBar;
class FontMatch;
class EgypChecker;

// What the panel shows: nothing, a code point (with or without a record) or a library node
class ShownObj
{
public:
    std::variant<std::monostate, char32_t, const uc::LibNode*> value;

    const char32_t* maybeCp() const { return std::get_if<char32_t>(&value); }
    const uc::LibNode* maybeNode() const
    {
        auto p = std::get_if<const uc::LibNode*>(&value);
        return p ? *p : nullptr;
    }
    // std::bad_variant_access for another alternative
    char32_t forceCp() const { return std::get<char32_t>(value); }
    const uc::LibNode* forceNode() const { return std::get<const uc::LibNode*>(value); }
    // A code point, or the single code point of a node's sequence
    std::optional<char32_t> digCp() const;
};

// A tool button that reports a press while it is disabled
class BangButton : public QToolButton
{
    Q_OBJECT
public:
    explicit BangButton(QWidget* parent = nullptr);

signals:
    void banged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

class WiShowcase : public QWidget, public loc::Form<WiShowcase>
{
    Q_OBJECT
public:
    QAction* favsAction = nullptr;
    const std::unordered_set<char32_t>* favsSet = nullptr;
    bool hasBacklink = false;

    explicit WiShowcase(QWidget* parent = nullptr);
    ~WiShowcase() override;

    void set(char32_t code, const EgypChecker& checker, QTextBrowser* viewer, FontMatch& fontMatch,
             const uc::GlyphStyleSets& sets);
    void set(const uc::LibNode& node, const EgypChecker& checker, QTextBrowser* viewer,
             FontMatch& fontMatch);
    void reset();
    void setSilent(char32_t code) { fShownObj.value = code; }
    void syncGlyphStyle(const uc::GlyphStyleSets& sets, uc::EcGlyphStyleChannel channel);
    void redrawSampleChar(const uc::GlyphStyleSets& sets);
    void reenableFavs();
    QToolBar* toolbar();
    void switchToLib();
    void translateMe() override;

    const ShownObj& shown() const { return fShownObj; }
    uc::EcGlyphStyleChannel channel() const { return fCurrentChannel; }
    Ui::WiShowcase* form() const { return fUi; }

signals:
    void linkActivated(QWidget* initiator, QString link);
    void glyphStyleChanged(uc::EcGlyphStyleChannel channel, unsigned setting);
    void copiedPopped(QWidget* initiator);

private slots:
    void btCopyClicked();
    void btCopyExClicked();
    void lbCharCodeLinkActivated(const QString& link);
    void lbStyleHelpLinkActivated(const QString& link);
    void glyphStyleClicked();

private:
    Ui::WiShowcase* fUi;
    QToolBar* fToolbar = nullptr;
    ShownObj fShownObj;
    uc::EcGlyphStyleChannel fCurrentChannel = uc::EcGlyphStyleChannel::NONE;
    UintRadio<QAbstractButton> fStyleRadios;

    void copyShown(uc::CopiedChannel channel, QWidget* initiator);
    void setupGlyphStyle(const uc::Cp& cp);
};
