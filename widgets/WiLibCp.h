#pragma once

// The tiles under the library's showcase: one code point of the selected sequence drawn as in
// the character table, with its hexadecimal code as a link under it; a click on either asks
// for the character popup.

#include <QWidget>

#include "uc/UcData.h"

namespace Ui {
class WiLibCp;
}

class WiCpImage : public QWidget
{
    Q_OBJECT
public:
    explicit WiCpImage(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // A code point without a record shows nothing
    void setCp(char32_t code, const uc::GlyphStyleSets& sets);
    const uc::Cp* shownCp() const { return fCp; }

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    const uc::Cp* fCp = nullptr;
    uc::GlyphStyleSets fSets{}; // a copy: the owner may change its settings in place
    bool fIsPressed = false;
};

class WiLibCp : public QWidget
{
    Q_OBJECT
public:
    explicit WiLibCp(QWidget* parent = nullptr);
    ~WiLibCp() override;

    void setCp(char32_t code, const uc::GlyphStyleSets& sets);
    void removeCp();

    int code() const { return fCurrentCode; }
    Ui::WiLibCp* form() const { return fUi; }

signals:
    void goToCp(QWidget* initiator, char32_t cp);

private slots:
    void linkActivated();

private:
    Ui::WiLibCp* fUi;
    int fCurrentCode = -1;
};
