#include "widgets/SearchWidgets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QtMath>

#include <algorithm>
#include <optional>

#include "draw/FontMatch.h"
#include "uc/UcData.h"
#include "uc/UcFonts.h"

namespace {

bool isEnter(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

///// Tables ///////////////////////////////////////////////////////////////////////////////////

void WrapAroundTable::keyPressEvent(QKeyEvent* event)
{
    if (event->modifiers() == Qt::NoModifier && model()) {
        const QModelIndex current = currentIndex();
        const int nColumns = model()->columnCount();
        switch (event->key()) {
        case Qt::Key_Left:
            if (current.isValid() && current.column() == 0 && current.row() > 0) {
                setCurrentIndex(model()->index(current.row() - 1, nColumns - 1));
                event->accept();
                return;
            }
            break;
        case Qt::Key_Right:
            if (current.isValid() && current.column() == nColumns - 1 &&
                current.row() + 1 < model()->rowCount()) {
                setCurrentIndex(model()->index(current.row() + 1, 0));
                event->accept();
                return;
            }
            break;
        default:;
        }
    }
    QTableView::keyPressEvent(event);
}

void CharsTable::focusInEvent(QFocusEvent* event)
{
    WrapAroundTable::focusInEvent(event);
    emit focusIn();
}

void CharsTable::focusOutEvent(QFocusEvent* event)
{
    WrapAroundTable::focusOutEvent(event);
    emit focusOut();
}

///// Combo boxes //////////////////////////////////////////////////////////////////////////////

WideComboBox::WideComboBox(QWidget* parent) : QComboBox(parent) {}

void WideComboBox::resizeView()
{
    auto list = view();
    int wanted = list->sizeHintForColumn(0);
    if (count() > maxVisibleItems())
        wanted += QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    list->setMinimumWidth(std::min(wanted, std::max(width(), maxPopupWidth)));
    fIsViewStale = false;
}

void WideComboBox::showPopup()
{
    isDown = true;
    if (fIsViewStale)
        resizeView();
    QComboBox::showPopup();
    resizeView();
    emit droppedDown();
}

void WideComboBox::hidePopup()
{
    QComboBox::hidePopup();
    isDown = false;
    emit pulledUp();
}

void WideComboBox::resizeEvent(QResizeEvent* event)
{
    QComboBox::resizeEvent(event);
    if (!isDown) {
        fIsViewStale = true;
    } else {
        // The open list follows the new width
        hidePopup();
        showPopup();
    }
}

void WideComboBox::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    fIsViewStale = true;
}

void WideComboBox::measureAhead(const QStringList& texts)
{
    if (fHasShown)
        return;
    auto ahead = std::make_unique<Ahead>();
    ahead->font = font();
    // A font of its own: a shared one would have the two threads throw out each other's
    // cached glyph engines at every text
    QFont threadFont;
    threadFont.fromString(ahead->font.toString());
    ahead->widths = std::async(std::launch::async, [font = threadFont, texts] {
                        const QFontMetrics metrics(font);
                        QHash<QString, int> r;
                        r.reserve(texts.size());
                        for (const auto& text : texts)
                            if (!r.contains(text))
                                r.insert(text, metrics.boundingRect(text).width());
                        return r;
                    }).share();
    fAhead = std::move(ahead);
}

// The box's own size hint, made as the box makes it from its items, but with the widths
// measured ahead; an invalid size when they do not fit the box as it is now.
QSize WideComboBox::aheadHint() const
{
    // The box measures anew whenever its items change under other policies
    if (sizeAdjustPolicy() != AdjustToContentsOnFirstShow || font() != fAhead->font)
        return {};
    const auto& widths = fAhead->widths.get();
    const QFontMetrics metrics = fontMetrics();
    const QSize icon = iconSize();
    QSize r;
    bool hasIcon = false;
    if (count() == 0)
        r.rwidth() = 7 * metrics.horizontalAdvance(u'x');
    for (int i = 0; i < count(); ++i) {
        const auto it = widths.constFind(itemText(i));
        if (it == widths.cend())
            return {};
        int width = *it;
        if (!itemIcon(i).isNull()) {
            hasIcon = true;
            width += icon.width() + 4;
        }
        r.setWidth(std::max(r.width(), width));
    }
    if (minimumContentsLength() > 0)
        r.setWidth(std::max(r.width(), minimumContentsLength() * metrics.horizontalAdvance(u'X') +
                                           (hasIcon ? icon.width() + 4 : 0)));
    if (!placeholderText().isEmpty())
        r.setWidth(std::max(r.width(), metrics.boundingRect(placeholderText()).width()));
    r.setHeight(std::max(qCeil(QFontMetricsF(metrics).height()), 14) + 2);
    if (hasIcon)
        r.setHeight(std::max(r.height(), icon.height() + 2));
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, r, this);
}

