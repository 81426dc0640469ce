#pragma once

// The program's single window: the Blocks, Library, Favourites, Terms and About tabs, their
// models, the window shortcuts and the retranslation. Built untranslated; the program entry
// then loads the first language and shows it.

#include "app/BlockOrder.h"
#include "app/BlocksModel.h"
#include "app/FavsModel.h"
#include "app/LibModel.h"
#include "app/MainTexts.h"
#include "app/MyGui.h"
#include "app/SearchModel.h"
#include "draw/PixSource.h"
#include "loc/LocManager.h"
#include "uc/UcClipboard.h"
#include "uc/UcData.h"
#include "widgets/CharsModel.h"
#include "widgets/TableLocalMenu.h"
#include "widgets/UintRadio.h"
#include "wiki/WikiLink.h"

#include <QElapsedTimer>
#include <QIcon>
#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>

class QAbstractItemView;
class QAbstractScrollArea;
class QTableView;
class QTextBrowser;
class QToolButton;
class FmMessage;
class WiShowcase;
class Ui_FmMain;
class Ui_FmLibTab;
class Ui_FmFavsTab;
class QMenu;
class WiLibCp;
class BangButton;
class FmFontSupport;
class FmDebugPlural;
class FmTofuStats;
namespace upd {
class UpdateCheck;
}

