/*
 * Builds the About and terms pages, the language list's rows and a few layout and message values.
 * The About page is HTML whose {#key} placeholders are filled from a lookup under a CSS rule for
 * link colour. The terms page lists the visible terms under category headings, then every dated
 * version as a link. The remaining free functions compute sizes and info boxes from plain inputs
 * only.
 */
#include "app/MainTexts.h"

#include "loc/LocDic.h"
#include "loc/LocList.h"
#include "uc/uc.h"
#include "wiki/MyPages.h"

namespace {

QString toQ(std::u8string_view text)
{
    return QString::fromUtf8(reinterpret_cast<const char*>(text.data()),
                             static_cast<qsizetype>(text.size()));
}

QString toQ(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

QString about::expandPlaceholders(QString text, const Lookup& lookup, int max)
{
    // Each pass replaces the first '{#name}' with lookup("About.name") and rescans from the start,
    // so text the lookup returns is expanded as well; max bounds the passes, and a missing '}'
    // stops at once. E.g. "v{#Ver}" with lookup giving "2" becomes "v2".
    for (int i = 0; i < max; ++i) {
        const auto start = text.indexOf("{#");
        if (start < 0)
            break;
        const auto end = text.indexOf(u'}', start + 2);
        if (end < 0)
            break;
        const std::string key =
            "About." + QStringView(text).mid(start + 2, end - start - 2).toUtf8().toStdString();
        text.replace(start, end - start + 1, lookup(key));
    }
    return text;
}

QString about::buildPage(const QString& resource, const Lookup& lookup, std::string_view inetColor)
{
    QString page = "<style>a { text-decoration: none; color: " + toQ(inetColor) + "; }</style>";
    page += expandPlaceholders(resource, lookup);
    return page;
}

QString terms::buildHtml()
{
    QString text;
    mywiki::appendStylesheet(text);
    auto lastCat = uc::EcTermCat::NN;
    for (const uc::Term* term : uc::sortedTerms) {
        if (!term || term->ecCat >= uc::EcTermCat::HIDDEN)
            continue;
        // A heading opens whenever the category changes, so one category's terms are gathered
        // under one heading only if they are adjacent in sortedTerms.
        if (term->ecCat != lastCat) {
            lastCat = term->ecCat;
            text += "<h1>";
            text += toQ(loc::dic.get(uc::termCats[static_cast<int>(term->ecCat)].locKey).text);
            text += "</h1>";
        }
        text += "<p><a href='pt:" + toQ(term->key) + "' class='popup'><b>" + toQ(term->loc.name) +
                "</b></a>";
        if (mywiki::isEngTermShown(*term))
            text += "&nbsp;/ " + toQ(term->engName);
    }
    text += "<h1>" + toQ(loc::dic.get("TermCat.Vers").text) + "</h1><p>";
    int i = 0;
    for (const auto& version : uc::allVersions()) {
        if (version.date.year == 0)
            continue;
        // Versions without a year are skipped and not counted; every tenth shown one opens a new
        // paragraph and the others are joined by a middle dot, e.g. i = 10 gives "<p>".
        if (i != 0)
            text += (i % 10 == 0) ? "<p>" : "&nbsp;· ";
        text += "<b><a class='popup' href='" + toQ(version.link(u8"pv:")) + "'>" +
                toQ(version.termName()) + "</a></b>";
        ++i;
    }
    return text;
}

int LangModel::rowCount(const QModelIndex&) const
{
    return static_cast<int>(loc::allLangs.size());
}

QVariant LangModel::data(const QModelIndex& index, int role) const
{
    if (role != Qt::DisplayRole || index.row() < 0 || index.row() >= rowCount())
        return {};
    const auto& lang = *loc::allLangs[index.row()];
    // A language whose two names match shows once; otherwise it reads "international / native".
    if (lang.native == lang.international)
        return toQ(lang.native);
    return toQ(lang.international) + " / " + toQ(lang.native);
}

QRect copiedRect(const QRect& cellRect, const QRect& viewportRect)
{
    QRect r = cellRect.intersected(viewportRect);
    // Without any overlap the result is a zero-size rect at the viewport's centre, e.g. (50, 30)
    // for a 101×61 viewport.
    if (r.isEmpty())
        return QRect((viewportRect.width() - 1) / 2, (viewportRect.height() - 1) / 2, 0, 0);
    return r;
}

int pixSizeFor(int fontHeight)
{
    const int v = 7 * fontHeight;
    // E.g. a font height of 15 gives 105, so 36; a height of 20 gives 140, so 46.
    return v <= 110 ? 36 : v / 3;
}

int roundedHeaderWidth(int width)
{
    // Rounds to the nearest multiple of 4, halfway cases upward: 9 gives 8, 10 gives 12, 11 gives
    // 12.
    return (width + 2) & ~3;
}

InfoBox blockNumbersBox(bool isOn)
{
    return {"Block numbers", isOn ? "Block numbers ON." : "Block numbers OFF."};
}

InfoBox sortingTelltalesBox(bool isOn)
{
    return {"Debug", isOn ? "Sorting telltales ON" : "Sorting telltales OFF"};
}
