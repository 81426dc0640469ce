// The main window's hidden QA actions and its update button. Their texts are fixed English.

#include "app/FmMain.h"

#include "qa/QaRequests.h"

#include "ui_FmFavsTab.h"
#include "ui_FmLibTab.h"
#include "ui_FmMain.h"

#include "app/UpdateCheck.h"
#include "draw/routines.h"
#include "loc/LocList.h"
#include "qa/FmDebugPlural.h"
#include "qa/FmTofuStats.h"
#include "qa/SkinToneQa.h"
#include "qa/qa.h"
#include "uc/UcFonts.h"
#include "wiki/MyPages.h"

namespace {

// Page indexes of tabsMain that currentQaChar and showBlockFontStats compare against; any other
// current page counts as neither tab.
constexpr int TAB_BLOCKS = 0;
constexpr int TAB_FAVS = 2;

// The QA texts are plain English, so a Latin-1 title is enough; the kind defaults to INFORMATION,
// and callers pass WARNING or CRITICAL for refusals.
InfoBox box(const char* title, QString text, InfoBox::Kind kind = InfoBox::INFORMATION)
{
    return {QString::fromLatin1(title), std::move(text), kind};
}

} // namespace

void FmMain::initQa()
{
    // Made here so that updater() and closeEvent have an object to reach; a click on the button
    // starts a check, and the label is handed over with it.
    fUpdateCheck = std::make_unique<upd::UpdateCheck>(this, fUi->btCheckForUpdate, fUi->lbChecking);
    connect(fUi->btCheckForUpdate, &QAbstractButton::clicked, fUpdateCheck.get(),
            &upd::UpdateCheck::start);

    // Each entry pairs a key sequence with a hidden slot; with the WindowShortcut context they
    // fire from whichever widget of the window has focus.
    static constexpr Shortcut SHORTCUTS[]{
        {"Ctrl+F12", &FmMain::dumpTiles},
        {"Ctrl+Shift+B", &FmMain::toggleBigFont},
        {"Ctrl+Shift+H", &FmMain::highlightFont},
        {"Ctrl+Shift+L", &FmMain::debugFontLayout},
        {"Ctrl+Shift+P", &FmMain::debugPluralRules},
        {"Ctrl+Shift+Q", &FmMain::slotSkinToneQa},
        {"Ctrl+Shift+S", &FmMain::showBlockFontStats},
        {"Ctrl+Shift+T", &FmMain::showTofuStats},
        {"Ctrl+Shift+U", &FmMain::debugHttp},
        {"Ctrl+Shift+I", &FmMain::findAll},
        {"Ctrl+Shift+M", &FmMain::searchForDrawingMethod},
        {"Ctrl+Shift+N", &FmMain::searchForBadFonts},
        {"Ctrl+Shift+V", &FmMain::searchForVs16},
    };
    addShortcuts(this, Qt::WindowShortcut, SHORTCUTS);
}

std::optional<MaybeChar> FmMain::currentQaChar() const
{
    // Blocks reads its table through fModel, Favourites through fFavsModel; the index may still be
    // invalid, so callers check what charAt returned.
    switch (fUi->tabsMain->currentIndex()) {
    case TAB_BLOCKS:
        return fModel.charAt(fUi->tableChars->currentIndex());
    case TAB_FAVS:
        // Built when it showed
        if (!fFavsUi)
            return std::nullopt;
        return fFavsModel.charAt(fFavsUi->tableFavs->currentIndex());
    default:
        return std::nullopt;
    }
}

void FmMain::dumpTiles()
{
    qa::dumpTiles(fSets);
    showInfoBox(box("Dump tiles", "Tiles dumped to opt.xml"));
}

void FmMain::toggleBigFont()
{
    // Without hieroBigger in the active locale there is nothing to switch, so allowBigFont stays
    // as it was.
    if (!loc::active::design.hieroBigger) {
        showInfoBox(
            box("Big font", "This locale does not have big font. Did nothing.", InfoBox::WARNING));
        return;
    }
    // The flag is global, so each description already on screen is redrawn at once rather than
    // waiting for the next selection.
    mywiki::allowBigFont = !mywiki::allowBigFont;
    if (auto shown = shownCp()) {
        const char32_t code = *shown;
        // Codes from 0x110000 up lie outside the cpsByCode range and get a null cp: 0x10FFFF is
        // looked up, 0x110000 is not.
        forceShowCp(MaybeChar(code, code < 0x110000 ? uc::cpsByCode[code] : nullptr));
    }
    // The tabs not built yet show nothing to redo
    if (fLibUi)
        libChanged(fLibUi->treeLibrary->currentIndex());
    // An unbuilt Favourites tab has no table index to redraw.
    if (fFavsUi)
        favsCurrentChanged(fFavsUi->tableFavs->currentIndex());
    showInfoBox(box("Big font", mywiki::allowBigFont ? "Big font ON." : "Big font OFF."));
}

