#include "app/FmMain.h"

#include "ui_FmFavsTab.h"
#include "ui_FmLibTab.h"
#include "ui_FmMain.h"

#include "app/Settings.h"
#include "app/UpdateCheck.h"
#include "myht/UpdateVer.h"
#include "draw/ProgramFonts.h"
#include "draw/TempFont.h"
#include "loc/LocDic.h"
#include "loc/LocList.h"
#include "qa/FmDebugPlural.h"
#include "qa/FmTofuStats.h"
#include "uc/UcFonts.h"
#include "uc/UcTables.h"
#include "uc/uc.h"
#include "widgets/FmFontSupport.h"
#include "widgets/FmMessage.h"
#include "widgets/WiOsStyle.h"
#include "widgets/WiShowcase.h"
#include "skin/Skin.h"
#include "skin/i_DarkMode.h"
#include "wiki/MyPages.h"

#include <QAbstractTextDocumentLayout>
#include <QActionGroup>
#include <QCloseEvent>
#include <QFile>
#include <QHash>
#include <QHeaderView>
#include <QListView>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QShortcut>
#include <QShowEvent>
#include <QSvgRenderer>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

#include <cassert>
#include <optional>

namespace {

// The button icons are drawn for the light look. On the dark buttons their inks give way to
// lighter ones, each at least 3:1 against the button colour #2D2D2D (#404040 was 1.3:1).
QIcon buttonIcon(const QString& file, const QString& fileOn = {})
{
    static constexpr std::pair<const char*, const char*> DARK_INKS[]{
        {"#404040", "#D0D0D0"}, // letters of the sort icons
        {"#606060", "#C0C0C0"}, // the bin
        {"#2A6CB0", "#6CB0F0"}, // the globe and the sort icons' underline
        {"#C0304A", "#F06078"}, // the heart's outline
    };
    QIcon icon;
    auto add = [&icon](const QString& name, QIcon::State state) {
        QFile f(name);
        if (!dark::isActuallyOn() || !f.open(QIODevice::ReadOnly)) {
            icon.addFile(name, QSize(24, 24), QIcon::Normal, state);
            return;
        }
        QByteArray svg = f.readAll();
        for (auto [lightInk, darkInk] : DARK_INKS)
            svg.replace(lightInk, darkInk);
        QSvgRenderer renderer(svg);
        for (int side : {16, 24, 32, 48}) {
            QPixmap pixmap(side, side);
            pixmap.fill(Qt::transparent);
            QPainter painter(&pixmap);
            renderer.render(&painter);
            painter.end();
            icon.addPixmap(pixmap, QIcon::Normal, state);
        }
    };
    add(file, QIcon::Off);
    if (!fileOn.isEmpty())
        add(fileOn, QIcon::On);
    return icon;
}

class MyVertHeader : public QHeaderView
{
public:
    using QHeaderView::QHeaderView;

protected:
    // The table asks again for the same labels whenever its rows change, and measuring one is
    // costly: sizes of plain text labels are kept until the font or style changes. Where the
    // font's digits are of one width, as a window font's are, labels that differ only in
    // their digits measure the same, and the table's first show measures a sixth as many.
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        const auto m = model();
        const bool isPlain =
            m && !m->headerData(logicalIndex, orientation(), Qt::SizeHintRole).isValid() &&
            !m->headerData(logicalIndex, orientation(), Qt::FontRole).isValid() &&
            !m->headerData(logicalIndex, orientation(), Qt::DecorationRole).isValid() &&
            !isSortIndicatorShown();
        QString key;
        if (isPlain) {
            key = sizeKey(m->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString());
            if (auto it = fSizes.constFind(key); it != fSizes.cend())
                return *it;
        }
        QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
        size.setWidth(roundedHeaderWidth(size.width()));
        if (isPlain)
            fSizes.insert(key, size);
        return size;
    }

    void changeEvent(QEvent* event) override
    {
        if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange) {
            fSizes.clear();
            fAreDigitsAlike.reset();
        }
        QHeaderView::changeEvent(event);
    }

