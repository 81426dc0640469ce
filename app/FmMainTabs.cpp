// The main window's link routing, search page, Library and Favourites tabs

#include "app/FmMain.h"

#include "ui_FmMain.h"

#include "draw/emoji.h"
#include "loc/LocDic.h"
#include "uc/UcClipboard.h"
#include "uc/UcLib.h"
#include "widgets/FmFontSupport.h"
#include "widgets/FmMessage.h"
#include "widgets/WiLibCp.h"
#include "widgets/WiShowcase.h"
#include "wiki/MyPages.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

QString dicText(std::string_view key)
{
    const auto& text = loc::dic.get(key).text;
    return QString::fromUtf8(reinterpret_cast<const char*>(text.data()),
                             static_cast<qsizetype>(text.size()));
}

// The single code point a library sequence stands for, possibly with VS16 after it
std::optional<char32_t> singleCpOf(const uc::LibNode& node)
{
    auto r = EmojiPainter::getCp(node.value);
    if (!r.isSingle())
        return std::nullopt;
    return r.cp;
}

// Flag 0x40 or draw selector 5: it may stand in the library as an emoji
bool mayBeEmoji(const uc::Cp& cp)
{
    return cp.flags.have(uc::Cfg::VS15_EMOJI) ||
           cp.drawField() == unsigned(uc::Cfg::DRAW_SVG_EMOJI);
}

} // namespace

///// Links ///////////////////////////////////////////////////////////////////////////////////

void FmMain::anchorClicked(const QUrl& url)
{
    if (auto browser = qobject_cast<QTextBrowser*>(sender()))
        links::followFromBrowser(browser, url, *gui);
}

void FmMain::advancedLinkActivated(QWidget* widget, const QString& link)
{
    links::followFromLabel(widget, this, link, *gui);
}

void FmMain::popupLinkActivated(QWidget* widget, const QString& link)
{
    links::followFromPopup(widget, link, popupGui);
}

void FmMain::popupCp(QWidget* initiator, char32_t cp)
{
    if (cp > 0xEFFFC || !uc::cpsByCode[cp] || !initiator)
        return;
    const auto& record = *uc::cpsByCode[cp];
    std::shared_ptr<mywiki::Link const> link = mywiki::makeCpLink(record);
    gui->popupCharWidget(initiator, link, record);
}

void FmMain::gotoCp(QWidget* initiator, char32_t cp)
{
    if (initiator && ui->wiFavsShowcase->isAncestorOf(initiator))
        ui->tableFavs->setFocus(Qt::OtherFocusReason);
    gui->closePopup();
    ui->tabsMain->setCurrentWidget(ui->tabBlocks);
    selectChar(cp);
    ui->tableChars->setFocus(Qt::OtherFocusReason);
}

void FmMain::blinkRespect(QWidget* widget, TinyOpt<QRect> rect)
{
    if (!fmRespect) {
        fmRespect = std::make_unique<FmRespect>(this);
        fmRespect->setFontSize(32);
    }
    const QRect r = rect ? *rect : QRect(0, 0, widget->width(), widget->height());
    fmRespect->showNearRel(" F ", widget, r);
}

void FmMain::popupCpFonts(char32_t cp)
{
    gui->closePopup();
    if (!fmFontSupport)
        fmFontSupport = std::make_unique<FmFontSupport>(this, model.fontMatch());
    fmFontSupport->exec(cp);
}

void FmMain::blinkAddCpToFavs()
{
    ui->tabsMain->setCurrentWidget(ui->tabBlocks);
    if (btAddCpToFavs)
        gui->blinkAtWidget(QString::fromUtf8("↑↑↑"), btAddCpToFavs);
}

///// Search page /////////////////////////////////////////////////////////////////////////////