void FmMain::highlightFont()
{
    constexpr const char* TITLE = "Highlight font";
    auto c = currentQaChar();
    if (!c) {
        showInfoBox(box(TITLE, "First switch to Blocks/Favourites.", InfoBox::CRITICAL));
        return;
    }
    // Works as a toggle: any family already highlighted is cleared first, whatever character is
    // selected now.
    if (!fHighlightHost->family().empty()) {
        fHighlightHost->highlightFamily({});
        showInfoBox(box(TITLE, "Font highlight removed."));
        return;
    }
    // An empty cell or any draw method ordered at or after VIRTUAL_VIRAMA is refused; the method
    // is judged with MOSTLY_GRAPHIC emoji and empty glyph style sets.
    if (!c->cp || c->cp->drawMethod(uc::EmojiDraw::MOSTLY_GRAPHIC, uc::GlyphStyleSets::EMPTY) >=
                      uc::DrawMethod::VIRTUAL_VIRAMA) {
        showInfoBox(box(TITLE, "Select a character with a font (not control, not emoji).",
                        InfoBox::CRITICAL));
        return;
    }
    // With NullForTofu the lookup can yield null, handled just below.
    auto font = c->cp->font(match::NullForTofu::INST);
    if (!font) {
        showInfoBox(
            box(TITLE, "Somehow no font (tofu?), choose another character.", InfoBox::CRITICAL));
        return;
    }
    fHighlightHost->highlightFamily(font->family);
    showInfoBox(box(TITLE, QString::fromUtf8(u8"Font \u201C") + QString::fromUtf8(font->family) +
                               QString::fromUtf8(u8"\u201D highlighted.")));
}

void FmMain::debugFontLayout()
{
    // Only DUMP_OK counts as success; every other result is reported as the file not being
    // created.
    const bool ok = qa::testFonts("font_layout.txt") == qa::DUMP_OK;
    showInfoBox(box("Hidden feature", ok ? "Font layout dumped to font_layout.txt!"
                                         : "Cannot create font_layout.txt"));
}

void FmMain::debugHttp()
{
    const bool ok = qa::testHttp("http_test.txt") == qa::DUMP_OK;
    showInfoBox(box("Hidden feature",
                    ok ? "HTTP test dumped to http_test.txt!" : "Cannot create http_test.txt"));
}

void FmMain::debugPluralRules()
{
    // Made on first call and kept, so later calls reuse the same object.
    if (!fFmDebugPlural)
        fFmDebugPlural = std::make_unique<FmDebugPlural>(this);
    fFmDebugPlural->exec();
}

void FmMain::slotSkinToneQa()
{
    auto message = qa::skinToneMessage(qa::doSkinToneQa());
    showInfoBox(box("Skin tone QA", message.text,
                    message.isSuccess ? InfoBox::INFORMATION : InfoBox::CRITICAL));
}

void FmMain::showBlockFontStats()
{
    constexpr const char* TITLE = "Block font stats";
    const uc::Block* block = nullptr;
    switch (fUi->tabsMain->currentIndex()) {
    case TAB_BLOCKS: {
        // The combo row indexes fBlocksModel only when it lies in 0..N_BLOCKS-1 and the model is
        // built; otherwise block stays null and the box below reports it.
        const int row = fUi->comboBlock->currentIndex();
        if (row >= 0 && row < uc::N_BLOCKS && fBlocksModel.isBuilt())
            block = &fBlocksModel.at(row);
        break;
    }
    case TAB_FAVS: {
        auto c = currentQaChar();
        // No current character, or one outside the table, is refused before blockOf is asked for
        // its block.
        if (!c || !c->isInTable()) {
            showInfoBox(box(TITLE, "Select some character.", InfoBox::CRITICAL));
            return;
        }
        block = uc::blockOf(c->code);
        break;
    }
    default:
        showInfoBox(box(TITLE, "First switch to Blocks/Favourites.", InfoBox::CRITICAL));
        return;
    }
    // Reached from Blocks with an unusable combo row, or when blockOf gives null.
    if (!block) {
        showInfoBox(box(TITLE, "Somehow no block selected.", InfoBox::CRITICAL));
        return;
    }
    showInfoBox(box(TITLE, qa::blockFontStatsText(*block, qa::blockFontStats(*block))));
}

void FmMain::showTofuStats()
{
    // Made once, with the current svgChecker, and kept for later calls.
    if (!fFmTofuStats)
        fFmTofuStats = std::make_unique<FmTofuStats>(this, svgChecker());
    fFmTofuStats->exec();
}

void FmMain::findAll()
{
    searchForRequest(uc::RqAllChars::INST);
}

void FmMain::searchForDrawingMethod()
{
    auto c = currentQaChar();
    if (!c) {
        showInfoBox(box("Search for drawing method", "First switch to Blocks/Favourites.",
                        InfoBox::CRITICAL));
        return;
    }
    if (!c->cp) {
        showInfoBox(
            box("Search for drawing method", "Please select some character!", InfoBox::CRITICAL));
        return;
    }
    // Finds characters drawn the same way as the current one, judged with the same parameters
    // highlightFont uses.
    qa::DrawMethodRequest request(
        c->cp->drawMethod(uc::EmojiDraw::MOSTLY_GRAPHIC, uc::GlyphStyleSets::EMPTY));
    searchForRequest(request);
}

void FmMain::searchForBadFonts()
{
    searchForRequest(qa::BadFontRequest::INST);
}

void FmMain::searchForVs16()
{
    // Searches for characters whose field flags include VS15_EMOJI.
    searchForRequest(uc::CharFieldRequest(Flags<uc::Cfg>(uc::Cfg::VS15_EMOJI)));
}