private:
    mutable QHash<QString, QSize> fSizes;
    mutable std::optional<bool> fAreDigitsAlike;

    QString sizeKey(QString text) const
    {
        if (!fAreDigitsAlike) {
            ensurePolished();    // a style sheet may give the font
            QFont bold = font(); // the header measures its labels in bold
            bold.setBold(true);
            const QFontMetrics metrics(bold);
            const int width = metrics.horizontalAdvance(QChar('0'));
            bool areAlike = true;
            for (char16_t c = u'1'; c <= u'9'; ++c)
                areAlike = areAlike && metrics.horizontalAdvance(QChar(c)) == width;
            fAreDigitsAlike = areAlike;
        }
        if (*fAreDigitsAlike)
            for (auto& c : text)
                if (c >= u'1' && c <= u'9')
                    c = u'0';
        return text;
    }
};

} // namespace

void setMyHeader(QTableView* table)
{
    const int sectionSize = table->verticalHeader()->defaultSectionSize();
    auto header = new MyVertHeader(Qt::Vertical, table);
    header->setDefaultSectionSize(sectionSize);
    header->setSectionsClickable(true);
    header->setHighlightSections(true);
    header->setMouseTracking(true);
    table->setVerticalHeader(header);
}

// Keeps a text view's document aside while it lives, the view showing an empty one: layouts
// try several sizes while a window first shows, and a rich text would be laid out anew at
// each. The document comes back, laid out once at the final size, when this goes.
class ParkedDocument
{
public:
    explicit ParkedDocument(QTextEdit* view)
        : fView(view), fDoc(view->document()), fOwner(fDoc->parent()),
          fDevice(fDoc->documentLayout()->paintDevice())
    {
        fDoc->setParent(nullptr); // else the view deletes it on the swap
        fView->setDocument(&fEmpty);
    }
    ~ParkedDocument()
    {
        fView->setDocument(fDoc);
        fDoc->setParent(fOwner);
        fDoc->documentLayout()->setPaintDevice(fDevice);
    }
    ParkedDocument(const ParkedDocument&) = delete;
    ParkedDocument& operator=(const ParkedDocument&) = delete;

private:
    QTextEdit* fView;
    QTextDocument* fDoc;
    QObject* fOwner;
    QPaintDevice* fDevice;
    QTextDocument fEmpty;
};

void paintAsButton(QWidget* widget)
{
    widget->setStyleSheet("#" + widget->objectName() + " { background-color: palette(button); }");
}

///// Construction /////////////////////////////////////////////////////////////////////////////

