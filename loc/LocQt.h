#pragma once

// Retranslation of designer forms by object name. The key of a widget is the form's class
// name without "Fm"/"Wi", ".Ui.", and the object's name, plus ":property" for string
// properties other than text and title; actions go under ".Ui.actions.", tab labels use
// the page's name and ":at". Missing keys leave properties as they are.

#include <string_view>

class QObject;
class QWidget;
class QTabWidget;

namespace loc {

// The class name cut of its first matching prefix "Fm" or "Wi", unless it is nothing else
std::string_view formName(std::string_view className);

void translateForm(QWidget* form);
// The object and, depth first, all its descendants
void translateWidget(QObject* obj, QObject* form, std::string_view prefix,
                     std::string_view actionPrefix);
// The same without the container itself
void translateContainerWidget(QObject* container, QObject* form, std::string_view prefix,
                              std::string_view actionPrefix);
// The object's own string properties; the form itself uses the bare prefix
void translateBareObj(QObject* obj, QObject* form, std::string_view prefix);
void translateTabWidget(QTabWidget* tabs, std::string_view prefix);
// Sets one property from prefix + suffix; false when the key is missing
bool translateProperty(QObject* obj, std::string_view prefix, std::string_view suffix,
                       const char* propName);

} // namespace loc
