#pragma once

// The character tables' model over the real database and the program fonts, built afresh for
// each test. A test that wants the highlight host sets fHost before SetUp.

#include <QWidget>

#include <memory>

#include "../draw/DrawFixture.h"
#include "widgets/CharsModel.h"

class CharsModelFixture : public DrawFixture
{
protected:
    // The window whose palette the cells use
    QWidget fOwner;
    uc::GlyphStyleSets fSets;
    dumb::Sp<HighlightHost> fHost;
    std::unique_ptr<CharsModel> fModel;

    void SetUp() override
    {
        DrawFixture::SetUp();
        if (IsSkipped())
            return;
        fModel = std::make_unique<CharsModel>(&fOwner, fHost, fSets);
        fModel->build();
    }
};
