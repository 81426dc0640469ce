#pragma once

// The native open and save dialogs (the leaf library filedlg), and a browse button's helper.

#include "core/u_OpenSaveStrings.h"

class QWidget;
class QLineEdit;

namespace filedlg {

enum class AddToRecent : unsigned char
{
    NO,
    YES
};
enum class CheckForAccess : unsigned char
{
    NO,
    YES
};
enum class BrowseMode : unsigned char
{
    FILE,
    DIRECTORY
};

// All return the chosen path, or an empty string when the user cancels.
// Empty title or extension views mean "not given" (standard title, no default suffix).
std::wstring open(QWidget* owner, Zsv<wchar_t> title, std::span<const Filter> filters,
                  Zsv<wchar_t> defaultExtension, AddToRecent addToRecent,
                  CheckForAccess checkForAccess);
std::wstring save(QWidget* owner, Zsv<wchar_t> title, std::span<const Filter> filters,
                  Zsv<wchar_t> defaultExtension, std::wstring_view defaultName,
                  AddToRecent addToRecent);

// Asks for a file of the given type (or any file) and puts it, or its folder, into the edit
bool browseLineEdit(QWidget* owner, Zsv<wchar_t> title, const Filter& filter,
                    Zsv<wchar_t> defaultExtension, BrowseMode mode, QLineEdit* edit);

} // namespace filedlg
