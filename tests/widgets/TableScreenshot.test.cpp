// The Blocks table over the real model, light and dark: Basic Latin, a collapsed CJK block,
// emoji, vacant cells and noncharacters. Saved as screenshots/table-<look>-dpr<N>.png beside
// the test for people to look at; run once as it is and once under QT_SCALE_FACTOR=2.

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QPainter>
#include <QScrollBar>
#include <gtest/gtest.h>

#include <set>

#include "CharsModelFixture.h"
#include "widgets/SearchWidgets.h"
#include "skin/i_DarkMode.h"

namespace {

constexpr int CELL = 40, ROWS_SHOWN = 3;

struct Section
{
    char32_t firstRow; // code in the first row shown
    const char* label;
};

constexpr Section SECTIONS[]{
    {0x0040, "Basic Latin"},
    {0x4DF8, "CJK Unified Ideographs, collapsed"},
    {0x1F600, "Emoticons"},
    {0x0368, "Greek: vacant U+0378, U+0379"},
    {0xFFF0, "Specials: noncharacters U+FFFE, U+FFFF"},
};

class TableScreenshot : public CharsModelFixture
{
protected:
    // In the owner window
    CharsTable* fTable = nullptr;

    void SetUp() override
    {
        CharsModelFixture::SetUp();
        if (IsSkipped())
            return;
        fTable = new CharsTable(&fOwner);
        fTable->setModel(fModel.get());
        fTable->setItemDelegate(fModel->delegate());
        for (auto header : {fTable->horizontalHeader(), fTable->verticalHeader()}) {
            header->setMinimumSectionSize(CELL);
            header->setDefaultSectionSize(CELL);
            header->setSectionResizeMode(QHeaderView::Fixed);
        }
        fTable->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        fTable->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    void TearDown() override
    {
        dark::forceOff();
        dark::init1(dark::Setting::AUTO);
    }

    // Every section stacked, each a grab of the table scrolled to it
    QImage shoot(const QString& look)
    {
        fTable->resize(fTable->verticalHeader()->width() + 8 * CELL + 2 * fTable->frameWidth(),
                       fTable->horizontalHeader()->height() + ROWS_SHOWN * CELL +
                           2 * fTable->frameWidth());
        fOwner.resize(fTable->size());
        fOwner.show();
        // The current cell is drawn as a selected list item, a selected one with a frame
        fOwner.activateWindow();
        QApplication::setActiveWindow(&fOwner);
        fTable->setFocus();
        fTable->setCurrentIndex(fModel->indexOf(0x41));
        fTable->selectionModel()->select(fModel->indexOf(0x43), QItemSelectionModel::Select);

        const double ratio = fTable->devicePixelRatioF();
        constexpr int LABEL = 18;
        const QSize one = fTable->size();
        QImage image(QSize(one.width(), int(std::size(SECTIONS)) * (one.height() + LABEL)) * ratio,
                     QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(fTable->palette().color(QPalette::Window));
        QPainter painter(&image);
        painter.setPen(fTable->palette().color(QPalette::WindowText));
        int y = 0;
        for (auto& section : SECTIONS) {
            painter.drawText(QRect(4, y, one.width(), LABEL), Qt::AlignVCenter,
                             QString("%1 (%2)").arg(section.label, look));
            fTable->verticalScrollBar()->setValue(fModel->indexOf(section.firstRow).row());
            painter.drawPixmap(0, y + LABEL, fTable->grab());
            y += one.height() + LABEL;
        }
        painter.end();

        const QString folder = QCoreApplication::applicationDirPath() + "/screenshots";
        QDir().mkpath(folder);
        EXPECT_TRUE(image.save(folder + QString("/table-%1-dpr%2.png").arg(look).arg(ratio)));
        return image;
    }

    // A pixel inside the cell of the code, as the table shows it now
    QRgb cellPixel(char32_t code, QPoint inside = {3, 3})
    {
        auto index = fModel->indexOf(code);
        fTable->verticalScrollBar()->setValue(index.row());
        const QImage grab = fTable->grab().toImage();
        const QPoint p =
            fTable->viewport()->geometry().topLeft() + fTable->visualRect(index).topLeft() + inside;
        return grab.pixel(p * fTable->devicePixelRatioF());
    }

    // The colours in a cell
    std::set<QRgb> cellColours(char32_t code)
    {
        std::set<QRgb> colours;
        for (int y = 4; y < CELL - 4; y += 3)
            for (int x = 4; x < CELL - 4; x += 3)
                colours.insert(cellPixel(code, {x, y}));
        return colours;
    }
};

TEST_F(TableScreenshot, LightAndDark)
{
    shoot("light");
    EXPECT_TRUE(fTable->hasFocus());
    // The focused cell looks like a selected list item; a merely selected one has a frame only
    EXPECT_EQ(QColor(cellPixel(0x41)), QApplication::palette().color(QPalette::Highlight));
    EXPECT_EQ(QColor(cellPixel(0x43, {CELL / 2, 4})), fOwner.palette().color(QPalette::Base));
    EXPECT_EQ(QColor(cellPixel(0x4E00)), QColor(0xFFF0F5)) << "collapsed block";
    EXPECT_EQ(QColor(cellPixel(0x0378)), fOwner.palette().color(QPalette::AlternateBase));
    EXPECT_EQ(cellColours(0xFFFF).size(), 2u) << "cross-hatched noncharacter";
    EXPECT_GT(cellColours(0x1F600).size(), 5u) << "emoji picture";
    EXPECT_GT(cellColours(0x0041).size(), 2u) << "glyph";

    dark::init1(dark::Setting::DARK);
    dark::init2(":/Dark.qss");
    ASSERT_TRUE(dark::isActuallyOn());
    fModel->build(); // colours are chosen when a cell is drawn: start afresh
    shoot("dark");
    EXPECT_EQ(QColor(cellPixel(0x4E00)), QColor(0x5C3566));
    EXPECT_EQ(QColor(cellPixel(0x0378)), QColor(0x3C3C3C));
}

} // namespace
