#pragma once

// What the accountant screens' tests share: a model signed in to a scripted
// business, and a host window painted as the window paints its pages, for the
// pictures.

#include "core/ui/AppModelTestSupport.h"

#include "Desktop/Style/Palette.h"
#include "Core/ui/business/BusinessStore.h"

#include <QApplication>
#include <QPalette>
#include <QWidget>

namespace AccountantTest {

// The scripted opening of business b1, signed in; null when it did not open.
inline AppModel *signedIn(ModelTest::Fixture &f)
{
    if (!f.start())
        return nullptr;
    ModelTest::scriptOpening(f.server);
    f.signedIn();
    AppModel &app = f.make();
    const bool ready = ModelTest::until([&] { return app.phase() == Phase::ready && app.me() && BusinessStore::of(app).business(); });
    return ready ? &app : nullptr;
}

// The host of a picture: the language's direction, the window's background.
} // namespace AccountantTest