QSize WideComboBox::sizeHint() const
{
    // Like the box's own: made once it has shown, then kept till its font, style or looks change
    if (fAhead && fHasShown) {
        const Ahead::Looks looks{iconSize(), sizeAdjustPolicy()};
        if (!fAhead->hint.isValid() || !(fAhead->looks == looks)) {
            fAhead->hint = aheadHint();
            fAhead->looks = looks;
        }
        if (fAhead->hint.isValid())
            return fAhead->hint;
        fAhead.reset();
    }
    return QComboBox::sizeHint();
}

void WideComboBox::showEvent(QShowEvent* event)
{
    fHasShown = true;
    QComboBox::showEvent(event);
}

void WideComboBox::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::StyleChange || event->type() == QEvent::FontChange)
        fAhead.reset();
    QComboBox::changeEvent(event);
}

SearchCombo::SearchCombo(QWidget* parent) : WideComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setDuplicatesEnabled(true);
    auto edit = new SearchEdit(this);
    setLineEdit(edit);
    setCompleter(nullptr);
    maxPopupWidth = MAX_POPUP_WIDTH;
    connect(edit, &SearchEdit::searchPressed, this, &SearchCombo::searchPressed);
    addItem(QString());
}

void SearchCombo::setFontMatch(FontMatch* fontMatch)
{
    fFontMatch = fontMatch;
    connect(this, &QComboBox::editTextChanged, this, &SearchCombo::showTextFamilies,
            Qt::UniqueConnection);
    showTextFamilies(currentText());
}

// The system-font view's size: the search hands out its last font again
constexpr int SYS_FONT_SIZE = 50;

// For each character that the box's font lacks: the program's font that draws it in the
// table, else the first installed family that has it
void SearchCombo::showTextFamilies(const QString& text)
{
    if (!fFontMatch)
        return;
    std::optional<QFontMetrics> ownMetrics; // made for the first character beyond ASCII
    QStringList families;
    for (char32_t code : text.toUcs4()) {
        if (code < 0x80 || code >= 0x110000)
            continue;
        if (!ownMetrics) {
            QFont own = font();
            own.setStyleStrategy(QFont::NoFontMerging);
            ownMetrics.emplace(own);
        }
        if (ownMetrics->inFontUcs4(code))
            continue;
        auto cp = uc::cpsByCode[code];
        if (cp && !cp->hasGlyph())
            continue;
        QStringList found;
        // Emoji are pictures in the table; in the line the system's colour emoji font draws
        // them, as in the system-font view, so that a sequence shapes into one picture
        const bool isEmoji = cp && cp->drawField() == unsigned(uc::Cfg::DRAW_SVG_EMOJI);
        if (auto record = cp && !isEmoji ? cp->font(match::NullForTofu::INST) : nullptr) {
            record->load(code); // a recoding record takes the character unloaded
            if (record->loaded)
                found = record->loaded->families;
        } else if (auto sysFont = fFontMatch->sysFontFor(code, SYS_FONT_SIZE)) {
            found = {sysFont->family()};
        }
        for (auto& family : found)
            if (!families.contains(family))
                families += family;
    }
    if (families == fTextFamilies)
        return;
    fTextFamilies = families;
    QFont shown = font();
    if (!families.isEmpty())
        shown.setFamilies(QStringList{font().family()} + families);
    lineEdit()->setFont(shown);
}

SearchEdit* SearchCombo::searchEdit() const
{
    return static_cast<SearchEdit*>(lineEdit());
}

void SearchCombo::addToHistory()
{
    const QString text = currentText();
    for (int i = count() - 1; i >= 0; --i) {
        const QString item = itemText(i);
        if (item.isEmpty() || item == text)
            removeItem(i);
    }
    while (count() > 0 && count() >= maxVisibleItems())
        removeItem(count() - 1);
    insertItem(0, text);
    setCurrentIndex(0);
}

void SearchCombo::focusInEvent(QFocusEvent* event)
{
    QComboBox::focusInEvent(event);
    resizeView();
    emit focusIn();
}

void SearchCombo::focusOutEvent(QFocusEvent* event)
{
    QComboBox::focusOutEvent(event);
    emit focusOut();
}

void SearchEdit::keyPressEvent(QKeyEvent* event)
{
    if (isEnter(event)) {
        event->accept();
        emit searchPressed();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void SearchEdit::focusInEvent(QFocusEvent* event)
{
    QLineEdit::focusInEvent(event);
    emit focusIn();
}

void SearchEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    emit focusOut();
}

///// Search tree //////////////////////////////////////////////////////////////////////////////

void SearchTree::setFlat(bool isFlat)
{
    setIndentation(isFlat ? 0 : INDENTATION);
}

void SearchTree::simulateEnterPress()
{
    const QModelIndex current = currentIndex();
    if (current.isValid())
        emit enterPressed(current);
}

void SearchTree::keyPressEvent(QKeyEvent* event)
{
    if (isEnter(event)) {
        event->accept();
        simulateEnterPress();
    }
    QTreeView::keyPressEvent(event);
}

void SearchTree::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton) {
        const QModelIndex index = indexAt(event->position().toPoint());
        if (index.isValid())
            emit enterPressed(index);
    }
    QTreeView::mouseDoubleClickEvent(event);
}