class FmMain : public QMainWindow,
               public loc::Form<FmMain>,
               public PixSource,
               public mywiki::InternalLinkWalker
{
    Q_OBJECT
public:
    using InitBlocks = QList<int>;

    // Window shortcuts whose slots belong to parts of the window not built yet; they get
    // their QShortcut when their slot exists
    static constexpr std::array<const char*, 0> WAITING_SHORTCUTS{};

    explicit FmMain(QWidget* parent = nullptr);
    ~FmMain() override;

    // Retranslation and languages
    void translateMe() override;
    void chooseFirstLanguage();

    // Block list
    BlockOrder blockOrder() const;
    void setBlockOrder(BlockOrder order);
    void rebuildBlocks();
    void selectChar(char32_t code);
    void forceShowCp(MaybeChar c);
    void cjkReflectCollapseState();
    void setCollapseColor(const QColor& color);
    void gotoBlockCp(QWidget* initiator, char32_t cp) override;

    // Services
    int pixSize() const override;
    QColor winColor() const override;
    void installTempPrefix();
    // The favourites read from the settings appear in their table
    void configLoaded();

    // Copying
    void blinkCopied(QAbstractItemView* view, QWidget* initiator, LocKey key);

    // How information boxes are displayed; tests decide without showing them
    std::function<void(const InfoBox&)> showInfoBox;

    Ui_FmMain& form() const { return *fUi; }
    // The Library and Favourites tabs are built when first shown; these build them if needed
    Ui_FmLibTab& libForm();
    Ui_FmFavsTab& favsForm();
    CharsModel& charsModel() { return fModel; }
    BlocksModel& blocks() { return fBlocksModel; }
    // The code point the Blocks tab describes now
    std::optional<char32_t> shownCp() const;
    FmMessage* message() const { return fGui->message(); }
    int translationCount() const { return fNTranslations; }
    upd::UpdateCheck& updater() const { return *fUpdateCheck; }
    FmTofuStats* tofuStats() const { return fFmTofuStats.get(); }

    // Links, popups and messages
    void gotoCp(QWidget* initiator, char32_t cp) override;
    void gotoLibCp(QWidget* initiator, char32_t cp) override;
    void blinkAddCpToFavs() override;
    void blinkRespect(QWidget* widget, TinyOpt<QRect> rect) override;
    void searchForRequest(const uc::Request& request) override;
    void searchForDosAlt(uc::DosLang lang) override;
    void searchForWinAlt(uc::WinLang lang) override;
    void popupCpFonts(char32_t cp) override;
    MyGui& linkGui() { return *fGui; }

    // Search page
    void showSearchResult(uc::MultiResult&& r);
    SearchModel& searchResults() { return fSearchModel; }
    // Library tab
    bool goToNode(const uc::LibNode& node);
    LibModel& library() { return fLibModel; }
    WiLibCp* libTile(int i);
    QMenu* libraryMenu();
    // Favourites tab
    void addRemoveFromFavs(WiShowcase* showcase, QWidget* initiator, bool isAdding);
    FavsModel& favourites() { return fFavsModel; }
    TableLocalMenu& favsMenu();
    QMenu* searchResultMenu() const { return fSearchMenu; }

public slots:
    void anchorClicked(const QUrl& url);
    void advancedLinkActivated(QWidget* widget, const QString& link);
    void popupLinkActivated(QWidget* widget, const QString& link);
    void popupCp(QWidget* initiator, char32_t cp);
    // Search page
    void startSearch();
    void focusSearch();
    void closeSearch();
    void searchEnterPressed(const QModelIndex& index);
    void searchLocalMenuRequested(const QPoint& point);
    void copyCurrentSearch();
    void goToSearch();
    // Library tab
    void libChanged(const QModelIndex& index);
    void libLocalMenuRequested(const QPoint& point);
    void copyCurrentLib();
    void copyCurrentLibBare();
    void copyCurrentLibVs15();
    void libFavsCalled();
    void acAddLibToFavsTriggered(bool isChecked);
    void addLibToFavsBanged();
    // Favourites tab
    void acAddCpToFavsTriggered(bool isChecked);
    void acRemoveFromFavsTriggered();
    void favsCurrentChanged(const QModelIndex& index);
    void favsLocalMenuActivated();
    void favsToBlocks();
    void favsToLibCalled();
    void favsRemoveCalled();
    void blocksFavsCalled();
    void copyCurrentFavs();
    void copyFavsSample();
    void copyFavsThing(uc::CopiedChannel channel);
    void redrawFavsTable();
    void redrawFavsTab();

    void setVisible(bool visible) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Closing ends a running update check without its box
    void closeEvent(QCloseEvent* event) override;

private slots:
    void charChanged(const QModelIndex& current);
    void blinkCopiedForWidget(QWidget* initiator);
    void copyCurrentCharNull();
    void copyCurrentSampleNull();
    void copyCurrentThing(uc::CopiedChannel channel, QWidget* initiator);
    void cjkExpandCollapse();
    void glyphStyleChanged(uc::EcGlyphStyleChannel channel, unsigned setting);
    void languageChanged(int index);
    void reloadLanguage();
    void comboIndexChanged(int index);
    void comboDroppedDown();
    void comboPulledUp();
    void blockOrderChanged();
    void toggleBlockNumbers();
    void toggleSortingTelltales();
    void goToBlocks();
    void goToLib();
    void goToFavs();
    // Hidden QA actions (FmMainQa.cpp)
    void dumpTiles();
    void toggleBigFont();
    void highlightFont();
    void debugFontLayout();
    void debugPluralRules();
    void slotSkinToneQa();
    void showBlockFontStats();
    void showTofuStats();
    void debugHttp();
    void findAll();
    void searchForDrawingMethod();
    void searchForBadFonts();
    void searchForVs16();

private:
    Ui_FmMain* fUi;
    uc::GlyphStyleSets fSets;
    dumb::Sp<HighlightHost> fHighlightHost;
    CharsModel fModel;
    BlocksModel fBlocksModel;
    LangModel fLangModel;
    QToolButton* fBtSort = nullptr;
    UintRadio<QAction> fRadioSortOrder;
    std::array<QIcon, N_BLOCK_ORDERS> fSortIcons;
    QColor fCollapseColor;
    mutable int fPixSizeCache = -1;
    std::unique_ptr<TableLocalMenu> fBlocksLocalMenu;
    bool fIsComboDropped = false;
    QElapsedTimer fComboCloseTimer;
    int fNTranslations = 0;
    bool fHasShown = false; // the first show lays the description out once
    std::unique_ptr<upd::UpdateCheck> fUpdateCheck;
    std::unique_ptr<FmDebugPlural> fFmDebugPlural; // made on first use
    std::unique_ptr<FmTofuStats> fFmTofuStats;     // made on first use

    void initQa();
    // The current character of the Blocks or Favourites tab; empty on any other tab
    std::optional<MaybeChar> currentQaChar() const;

    // Links (made before the tabs, whose showcases ask it about the Egyptian "i")
    std::unique_ptr<MyGui> fGui;
    PopupGui fPopupGui;
    std::unique_ptr<FmRespect> fFmRespect;
    std::unique_ptr<FmFontSupport> fFmFontSupport;
    // Search page
    SearchModel fSearchModel;
    QMenu* fSearchMenu = nullptr;
    QAction* fAcSearchGo = nullptr;
    QAction* fAcSearchCopy = nullptr;
    // Library tab
    LibModel fLibModel;
    std::array<WiLibCp*, 10> fLibCps{};
    QMenu* fLibMenu = nullptr;
    QAction* fAcLibCopy = nullptr;
    QAction* fAcLibCopyBare = nullptr;
    QAction* fAcLibCopyVs15 = nullptr;
    QAction* fAcLibFavs = nullptr;
    bool fIsLibAdding = true;
    BangButton* fBtAddLibToFavs = nullptr;
    // Favourites tab
    FavsModel fFavsModel;
    struct FavsLocalMenu : public TableLocalMenu
    {
        QAction* acFindBlk = nullptr;
        QAction* acFindLib = nullptr;
        QAction* acRemove = nullptr;
    };
    std::unique_ptr<FavsLocalMenu> fFavsLocalMenu;
    QToolButton* fBtAddCpToFavs = nullptr;
    QToolButton* fBtRemoveFromFavs = nullptr;
    QAction* fAcBlocksFavs = nullptr;
    QAction* fAcBlocksFindLib = nullptr;
    bool fIsBlocksAdding = true;

    void initSearch();
    // Hidden at start: built by libForm()/favsForm(), when the tab first shows or a path needs it
    std::unique_ptr<Ui_FmLibTab> fLibUi;
    std::unique_ptr<Ui_FmFavsTab> fFavsUi;
    InitBlocks fInitSizes;
    // The favourites read at start had a first one, to be current once the table exists
    bool fIsFavsFirstPending = false;
    void initLibrary();
    void initFavs();
    // The Blocks tab's side of the favourites: its heart button and table menu entries
    void initBlocksFavs();
    void showTabContent(QWidget* content);
    void translateBuiltTab(QWidget* tab);
    void translateLinksAndTabs();
    void translateLibTab();

    InitBlocks initBlocks();
    void initAbout();
    // The Terms page is long and hidden at start: built when its tab first shows, and again
    // there after a language change.
    bool fIsTermsStale = true;
    void translateTerms();
    void translateTermsIfShown();
    void copyCurrentLibAs(uc::CopiedChannel channel);
    void translateAbout();
    // A key sequence and the slot it calls
    struct Shortcut
    {
        const char* key;
        void (FmMain::*slot)();
    };
    void addShortcuts(QWidget* owner, Qt::ShortcutContext context,
                      std::span<const Shortcut> shortcuts);
    void installCtrlCEvent(QAbstractScrollArea* view, void (FmMain::*copy)());
    void installCopyEvents(QAbstractScrollArea* view, void (FmMain::*copy)(),
                           void (FmMain::*copySample)(), WiShowcase* showcase,
                           QTextBrowser* browser);
};

// The vertical header of the character tables: widths rounded to multiples of 4
void setMyHeader(QTableView* table);
// The widget's background in the palette's button colour
void paintAsButton(QWidget* widget);
