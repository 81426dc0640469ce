#pragma once

// The main window opened as the program entry opens it after the settings are read, with
// message boxes that never block a test.

#include "app/FmMain.h"
#include "loc/LocManager.h"

#include <memory>

inline std::unique_ptr<FmMain> openMainWindow()
{
    auto window = std::make_unique<FmMain>();
    window->showInfoBox = [](const InfoBox&) {};
    window->resize(1100, 700);
    loc::man.add(*window);
    window->configLoaded();
    window->show();
    return window;
}
