#pragma once

// The context menu of a character table: four ways to copy the current character, shown or
// hidden for it before each popup, and the entries its owner appends.

#include <QObject>
#include <QPoint>

#include <string_view>
#include <utility>
#include <vector>

#include "uc/UcClipboard.h"

class QAction;
class QMenu;
class QTableView;
class QWidget;
class VirtualCharsModel;

class TableLocalMenu : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~TableLocalMenu() override;

    // Once after construction; the view must use the custom context-menu policy
    void init(QTableView* view, VirtualCharsModel* model);
    // key: a dictionary key that outlives the menu; empty = the owner sets the text itself
    QAction* addCustomAction(std::string_view key);
    void addSeparator();
    void translate();

    // Shows the copy entries that suit the current character, then pops the menu up
    void popup(QWidget* widget, const QPoint& point);
    // Any menu at the point clamped into the widget's contents; without a widget the point
    // is global already
    static void popupMenu(QWidget* widget, QMenu* menu, const QPoint& point);
    static QPoint globalPlace(const QWidget* widget, QPoint point);

    QMenu* menu() const { return fMenu; }
    QAction* copyAction() const { return fAcCopy; }
    QAction* copyVs15Action() const { return fAcCopyVs15; }
    QAction* copyVs16Action() const { return fAcCopyVs16; }
    QAction* copyDotcAction() const { return fAcCopyDotc; }

signals:
    void thingCopied(uc::CopiedChannel channel, QWidget* initiator);
    void menuActivated();

private:
    QTableView* fView = nullptr;
    VirtualCharsModel* fModel = nullptr;
    QAction* fAcCopy = nullptr;
    QAction* fAcCopyVs15 = nullptr;
    QAction* fAcCopyVs16 = nullptr;
    QAction* fAcCopyDotc = nullptr;
    std::vector<std::pair<QAction*, std::string_view>> fCustomActions;
    QMenu* fMenu = nullptr; // owned by the view, with its actions

    void prepare();
};
