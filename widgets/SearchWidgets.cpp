#include "widgets/SearchWidgets.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFontInfo>
#include <QRawFont>
#include <QInputMethodEvent>
#include <QSet>
#include <QValidator>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QtMath>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "draw/FontMatch.h"
#include "uc/EmojiCodes.h"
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
    edit->setMaxLength(MAX_LENGTH);
    setLineEdit(edit);
    setCompleter(nullptr);
    maxPopupWidth = MAX_POPUP_WIDTH;
    connect(edit, &SearchEdit::searchPressed, this, &SearchCombo::searchPressed);
    addItem(QString());
}

namespace {

// Each new text passes here before the line lays it out: the runs' families are set then, and
// the line lays the text out once, in them. A layout in the line's font alone would have Qt
// look for every character the font lacks through its whole fallback list first.
class FormatsAhead final : public QValidator
{
public:
    FormatsAhead(SearchCombo& owner, const std::function<void(const QString&)>& show)
        : QValidator(&owner), fShow(show)
    {
    }
    State validate(QString& text, int&) const override
    {
        fShow(text);
        return Acceptable;
    }

private:
    std::function<void(const QString&)> fShow;
};

} // namespace

SearchCombo::~SearchCombo()
{
    // The line lays its text out as it goes, after this class has gone
    setFontMatch(nullptr);
}

void SearchCombo::setFontMatch(FontMatch* fontMatch)
{
    fFontMatch = fontMatch;
    if (!fontMatch) {
        if (auto validator = lineEdit()->validator()) {
            lineEdit()->setValidator(nullptr);
            delete validator;
        }
        return;
    }
    // The family Qt found, not an alias ("Sans Serif"): Qt would look for an alias anew for
    // each script, and the line's own family would draw nothing but Latin text
    QFont own = lineEdit()->font();
    own.setFamilies({QFontInfo(own).family()});
    lineEdit()->setFont(own);
    if (!lineEdit()->validator())
        lineEdit()->setValidator(
            new FormatsAhead(*this, [this](const QString& text) { showTextFamilies(text); }));
    showTextFamilies(currentText());
}

namespace {

// The system-font view's size: the search hands out its last font again
constexpr int SYS_FONT_SIZE = 50;

const uc::Cp* cpOf(char32_t code)
{
    return code < 0x110000 ? uc::cpsByCode[code] : nullptr;
}

bool isEmojiCapable(const uc::Cp* cp)
{
    return cp && (cp->drawField() == unsigned(uc::Cfg::DRAW_SVG_EMOJI) ||
                  cp->flags.have(uc::Cfg::VS15_EMOJI));
}

// An emoji even without U+FE0F
bool isEmojiPresentation(const uc::Cp* cp)
{
    return isEmojiCapable(cp) && !cp->flags.have(uc::Cfg::VS15_EMOJI);
}

bool isKeycapBase(char32_t c)
{
    return (c >= '0' && c <= '9') || c == '#' || c == '*';
}

// What an emoji's picture takes in after it: the selector, skin tones, the keycap, tags
bool extendsEmoji(char32_t c)
{
    using namespace uc::emoji;
    return c == VS16 || c == KEYCAP || (c >= SKIN_1 && c <= SKIN_5) ||
           (c >= 0xE0020 && c <= 0xE007F);
}

// Code points of the emoji (a flag, a keycap, a sequence joined by ZWJ) that starts at i;
// 0 when none does
size_t emojiLengthAt(std::u32string_view text, size_t i)
{
    using namespace uc::emoji;
    auto at = [text](size_t k) { return k < text.size() ? text[k] : char32_t(0); };
    const char32_t c = text[i];
    if (isRegionalIndicator(c))
        return isRegionalIndicator(at(i + 1)) ? 2 : 0;
    if (isKeycapBase(c)) {
        const size_t k = at(i + 1) == VS16 ? i + 2 : i + 1;
        return at(k) == KEYCAP ? k + 1 - i : 0;
    }
    const auto cp = cpOf(c);
    if (!isEmojiPresentation(cp) && !(isEmojiCapable(cp) && at(i + 1) == VS16))
        return 0;
    size_t k = i + 1;
    for (;;) {
        while (k < text.size() && extendsEmoji(text[k]))
            ++k;
        if (at(k) != ZWJ || !isEmojiCapable(cpOf(at(k + 1))))
            return k - i;
        k += 2;
    }
}

} // namespace

// The line makes a font for each run: when the last one using a family goes, Qt's font cache,
// over its limit with the program's many fonts, drops the family's engines at once and the next
// layout makes them anew (a second or more for a paste of many scripts). The fonts kept here,
// one for each family and merging, hold them.
void SearchCombo::keepRunFont(const QTextCharFormat& format)
{
    QFont font = format.font().resolve(lineEdit()->font());
    const auto key = font.key();
    if (fRunFonts.contains(key))
        return;
    (void)QFontMetrics(font).height(); // the font's engines are made for it now
    fRunFonts.insert(key, font);
}

