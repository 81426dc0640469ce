// The main window's link routing, search page, Library and Favourites tabs

#include "app/FmMain.h"

#include "ui_FmFavsTab.h"
#include "ui_FmLibTab.h"
#include "ui_FmMain.h"

#include "draw/emoji.h"
#include "loc/LocDic.h"
#include "loc/LocFmt.h"
#include "loc/LocList.h"
#include "loc/LocQt.h"
#include "uc/UcClipboard.h"
#include "uc/UcLib.h"
#include "widgets/FmFontSupport.h"
#include "widgets/FmMessage.h"
#include "widgets/WiLibCp.h"
#include "widgets/WiShowcase.h"
#include "wiki/MyPages.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace {

// The single code point a library sequence stands for, possibly with VS16 after it
std::optional<char32_t> singleCpOf(const uc::LibNode& node)
{
    // Whether the sequence reduces to one code point is left to getCp; any other sequence yields
    // nullopt, which callers take as no bare or VS15 copy and no favourites entry.
    auto r = EmojiPainter::getCp(node.value);
    if (!r.isSingle())
        return std::nullopt;
    return r.cp;
}

// Flag 0x40 or draw selector 5: it may stand in the library as an emoji
bool mayBeEmoji(const uc::Cp& cp)
{
    // Either test alone is enough; the result decides whether Copy VS15 and Find in Library are
    // offered.
    return cp.flags.have(uc::Cfg::VS15_EMOJI) ||
           cp.drawField() == unsigned(uc::Cfg::DRAW_SVG_EMOJI);
}

// The page's contents: built hidden, as the rest of the window was, and shown when complete
// (widgets made inside a page already showing would stay hidden)
QWidget* makeTabContent(QWidget* page)
{
    // Zero margins let the content fill the page; page, layout and content are tied by Qt
    // parenting, so they share the page's lifetime.
    auto layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    auto content = new QWidget(page);
    content->hide();
    layout->addWidget(content);
    return content;
}

} // namespace

// Runs as the last step of libForm and favsForm, after setup, initialisation and translation, so
// the first layout pass already sees the final texts.
void FmMain::showTabContent(QWidget* content)
{
    // First laid out at the pages' size, as the rest of the window was: labels remember the
    // height they first took
    content->setGeometry(QRect(QPoint(0, 0), fUi->tabsMain->currentWidget()->size()));
    content->show();
}

// A tab built after the window was translated takes the form's texts as the window did
void FmMain::translateBuiltTab(QWidget* tab)
{
    // Keys are formed from this window's class name, so a lazily built tab's widgets are looked up
    // under the main form's dictionary section, with actions under their own sub-prefix.
    const std::string prefix = std::string(loc::formName(metaObject()->className())) + ".Ui.";
    loc::translateContainerWidget(tab, this, prefix, prefix + "actions.");
}

///// Links ////////////////////////////////////////////////////////////////////////////////////

void FmMain::anchorClicked(const QUrl& url)
{
    // Only text browsers are handled; the signal from any other sender is ignored.
    if (auto browser = qobject_cast<QTextBrowser*>(sender()))
        links::followFromBrowser(browser, url, *fGui);
}

void FmMain::advancedLinkActivated(QWidget* widget, const QString& link)
{
    // Label links go through the shared link handler with the main GUI, while popup links below
    // use fPopupGui instead.
    links::followFromLabel(widget, this, link, *fGui);
}

void FmMain::popupLinkActivated(QWidget* widget, const QString& link)
{
    links::followFromPopup(widget, link, fPopupGui);
}

void FmMain::popupCp(QWidget* initiator, char32_t cp)
{
    // The range test comes first, so cpsByCode is never indexed above 0xEFFFC; a code with no
    // record or a null initiator also does nothing, since the popup is placed at the initiator.
    if (cp > 0xEFFFC || !uc::cpsByCode[cp] || !initiator)
        return;
    const auto& record = *uc::cpsByCode[cp];
    std::shared_ptr<mywiki::Link const> link = mywiki::makeCpLink(record);
    fGui->popupCharWidget(initiator, link, record);
}

void FmMain::gotoCp(QWidget* initiator, char32_t cp)
{
    // When the jump starts inside the Favourites showcase, focus moves to the favourites table
    // before the tab is switched away; fFavsUi is checked because that tab may never have been
    // built.
    if (initiator && fFavsUi && fFavsUi->wiFavsShowcase->isAncestorOf(initiator))
        fFavsUi->tableFavs->setFocus(Qt::OtherFocusReason);
    // The initiator may be null, as search and favourites pass; after closing any popup, the
    // Blocks tab is shown, the character selected and the table focused.
    fGui->closePopup();
    fUi->tabsMain->setCurrentWidget(fUi->tabBlocks);
    selectChar(cp);
    fUi->tableChars->setFocus(Qt::OtherFocusReason);
}