FmMain::FmMain(QWidget* parent)
    : QMainWindow(parent), showInfoBox([this](const InfoBox& box) {
          switch (box.kind) {
          case InfoBox::INFORMATION:
              QMessageBox::information(this, box.title, box.text);
              break;
          case InfoBox::WARNING:
              QMessageBox::warning(this, box.title, box.text);
              break;
          case InfoBox::CRITICAL:
              QMessageBox::critical(this, box.title, box.text);
              break;
          }
      }),
      fUi(new Ui_FmMain), fHighlightHost(new HighlightHost), fModel(this, fHighlightHost, fSets),
      fGui(std::make_unique<MyGui>(this, fModel.fontMatch(), *this)), fPopupGui(*fGui),
      fSearchModel(*this, fSets), fLibModel(*this), fFavsModel(this, fHighlightHost, fSets)
{
    fUi->setupUi(this);
    if (dark::isActuallyOn()) {
        const auto heart = buttonIcon(":/Buttons/heart.svg", ":/Buttons/heart_full.svg");
        fUi->acAddCpToFavs->setIcon(heart);
        fUi->acAddLibToFavs->setIcon(heart);
        fUi->acRemoveFromFavs->setIcon(buttonIcon(":/Buttons/trash.svg"));
    }
    fUi->tabsMain->setCurrentIndex(0);
    // The search page opens and closes this stack once it is built; until then the
    // description is shown
    fUi->stackSearch->setCurrentWidget(fUi->pageInfo);

    fInitSizes = initBlocks();
    initSearch();
    initBlocksFavs();
    connect(fGui.get(), &MyGui::linkActivated, this, &FmMain::popupLinkActivated);

    initAbout();
    connect(fUi->vwTerms, &QTextBrowser::anchorClicked, this, &FmMain::anchorClicked);
    connect(fUi->tabsMain, &QTabWidget::currentChanged, this, &FmMain::translateTermsIfShown);
    // Built as they show, before the tab widget moves the focus into them
    fUi->tabLibrary->installEventFilter(this);
    fUi->tabFavs->installEventFilter(this);
    connect(fUi->vwAbout, &QTextBrowser::anchorClicked, this, &FmMain::anchorClicked);
    connect(fUi->lbTofuStats, &QLabel::linkActivated, this, &FmMain::showTofuStats);

    fUi->comboLang->setModel(&fLangModel);
    connect(fUi->comboLang, &QComboBox::currentIndexChanged, this, &FmMain::languageChanged);

    static constexpr Shortcut SHORTCUTS[]{
        {"F12", &FmMain::reloadLanguage},
        {"F1", &FmMain::goToBlocks},
        {"F2", &FmMain::goToLib},
        {"F3", &FmMain::goToFavs},
        {"Ctrl+F", &FmMain::goToSearch},
        {"Ctrl+Shift+3", &FmMain::toggleBlockNumbers},
        {"Ctrl+Shift+W", &FmMain::toggleSortingTelltales},
    };
    addShortcuts(this, Qt::WindowShortcut, SHORTCUTS);
    for (int i = 0; i < 3; ++i)
        fUi->tabsMain->setTabToolTip(i, QString("F%1").arg(i + 1));
    initQa();
}

void FmMain::setVisible(bool visible)
{
    if (visible && !fHasShown) {
        fHasShown = true;
        // The block combo measures its few hundred items for the layout, then again when
        // its first show event comes, though nothing has changed: it learns beforehand that
        // it shows, and measures once
        QShowEvent shown;
        QCoreApplication::sendEvent(fUi->comboBlock, &shown);
        // The description has its text already
        ParkedDocument parked(fUi->vwInfo);
        QMainWindow::setVisible(true);
        return;
    }
    QMainWindow::setVisible(visible);
}

std::optional<char32_t> FmMain::shownCp() const
{
    if (auto code = fUi->wiCharShowcase->shown().maybeCp())
        return *code;
    return std::nullopt;
}

FmMain::~FmMain()
{
    // The widgets go only after this class has gone, and a visible one still signals as it
    // hides (the block combo closes its list): none of that may reach this window's slots.
    for (QObject* sender : std::initializer_list<QObject*>{this, fGui.get(), fBlocksLocalMenu.get(),
                                                           fFavsLocalMenu.get()}) {
        if (!sender)
            continue;
        sender->disconnect(this);
        for (QObject* child : sender->findChildren<QObject*>())
            child->disconnect(this);
    }
    // The model's font search goes before the widgets, which still lay text out as they hide
    fUi->edSearch->setFontMatch(nullptr);
    // Before the form goes: the check's button and label belong to it
    fUpdateCheck.reset();
    fFmDebugPlural.reset();
    fFmTofuStats.reset();
    delete fUi;
}

void FmMain::closeEvent(QCloseEvent* event)
{
    fUpdateCheck->cancel();
    QMainWindow::closeEvent(event);
}

