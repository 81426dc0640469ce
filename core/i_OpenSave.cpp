/*
 * Implements the file dialogs with QFileDialog. open and save set the dialog's mode, then
 * runDialog applies the optional title, filters and suffix, runs the dialog modally and returns
 * the first chosen path. browseLineEdit builds on open and writes the result into a line edit.
 */
#include "core/i_OpenSave.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace {

QString toQ(Zsv<wchar_t> s)
{
    return QString::fromWCharArray(s.c_str(), static_cast<qsizetype>(s.length()));
}

// Qt's dialog stands in for the common dialogs; recent documents and the access test
// are the desktop's business here, so those two choices have no effect.
std::wstring runDialog(QFileDialog& dlg, Zsv<wchar_t> title,
                       std::span<const filedlg::Filter> filters, Zsv<wchar_t> defaultExtension)
{
    if (!title.empty())
        dlg.setWindowTitle(toQ(title));
    if (!filters.empty())
        dlg.setNameFilter(QString::fromStdWString(filedlg::filterToQt(filters)));
    if (!defaultExtension.empty())
        dlg.setDefaultSuffix(toQ(defaultExtension));
    // A cancelled dialog, or one accepted with nothing selected, gives the empty string that
    // callers read as cancel.
    if (dlg.exec() != QDialog::Accepted)
        return {};
    auto files = dlg.selectedFiles();
    if (files.isEmpty())
        return {};
    return files.front().toStdWString();
}

} // namespace

std::wstring filedlg::open(QWidget* owner, Zsv<wchar_t> title, std::span<const Filter> filters,
                           Zsv<wchar_t> defaultExtension, AddToRecent, CheckForAccess)
{
    QFileDialog dlg(owner);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    // ExistingFile lets the user pick only a file that already exists.
    dlg.setFileMode(QFileDialog::ExistingFile);
    return runDialog(dlg, title, filters, defaultExtension);
}

std::wstring filedlg::save(QWidget* owner, Zsv<wchar_t> title, std::span<const Filter> filters,
                           Zsv<wchar_t> defaultExtension, std::wstring_view defaultName,
                           AddToRecent)
{
    QFileDialog dlg(owner);
    dlg.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile accepts a name that does not exist yet, as a save needs.
    dlg.setFileMode(QFileDialog::AnyFile);
    if (!defaultName.empty())
        dlg.selectFile(QString::fromWCharArray(defaultName.data(),
                                               static_cast<qsizetype>(defaultName.length())));
    return runDialog(dlg, title, filters, defaultExtension);
}

bool filedlg::browseLineEdit(QWidget* owner, Zsv<wchar_t> title, const Filter& filter,
                             Zsv<wchar_t> defaultExtension, BrowseMode mode, QLineEdit* edit)
{
    // The given type is listed first, with ALL_FILES after it, so any file can still be chosen.
    const Filter filters[]{filter, ALL_FILES};
    auto path = open(owner, title, filters, defaultExtension, AddToRecent::NO, CheckForAccess::YES);
    // On cancel the edit's text stays as it was.
    if (path.empty())
        return false;
    auto qpath = QString::fromStdWString(path);
    // In DIRECTORY mode the user still picks a file, and the path of that file's folder goes into
    // the edit.
    if (mode == BrowseMode::DIRECTORY)
        qpath = QFileInfo(qpath).absoluteDir().path();
    edit->setText(qpath);
    return true;
}