void FmMain::blinkRespect(QWidget* widget, TinyOpt<QRect> rect)
{
    // The respect window is made on first use with font size 32 and reused afterwards.
    if (!fFmRespect) {
        fFmRespect = std::make_unique<FmRespect>(this);
        fFmRespect->setFontSize(32);
    }
    // Without a rectangle the whole widget is the target, e.g. a 200×30 widget gives QRect(0, 0,
    // 200, 30).
    const QRect r = rect ? *rect : QRect(0, 0, widget->width(), widget->height());
    fFmRespect->showNearRel(" F ", widget, r);
}

void FmMain::popupCpFonts(char32_t cp)
{
    // Any popup is closed before the dialog's exec; the dialog is created once, bound to the
    // model's font matcher, and reused for later code points.
    fGui->closePopup();
    if (!fFmFontSupport)
        fFmFontSupport = std::make_unique<FmFontSupport>(this, fModel.fontMatch());
    fFmFontSupport->exec(cp);
}

void FmMain::blinkAddCpToFavs()
{
    // The Blocks tab is shown first because the add button lives in its showcase toolbar; the
    // button is null until initBlocksFavs has run, and then only the tab switch happens.
    fUi->tabsMain->setCurrentWidget(fUi->tabBlocks);
    if (fBtAddCpToFavs)
        fGui->blinkAtWidget(QString::fromUtf8("↑↑↑"), fBtAddCpToFavs);
}

///// Search page //////////////////////////////////////////////////////////////////////////////

void FmMain::initSearch()
{
    // The info page is shown at start; the search page appears only with a list of results, and
    // any focus on the character table returns to the info page.
    fUi->stackSearch->setCurrentWidget(fUi->pageInfo);
    connect(fUi->btCloseSearch, &QAbstractButton::clicked, this, &FmMain::closeSearch);
    connect(fUi->tableChars, &CharsTable::focusIn, this, &FmMain::closeSearch);

    fUi->treeSearch->setUniformRowHeights(true);
    fUi->treeSearch->setModel(fSearchModel.model());
    fUi->treeSearch->setItemDelegate(fSearchModel.delegate());

    fUi->edSearch->setFontMatch(&fModel.fontMatch());
    connect(fUi->edSearch, &SearchCombo::searchPressed, this, &FmMain::startSearch);
    connect(fUi->edSearch, &SearchCombo::focusIn, this, &FmMain::focusSearch);
    connect(fUi->edSearch->searchEdit(), &SearchEdit::filled, this, [this] {
        // The characters the line holds, not its UTF-16 units
        loc::FmtL<char8_t> f(loc::dic.get("Search.TooLong").text);
        // E.g. three characters outside the BMP count as 3 here, where the line's length() would
        // give 6.
        f(fUi->edSearch->currentText().toUcs4().size());
        fGui->blinkAtWidget(f.q(), fUi->edSearch);
    });
    connect(fUi->treeSearch, &SearchTree::enterPressed, this, &FmMain::searchEnterPressed);

    const int side = pixSize();
    fUi->treeSearch->setIconSize(QSize(side, side));
    // Ctrl+C on the tree does what the menu's Copy does.
    installCtrlCEvent(fUi->treeSearch, &FmMain::copyCurrentSearch);

    // The bracketed texts are placeholders; translateLinksAndTabs replaces them, and
    // searchLocalMenuRequested retitles Go on every opening.
    fSearchMenu = new QMenu(this);
    fAcSearchGo = new QAction("[Go]", fSearchMenu);
    fSearchMenu->addAction(fAcSearchGo);
    fSearchMenu->setDefaultAction(fAcSearchGo);
    // Go goes through the tree's simulated Enter, so the menu and the keyboard both end in
    // searchEnterPressed.
    connect(fAcSearchGo, &QAction::triggered, fUi->treeSearch, &SearchTree::simulateEnterPress);
    fAcSearchCopy = new QAction("[Copy]", fSearchMenu);
    fSearchMenu->addAction(fAcSearchCopy);
    connect(fAcSearchCopy, &QAction::triggered, this, &FmMain::copyCurrentSearch);
    fUi->treeSearch->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(fUi->treeSearch, &QWidget::customContextMenuRequested, this,
            &FmMain::searchLocalMenuRequested);
}