FmMain::InitBlocks FmMain::initBlocks()
{
    // Collapse bar
    setMyHeader(fUi->tableChars);
    fUi->wiCollapse->hide();
    setCollapseColor(QColor(0xFF, 0xF0, 0xF5));
    connect(fUi->btCollapse, &QPushButton::clicked, this, &FmMain::cjkExpandCollapse);
    paintAsButton(fUi->wiCharBar);
    paintAsButton(fUi->pageInfo);
    paintAsButton(fUi->pageSearch);

    // Block combo
    fModel.build();
    fUi->comboBlock->setModel(&fBlocksModel);
    if (auto list = qobject_cast<QListView*>(fUi->comboBlock->view()))
        list->setUniformItemSizes(true);
    connect(fUi->comboBlock, &QComboBox::currentIndexChanged, this, &FmMain::comboIndexChanged);
    connect(fUi->comboBlock, &WideComboBox::droppedDown, this, &FmMain::comboDroppedDown);
    connect(fUi->comboBlock, &WideComboBox::pulledUp, this, &FmMain::comboPulledUp);

    // Table
    fUi->tableChars->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fUi->tableChars->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fUi->tableChars->setItemDelegate(fModel.delegate());
    fUi->tableChars->setModel(fModel.model());

    // Splitter: the table as wide as its eight columns
    const int w0 = fUi->tableChars->verticalHeader()->width() +
                   8 * fUi->tableChars->horizontalHeader()->defaultSectionSize() +
                   style()->pixelMetric(QStyle::PM_ScrollBarExtent) + 9;
    const int w1 = width() - fUi->splitBlocks->handleWidth() - w0;
    fUi->splitBlocks->setStretchFactor(0, 0);
    fUi->splitBlocks->setStretchFactor(1, 1);
    InitBlocks sizes{w0, w1};
    fUi->splitBlocks->setSizes(sizes);

    connect(fUi->tableChars->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FmMain::charChanged);
    connect(fUi->wiCharShowcase, &WiShowcase::glyphStyleChanged, this, &FmMain::glyphStyleChanged);
    installCopyEvents(fUi->tableChars, &FmMain::copyCurrentCharNull, &FmMain::copyCurrentSampleNull,
                      fUi->wiCharShowcase, fUi->vwInfo);

    // Order menu
    auto group = new QActionGroup(this);
    auto menu = new QMenu(this);
    QAction* const orderActions[]{fUi->acSortByAlpha, fUi->acSortByContinent, fUi->acSortByCode,
                                  fUi->acSortByTech};
    for (unsigned i = 0; i < std::size(orderActions); ++i) {
        auto action = orderActions[i];
        fRadioSortOrder.setRadio(i, action);
        group->addAction(action);
        menu->addAction(action);
        connect(action, &QAction::triggered, this, &FmMain::blockOrderChanged);
    }
    auto bar = new QToolBar(fUi->laySortBar->parentWidget());
    fUi->laySortBar->addWidget(bar);
    fBtSort = new QToolButton(bar);

    // Local menu; "find in library" and the favourites entry join it with their tabs
    fBlocksLocalMenu = std::make_unique<TableLocalMenu>();
    fBlocksLocalMenu->init(fUi->tableChars, &fModel);
    connect(fBlocksLocalMenu.get(), &TableLocalMenu::thingCopied, this, &FmMain::copyCurrentThing);

    fSortIcons[int(BlockOrder::CONTINENT)] = buttonIcon(":/Buttons/globe.svg");
    fSortIcons[int(BlockOrder::CODE)] = buttonIcon(":/Buttons/sort_0F.svg");
    fSortIcons[int(BlockOrder::TECH)] = buttonIcon(":/Buttons/sort_tech.svg");
    fBtSort->setMenu(menu);
    fBtSort->setPopupMode(QToolButton::InstantPopup);
    bar->addWidget(fBtSort);

    // The showcase gets its favourites button here with the Favourites tab.

    // U+0000 is current, shown silently: its description comes with the first language
    fUi->tableChars->setFocus();
    fUi->wiCharShowcase->setSilent(0);
    fUi->tableChars->selectionModel()->setCurrentIndex(fModel.index(0, 0),
                                                       QItemSelectionModel::SelectCurrent);
    return sizes;
}

void FmMain::initAbout()
{
    if (updatever::version.major == 0 && updatever::version.minor == 0 &&
        updatever::version.patch == 0) {
        updatever::version = Version::parsePermissive(QCoreApplication::applicationVersion());
        updatever::completeVersion();
    }
    fUi->btCheckForUpdate->setEnabled(true);
    fUi->lbChecking->hide();
    fUi->wiLogo->load(QString(":/Misc/about.svg"));
    // The statistics link, the update button and the page's anchors are connected by the
    // tofu statistics, the update check and the link router.
}

