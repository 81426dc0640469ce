#pragma once

// Small widgets of the main window's form: the character tables wrap the caret from one row
// to the next; the block combo box and the search box open a list wider than themselves;
// the search box keeps a history and reports Enter as a search; the result tree reports
// Enter and double-clicks as one signal.

#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QTreeView>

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
    void showPopup() override;
    void hidePopup() override;

signals:
    void droppedDown();
    void pulledUp();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    // Measuring every item is dear (a long list with icons): done when the list opens
    bool fIsViewStale = true;
};

class SearchEdit : public QLineEdit
{
    Q_OBJECT
public:
    using QLineEdit::QLineEdit;

signals:
    void focusIn();
    void focusOut();
    void searchPressed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

class SearchCombo : public WideComboBox
{
    Q_OBJECT
public:
    static constexpr int MAX_POPUP_WIDTH = 400;

    explicit SearchCombo(QWidget* parent = nullptr);

    // The current text goes first; its older copies and empty items go, and the list keeps
    // fewer than maxVisibleItems entries before it
    void addToHistory();
    SearchEdit* searchEdit() const;

signals:
    void focusIn();
    void focusOut();
    void searchPressed();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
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