void FmMain::showSearchResult(uc::MultiResult&& r)
{
    // A result naming exactly one character skips the list: it is selected in the Blocks table,
    // and an open search page gives way to the info page.
    if (auto cp = r.one()) {
        if (fUi->stackSearch->currentWidget() == fUi->pageSearch)
            fUi->stackSearch->setCurrentWidget(fUi->pageInfo);
        selectChar(cp->code.value());
        fUi->tableChars->setFocus(Qt::OtherFocusReason);
        return;
    }
    // NO_SEARCH leaves everything as it is; any other error only blinks its localized text at the
    // search box, the error's value indexing searchErrorKeys.
    if (r.err == uc::SearchError::NO_SEARCH)
        return;
    if (r.err != uc::SearchError::OK) {
        fGui->blinkAtWidget(loc::textQ(uc::searchErrorKeys[static_cast<int>(r.err)]),
                            fUi->edSearch);
        return;
    }
    // Read before the groups are moved into the model, after which r can no longer tell.
    const bool isEmpty = r.isEmpty();
    fUi->treeSearch->setFlat(r.style == uc::ReplyStyle::FLAT);
    fSearchModel.set(r.style, r.ecVersion, r.primaryObj, std::move(r.groups));
    // An empty result still opens the search page; only a non-empty one gets its first row made
    // current and scrolled into view.
    fUi->tabsMain->setCurrentWidget(fUi->tabBlocks);
    fUi->stackSearch->setCurrentWidget(fUi->pageSearch);
    fUi->treeSearch->setFocus(Qt::OtherFocusReason);
    if (!isEmpty) {
        auto first = fSearchModel.index(0, 0);
        fUi->treeSearch->setCurrentIndex(first);
        fUi->treeSearch->scrollTo(first, QAbstractItemView::EnsureVisible);
    }
}

void FmMain::startSearch()
{
    // isEmpty is read before r is moved; only searches with results enter the combo's history.
    auto r = uc::doSearch(fUi->edSearch->currentText());
    const bool isEmpty = r.isEmpty();
    showSearchResult(std::move(r));
    if (!isEmpty)
        fUi->edSearch->addToHistory();
}

void FmMain::searchForRequest(const uc::Request& request)
{
    // Each request variant closes any popup and then uses showSearchResult, so single hits, errors
    // and lists behave as for a typed search.
    fGui->closePopup();
    showSearchResult(uc::doRequest(request));
}

void FmMain::searchForDosAlt(uc::DosLang lang)
{
    fGui->closePopup();
    showSearchResult(uc::doDosAltRequest(lang));
}

void FmMain::searchForWinAlt(uc::WinLang lang)
{
    fGui->closePopup();
    showSearchResult(uc::doWinAltRequest(lang));
}

void FmMain::focusSearch()
{
    // Focusing the search box reopens the earlier results, but only when there are groups to show.
    if (!fSearchModel.hasGroups())
        return;
    fUi->tabsMain->setCurrentWidget(fUi->tabBlocks);
    fUi->stackSearch->setCurrentWidget(fUi->pageSearch);
}

void FmMain::closeSearch()
{
    if (fUi->stackSearch->currentWidget() == fUi->pageSearch)
        fUi->stackSearch->setCurrentWidget(fUi->pageInfo);
}

void FmMain::goToSearch()
{
    fUi->tabsMain->setCurrentIndex(0);
    fUi->edSearch->setFocus(Qt::OtherFocusReason);
}

void FmMain::searchEnterPressed(const QModelIndex& index)
{
    // A line may carry a character, a library node or neither, and the character wins. With
    // neither, "Search.NoSuch" blinks over the line's rectangle in viewport coordinates, the frame
    // visualRect uses.
    auto line = fSearchModel.lineAt(index);
    if (!line)
        return;
    if (line->cp) {
        gotoCp(nullptr, line->code);
    } else if (line->node) {
        goToNode(*line->node);
    } else {
        auto viewport = fUi->treeSearch->viewport();
        fGui->blinkAtRel(loc::textQ("Search.NoSuch"), viewport, fUi->treeSearch->visualRect(index));
    }
}

void FmMain::searchLocalMenuRequested(const QPoint& point)
{
    // The menu follows the current row, not the clicked point: Go reads Find in Library when the
    // line has only a node and Find in Blocks otherwise, and Go and Copy are disabled when the
    // line has neither.
    auto line = fSearchModel.lineAt(fUi->treeSearch->currentIndex());
    const bool isLib = line && !line->cp && line->node;
    const bool isEnabled = line && (line->cp || line->node);
    fAcSearchGo->setText(loc::textQ(isLib ? "Main.Local.FindLib" : "Main.Local.FindBlk"));
    fAcSearchGo->setEnabled(isEnabled);
    fAcSearchCopy->setEnabled(isEnabled);
    TableLocalMenu::popupMenu(fUi->treeSearch->viewport(), fSearchMenu, point);
}

void FmMain::copyCurrentSearch()
{
    auto line = fSearchModel.lineAt(fUi->treeSearch->currentIndex());
    if (!line)
        return;
    // copySearchLine yields the message key to blink, or a false value, and then no message is
    // shown.
    if (auto key = copySearchLine(*line))
        blinkCopied(fUi->treeSearch, nullptr, key);
}

///// Library tab //////////////////////////////////////////////////////////////////////////////

