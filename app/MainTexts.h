#pragma once

// Texts and small decisions of the main window that need no window: the About page's
// placeholders, the Terms page, the language list, where a copy confirmation goes, the icon
// size and the width of table row headers.

#include <QAbstractTableModel>
#include <QRect>
#include <QString>

#include <functional>
#include <string_view>

namespace about {

// Replacements of one expansion at most: a dictionary text that leads back to its own
// placeholder would otherwise never end
inline constexpr int MAX_REPLACEMENTS = 100;

using Lookup = std::function<QString(std::string_view key)>;

// "{#Name}" → lookup("About.Name"), the first placeholder first and again from the start,
// so inserted texts are expanded in turn. Stops at an unclosed "{#" or after max
// replacements, leaving the rest as written.
QString expandPlaceholders(QString text, const Lookup& lookup, int max = MAX_REPLACEMENTS);

// The About page: the resource read whole, expanded, with the link style before it
QString buildPage(const QString& resource, const Lookup& lookup, std::string_view inetColor);

} // namespace about

namespace terms {

// The Terms tab: terms in their localised order under their categories, then the versions
QString buildHtml();

} // namespace terms

// The language list of the About tab, in the order of loc::allLangs
class LangModel : public QAbstractTableModel
{
public:
    using QAbstractTableModel::QAbstractTableModel;
    int rowCount(const QModelIndex& = {}) const override;
    int columnCount(const QModelIndex& = {}) const override { return 1; }
    QVariant data(const QModelIndex& index, int role) const override;
};

// Where the "copied" message goes when no widget initiated the copy: the current cell's
// rectangle within the viewport, or, when it is out of sight, an empty rectangle at the
// viewport's centre. All in viewport coordinates.
QRect copiedRect(const QRect& cellRect, const QRect& viewportRect);

// Icon edge for a window font of this ascent + descent
int pixSizeFor(int fontHeight);
// Row-header width rounded to a multiple of 4 (two pixels go up)
int roundedHeaderWidth(int width);

// An information box as a decision (title and text) apart from its display
struct InfoBox
{
    enum Kind : unsigned char
    {
        INFORMATION,
        WARNING,
        CRITICAL
    };
    QString title, text;
    Kind kind = INFORMATION;
};
InfoBox blockNumbersBox(bool isOn);
InfoBox sortingTelltalesBox(bool isOn);
