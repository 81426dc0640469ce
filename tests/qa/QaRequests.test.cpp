// The searches of the hidden QA actions over the real tables.

#include "qa/QaRequests.h"
#include "../draw/DrawFixture.h"
#include "uc/UcFonts.h"

#include <gtest/gtest.h>

#include <set>

namespace {
class QaRequests : public DrawFixture
{
};
} // namespace

TEST_F(QaRequests, DrawMethodSearchCrossesBlocks)
{
    // Collects the blocks of every code point drawn as a space, to show the search is not limited
    // to one block.
    qa::DrawMethodRequest spaces(uc::DrawMethod::SPACE);
    std::set<const uc::Block*> blocks;
    for (size_t i = 0; i < uc::N_CPS; ++i)
        if (spaces.isOk(uc::cpInfo[i]))
            blocks.insert(uc::blockOf(uc::cpInfo[i].code.value()));
    EXPECT_TRUE(spaces.isOk(cp(0x20)));
    EXPECT_TRUE(spaces.isOk(cp(0x3000)));
    EXPECT_FALSE(spaces.isOk(cp(0x41)));
    EXPECT_GE(blocks.size(), 3u);
}

TEST_F(QaRequests, BadFontSearchOnlyInEuropeanScripts)
{
    // INST is a single shared request. Every code point it accepts must be Latin, Greek or
    // Cyrillic, and the font it resolves to must carry one of the bad-font flags.
    auto& rq = qa::BadFontRequest::INST;
    int nOk = 0;
    for (size_t i = 0; i < uc::N_CPS; ++i) {
        auto& c = uc::cpInfo[i];
        if (!rq.isOk(c))
            continue;
        ++nOk;
        EXPECT_TRUE(c.ecScript == uc::EcScript::Latn || c.ecScript == uc::EcScript::Grek ||
                    c.ecScript == uc::EcScript::Cyrl)
            << std::hex << c.code.value();
        auto font = c.font(match::NullForTofu::INST);
        ASSERT_NE(font, nullptr);
        EXPECT_NE(font->flags2 & (uc::Font::F2_BAD_LATIN | uc::Font::F2_BAD_TANGUT), 0);
    }
    // Plain 'A' and a CJK ideograph are both refused.
    EXPECT_FALSE(rq.isOk(cp(0x41)));
    EXPECT_FALSE(rq.isOk(cp(0x4E00))) << "not a European script";
    std::printf("code points in doubtful fonts: %d\n", nOk);
}
