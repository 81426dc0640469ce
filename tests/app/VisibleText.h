#pragma once

// The text a user reads on a widget: a label's, a button's, a text browser's plain text; empty
// for any other widget.

#include <QAbstractButton>
#include <QLabel>
#include <QString>
#include <QTextBrowser>

inline QString visibleText(const QWidget* w)
{
    if (auto label = qobject_cast<const QLabel*>(w))
        return label->text();
    if (auto button = qobject_cast<const QAbstractButton*>(w))
        return button->text();
    if (auto browser = qobject_cast<const QTextBrowser*>(w))
        return browser->toPlainText();
    return {};
}