void FmMain::initSearch()
{
    ui->stackSearch->setCurrentWidget(ui->pageInfo);
    connect(ui->btCloseSearch, &QAbstractButton::clicked, this, &FmMain::closeSearch);
    connect(ui->tableChars, &CharsTable::focusIn, this, &FmMain::closeSearch);

    ui->treeSearch->setUniformRowHeights(true);
    ui->treeSearch->setModel(searchModel.model());
    ui->treeSearch->setItemDelegate(searchModel.delegate());

    connect(ui->edSearch, &SearchCombo::searchPressed, this, &FmMain::startSearch);
    connect(ui->edSearch, &SearchCombo::focusIn, this, &FmMain::focusSearch);
    connect(ui->treeSearch, &SearchTree::enterPressed, this, &FmMain::searchEnterPressed);

    const int side = pixSize();
    ui->treeSearch->setIconSize(QSize(side, side));
    installCtrlCEvent(ui->treeSearch, &FmMain::copyCurrentSearch);

    searchMenu = new QMenu(this);
    acSearchGo = new QAction("[Go]", searchMenu);
    searchMenu->addAction(acSearchGo);
    searchMenu->setDefaultAction(acSearchGo);
    connect(acSearchGo, &QAction::triggered, ui->treeSearch, &SearchTree::simulateEnterPress);
    acSearchCopy = new QAction("[Copy]", searchMenu);
    searchMenu->addAction(acSearchCopy);
    connect(acSearchCopy, &QAction::triggered, this, &FmMain::copyCurrentSearch);
    ui->treeSearch->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->treeSearch, &QWidget::customContextMenuRequested, this,
            &FmMain::searchLocalMenuRequested);
}