///// Retranslation ////////////////////////////////////////////////////////////////////////////

void FmMain::translateMe()
{
    // The database is registered before the window, so its texts are fresh by now
    assert(!loc::currLang || uc::isTranslationCurrent());
    ++fNTranslations;
    // The database is translated first: the block names are measured while the window
    // translates and shows
    fUi->comboBlock->measureAhead(BlocksModel::translatedTexts());
    loc::translateForm(this);
    fUi->acAddLibToFavs->setText(fUi->acAddCpToFavs->text());
    fUi->wiCharShowcase->translateMe();
    if (fLibUi)
        fLibUi->wiLibShowcase->translateMe();
    if (fFavsUi)
        fFavsUi->wiFavsShowcase->translateMe();
    // The Favourites tab title is retranslated here with that tab.
    fIsTermsStale = true;
    translateTermsIfShown();
    translateAbout();
    cjkReflectCollapseState();
    fUi->comboBlock->resizeViewLater();

    // The language names the letters of its A–Z icon ("AZ", "AYa"...)
    QString iconFile =
        ":/Buttons/sort_" + QString::fromStdString(loc::active::design.sortAz) + ".svg";
    if (loc::active::design.sortAz.empty() || !QFile::exists(iconFile))
        iconFile = ":/Buttons/sort_AZ.svg";
    fSortIcons[int(BlockOrder::ALPHA)] = buttonIcon(iconFile);

    if (auto edit = fUi->edSearch->lineEdit())
        edit->setPlaceholderText(loc::textQ("Main.Search"));
    fBtSort->setToolTip(loc::textQ("Main.Sort"));

    if (loc::currLang)
        rebuildBlocks();
    fBlocksLocalMenu->translate();
    if (auto code = fUi->wiCharShowcase->shown().maybeCp())
        forceShowCp(MaybeChar(*code, *code < 0x110000 ? uc::cpsByCode[*code] : nullptr));
    translateLinksAndTabs();
}

void FmMain::translateTerms()
{
    fIsTermsStale = false;
    fUi->vwTerms->setText(terms::buildHtml());
}

void FmMain::translateTermsIfShown()
{
    if (fIsTermsStale && fUi->tabsMain->currentWidget() == fUi->tabTerms)
        translateTerms();
}

void FmMain::translateAbout()
{
    char8_t buf[40];
    QString line = loc::dic.get("About.Version")
                       .argQ(updatever::version.toSv(buf),
                             std::u8string_view(uc::versionInfo[uc::N_VERSIONS - 1].locLongName()));
    if (updatever::isDebuggingVersion)
        line += " <b>[DEBUGGING]</b>";
    fUi->lbAboutVersion->setText(line);

    QString page;
    QFile file(":/Texts/about.htm");
    if (file.open(QIODevice::ReadOnly))
        page = QString::fromUtf8(file.readAll());
    else
        page = "[Cannot open About resource]";
    fUi->vwAbout->setText(about::buildPage(page, loc::textQ, cnameInet()));

    fUi->lbTofuStats->setText(qPopupLink("About.TofuStats", "ac:tofustats"));
}

void FmMain::chooseFirstLanguage()
{
    loc::allLangs.loadStarting(config::lang::wanted, config::lang::savedStamp);
    fUi->comboLang->setCurrentIndex(loc::allLangs.byPtr(loc::currLang));
}

void FmMain::languageChanged(int index)
{
    if (index >= 0 && static_cast<size_t>(index) < loc::allLangs.size())
        loc::allLangs[index]->load();
}

void FmMain::reloadLanguage()
{
    if (loc::currLang)
        loc::currLang->forceLoad();
}

///// Block list ///////////////////////////////////////////////////////////////////////////////

BlockOrder FmMain::blockOrder() const
{
    return static_cast<BlockOrder>(fRadioSortOrder.get(unsigned(BlockOrder::ALPHA)));
}

