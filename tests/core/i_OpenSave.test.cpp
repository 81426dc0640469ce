/*
 * Tests the Qt file dialogs behind filedlg::open, save and browseLineEdit by answering each modal
 * dialog from inside its own event loop. answerDialog has to be called before the call that opens
 * the dialog: its zero-time timer fires only once the modal loop runs, and the queued action then
 * picks a file or rejects. Files live in a temporary directory that the fixture keeps for each
 * test.
 */
#include "core/i_OpenSave.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

// Acts on the next modal file dialog once the event loop runs
void answerDialog(std::function<void(QFileDialog&)> act)
{
    // act is captured by value because answerDialog returns long before the timer fires; ASSERT_NE
    // inside the lambda ends only the lambda, not the test.
    QTimer::singleShot(0, [act] {
        auto* dlg = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        act(*dlg);
    });
}

void pick(QFileDialog& dlg, const QString& path)
{
    dlg.selectFile(path);
    // QFileDialog declares accept protected, so it is called through QDialog, where it is public;
    // the virtual call still runs the file dialog's own accept.
    static_cast<QDialog&>(dlg).accept();
}

class OpenSave : public ::testing::Test
{
protected:
    QTemporaryDir fDir;
    QString file(const char* name) const { return fDir.filePath(QString::fromLatin1(name)); }
    // Writes one byte so the file exists for the open dialog to pick.
    void touch(const char* name) const { std::ofstream(file(name).toStdString()) << "x"; }
};

const filedlg::Filter text{L"Text", L"*.txt"};

} // namespace

TEST_F(OpenSave, OpenReturnsChosenFileAndShowsFilters)
{
    touch("a.txt");
    const filedlg::Filter filters[]{text, filedlg::ALL_FILES};
    QString title;
    QStringList shownFilters;
    answerDialog([&](QFileDialog& dlg) {
        title = dlg.windowTitle();
        shownFilters = dlg.nameFilters();
        pick(dlg, file("a.txt"));
    });
    auto r = filedlg::open(nullptr, L"Pick one", filters, {}, filedlg::AddToRecent::NO,
                           filedlg::CheckForAccess::NO);
    EXPECT_EQ(QString::fromStdWString(r), file("a.txt"));
    EXPECT_EQ(title, "Pick one");
    // Each filter is shown as its name with its patterns in brackets, in the given order.
    EXPECT_EQ(shownFilters, (QStringList{"Text (*.txt)", "All files (*)"}));
}

TEST_F(OpenSave, CancelGivesEmpty)
{
    answerDialog([](QFileDialog& dlg) { dlg.reject(); });
    auto r = filedlg::save(nullptr, {}, {}, {}, L"out.txt", filedlg::AddToRecent::YES);
    EXPECT_TRUE(r.empty());
}

TEST_F(OpenSave, SaveAddsDefaultExtension)
{
    const filedlg::Filter filters[]{text};
    answerDialog([&](QFileDialog& dlg) { pick(dlg, file("notes")); });
    // The picked name has no extension, so the default txt is appended.
    auto r = filedlg::save(nullptr, L"Save", filters, L"txt", L"", filedlg::AddToRecent::NO);
    EXPECT_EQ(QString::fromStdWString(r), file("notes.txt"));
}

TEST_F(OpenSave, BrowseFillsEditOnlyOnChoice)
{
    touch("b.txt");
    QLineEdit edit("old");
    answerDialog([](QFileDialog& dlg) { dlg.reject(); });
    EXPECT_FALSE(filedlg::browseLineEdit(nullptr, {}, text, {}, filedlg::BrowseMode::FILE, &edit));
    EXPECT_EQ(edit.text(), "old");

    answerDialog([&](QFileDialog& dlg) { pick(dlg, file("b.txt")); });
    EXPECT_TRUE(filedlg::browseLineEdit(nullptr, {}, text, {}, filedlg::BrowseMode::FILE, &edit));
    EXPECT_EQ(edit.text(), file("b.txt"));

    answerDialog([&](QFileDialog& dlg) { pick(dlg, file("b.txt")); });
    EXPECT_TRUE(
        filedlg::browseLineEdit(nullptr, {}, text, {}, filedlg::BrowseMode::DIRECTORY, &edit));
    // In directory mode picking a file fills in its folder, the temporary directory, as an
    // absolute path.
    EXPECT_EQ(edit.text(), QDir(fDir.path()).absolutePath());
}
