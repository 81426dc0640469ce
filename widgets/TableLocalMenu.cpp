/*
 * Builds a QMenu on the table view that holds four copy actions from STANDARD, followed by any
 * entries the owner appends, and opens it when the view requests a context menu. Before each
 * popup, prepare() reads the character at the view's current index from the model and shows only
 * the copy variants that suit it. translate() replaces the bracketed placeholder texts with
 * dictionary texts, so custom actions added later keep their placeholder until the next
 * translate(). init() must come first, since every other method uses the menu or actions it
 * creates.
 */
#include "widgets/TableLocalMenu.h"

#include <QAction>
#include <QMenu>
#include <QTableView>

#include <algorithm>

#include "core/u_Qstrings.h"
#include "loc/LocDic.h"
#include "uc/UcData.h"
#include "widgets/CharsModel.h"

namespace {

// One built-in copy entry: its text until translate() runs, its dictionary key, and the channel
// its action reports through thingCopied.
struct StandardEntry
{
    const char* placeholder;
    std::string_view key;
    uc::CopiedChannel channel;
};

// The order matters: init() and translate() pair entry i with the i-th of fAcCopy, fAcCopyVs15,
// fAcCopyVs16 and fAcCopyDotc.
constexpr StandardEntry STANDARD[]{
    {"[Copy]", "Main.Local.Copy", uc::CopiedChannel::CHAR},
    {"[CopyVs15]", "Main.Local.CopyVs15", uc::CopiedChannel::VS15},
    {"[CopyVs16]", "Main.Local.CopyVs16", uc::CopiedChannel::VS16},
    {"[CopyDotc]", "Main.Local.CopyDotc", uc::CopiedChannel::SAMPLE},
};

} // namespace

TableLocalMenu::~TableLocalMenu() = default;

void TableLocalMenu::init(QTableView* aView, VirtualCharsModel* aModel)
{
    fView = aView;
    fModel = aModel;
    fMenu = new QMenu(fView);
    // Pointers to the four action fields, so the loop can store each new action in the field with
    // the same index.
    QAction** places[]{&fAcCopy, &fAcCopyVs15, &fAcCopyVs16, &fAcCopyDotc};
    for (size_t i = 0; i < std::size(STANDARD); ++i) {
        auto action = new QAction(STANDARD[i].placeholder, fMenu);
        *places[i] = action;
        fMenu->addAction(action);
        // The view is the context object, so the connection ends when the view is destroyed. Each
        // lambda captures its own entry's channel by value and passes a null initiator.
        connect(action, &QAction::triggered, fView,
                [this, channel = STANDARD[i].channel] { emit thingCopied(channel, nullptr); });
    }
    fMenu->setDefaultAction(fAcCopy);
    fMenu->addSeparator();
    // For a scroll area such as a table view, this signal gives positions in viewport coordinates,
    // so the viewport is the widget they are mapped from.
    connect(fView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& point) { popup(fView->viewport(), point); });
}

QAction* TableLocalMenu::addCustomAction(std::string_view key)
{
    auto action = new QAction("[Custom favs]", fMenu);
    // Only the view is stored, so the key's characters must stay alive as long as the menu.
    fCustomActions.emplace_back(action, key);
    fMenu->addAction(action);
    return action;
}

void TableLocalMenu::addSeparator()
{
    fMenu->addSeparator();
}

void TableLocalMenu::translate()
{
    QAction* standard[]{fAcCopy, fAcCopyVs15, fAcCopyVs16, fAcCopyDotc};
    for (size_t i = 0; i < std::size(STANDARD); ++i)
        if (standard[i])
            standard[i]->setText(loc::textQ(STANDARD[i].key));
    // Custom actions with an empty key keep whatever text their owner set.
    for (auto& [action, key] : fCustomActions)
        if (action && !key.empty())
            action->setText(loc::textQ(key));
}

void TableLocalMenu::prepare()
{
    auto c = fModel->charAt(fView->currentIndex());
    // Plain copy is disabled rather than hidden when the cell holds no table character, while the
    // variant entries are hidden.
    fAcCopy->setEnabled(c.isInTable());
    if (c.cp) {
        const bool vs15 = c.cp->flags.have(uc::Cfg::VS15_EMOJI);
        // The VS15 entry appears for characters flagged VS15_EMOJI and for those whose draw field
        // is SVG emoji. The VS16 entry appears only for the flagged ones, and the SAMPLE-channel
        // entry only for marks.
        fAcCopyVs15->setVisible(vs15 || c.cp->drawField() == unsigned(uc::Cfg::DRAW_SVG_EMOJI));
        fAcCopyVs16->setVisible(vs15);
        fAcCopyDotc->setVisible(c.cp->isMark());
    } else {
        fAcCopyVs15->setVisible(false);
        fAcCopyVs16->setVisible(false);
        fAcCopyDotc->setVisible(false);
    }
}

void TableLocalMenu::popup(QWidget* widget, const QPoint& point)
{
    if (!fMenu)
        return;
    // prepare runs before menuActivated, so receivers see the visibility already set for this
    // character and can still adjust entries before the menu opens.
    prepare();
    emit menuActivated();
    popupMenu(widget, fMenu, point);
}

QPoint TableLocalMenu::globalPlace(const QWidget* widget, QPoint point)
{
    if (!widget)
        return point;
    const QRect r = widget->contentsRect();
    // A point outside the contents is clamped onto their edge: with contents (0,0)-(99,49), the
    // point (150,-10) becomes (99,0).
    if (!r.contains(point))
        point = QPoint(std::max(r.left(), std::min(point.x(), r.right())),
                       std::max(r.top(), std::min(point.y(), r.bottom())));
    return widget->mapToGlobal(point);
}

void TableLocalMenu::popupMenu(QWidget* widget, QMenu* menu, const QPoint& point)
{
    if (menu)
        menu->popup(globalPlace(widget, point));
}