void FmMain::setBlockOrder(BlockOrder order)
{
    fRadioSortOrder.set(unsigned(order));
    rebuildBlocks();
}

void FmMain::rebuildBlocks()
{
    if (!loc::currLang)
        return;
    const auto order = blockOrder();
    fBtSort->setIcon(fSortIcons[int(order)]);
    // −1 (no current row) reads as a row out of range: the first block
    const auto oldRow =
        static_cast<uint64_t>(static_cast<int64_t>(fUi->comboBlock->currentIndex()));
    const unsigned row = fBlocksModel.build(order, oldRow);
    fUi->comboBlock->setCurrentIndex(row);
}

void FmMain::blockOrderChanged()
{
    rebuildBlocks();
}

void FmMain::comboIndexChanged(int row)
{
    if (row < 0)
        return;
    const auto current = fModel.charAt(fUi->tableChars->currentIndex());
    if (current.isInTable()) {
        if (auto block = uc::blockOf(current.code); block && fBlocksModel.rowOf(*block) == row)
            return;
    }
    const uc::Block& block = fBlocksModel.at(row);
    const char32_t first =
        block.firstAllocated ? block.firstAllocated->code.value() : block.startingCp;
    if (!fIsComboDropped && fComboCloseTimer.isValid()) {
        const auto elapsed = fComboCloseTimer.elapsed();
        selectChar(first);
        // A choice in the popup list sends the focus to the table; keyboard and wheel on the
        // closed box leave it in the box
        if (elapsed <= 100) {
            fUi->tableChars->setFocus(Qt::OtherFocusReason);
            fUi->comboBlock->setAttribute(Qt::WA_UnderMouse, false);
        }
    } else {
        selectChar(first);
    }
}

void FmMain::comboDroppedDown()
{
    fComboCloseTimer.invalidate();
    fIsComboDropped = true;
}

void FmMain::comboPulledUp()
{
    if (!fIsComboDropped)
        return;
    fIsComboDropped = false;
    fComboCloseTimer.start();
}

void FmMain::selectChar(char32_t code)
{
    if (fModel.isCjkCollapsed && fModel.isCharCollapsed(code)) {
        fModel.isCjkCollapsed = false;
        fModel.build();
        cjkReflectCollapseState();
    }
    if (code < 0x110000) {
        if (auto cp = uc::cpsByCode[code])
            (void)cp->font(match::Normal::INST); // loads the font before the table paints
    }
    const auto index = fModel.indexOf(code);
    fUi->tabsMain->setCurrentWidget(fUi->tabBlocks);
    fUi->tableChars->setCurrentIndex(index);
    fUi->tableChars->scrollTo(index, QAbstractItemView::EnsureVisible);
}

void FmMain::charChanged(const QModelIndex& current)
{
    const auto c = fModel.charAt(current);
    if (!c.isInTable())
        return;
    if (auto shown = fUi->wiCharShowcase->shown().maybeCp(); shown && *shown == c.code)
        return;
    forceShowCp(c);
}

void FmMain::forceShowCp(MaybeChar c)
{
    fUi->wiCharShowcase->set(c.code, *fGui, fUi->vwInfo, fModel.fontMatch(), fSets);

    const uc::Block* block = uc::blockOf(c.code);
    if (!block)
        return;
    const int row = fBlocksModel.rowOf(*block);
    if (row >= 0 && fUi->comboBlock->currentIndex() != row)
        fUi->comboBlock->setCurrentIndex(row);
    const bool isCollapsible = block->flags.have(uc::Bfg::COLLAPSIBLE);
    if (isCollapsible) {
        const auto& colors =
            uc::continentInfo[static_cast<int>(block->synthIcon.ecContinent)].collapse;
        setCollapseColor(dark::isActuallyOn() ? colors.darkBgColor : colors.bgColor);
    }
    fUi->wiCollapse->setVisible(isCollapsible);
}

