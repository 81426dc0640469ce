#pragma once

// The list of installed fonts that have a glyph for one character, sorted by name, with the
// character drawn large in the font chosen in the list.

#include <QAbstractListModel>
#include <QDialog>
#include <QString>

#include <vector>

namespace Ui {
class FmFontSupport;
}
class FontSource;

class FontSupportModel : public QAbstractListModel
{
public:
    struct Entry
    {
        QString family;
    };

    explicit FontSupportModel(FontSource& aSource) : fSource(aSource) {}

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    void loadFrom(char32_t code);

    const QString& sampleText() const { return fSample; }
    const std::vector<Entry>& allEntries() const { return fEntries; }

private:
    FontSource& fSource;
    QString fSample;
    std::vector<Entry> fEntries;
};

class FmFontSupport : public QDialog
{
    Q_OBJECT
public:
    FmFontSupport(QWidget* parent, FontSource& source);
    ~FmFontSupport() override;

    using QDialog::exec;
    int exec(char32_t code);
    void loadFrom(char32_t code);

    Ui::FmFontSupport* form() const { return fUi; }
    FontSupportModel& fontModel() { return fModel; }

private slots:
    void selectionChanged(const QModelIndex& current, const QModelIndex& previous);

private:
    Ui::FmFontSupport* fUi;
    FontSupportModel fModel;

    void selectFirstFontIf();
};
