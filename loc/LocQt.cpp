/*
 * Sets the texts of a Qt form from the dictionary by walking its objects depth first.
 * translateForm builds the key prefix from the form's class name. translateWidget then gives each
 * object its own string properties and, for a QTabWidget, its tab labels, and recurses into its
 * children. Every key is looked up with dic.getIf, and a missing key leaves the property as it
 * was.
 */
#include "loc/LocQt.h"

#include "loc/LocDic.h"
#include "core/u_Qstrings.h"

#include <QAction>
#include <QMetaProperty>
#include <QString>
#include <QTabWidget>

#include <array>
#include <string>

namespace {

QString toQ(const loc::Text& t)
{
    return str::toQ(t.text);
}

bool isTextOrTitle(std::string_view name)
{
    return name == "text" || name == "title";
}

} // namespace

std::string_view loc::formName(std::string_view className)
{
    // Example: "FmAbout" gives "About", while "Fm" alone and "Dialog" come back whole.
    static constexpr std::array<std::string_view, 2> standardNames{"Fm", "Wi"};
    for (auto prefix : standardNames) {
        if (className.starts_with(prefix)) {
            if (className.length() > prefix.length())
                return className.substr(prefix.length());
            break;
        }
    }
    return className;
}

void loc::translateForm(QWidget* form)
{
    std::string prefix{formName(form->metaObject()->className())};
    prefix += ".Ui.";
    std::string actionPrefix = prefix + "actions.";
    translateWidget(form, form, prefix, actionPrefix);
}

void loc::translateWidget(QObject* obj, QObject* form, std::string_view prefix,
                          std::string_view actionPrefix)
{
    // An action takes the actions prefix; its children are still passed both prefixes.
    translateBareObj(obj, form, qobject_cast<QAction*>(obj) ? actionPrefix : prefix);
    if (auto* tabs = qobject_cast<QTabWidget*>(obj))
        translateTabWidget(tabs, prefix);
    translateContainerWidget(obj, form, prefix, actionPrefix);
}

void loc::translateContainerWidget(QObject* container, QObject* form, std::string_view prefix,
                                   std::string_view actionPrefix)
{
    // A copy: setting a text may make Qt add or drop helper children
    const auto children = container->children();
    for (auto* child : children)
        translateWidget(child, form, prefix, actionPrefix);
}

void loc::translateBareObj(QObject* obj, QObject* form, std::string_view prefix)
{
    const QString name = obj->objectName();
    if (name.isEmpty())
        return;
    std::string base{prefix};
    // The form's own keys carry no object name, so its windowTitle key is "About.Ui.:windowTitle";
    // the form still needs a non-empty object name to get there.
    if (obj != form)
        base += name.toStdString();
    const auto baseLen = base.length();

    auto* meta = obj->metaObject();
    for (int i = 0, n = meta->propertyCount(); i < n; ++i) {
        auto prop = meta->property(i);
        // Only QString properties are looked up; properties of other types are never written.
        if (prop.metaType().id() != QMetaType::QString)
            continue;
        std::string_view propName = prop.name();
        // Cuts back to the object's key before each property: for a button "ok", text uses
        // "About.Ui.ok" and toolTip uses "About.Ui.ok:toolTip".
        base.resize(baseLen);
        if (!isTextOrTitle(propName))
            base.append(":").append(propName);
        if (auto* text = dic.getIf(base))
            prop.write(obj, toQ(*text));
    }
}

void loc::translateTabWidget(QTabWidget* tabs, std::string_view prefix)
{
    std::string key;
    for (int i = 0, n = tabs->count(); i < n; ++i) {
        const QString name = tabs->widget(i)->objectName();
        if (name.isEmpty())
            continue;
        // A page "pgMain" gives the label key "About.Ui.pgMain:at"; the actions prefix plays no
        // part here.
        key.assign(prefix).append(name.toStdString()).append(":at");
        if (auto* text = dic.getIf(key))
            tabs->setTabText(i, toQ(*text));
    }
}

bool loc::translateProperty(QObject* obj, std::string_view prefix, std::string_view suffix,
                            const char* propName)
{
    std::string key{prefix};
    key += suffix;
    auto* text = dic.getIf(key);
    if (!text)
        return false;
    // Sets the property by name, so a name the object does not declare becomes a dynamic property.
    obj->setProperty(propName, toQ(*text));
    return true;
}
