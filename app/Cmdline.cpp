#include "app/Cmdline.h"

#include <QCoreApplication>

namespace {

// The text after the switch's lead-in, or an empty view when the argument is no switch
QStringView switchBody(const QString& arg)
{
    if (arg.size() < 2)
        return {};
    if (arg.startsWith(u"--"))
        return QStringView(arg).mid(2);
    if (arg.front() == u'/')
        return QStringView(arg).mid(1);
    return {};
}

} // namespace

Cmdline Cmdline::parse(const QStringList& args)
{
    Cmdline r;
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QStringView body = switchBody(args[i]);
        if (body.isEmpty())
            continue;
        // The first separator splits: the value may hold more of them (a drive letter)
        const qsizetype pEq = body.indexOf(u'=');
        const qsizetype pColon = body.indexOf(u':');
        qsizetype sep = body.size();
        if (pEq >= 0)
            sep = pEq;
        if (pColon >= 0 && pColon < sep)
            sep = pColon;
        const QStringView key = body.left(sep).trimmed();
        const QString value =
            (sep < body.size() ? body.mid(sep + 1) : QStringView{}).trimmed().toString();
        const std::filesystem::path path = value.toStdU16String();
        if (key == u"qafonts")
            r.qaFonts = path;
        else if (key == u"qahttp")
            r.qaHttp = path;
    }
    return r;
}

Cmdline Cmdline::parse()
{
    return parse(QCoreApplication::arguments());
}
