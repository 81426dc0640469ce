#pragma once

// What an input method sends a line: a text it commits, and what it composes after it,
// underlined with the cursor at its end.

#include <QApplication>
#include <QInputMethodEvent>
#include <QTextCharFormat>

inline void compose(QWidget* line, const QString& preedit, const QString& commit = {})
{
    QTextCharFormat underline;
    underline.setFontUnderline(true);
    QInputMethodEvent event(
        preedit, {{QInputMethodEvent::TextFormat, 0, int(preedit.size()), QVariant(underline)},
                  {QInputMethodEvent::Cursor, int(preedit.size()), 1, {}}});
    event.setCommitString(commit);
    QApplication::sendEvent(line, &event);
}