Ui_FmLibTab& FmMain::libForm()
{
    // Built on first demand, so fLibUi is non-null after any call. Order matters: setup, tab
    // order, init, translation only if a language was already applied (later ones reach the tab
    // through translateLinksAndTabs), and showing last.
    if (!fLibUi) {
        fLibUi = std::make_unique<Ui_FmLibTab>();
        auto content = makeTabContent(fUi->tabLibrary);
        fLibUi->setupUi(content);
        // In the focus chain where the tab's place is: hiding a page passes the focus on along it
        QWidget::setTabOrder(fUi->treeSearch, fLibUi->treeLibrary);
        QWidget::setTabOrder(fLibUi->treeLibrary, fLibUi->vwLibInfo);
        initLibrary();
        if (fNTranslations > 0) {
            translateBuiltTab(fUi->tabLibrary);
            fLibUi->wiLibShowcase->translateMe();
            translateLibTab();
        }
        showTabContent(content);
    }
    return *fLibUi;
}

WiLibCp* FmMain::libTile(int i)
{
    // Building the tab first makes sure the tiles exist before one is handed out.
    libForm();
    return fLibCps.at(i);
}

QMenu* FmMain::libraryMenu()
{
    libForm();
    return fLibMenu;
}

void FmMain::initLibrary()
{
    // The Library and Favourites splitters both start from the same fInitSizes.
    const auto& sizes = fInitSizes;
    fLibUi->wiLibShowcase->switchToLib();
    paintAsButton(fLibUi->wiLibContainer);

    fLibUi->treeLibrary->setModel(fLibModel.model());
    fLibUi->treeLibrary->setItemDelegate(fLibModel.delegate());
    const int side = pixSize();
    fLibUi->treeLibrary->setIconSize(QSize(side, side));

    // On resize the first pane keeps its size and the second absorbs the change.
    fLibUi->splitLibrary->setStretchFactor(0, 0);
    fLibUi->splitLibrary->setStretchFactor(1, 1);
    fLibUi->splitLibrary->setSizes(sizes);

    // If the form gives wiLibCps no box layout, a margin-free horizontal one is made. Every slot
    // of fLibCps gets a new tile, and the trailing stretch keeps the tiles packed at the start.
    auto layout = qobject_cast<QBoxLayout*>(fLibUi->wiLibCps->layout());
    if (!layout) {
        layout = new QHBoxLayout(fLibUi->wiLibCps);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    for (auto& tile : fLibCps) {
        tile = new WiLibCp(fLibUi->wiLibCps);
        layout->addWidget(tile);
        // Activating a tile pops up that character near the tile instead of jumping to it.
        connect(tile, &WiLibCp::goToCp, this, &FmMain::popupCp);
    }
    layout->addStretch(1);

    connect(fLibUi->treeLibrary->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FmMain::libChanged);
    // Only the copy handler is given here; unlike the Favourites table, there is no sample copy.
    installCopyEvents(fLibUi->treeLibrary, &FmMain::copyCurrentLib, nullptr, fLibUi->wiLibShowcase,
                      fLibUi->vwLibInfo);

    // The menu is a child of the tree and goes away with the tab's widgets.
    fLibMenu = new QMenu(fLibUi->treeLibrary);
    fAcLibCopy = fLibMenu->addAction("[Copy]");
    fLibMenu->setDefaultAction(fAcLibCopy);
    fAcLibCopyBare = fLibMenu->addAction("[Copy bare]");
    fAcLibCopyVs15 = fLibMenu->addAction("[Copy VS15]");
    fLibMenu->addSeparator();
    fAcLibFavs = fLibMenu->addAction("[Add to favs]");
    connect(fAcLibCopy, &QAction::triggered, this, &FmMain::copyCurrentLib);
    connect(fAcLibCopyBare, &QAction::triggered, this, &FmMain::copyCurrentLibBare);
    connect(fAcLibCopyVs15, &QAction::triggered, this, &FmMain::copyCurrentLibVs15);
    connect(fAcLibFavs, &QAction::triggered, this, &FmMain::libFavsCalled);
    fLibUi->treeLibrary->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(fLibUi->treeLibrary, &QWidget::customContextMenuRequested, this,
            &FmMain::libLocalMenuRequested);

    // The showcase gets the shared add action and the favourites set; the button's banged signal
    // is answered with the "Lib.Favs" hint blinked at it.
    fLibUi->wiLibShowcase->favsAction = fUi->acAddLibToFavs;
    fLibUi->wiLibShowcase->favsSet = &config::favs.set();
    fBtAddLibToFavs = new BangButton(fLibUi->wiLibShowcase->toolbar());
    fBtAddLibToFavs->setDefaultAction(fUi->acAddLibToFavs);
    fLibUi->wiLibShowcase->toolbar()->addWidget(fBtAddLibToFavs);
    connect(fUi->acAddLibToFavs, &QAction::triggered, this, &FmMain::acAddLibToFavsTriggered);
    connect(fBtAddLibToFavs, &BangButton::banged, this, &FmMain::addLibToFavsBanged);

    // The first row is selected only when the table holds nodes beyond the root, so libChanged
    // starts on a real node.
    if (uc::nLibNodes() > 1)
        fLibUi->treeLibrary->selectionModel()->setCurrentIndex(fLibModel.index(0, 0),
                                                               QItemSelectionModel::SelectCurrent);
}

void FmMain::libChanged(const QModelIndex& index)
{
    const auto& node = LibModel::nodeAt(index);
    fLibUi->wiLibShowcase->set(node, *fGui, fLibUi->vwLibInfo, fModel.fontMatch());
    // k is the number of elements in the node's value; tiles 0..k-1 each show one and the rest are
    // hidden, while an empty value shows one empty tile. E.g. a value of 3 over 5 tiles shows
    // tiles 0–2 and hides 3 and 4; elements past the last tile are not shown.
    const auto k = node.value.size();
    for (size_t i = 0; i < fLibCps.size(); ++i) {
        auto tile = fLibCps[i];
        if (k > 0) {
            if (i < k) {
                tile->setCp(node.value[i], fSets);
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
    // The tab is built first so the tree exists; the result is true in every case.
    libForm();
    fUi->tabsMain->setCurrentWidget(fUi->tabLibrary);
    fLibUi->treeLibrary->setCurrentIndex(fLibModel.indexOf(node));
    return true;
}

void FmMain::gotoLibCp(QWidget*, char32_t cp)
{
    // A character with no library emoji node leaves the view unchanged.
    if (auto node = uc::findEmoji(cp))
        goToNode(*node);
}

void FmMain::libLocalMenuRequested(const QPoint& point)
{
    // Set up afresh on every opening from the current node. A node without a single code point
    // hides both special copies and disables favourites, while fIsLibAdding stays true so the
    // entry reads as Add.
    const auto& node = LibModel::nodeAt(fLibUi->treeLibrary->currentIndex());
    fAcLibCopy->setEnabled(!node.value.empty());
    auto c = singleCpOf(node);
    if (!c) {
        fAcLibCopyBare->setVisible(false);
        fAcLibCopyVs15->setVisible(false);
        fIsLibAdding = true;
        fAcLibFavs->setEnabled(false);
    } else {
        // Copy bare is offered only for a value of more than one element, e.g. a character plus
        // VS16; Copy VS15 needs a known code point that may be an emoji and a node not already in
        // VS15 form, with the bound guarding the table lookup.
        fAcLibCopyBare->setVisible(node.value.size() > 1);
        auto cp = *c < 0x110000 ? uc::cpsByCode[*c] : nullptr;
        fAcLibCopyVs15->setVisible(cp && mayBeEmoji(*cp) && !node.isVs15());
        // The direction is stored for libFavsCalled, which runs after the menu closes.
        fIsLibAdding = !config::favs.contains(*c);
        fAcLibFavs->setEnabled(true);
    }
    // The entry borrows the main actions' current texts, so it follows the language without keys
    // of its own.
    fAcLibFavs->setText(fIsLibAdding ? fUi->acAddCpToFavs->text() : fUi->acRemoveFromFavs->text());
    TableLocalMenu::popupMenu(fLibUi->treeLibrary->viewport(), fLibMenu, point);
}

void FmMain::copyCurrentLib()
{
    auto index = fLibUi->treeLibrary->currentIndex();
    if (!index.isValid())
        return;
    // The whole sequence is copied, and the message blinks only when copyNode reports success.
    if (uc::copyNode(LibModel::nodeAt(index)))
        blinkCopied(fLibUi->treeLibrary, nullptr, "Common.Copied");
}

void FmMain::copyCurrentLibAs(uc::CopiedChannel channel)
{
    auto index = fLibUi->treeLibrary->currentIndex();
    if (!index.isValid())
        return;
    // Only nodes that reduce to one code point are copied; the channel chooses between the bare
    // character and its VS15 form.
    if (auto c = singleCpOf(LibModel::nodeAt(index))) {
        uc::copyCp(*c, channel);
        blinkCopied(fLibUi->treeLibrary, nullptr, "Common.Copied");
    }
}

void FmMain::copyCurrentLibBare()
{
    copyCurrentLibAs(uc::CopiedChannel::CHAR);
}

void FmMain::copyCurrentLibVs15()
{
    copyCurrentLibAs(uc::CopiedChannel::VS15);
}

void FmMain::libFavsCalled()
{
    // The direction comes from the last menu opening, not from the favourites' current state.
    addRemoveFromFavs(fLibUi->wiLibShowcase, nullptr, fIsLibAdding);
}

void FmMain::acAddLibToFavsTriggered(bool isChecked)
{
    // The toggle's checked state is the direction: checked adds, unchecked removes.
    addRemoveFromFavs(fLibUi->wiLibShowcase, nullptr, isChecked);
}

void FmMain::addLibToFavsBanged()
{
    fGui->blinkAtWidget(loc::textQ("Lib.Favs"), fBtAddLibToFavs);
}

///// Favourites tab ///////////////////////////////////////////////////////////////////////////

Ui_FmFavsTab& FmMain::favsForm()
{
    // Built lazily like libForm. Its tab order follows the Library info view if that tab exists,
    // else the search tree. Then the first favourite is selected if configLoaded found favourites
    // before the tab existed; otherwise favsCurrentChanged fills the showcase or the empty-list
    // page directly.
    if (!fFavsUi) {
        fFavsUi = std::make_unique<Ui_FmFavsTab>();
        auto content = makeTabContent(fUi->tabFavs);
        fFavsUi->setupUi(content);
        QWidget* before = fLibUi ? static_cast<QWidget*>(fLibUi->vwLibInfo) : fUi->treeSearch;
        QWidget::setTabOrder(before, fFavsUi->tableFavs);
        QWidget::setTabOrder(fFavsUi->tableFavs, fFavsUi->vwFavs);
        initFavs();
        if (fNTranslations > 0) {
            translateBuiltTab(fUi->tabFavs);
            fFavsUi->wiFavsShowcase->translateMe();
            fFavsLocalMenu->translate();
        }
        if (fIsFavsFirstPending && !config::favs.isEmpty()) {
            fFavsUi->tableFavs->selectionModel()->setCurrentIndex(
                fFavsModel.index(0, 0), QItemSelectionModel::SelectCurrent);
        } else {
            favsCurrentChanged(fFavsUi->tableFavs->currentIndex());
        }
        // Cleared so that only the first build uses the pending selection.
        fIsFavsFirstPending = false;
        showTabContent(content);
    }
    return *fFavsUi;
}

TableLocalMenu& FmMain::favsMenu()
{
    favsForm();
    return *fFavsLocalMenu;
}

void FmMain::initFavs()
{
    const auto& sizes = fInitSizes;
    setMyHeader(fFavsUi->tableFavs);
    paintAsButton(fFavsUi->wiFavsBar);
    fFavsUi->wiFavsShowcase->hasBacklink = true;

    // Fixed sections keep every cell at the size the header gives it.
    fFavsUi->tableFavs->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fFavsUi->tableFavs->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fFavsUi->tableFavs->setItemDelegate(fFavsModel.delegate());
    fFavsUi->tableFavs->setModel(fFavsModel.model());

    fFavsUi->splitFavs->setStretchFactor(0, 0);
    fFavsUi->splitFavs->setStretchFactor(1, 1);
    fFavsUi->splitFavs->setSizes(sizes);

    connect(fFavsUi->tableFavs->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &FmMain::favsCurrentChanged);
    connect(fFavsUi->wiFavsShowcase, &WiShowcase::glyphStyleChanged, this,
            &FmMain::glyphStyleChanged);
    // Favourites take two copy handlers, one for the character and one for a sample.
    installCopyEvents(fFavsUi->tableFavs, &FmMain::copyCurrentFavs, &FmMain::copyFavsSample,
                      fFavsUi->wiFavsShowcase, fFavsUi->vwFavs);

    // Extra entries are added to the shared table menu; on each opening, menuActivated lets
    // favsLocalMenuActivated enable or hide them.
    fFavsLocalMenu = std::make_unique<FavsLocalMenu>();
    fFavsLocalMenu->init(fFavsUi->tableFavs, &fFavsModel);
    fFavsLocalMenu->acFindBlk = fFavsLocalMenu->addCustomAction("Main.Local.FindBlk");
    connect(fFavsLocalMenu->acFindBlk, &QAction::triggered, this, &FmMain::favsToBlocks);
    fFavsLocalMenu->acFindLib = fFavsLocalMenu->addCustomAction("Main.Local.FindLib");
    connect(fFavsLocalMenu->acFindLib, &QAction::triggered, this, &FmMain::favsToLibCalled);
    fFavsLocalMenu->addSeparator();
    fFavsLocalMenu->acRemove = fFavsLocalMenu->addCustomAction("Main.Local.Remove");
    connect(fFavsLocalMenu->acRemove, &QAction::triggered, this, &FmMain::favsRemoveCalled);
    connect(fFavsLocalMenu.get(), &TableLocalMenu::thingCopied, this, &FmMain::copyFavsThing);
    connect(fFavsLocalMenu.get(), &TableLocalMenu::menuActivated, this,
            &FmMain::favsLocalMenuActivated);

    // Unlike the other showcases, this one gets a remove button bound to acRemoveFromFavs, whose
    // enabled state favsCurrentChanged keeps.
    fBtRemoveFromFavs = new QToolButton(fFavsUi->wiFavsShowcase->toolbar());
    fBtRemoveFromFavs->setDefaultAction(fUi->acRemoveFromFavs);
    fFavsUi->wiFavsShowcase->toolbar()->addWidget(fBtRemoveFromFavs);
    connect(fUi->acRemoveFromFavs, &QAction::triggered, this, &FmMain::acRemoveFromFavsTriggered);
}

void FmMain::initBlocksFavs()
{
    // The heart of the Blocks tab, and the Blocks table menu's entries that go here
    fUi->wiCharShowcase->favsAction = fUi->acAddCpToFavs;
    fUi->wiCharShowcase->favsSet = &config::favs.set();
    fBtAddCpToFavs = new QToolButton(fUi->wiCharShowcase->toolbar());
    fBtAddCpToFavs->setDefaultAction(fUi->acAddCpToFavs);
    fUi->wiCharShowcase->toolbar()->addWidget(fBtAddCpToFavs);
    connect(fUi->acAddCpToFavs, &QAction::triggered, this, &FmMain::acAddCpToFavsTriggered);
    // Find in Library acts only on a real character; on opening, its visibility uses findEmoji, as
    // gotoLibCp does.
    fAcBlocksFindLib = fBlocksLocalMenu->addCustomAction("Main.Local.FindLib");
    connect(fAcBlocksFindLib, &QAction::triggered, this, [this] {
        auto c = fModel.charAt(fUi->tableChars->currentIndex());
        if (c.cp)
            gotoLibCp(nullptr, c.code);
    });
    fAcBlocksFavs = fBlocksLocalMenu->addCustomAction({});
    connect(fAcBlocksFavs, &QAction::triggered, this, &FmMain::blocksFavsCalled);
    // Each opening recomputes visibility, enabled state and direction from the current cell; a
    // cell with no character leaves the entry disabled but labelled Add.
    connect(fBlocksLocalMenu.get(), &TableLocalMenu::menuActivated, this, [this] {
        auto c = fModel.charAt(fUi->tableChars->currentIndex());
        fAcBlocksFindLib->setVisible(c.cp && uc::findEmoji(c.code));
        fAcBlocksFavs->setEnabled(c.cp != nullptr);
        fIsBlocksAdding = !(c.cp && config::favs.contains(c.code));
        fAcBlocksFavs->setText(fIsBlocksAdding ? fUi->acAddCpToFavs->text()
                                               : fUi->acRemoveFromFavs->text());
    });
    // Runs once the action and button are attached to the showcase.
    fUi->wiCharShowcase->reenableFavs();
}

void FmMain::configLoaded()
{
    // Once the model is reset to the loaded list: with no tab yet, selecting the first favourite
    // is deferred to favsForm; with a tab, it happens now, or the empty state is drawn. Both
    // showcases then refresh their favourites state, the Library one only if built.
    fFavsModel.reset();
    if (!fFavsUi) {
        fIsFavsFirstPending = !config::favs.isEmpty();
    } else if (!config::favs.isEmpty()) {
        fFavsUi->tableFavs->selectionModel()->setCurrentIndex(fFavsModel.index(0, 0),
                                                              QItemSelectionModel::SelectCurrent);
    } else {
        favsCurrentChanged(fFavsUi->tableFavs->currentIndex());
    }
    redrawFavsTab();
    fUi->wiCharShowcase->reenableFavs();
    if (fLibUi)
        fLibUi->wiLibShowcase->reenableFavs();
}

void FmMain::addRemoveFromFavs(WiShowcase* showcase, QWidget* initiator, bool isAdding)
{
    // digCp yields the showcase's character, if any; a negative position from add or erase counts
    // as no change, and then there is no redraw or message.
    if (auto cp = showcase->shown().digCp()) {
        int64_t pos = isAdding ? fFavsModel.add(*cp) : fFavsModel.erase(*cp);
        if (pos >= 0) {
            redrawFavsTable();
            auto text = loc::textQ(isAdding ? "Common.Favs.Add" : "Common.Favs.Rem");
            // With an initiator the message blinks at it; otherwise it blinks over tab 2's header,
            // the tab redrawFavsTab labels with the count.
            if (initiator) {
                fGui->blinkAtWidget(text, initiator);
            } else {
                auto bar = fUi->tabsMain->tabBar();
                fGui->blinkAtRel(text, bar, bar->tabRect(2));
            }
        }
    }
    // Both showcases are refreshed whatever the outcome, so their buttons match the set even after
    // a no-op.
    fUi->wiCharShowcase->reenableFavs();
    if (fLibUi)
        fLibUi->wiLibShowcase->reenableFavs();
}

void FmMain::acAddCpToFavsTriggered(bool isChecked)
{
    addRemoveFromFavs(fUi->wiCharShowcase, nullptr, isChecked);
}

void FmMain::acRemoveFromFavsTriggered()
{
    // The toolbar button is the initiator, so the removal message blinks there, not on the tab.
    addRemoveFromFavs(fFavsUi->wiFavsShowcase, fBtRemoveFromFavs, false);
}

void FmMain::favsRemoveCalled()
{
    addRemoveFromFavs(fFavsUi->wiFavsShowcase, nullptr, false);
}

void FmMain::blocksFavsCalled()
{
    addRemoveFromFavs(fUi->wiCharShowcase, nullptr, fIsBlocksAdding);
}

void FmMain::redrawFavsTable()
{
    // Repaints the model, shows the current cell again if the tab exists, and updates the count in
    // the tab title.
    fFavsModel.redraw();
    if (fFavsUi)
        favsCurrentChanged(fFavsUi->tableFavs->currentIndex());
    redrawFavsTab();
}

void FmMain::redrawFavsTab()
{
    // Without a language the tab keeps the form's placeholder, as the other tabs do
    if (!loc::currLang)
        return;
    // E.g. with 12 favourites the "Main.Favs" text gets 12 as its argument.
    fUi->tabsMain->setTabText(
        2, loc::dic.get("Main.Favs").argQ(static_cast<unsigned long long>(config::favs.size())));
}

void FmMain::favsCurrentChanged(const QModelIndex& index)
{
    // A cell with no character resets the showcase; the info view then gets the empty-favourites
    // page only when the list is empty, and is cleared otherwise. The remove action tracks whether
    // a character is current.
    auto c = fFavsModel.charAt(index);
    if (c.cp) {
        fFavsUi->wiFavsShowcase->set(c.code, *fGui, fFavsUi->vwFavs, fModel.fontMatch(), fSets);
        fUi->acRemoveFromFavs->setEnabled(true);
    } else {
        fFavsUi->wiFavsShowcase->reset();
        if (config::favs.isEmpty())
            fFavsUi->vwFavs->setText(mywiki::buildEmptyFavsHtml());
        else
            fFavsUi->vwFavs->clear();
        fUi->acRemoveFromFavs->setEnabled(false);
    }
}

void FmMain::favsLocalMenuActivated()
{
    auto c = fFavsModel.charAt(fFavsUi->tableFavs->currentIndex());
    auto& menu = *fFavsLocalMenu;
    menu.acFindBlk->setEnabled(c.cp != nullptr);
    menu.acRemove->setEnabled(c.cp != nullptr);
    // Find in Library is offered only for characters that may be emoji, the same test the Library
    // copy menu uses.
    menu.acFindLib->setVisible(c.cp && mayBeEmoji(*c.cp));
}

void FmMain::favsToBlocks()
{
    auto c = fFavsModel.charAt(fFavsUi->tableFavs->currentIndex());
    if (c.cp)
        gotoCp(nullptr, c.code);
}

void FmMain::favsToLibCalled()
{
    auto c = fFavsModel.charAt(fFavsUi->tableFavs->currentIndex());
    if (!c.cp)
        return;
    // A character with no library node leaves the view unchanged.
    if (auto node = uc::findEmoji(c.code))
        goToNode(*node);
}

void FmMain::copyFavsThing(uc::CopiedChannel channel)
{
    // Shared by the copy shortcuts and the menu's thingCopied signal; a cell with no character
    // copies nothing.
    auto c = fFavsModel.charAt(fFavsUi->tableFavs->currentIndex());
    if (!c.cp)
        return;
    uc::copyCp(c.code, channel);
    blinkCopied(fFavsUi->tableFavs, nullptr, "Common.Copied");
}

void FmMain::copyCurrentFavs()
{
    copyFavsThing(uc::CopiedChannel::CHAR);
}

void FmMain::copyFavsSample()
{
    copyFavsThing(uc::CopiedChannel::SAMPLE);
}

///// Retranslation of these tabs //////////////////////////////////////////////////////////////

void FmMain::translateLinksAndTabs()
{
    fAcSearchCopy->setText(loc::textQ("Main.Local.Copy"));
    // These three change with the entry the menu opens on; until then the usual text
    fAcSearchGo->setText(loc::textQ("Main.Local.FindBlk"));
    // Each opening of the Blocks menu sets the real direction.
    fAcBlocksFavs->setText(fUi->acAddCpToFavs->text());
    // The library model is retranslated even while its tab is unbuilt.
    fLibModel.retranslate();
    // The hidden tabs not built yet are translated when built
    if (fLibUi)
        translateLibTab();
    redrawFavsTab();
    if (fFavsUi) {
        fFavsLocalMenu->translate();
        favsCurrentChanged(fFavsUi->tableFavs->currentIndex());
    }
    // Every search row is repainted; with no rows, max keeps the last index at row 0.
    emit fSearchModel.dataChanged(fSearchModel.index(0, 0),
                                  fSearchModel.index(std::max(fSearchModel.rowCount() - 1, 0), 0));
}

void FmMain::translateLibTab()
{
    // Reset to Add; libLocalMenuRequested sets the real direction on opening, and libChanged sets
    // the showcase again so its texts follow the language.
    fAcLibFavs->setText(fUi->acAddCpToFavs->text());
    fAcLibCopy->setText(loc::textQ("Main.Local.Copy"));
    fAcLibCopyBare->setText(loc::textQ("Main.Local.CopyBare"));
    fAcLibCopyVs15->setText(loc::textQ("Main.Local.CopyVs15"));
    libChanged(fLibUi->treeLibrary->currentIndex());
}