void FmMain::showSearchResult(uc::MultiResult&& r)
{
    if (auto cp = r.one()) {
        if (ui->stackSearch->currentWidget() == ui->pageSearch)
            ui->stackSearch->setCurrentWidget(ui->pageInfo);
        selectChar(cp->code.value());
        ui->tableChars->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (r.err == uc::SearchError::NO_SEARCH)
        return;
    if (r.err != uc::SearchError::OK) {
        gui->blinkAtWidget(dicText(uc::searchErrorKeys[static_cast<int>(r.err)]), ui->edSearch);
        return;
    }
    const bool isEmpty = r.isEmpty();
    ui->treeSearch->setFlat(r.style == uc::ReplyStyle::FLAT);
    searchModel.set(r.style, r.ecVersion, r.primaryObj, std::move(r.groups));
    ui->tabsMain->setCurrentWidget(ui->tabBlocks);
    ui->stackSearch->setCurrentWidget(ui->pageSearch);
    ui->treeSearch->setFocus(Qt::OtherFocusReason);
    if (!isEmpty) {
        auto first = searchModel.index(0, 0);
        ui->treeSearch->setCurrentIndex(first);
        ui->treeSearch->scrollTo(first, QAbstractItemView::EnsureVisible);
    }
}

void FmMain::startSearch()
{
    auto r = uc::doSearch(ui->edSearch->currentText());
    const bool isEmpty = r.isEmpty();
    showSearchResult(std::move(r));
    if (!isEmpty)
        ui->edSearch->addToHistory();
}

void FmMain::searchForRequest(const uc::Request& request)
{
    gui->closePopup();
    showSearchResult(uc::doRequest(request));
}

void FmMain::searchForDosAlt(uc::DosLang lang)
{
    gui->closePopup();
    showSearchResult(uc::doDosAltRequest(lang));
}

void FmMain::searchForWinAlt(uc::WinLang lang)
{
    gui->closePopup();
    showSearchResult(uc::doWinAltRequest(lang));
}

void FmMain::focusSearch()
{
    if (!searchModel.hasGroups())
        return;
    ui->tabsMain->setCurrentWidget(ui->tabBlocks);
    ui->stackSearch->setCurrentWidget(ui->pageSearch);
}

void FmMain::closeSearch()
{
    if (ui->stackSearch->currentWidget() == ui->pageSearch)
        ui->stackSearch->setCurrentWidget(ui->pageInfo);
}

void FmMain::goToSearch()
{
    ui->tabsMain->setCurrentIndex(0);
    ui->edSearch->setFocus(Qt::OtherFocusReason);
}

void FmMain::searchEnterPressed(const QModelIndex& index)
{
    auto line = searchModel.lineAt(index);
    if (!line)
        return;
    if (line->cp) {
        gotoCp(nullptr, line->code);
    } else if (line->node) {
        goToNode(*line->node);
    } else {
        auto viewport = ui->treeSearch->viewport();
        gui->blinkAtRel(dicText("Search.NoSuch"), viewport, ui->treeSearch->visualRect(index));
    }
}

void FmMain::searchLocalMenuRequested(const QPoint& point)
{
    auto line = searchModel.lineAt(ui->treeSearch->currentIndex());
    const bool isLib = line && !line->cp && line->node;
    const bool isEnabled = line && (line->cp || line->node);
    acSearchGo->setText(dicText(isLib ? "Main.Local.FindLib" : "Main.Local.FindBlk"));
    acSearchGo->setEnabled(isEnabled);
    acSearchCopy->setEnabled(isEnabled);
    TableLocalMenu::popupMenu(ui->treeSearch->viewport(), searchMenu, point);
}

void FmMain::copyCurrentSearch()
{
    auto line = searchModel.lineAt(ui->treeSearch->currentIndex());
    if (!line)
        return;
    if (auto key = copySearchLine(*line))
        blinkCopied(ui->treeSearch, nullptr, key);
}

///// Library tab /////////////////////////////////////////////////////////////////////////////

void FmMain::initLibrary(const InitBlocks& sizes)
{
    ui->wiLibShowcase->switchToLib();
    paintAsButton(ui->wiLibContainer);

    ui->treeLibrary->setModel(libModel.model());
    ui->treeLibrary->setItemDelegate(libModel.delegate());
    const int side = pixSize();
    ui->treeLibrary->setIconSize(QSize(side, side));

    ui->splitLibrary->setStretchFactor(0, 0);
    ui->splitLibrary->setStretchFactor(1, 1);
    ui->splitLibrary->setSizes(sizes);

    auto layout = qobject_cast<QBoxLayout*>(ui->wiLibCps->layout());
    if (!layout) {
        layout = new QHBoxLayout(ui->wiLibCps);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    for (auto& tile : libCps) {
        tile = new WiLibCp(ui->wiLibCps);
        layout->addWidget(tile);
        connect(tile, &WiLibCp::goToCp, this, &FmMain::popupCp);
    }
    layout->addStretch(1);

    connect(ui->treeLibrary->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FmMain::libChanged);
    installCopyEvents(ui->treeLibrary, &FmMain::copyCurrentLib, nullptr, ui->wiLibShowcase,
                      ui->vwLibInfo);

    libMenu = new QMenu(ui->treeLibrary);
    acLibCopy = libMenu->addAction("[Copy]");
    libMenu->setDefaultAction(acLibCopy);
    acLibCopyBare = libMenu->addAction("[Copy bare]");
    acLibCopyVs15 = libMenu->addAction("[Copy VS15]");
    libMenu->addSeparator();
    acLibFavs = libMenu->addAction("[Add to favs]");
    connect(acLibCopy, &QAction::triggered, this, &FmMain::copyCurrentLib);
    connect(acLibCopyBare, &QAction::triggered, this, &FmMain::copyCurrentLibBare);
    connect(acLibCopyVs15, &QAction::triggered, this, &FmMain::copyCurrentLibVs15);
    connect(acLibFavs, &QAction::triggered, this, &FmMain::libFavsCalled);
    ui->treeLibrary->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->treeLibrary, &QWidget::customContextMenuRequested, this,
            &FmMain::libLocalMenuRequested);

    ui->wiLibShowcase->favsAction = ui->acAddLibToFavs;
    ui->wiLibShowcase->favsSet = &config::favs.set();
    btAddLibToFavs = new BangButton(ui->wiLibShowcase->toolbar());
    btAddLibToFavs->setDefaultAction(ui->acAddLibToFavs);
    ui->wiLibShowcase->toolbar()->addWidget(btAddLibToFavs);
    connect(ui->acAddLibToFavs, &QAction::triggered, this, &FmMain::acAddLibToFavsTriggered);
    connect(btAddLibToFavs, &BangButton::banged, this, &FmMain::addLibToFavsBanged);

    if (uc::nLibNodes() > 1)
        ui->treeLibrary->selectionModel()->setCurrentIndex(libModel.index(0, 0),
                                                           QItemSelectionModel::SelectCurrent);
}

void FmMain::libChanged(const QModelIndex& index)
{
    const auto& node = LibModel::nodeAt(index);
    ui->wiLibShowcase->set(node, *gui, ui->vwLibInfo, model.fontMatch());
    const auto k = node.value.size();
    for (size_t i = 0; i < libCps.size(); ++i) {
        auto tile = libCps[i];
        if (k > 0) {
            if (i < k) {
                tile->setCp(node.value[i], sets);
                tile->show();
            } else {
                tile->hide();
            }
        } else {
            if (i == 0) {
                tile->removeCp();
                tile->show();
            } else {
                tile->hide();
            }
        }
    }
}

bool FmMain::goToNode(const uc::LibNode& node)
{
    ui->tabsMain->setCurrentWidget(ui->tabLibrary);
    ui->treeLibrary->setCurrentIndex(libModel.indexOf(node));
    return true;
}

void FmMain::gotoLibCp(QWidget*, char32_t cp)
{
    if (auto node = uc::findEmoji(cp))
        goToNode(*node);
}

void FmMain::libLocalMenuRequested(const QPoint& point)
{
    const auto& node = LibModel::nodeAt(ui->treeLibrary->currentIndex());
    acLibCopy->setEnabled(!node.value.empty());
    auto c = singleCpOf(node);
    if (!c) {
        acLibCopyBare->setVisible(false);
        acLibCopyVs15->setVisible(false);
        isLibAdding = true;
        acLibFavs->setEnabled(false);
    } else {
        acLibCopyBare->setVisible(node.value.size() > 1);
        auto cp = *c < 0x110000 ? uc::cpsByCode[*c] : nullptr;
        acLibCopyVs15->setVisible(cp && mayBeEmoji(*cp) && !node.isVs15());
        isLibAdding = !config::favs.contains(*c);
        acLibFavs->setEnabled(true);
    }
    acLibFavs->setText(isLibAdding ? ui->acAddCpToFavs->text() : ui->acRemoveFromFavs->text());
    TableLocalMenu::popupMenu(ui->treeLibrary->viewport(), libMenu, point);
}

void FmMain::copyCurrentLib()
{
    auto index = ui->treeLibrary->currentIndex();
    if (!index.isValid())
        return;
    if (uc::copyNode(LibModel::nodeAt(index)))
        blinkCopied(ui->treeLibrary, nullptr, "Common.Copied");
}

void FmMain::copyCurrentLibBare()
{
    auto index = ui->treeLibrary->currentIndex();
    if (!index.isValid())
        return;
    if (auto c = singleCpOf(LibModel::nodeAt(index))) {
        uc::copyCp(*c, uc::CopiedChannel::CHAR);
        blinkCopied(ui->treeLibrary, nullptr, "Common.Copied");
    }
}

void FmMain::copyCurrentLibVs15()
{
    auto index = ui->treeLibrary->currentIndex();
    if (!index.isValid())
        return;
    if (auto c = singleCpOf(LibModel::nodeAt(index))) {
        uc::copyCp(*c, uc::CopiedChannel::VS15);
        blinkCopied(ui->treeLibrary, nullptr, "Common.Copied");
    }
}

void FmMain::libFavsCalled()
{
    addRemoveFromFavs(ui->wiLibShowcase, nullptr, isLibAdding);
}

void FmMain::acAddLibToFavsTriggered(bool isChecked)
{
    addRemoveFromFavs(ui->wiLibShowcase, nullptr, isChecked);
}

void FmMain::addLibToFavsBanged()
{
    gui->blinkAtWidget(dicText("Lib.Favs"), btAddLibToFavs);
}

///// Favourites tab //////////////////////////////////////////////////////////////////////////

void FmMain::initFavs(const InitBlocks& sizes)
{
    setMyHeader(ui->tableFavs);
    paintAsButton(ui->wiFavsBar);
    ui->wiFavsShowcase->hasBacklink = true;

    ui->tableFavs->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ui->tableFavs->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ui->tableFavs->setItemDelegate(favsModel.delegate());
    ui->tableFavs->setModel(favsModel.model());

    ui->splitFavs->setStretchFactor(0, 0);
    ui->splitFavs->setStretchFactor(1, 1);
    ui->splitFavs->setSizes(sizes);

    connect(ui->tableFavs->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FmMain::favsCurrentChanged);
    connect(ui->wiFavsShowcase, &WiShowcase::glyphStyleChanged, this, &FmMain::glyphStyleChanged);
    installCopyEvents(ui->tableFavs, &FmMain::copyCurrentFavs, &FmMain::copyFavsSample,
                      ui->wiFavsShowcase, ui->vwFavs);

    favsLocalMenu = std::make_unique<FavsLocalMenu>();
    favsLocalMenu->init(ui->tableFavs, &favsModel);
    favsLocalMenu->acFindBlk = favsLocalMenu->addCustomAction("Main.Local.FindBlk");
    connect(favsLocalMenu->acFindBlk, &QAction::triggered, this, &FmMain::favsToBlocks);
    favsLocalMenu->acFindLib = favsLocalMenu->addCustomAction("Main.Local.FindLib");
    connect(favsLocalMenu->acFindLib, &QAction::triggered, this, &FmMain::favsToLibCalled);
    favsLocalMenu->addSeparator();
    favsLocalMenu->acRemove = favsLocalMenu->addCustomAction("Main.Local.Remove");
    connect(favsLocalMenu->acRemove, &QAction::triggered, this, &FmMain::favsRemoveCalled);
    connect(favsLocalMenu.get(), &TableLocalMenu::thingCopied, this, &FmMain::copyCurrentFavs);
    connect(favsLocalMenu.get(), &TableLocalMenu::menuActivated, this,
            &FmMain::favsLocalMenuActivated);

    btRemoveFromFavs = new QToolButton(ui->wiFavsShowcase->toolbar());
    btRemoveFromFavs->setDefaultAction(ui->acRemoveFromFavs);
    ui->wiFavsShowcase->toolbar()->addWidget(btRemoveFromFavs);
    connect(ui->acRemoveFromFavs, &QAction::triggered, this, &FmMain::acRemoveFromFavsTriggered);

    // The heart of the Blocks tab, and the Blocks table menu's entries that go here
    ui->wiCharShowcase->favsAction = ui->acAddCpToFavs;
    ui->wiCharShowcase->favsSet = &config::favs.set();
    btAddCpToFavs = new QToolButton(ui->wiCharShowcase->toolbar());
    btAddCpToFavs->setDefaultAction(ui->acAddCpToFavs);
    ui->wiCharShowcase->toolbar()->addWidget(btAddCpToFavs);
    connect(ui->acAddCpToFavs, &QAction::triggered, this, &FmMain::acAddCpToFavsTriggered);
    acBlocksFindLib = blocksLocalMenu->addCustomAction("Main.Local.FindLib");
    connect(acBlocksFindLib, &QAction::triggered, this, [this] {
        auto c = model.charAt(ui->tableChars->currentIndex());
        if (c.cp)
            gotoLibCp(nullptr, c.code);
    });
    acBlocksFavs = blocksLocalMenu->addCustomAction({});
    connect(acBlocksFavs, &QAction::triggered, this, &FmMain::blocksFavsCalled);
    connect(blocksLocalMenu.get(), &TableLocalMenu::menuActivated, this, [this] {
        auto c = model.charAt(ui->tableChars->currentIndex());
        acBlocksFindLib->setVisible(c.cp && uc::findEmoji(c.code));
        acBlocksFavs->setEnabled(c.cp != nullptr);
        isBlocksAdding = !(c.cp && config::favs.contains(c.code));
        acBlocksFavs->setText(isBlocksAdding ? ui->acAddCpToFavs->text()
                                             : ui->acRemoveFromFavs->text());
    });
    ui->wiCharShowcase->reenableFavs();
}

void FmMain::configLoaded()
{
    favsModel.reset();
    if (!config::favs.isEmpty()) {
        ui->tableFavs->selectionModel()->setCurrentIndex(favsModel.index(0, 0),
                                                         QItemSelectionModel::SelectCurrent);
    } else {
        favsCurrentChanged(ui->tableFavs->currentIndex());
    }
    redrawFavsTab();
    ui->wiCharShowcase->reenableFavs();
    ui->wiLibShowcase->reenableFavs();
}

void FmMain::addRemoveFromFavs(WiShowcase* showcase, QWidget* initiator, bool isAdding)
{
    if (auto cp = showcase->shown().digCp()) {
        int64_t pos = isAdding ? favsModel.add(*cp) : favsModel.erase(*cp);
        if (pos >= 0) {
            redrawFavsTable();
            auto text = dicText(isAdding ? "Common.Favs.Add" : "Common.Favs.Rem");
            if (initiator) {
                gui->blinkAtWidget(text, initiator);
            } else {
                auto bar = ui->tabsMain->tabBar();
                gui->blinkAtRel(text, bar, bar->tabRect(2));
            }
        }
    }
    ui->wiCharShowcase->reenableFavs();
    ui->wiLibShowcase->reenableFavs();
}

void FmMain::acAddCpToFavsTriggered(bool isChecked)
{
    addRemoveFromFavs(ui->wiCharShowcase, nullptr, isChecked);
}

void FmMain::acRemoveFromFavsTriggered()
{
    addRemoveFromFavs(ui->wiFavsShowcase, btRemoveFromFavs, false);
}

void FmMain::favsRemoveCalled()
{
    addRemoveFromFavs(ui->wiFavsShowcase, nullptr, false);
}

void FmMain::blocksFavsCalled()
{
    addRemoveFromFavs(ui->wiCharShowcase, nullptr, isBlocksAdding);
}

void FmMain::redrawFavsTable()
{
    favsModel.redraw();
    favsCurrentChanged(ui->tableFavs->currentIndex());
    redrawFavsTab();
}

void FmMain::redrawFavsTab()
{
    ui->tabsMain->setTabText(
        2, loc::dic.get("Main.Favs").argQ(static_cast<unsigned long long>(config::favs.size())));
}

void FmMain::favsCurrentChanged(const QModelIndex& index)
{
    auto c = favsModel.charAt(index);
    if (c.cp) {
        ui->wiFavsShowcase->set(c.code, *gui, ui->vwFavs, model.fontMatch(), sets);
        ui->acRemoveFromFavs->setEnabled(true);
    } else {
        ui->wiFavsShowcase->reset();
        if (config::favs.isEmpty())
            ui->vwFavs->setText(mywiki::buildEmptyFavsHtml());
        else
            ui->vwFavs->clear();
        ui->acRemoveFromFavs->setEnabled(false);
    }
}

void FmMain::favsLocalMenuActivated()
{
    auto c = favsModel.charAt(ui->tableFavs->currentIndex());
    auto& menu = *favsLocalMenu;
    menu.acFindBlk->setEnabled(c.cp != nullptr);
    menu.acRemove->setEnabled(c.cp != nullptr);
    menu.acFindLib->setVisible(c.cp && mayBeEmoji(*c.cp));
}

void FmMain::favsToBlocks()
{
    auto c = favsModel.charAt(ui->tableFavs->currentIndex());
    if (c.cp)
        gotoCp(nullptr, c.code);
}

void FmMain::favsToLibCalled()
{
    auto c = favsModel.charAt(ui->tableFavs->currentIndex());
    if (!c.cp)
        return;
    if (auto node = uc::findEmoji(c.code))
        goToNode(*node);
}

void FmMain::copyFavsThing(uc::CopiedChannel channel)
{
    auto c = favsModel.charAt(ui->tableFavs->currentIndex());
    if (!c.cp)
        return;
    uc::copyCp(c.code, channel);
    blinkCopied(ui->tableFavs, nullptr, "Common.Copied");
}

void FmMain::copyCurrentFavs()
{
    copyFavsThing(uc::CopiedChannel::CHAR);
}

void FmMain::copyFavsSample()
{
    copyFavsThing(uc::CopiedChannel::SAMPLE);
}

///// Retranslation of these tabs ////////////////////////////////////////////////////////////

void FmMain::translateLinksAndTabs()
{
    acSearchCopy->setText(dicText("Main.Local.Copy"));
    // These three change with the entry the menu opens on; until then the usual text
    acSearchGo->setText(dicText("Main.Local.FindBlk"));
    acLibFavs->setText(ui->acAddCpToFavs->text());
    acBlocksFavs->setText(ui->acAddCpToFavs->text());
    acLibCopy->setText(dicText("Main.Local.Copy"));
    acLibCopyBare->setText(dicText("Main.Local.CopyBare"));
    acLibCopyVs15->setText(dicText("Main.Local.CopyVs15"));
    favsLocalMenu->translate();
    libModel.retranslate();
    libChanged(ui->treeLibrary->currentIndex());
    redrawFavsTab();
    favsCurrentChanged(ui->tableFavs->currentIndex());
    emit searchModel.dataChanged(searchModel.index(0, 0),
                                 searchModel.index(std::max(searchModel.rowCount() - 1, 0), 0));
}
