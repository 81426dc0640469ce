#pragma once

// Small widgets of the main window's form: the character tables wrap the caret from one row
// to the next; the block combo box and the search box open a list wider than themselves;
// the search box keeps a history and reports Enter as a search; the result tree reports
// Enter and double-clicks as one signal.

#include <QComboBox>
#include <QHash>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QRawFont>
#include <QTableView>
#include <QTextLayout>
#include <QTreeView>

#include <future>
#include <map>
#include <memory>
#include <optional>

#include "core/u_FunctionRef.h"

class FontMatch;

// Left at a row's start goes to the end of the row above, Right at a row's end to the start
// of the next; with any modifier the keys behave as in any table.
class WrapAroundTable : public QTableView
{
public:
    using QTableView::QTableView;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class CharsTable : public WrapAroundTable
{
    Q_OBJECT
public:
    using WrapAroundTable::WrapAroundTable;

signals:
    void focusIn();
    void focusOut();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

class WideComboBox : public QComboBox
{
    Q_OBJECT
public:
    static constexpr int NO_LIMIT = 999'999'999;

    bool isDown = false;          // the list is shown
    int maxPopupWidth = NO_LIMIT; // the widest the list may grow

    explicit WideComboBox(QWidget* parent = nullptr);

    // The list as wide as its longest item (and the scroll bar), within the limit
    void resizeView();
    // The same when the list next opens: measuring every item is dear, and a closed list
    // shows none of them
    void resizeViewLater() { fIsViewStale = true; }
    void showPopup() override;
    void hidePopup() override;

    // Measures texts the box is to hold on a thread of their own, for the size the box takes
    // when it first shows: it would measure each item there, one by one, on the main thread
    // (the block names hold the window's first show up for milliseconds). The texts may be
    // more than the items; an item not among them has the box measure as it always does.
    // Does nothing once the box has shown.
    void measureAhead(const QStringList& texts);
    QSize sizeHint() const override;

signals:
    void droppedDown();
    void pulledUp();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Ahead
    {
        QFont font;
        std::shared_future<QHash<QString, int>> widths; // text → width of its bounding box
        QSize hint;
        // What the box makes its own hint anew for
        struct Looks
        {
            QSize iconSize;
            SizeAdjustPolicy policy = AdjustToContentsOnFirstShow;
            bool operator==(const Looks&) const = default;
        } looks;
    };

    // Measuring every item is dear (a long list with icons): done when the list opens
    bool fIsViewStale = true;
    bool fHasShown = false;
    mutable std::unique_ptr<Ahead> fAhead;

    QSize aheadHint() const;
};

class SearchEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit SearchEdit(QWidget* parent = nullptr);

    // Draws each run of the text in its own family; the rest in the line's font. Kept till the
    // next call: the line lays its text out with them at once.
    void setTextFormats(const QList<QTextLayout::FormatRange>& formats);
    const QList<QTextLayout::FormatRange>& textFormats() const { return fFormats; }

public slots:
    // Qt's undo and redo, mended as its keys are (see step). Qt's standard menu connects its
    // Undo and Redo to these names, and so reaches these.
    void undo();
    void redo();

signals:
    void focusIn();
    void focusOut();
    void searchPressed();
    // An edit by the user was cut at the line's maximum length
    void filled();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;

private:
    // What an input method composes, as it left it; the text and cursor tell whether it still
    // stands: Qt ends a composition when it moves the cursor
    struct Composition
    {
        QString preedit;
        QList<QInputMethodEvent::Attribute> attributes; // its formats and cursor
        QString text;
        int cursor = 0;
    };
    // The cursor and the other end of the selection (the cursor itself when none)
    struct Place
    {
        int anchor = 0;
        int cursor = 0;
        bool operator==(const Place&) const = default;
    };
    // What is under way: formats made during Qt's own step go once it is done
    enum class Doing
    {
        NOTHING,
        QT_STEP,
        SENDING
    };

    QList<QTextLayout::FormatRange> fFormats;
    Composition fComposition;
    Doing fDoing = Doing::NOTHING;
    QString fLastText; // before the edit under way
    // The last step that Qt can redo is an edit of which the bound kept only half of a pair
    bool fIsCutRedoLast = false;

    void step(bool isRedo, tl::function_ref<void()> qtStep);
    void undoAsKeys();
    bool compositionStands() const;
    std::optional<Place> wholePlace() const;
    void settle(bool keepsComposition, bool mustSend);
    void sendFormats(const std::optional<Place>& place = {});
    void mendCut();
    void cursorMoved();
};

class SearchCombo : public WideComboBox
{
    Q_OBJECT
public:
    static constexpr int MAX_POPUP_WIDTH = 400;
    // What the line holds, in UTF-16 units: a long paragraph, but a paste of thousands of
    // rare characters takes Qt seconds to lay out for each thousand
    static constexpr int MAX_LENGTH = 2000;
    // A text needing more families than this is drawn by Qt's own fallback
    static constexpr int MAX_RUN_FAMILIES = 32;

    explicit SearchCombo(QWidget* parent = nullptr);
    ~SearchCombo() override;

    // The current text goes first; its older copies and empty items go, and the list keeps
    // fewer than maxVisibleItems entries before it
    void addToHistory();
    SearchEdit* searchEdit() const;
    // Pasted text then shows each character in the family that draws it (textFormats): Qt's
    // own fallback tries only the first 255 families of fontconfig's order, which the
    // program's installed fonts join, so emoji and rare scripts fell beyond it as boxes.
    // fontMatch must outlive the box, or be taken back with null before it goes: the line
    // still lays its text out as it hides. The box takes it back as it goes itself.
    void setFontMatch(FontMatch* fontMatch);
    // The runs of the current text that the line draws in a family of their own
    const QList<QTextLayout::FormatRange>& textFormats() const
    {
        return searchEdit()->textFormats();
    }
    // The face of a family, to ask which characters it has. Not a font without merging: that
    // takes the engine of the first script any equal font asked for, for every script.
    static QRawFont rawFontOf(const QString& family);

signals:
    void focusIn();
    void focusOut();
    void searchPressed();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    FontMatch* fFontMatch = nullptr;
    std::map<QString, QRawFont> fFamilyFaces;
    QHash<QString, QFont> fRunFonts; // by QFont::key; one a family and merging

    void keepRunFont(const QTextCharFormat& format);
    bool familyHas(const QString& family, char32_t code);
    QString textFamilyOf(char32_t code, bool isPicture);
    void showTextFamilies(const QString& text);
};

class SearchTree : public QTreeView
{
    Q_OBJECT
public:
    using QTreeView::QTreeView;

    static constexpr int INDENTATION = 20;

    void setFlat(bool isFlat);

public slots:
    void simulateEnterPress();

signals:
    void enterPressed(const QModelIndex& index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};