QRawFont SearchCombo::rawFontOf(const QString& family)
{
    // Engine 0 of a font for script Common is its own family's face, whatever the family has
    return QRawFont::fromFont(QFont(family));
}

bool SearchCombo::familyHas(const QString& family, char32_t code)
{
    auto it = fFamilyFaces.find(family);
    if (it == fFamilyFaces.end())
        it = fFamilyFaces.try_emplace(family, rawFontOf(family)).first;
    return it->second.supportsCharacter(code);
}

// The family that draws the character in the table: of the program font's families the first
// that has it; else, and for an emoji's picture, the first installed family that has it
QString SearchCombo::textFamilyOf(char32_t code, bool isPicture)
{
    auto cp = cpOf(code);
    if (!cp)
        return {};
    if (auto record = isPicture ? nullptr : cp->font(match::NullForTofu::INST)) {
        record->load(code); // a recoding record takes the character unloaded
        if (record->loaded && !record->loaded->families.isEmpty()) {
            const auto& families = record->loaded->families;
            for (const auto& family : families)
                if (familyHas(family, code))
                    return family;
            return families.front();
        }
    }
    if (auto sysFont = fFontMatch->sysFontFor(code, SYS_FONT_SIZE))
        return sysFont->family();
    return {};
}

// Qt takes the first family of a font's list that has a character, whatever the order of
// need, and the line's own family only where a script's writing system is its own: a family
// listed for Chinese drew emoji and spaces. So each run of the text gets a family of its own:
// ASCII and what the line's font has stay with the line's font; emoji, flags, keycaps and
// sequences go to the colour emoji font, one picture each; the rest, and emoji that are
// text by default and have no U+FE0F, to the family that draws them in the table.
void SearchCombo::showTextFamilies(const QString& text)
{
    if (!fFontMatch)
        return;
    const std::u32string codes = text.toStdU32String();
    std::optional<QRawFont> own; // made for the first character beyond ASCII
    QList<QTextLayout::FormatRange> formats;
    // A picture is shaped by the colour font alone: U+FE0F, which it lacks, would otherwise
    // go to another font and split a keycap in two
    const auto add = [&formats](qsizetype start, qsizetype length, const QString& family,
                                bool isPicture = false) {
        if (family.isEmpty())
            return;
        const QStringList families{family};
        if (!formats.isEmpty()) {
            auto& last = formats.back();
            if (last.start + last.length == start &&
                last.format.fontFamilies().toStringList() == families &&
                (last.format.fontStyleStrategy() == QFont::NoFontMerging) == isPicture) {
                last.length += length;
                return;
            }
        }
        QTextLayout::FormatRange range;
        range.start = start;
        range.length = length;
        range.format.setFontFamilies(families);
        if (isPicture)
            range.format.setFontStyleStrategy(QFont::NoFontMerging);
        formats += range;
    };
    const auto units = [](char32_t c) { return c >= 0x10000 ? 2 : 1; };
    QString previous; // the family of the character before; empty = the line's font
    qsizetype pos = 0;
    for (size_t i = 0; i < codes.size();) {
        const char32_t code = codes[i];
        if (const size_t n = emojiLengthAt(codes, i)) {
            qsizetype length = 0;
            for (size_t k = i; k < i + n; ++k)
                length += units(codes[k]);
            // Asked at the first emoji only: finding the colour font loads it
            const QString& emojiFamily = fFontMatch->colourEmojiFamily();
            // With no colour font, as before: the first installed family that has it
            previous = emojiFamily.isEmpty() ? textFamilyOf(code, true) : emojiFamily;
            add(pos, length, previous, !emojiFamily.isEmpty());
            pos += length;
            i += n;
            continue;
        }
        QString family;
        if (code >= 0x80) {
            if (!own)
                own = rawFontOf(QFontInfo(lineEdit()->font()).family());
            if (!own->supportsCharacter(code)) {
                const auto cp = cpOf(code);
                // Joiners, selectors and marks stay in the run they belong to
                if (cp && (!cp->hasGlyph() || cp->isMark()) && !previous.isEmpty() &&
                    familyHas(previous, code))
                    family = previous;
                else if (cp && cp->hasGlyph())
                    family = textFamilyOf(code, false);
            }
        }
        add(pos, units(code), family);
        previous = family;
        pos += units(code);
        ++i;
    }
    // Each family is a font engine or more for each script it meets, and Qt's font cache, over
    // its limit with the program's many fonts, makes some anew at every layout: past a few
    // dozen families (a paste of many rare scripts) each edit would cost seconds, so such a
    // text is left to Qt's own fallback
    QSet<QString> runFamilies;
    for (const auto& range : std::as_const(formats))
        runFamilies.insert(range.format.fontFamilies().toStringList().value(0));
    if (runFamilies.size() > MAX_RUN_FAMILIES)
        formats.clear();
    for (const auto& range : std::as_const(formats))
        keepRunFont(range.format);
    // The line keeps its formats through edits
    if (formats == textFormats())
        return;
    searchEdit()->setTextFormats(formats);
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

namespace {

// Half of a pair before the cursor, which no low half follows
bool isHalfBefore(const QString& text, int cursor)
{
    return cursor > 0 && cursor <= text.size() && text[cursor - 1].isHighSurrogate() &&
           (cursor == text.size() || !text[cursor].isLowSurrogate());
}

bool isInsidePair(const QString& text, int pos)
{
    return pos > 0 && pos < text.size() && text[pos - 1].isHighSurrogate() &&
           text[pos].isLowSurrogate();
}

} // namespace

SearchEdit::SearchEdit(QWidget* parent) : QLineEdit(parent)
{
    connect(this, &QLineEdit::textChanged, this, [this](const QString& text) {
        fLastText = text;
        // A new edit drops Qt's redo, and with it the edit that the bound cut
        if (!isRedoAvailable())
            fIsCutRedoLast = false;
        // An edit that joins two lone halves into a pair may leave the cursor between them
        if (fDoing == Doing::NOTHING)
            settle(false, false);
    });
    // Said while the cut edit is under way, once for each
    connect(this, &QLineEdit::inputRejected, this, &SearchEdit::mendCut);
    connect(this, &QLineEdit::cursorPositionChanged, this, &SearchEdit::cursorMoved);
}

// Qt cuts an edit at the maximum length even between the halves of a surrogate pair. Such an
// edit is made again in its place, a unit shorter: one undo takes it back, one redo brings it.
void SearchEdit::mendCut()
{
    const QString cut = text();
    const int end = cursorPosition() - 1;
    // Only an edit that inserted text leaves a half of a pair before the cursor
    if (isHalfBefore(cut, end + 1) && cut != fLastText) {
        QLineEdit::undo();
        const int start = hasSelectedText() ? selectionStart() : cursorPosition();
        // Nothing but the half: an empty insert would add no undo step, only a layout. Qt keeps
        // the edit to redo, and its redo is taken back (step).
        if (hasSelectedText() || start < end)
            insert(cut.mid(start, end - start));
        else
            fIsCutRedoLast = true;
    }
    emit filled();
}

void SearchEdit::undo()
{
    step(false, [this] { QLineEdit::undo(); });
}

void SearchEdit::redo()
{
    step(true, [this] { QLineEdit::redo(); });
}

// Qt's undo or redo, and at once what it leaves: a redo that brought back the half of a pair
// that the bound cut is taken back, whatever the cursor did since; the cursor and selection go
// inside the text on whole characters; the runs' formats go for the cursor that Qt keeps, with
// a composition that Qt goes on drawing (its keys' undo and redo keep it).
void SearchEdit::step(bool isRedo, tl::function_ref<void()> qtStep)
{
    const bool mayRedoCut = isRedo && fIsCutRedoLast && isRedoAvailable();
    const bool composes = compositionStands();
    const auto formats = fFormats;
    const Doing was = std::exchange(fDoing, Doing::QT_STEP);
    qtStep();
    // Only the cut edit is left to redo last: a redo that leaves nothing to redo brought it
    if (mayRedoCut && !isRedoAvailable() && isHalfBefore(text(), cursorPosition())) {
        undoAsKeys();
        fIsCutRedoLast = true;
    }
    fDoing = was;
    settle(composes, fFormats != formats);
}

// The cursor and selection go onto whole characters inside the text where they are not, a
// composition that stands goes with the cursor, and the runs' formats go when they must anyway
void SearchEdit::settle(bool keepsComposition, bool mustSend)
{
    const auto place = wholePlace();
    if (keepsComposition) {
        fComposition.text = text();
        fComposition.cursor = place ? place->cursor : cursorPosition();
    }
    if (place || mustSend)
        sendFormats(place);
}

// Qt's undo as its keys make it: its slot also resets the input method, which then drops a
// composition that the line goes on drawing
void SearchEdit::undoAsKeys()
{
    const auto keys = QKeySequence::keyBindings(QKeySequence::Undo);
    if (keys.isEmpty()) {
        QLineEdit::undo();
        return;
    }
    const QKeyCombination combination = keys.front()[0];
    QKeyEvent key(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
    QLineEdit::keyPressEvent(&key);
}

bool SearchEdit::compositionStands() const
{
    return !fComposition.preedit.isEmpty() && fComposition.text == text() &&
           fComposition.cursor == cursorPosition();
}

// Where the cursor and selection go when they do not stand inside the text on whole characters:
// a selection that reaches outside the text goes (Qt's redo of a selection replaced from its
// start leaves one), a selection's ends widen to whole characters, and a cursor between the
// halves of a pair goes a unit back, where Qt's redo, recording it a unit too far, meant it
std::optional<SearchEdit::Place> SearchEdit::wholePlace() const
{
    const QString now = text();
    const int size = static_cast<int>(now.size());
    const auto whole = [&now, size](int pos) {
        pos = std::clamp(pos, 0, size);
        return isInsidePair(now, pos) ? pos - 1 : pos;
    };
    const int cursor = cursorPosition();
    Place was{cursor, cursor};
    Place place{whole(cursor), whole(cursor)};
    if (hasSelectedText()) {
        const int start = selectionStart();
        const int end = selectionEnd();
        const bool isCursorAtStart = cursor == start;
        was.anchor = isCursorAtStart ? end : start;
        if (start >= 0 && end <= size) {
            const int wholeEnd = isInsidePair(now, end) ? end + 1 : end;
            place = isCursorAtStart ? Place{wholeEnd, whole(start)} : Place{whole(start), wholeEnd};
        }
    }
    if (place == was)
        return std::nullopt;
    return place;
}

// What Qt leaves where it moves the cursor on its own
void SearchEdit::cursorMoved()
{
    if (fDoing != Doing::NOTHING)
        return;
    // Qt ends a composition before it moves the cursor (a click), and drops the text's formats
    // with it, where an input method may say nothing
    bool isFormatsDropped = false;
    if (!fComposition.preedit.isEmpty() && fComposition.text == text()) {
        fComposition = {};
        isFormatsDropped = !fFormats.isEmpty();
    }
    // A click past a composition puts the cursor as far as the composition reached
    settle(false, isFormatsDropped);
}

void SearchEdit::setTextFormats(const QList<QTextLayout::FormatRange>& formats)
{
    fFormats = formats;
    // During Qt's step they go once it is done, with the composition
    if (fDoing == Doing::NOTHING)
        sendFormats();
}

// A line edit takes a text's formats only from an input method: an event that brings no text,
// and the composition as the input method left it. The runs' formats go around it, since the
// line draws it at the cursor. A place moves the cursor and selection there, the composition
// with them; the cursor is Qt's own otherwise, within the text, as Qt takes it for the event.
void SearchEdit::sendFormats(const std::optional<Place>& place)
{
    const int cursor =
        place ? place->cursor : std::clamp(cursorPosition(), 0, static_cast<int>(text().size()));
    if (fComposition.cursor != cursor || fComposition.text != text())
        fComposition = {};
    const auto preedit = static_cast<int>(fComposition.preedit.size());
    QList<QInputMethodEvent::Attribute> attributes = fComposition.attributes;
    attributes.reserve(attributes.size() + fFormats.size() + 1);
    if (place)
        attributes.append(
            {QInputMethodEvent::Selection, place->anchor, place->cursor - place->anchor, {}});
    for (const auto& range : std::as_const(fFormats)) {
        const int before = std::clamp(cursor - range.start, 0, range.length);
        if (before > 0)
            attributes.append({QInputMethodEvent::TextFormat, range.start - cursor, before,
                               QVariant(range.format)});
        if (before < range.length)
            attributes.append({QInputMethodEvent::TextFormat,
                               range.start + before - cursor + preedit, range.length - before,
                               QVariant(range.format)});
    }
    QInputMethodEvent event(fComposition.preedit, attributes);
    const Doing was = std::exchange(fDoing, Doing::SENDING);
    QCoreApplication::sendEvent(this, &event);
    fDoing = was;
}

// An input method's event replaces the formats with its own
void SearchEdit::inputMethodEvent(QInputMethodEvent* event)
{
    if (fDoing == Doing::SENDING) {
        QLineEdit::inputMethodEvent(event);
        return;
    }
    const Doing was = std::exchange(fDoing, Doing::QT_STEP);
    QLineEdit::inputMethodEvent(event);
    fDoing = was;
    fComposition.preedit = event->preeditString();
    fComposition.attributes.clear();
    for (const auto& a : event->attributes()) {
        if (a.type == QInputMethodEvent::TextFormat || a.type == QInputMethodEvent::Cursor)
            fComposition.attributes.append(a);
    }
    // A half it commits may make a pair with the half after the cursor
    settle(true, !fFormats.isEmpty());
}

void SearchEdit::keyPressEvent(QKeyEvent* event)
{
    if (isEnter(event)) {
        event->accept();
        emit searchPressed();
        return;
    }
    // Through Qt's own keys, which leave a composition as it is
    const bool isUndo = event->matches(QKeySequence::Undo);
    if (isUndo || event->matches(QKeySequence::Redo)) {
        step(!isUndo, [this, event] { QLineEdit::keyPressEvent(event); });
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
