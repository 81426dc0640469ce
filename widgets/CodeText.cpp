/*
 * Builds "U+" followed by the code's hex digits as a copy anchor.
 */
#include "widgets/CodeText.h"

#include "wiki/MyPages.h"

QString codetext::copyableCode(char32_t code)
{
    QString s = QStringLiteral("U+");
    mywiki::appendCopyable(s, hex4(code), COPY_STYLE_CLASS);
    return s;
}