void FmMain::cjkReflectCollapseState()
{
    const char* n = fModel.isCjkCollapsed ? "0" : "1";
    fUi->lbCollapse->setText(loc::textQ(std::string("Expand.") + n + ".Label"));
    fUi->btCollapse->setText(loc::textQ(std::string("Expand.") + n + ".Button"));
}

void FmMain::cjkExpandCollapse()
{
    auto table = fUi->tableChars;
    const auto oldIndex = table->currentIndex();
    const auto c = fModel.charAt(oldIndex);
    const int top = table->verticalHeader()->logicalIndexAt(0);
    const int offset = std::max(0, oldIndex.row() - top);

    fModel.isCjkCollapsed = !fModel.isCjkCollapsed;
    fModel.build();
    cjkReflectCollapseState();

    const auto newIndex = fModel.index(fModel.indexOf(c.code).row(), oldIndex.column());
    table->setCurrentIndex(newIndex);
    table->scrollTo(fModel.index(std::max(0, newIndex.row() - offset), 0),
                    QAbstractItemView::PositionAtTop);
    table->scrollTo(newIndex, QAbstractItemView::EnsureVisible);
    table->viewport()->setFocus(Qt::OtherFocusReason);
}

void FmMain::setCollapseColor(const QColor& color)
{
    if (color == fCollapseColor)
        return;
    fCollapseColor = color;
    fUi->wiCollapse->setStyleSheet("#wiCollapse { background-color: " + color.name() + "; }");
}

void FmMain::gotoBlockCp(QWidget* initiator, char32_t cp)
{
    if (cp >= 0x110000 || !uc::cpsByCode[cp])
        return;
    const auto current = fModel.charAt(fUi->tableChars->currentIndex());
    if (current.hasCp() && uc::blockOf(current.code) == uc::blockOf(cp))
        cp = current.code;
    if (initiator && fFavsUi && fFavsUi->wiFavsShowcase->isAncestorOf(initiator))
        fFavsUi->tableFavs->setFocus();
    fGui->closePopup();
    fUi->tabsMain->setCurrentWidget(fUi->tabBlocks);
    selectChar(cp);
    fUi->tableChars->setFocus(Qt::OtherFocusReason);
}

void FmMain::glyphStyleChanged(uc::EcGlyphStyleChannel channel, unsigned setting)
{
    if (channel == uc::EcGlyphStyleChannel::NONE)
        return;
    fSets[channel] = setting;
    emit fModel.dataChanged({}, {}, {});
    fUi->wiCharShowcase->syncGlyphStyle(fSets, channel);
    emit fFavsModel.dataChanged({}, {}, {});
    if (fFavsUi)
        fFavsUi->wiFavsShowcase->syncGlyphStyle(fSets, channel);
}

void FmMain::toggleBlockNumbers()
{
    showInfoBox(blockNumbersBox(fBlocksModel.toggleBlockNumbers()));
}

void FmMain::toggleSortingTelltales()
{
    showInfoBox(sortingTelltalesBox(fBlocksModel.toggleSortingTelltales()));
}

void FmMain::goToBlocks()
{
    fUi->tabsMain->setCurrentIndex(0);
    fUi->tableChars->setFocus(Qt::OtherFocusReason);
}

void FmMain::goToLib()
{
    fUi->tabsMain->setCurrentIndex(1);
    libForm().treeLibrary->setFocus(Qt::OtherFocusReason);
}

void FmMain::goToFavs()
{
    fUi->tabsMain->setCurrentIndex(2);
    favsForm().tableFavs->setFocus(Qt::OtherFocusReason);
}

///// Services /////////////////////////////////////////////////////////////////////////////////

int FmMain::pixSize() const
{
    if (fPixSizeCache < 0) {
        const QFontMetrics metrics(font());
        fPixSizeCache = pixSizeFor(metrics.ascent() + metrics.descent());
    }
    return fPixSizeCache;
}

QColor FmMain::winColor() const
{
    return palette().color(QPalette::WindowText);
}

void FmMain::installTempPrefix()
{
    tempPrefix = fModel.fontMatch().findPrefix();
    // From here on the font table installs the program's own fonts under that prefix
    useProgramFonts();
}

///// Copying //////////////////////////////////////////////////////////////////////////////////

void FmMain::addShortcuts(QWidget* owner, Qt::ShortcutContext context,
                          std::span<const Shortcut> shortcuts)
{
    for (const auto& s : shortcuts) {
        auto shortcut = new QShortcut(QKeySequence(s.key), owner);
        shortcut->setContext(context);
        connect(shortcut, &QShortcut::activated, this, s.slot);
    }
}

void FmMain::installCtrlCEvent(QAbstractScrollArea* view, void (FmMain::*copy)())
{
    const Shortcut shortcuts[]{{"Ctrl+C", copy}, {"Ctrl+Insert", copy}};
    addShortcuts(view, Qt::WidgetWithChildrenShortcut, shortcuts);
}

void FmMain::installCopyEvents(QAbstractScrollArea* view, void (FmMain::*copy)(),
                               void (FmMain::*copySample)(), WiShowcase* showcase,
                               QTextBrowser* browser)
{
    installCtrlCEvent(view, copy);
    view->viewport()->installEventFilter(this);
    if (copySample) {
        const Shortcut shortcuts[]{{"Ctrl+Shift+C", copySample}, {"Ctrl+Shift+Insert", copySample}};
        addShortcuts(view, Qt::WidgetWithChildrenShortcut, shortcuts);
    }
    connect(showcase, &WiShowcase::copiedPopped, this, &FmMain::blinkCopiedForWidget);
    connect(browser, &QTextBrowser::anchorClicked, this, &FmMain::anchorClicked);
    connect(showcase, &WiShowcase::linkActivated, this, &FmMain::advancedLinkActivated);
}

bool FmMain::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Show) {
        if (watched == fUi->tabLibrary)
            libForm();
        else if (watched == fUi->tabFavs)
            favsForm();
    }
    if (event->type() == QEvent::MouseButtonDblClick &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        if (watched == fUi->tableChars->viewport()) {
            copyCurrentThing(uc::CopiedChannel::CHAR, nullptr);
            return true;
        }
        if (fLibUi && watched == fLibUi->treeLibrary->viewport()) {
            // A node with children opens or closes as usual; a leaf is copied
            const auto id = fLibUi->treeLibrary->currentIndex().internalId();
            if (id < quintptr(uc::nLibNodes()) && uc::libNodes[id].nChildren > 0)
                return QMainWindow::eventFilter(watched, event);
            copyCurrentLib();
            return true;
        }
        if (fFavsUi && watched == fFavsUi->tableFavs->viewport()) {
            copyCurrentFavs();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void FmMain::copyCurrentCharNull()
{
    copyCurrentThing(uc::CopiedChannel::CHAR, nullptr);
}

void FmMain::copyCurrentSampleNull()
{
    copyCurrentThing(uc::CopiedChannel::SAMPLE, nullptr);
}

void FmMain::copyCurrentThing(uc::CopiedChannel channel, QWidget* initiator)
{
    const auto c = fModel.charAt(fUi->tableChars->currentIndex());
    if (!c.isInTable())
        return;
    uc::copyCp(c.code, channel);
    blinkCopied(fUi->tableChars, initiator, "Common.Copied");
}

void FmMain::blinkCopiedForWidget(QWidget* initiator)
{
    blinkCopied(nullptr, initiator, "Common.Copied");
}

void FmMain::blinkCopied(QAbstractItemView* view, QWidget* initiator, LocKey key)
{
    if (!initiator)
        initiator = qobject_cast<QWidget*>(sender());
    QWidget* widget;
    QRect rect;
    if (initiator) {
        widget = initiator;
        rect = QRect(0, 0, initiator->width(), initiator->height());
    } else if (view) {
        widget = view->viewport();
        rect = copiedRect(view->visualRect(view->currentIndex()), widget->rect());
    } else {
        return;
    }
    // The link GUI's message: one message on screen at a time
    fGui->blinkCopied(widget, QRect(widget->mapToGlobal(rect.topLeft()), rect.size()), key);
}
