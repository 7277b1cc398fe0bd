#pragma once

// What the desktop tests share: a store over the scripted loopback server (from
// the model tests), set by hand to the phase a test needs, the bundled font, an
// in-memory defaults store and the pictures written under the build folder.

#include "core/ui/AppModelTestSupport.h"
#include "Core/data/I18n.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/RubikFont.h"
#include "Desktop/Style/Theme.h"
#include "desktop/ViewkitTest.h"
#include "tests/AppModelTest.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QLayout>
#include <QWidget>

namespace DesktopTest {

// A store that has settled signed out (no session), then is set to the phase,
// user and business the test wants without asking the server.
inline AppModel &settledStore(ModelTest::Fixture &f)
{
    AppModel &m = f.make();
    ModelTest::until([&m] { return m.phase() == Phase::signedOut; });
    return m;
}

inline Business business(const QString &id = QStringLiteral("b1"))
{
    Business b;
    b.id = id;
    b.legalName = QStringLiteral("דנה לוי");
    b.tradeName = QStringLiteral("סטודיו דנה");
    b.entityType = QStringLiteral("osek_murshe");
    b.detailsPending = true;
    return b;
}

inline Me user(bool expenses = true, bool termsAccepted = true)
{
    Me me;
    me.userId = QStringLiteral("u1");
    me.email = QStringLiteral("dana@example.com");
    me.permissions = {QStringLiteral("documents.draft"), QStringLiteral("settings.business")};
    if (expenses)
        me.permissions.insert(QStringLiteral("expenses.edit"));
    me.termsAccepted = termsAccepted;
    return me;
}

inline void ready(AppModel &m, Me me = user(), Business b = business())
{
    AppModelTest::setMe(m, std::move(me));
    AppModelTest::setBusiness(m, std::move(b));
    AppModelTest::setPhase(m, Phase::ready);
}

// Hebrew without a table; other languages with the bundled table.
using ViewkitTest::useLang;
using ViewkitTest::buildDir;

// Renders a widget on the window background into <build>/shots/desktop/<name>.png.
inline bool shoot(QWidget *w, const QString &name, const Color &background)
{
    w->ensurePolished();
    if (w->layout())
        w->layout()->activate();
    QCoreApplication::sendPostedEvents();
    w->adjustSize();
    QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(background.now());
    w->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image.save(ViewkitTest::shotsDir(QStringLiteral("desktop")).filePath(name + QStringLiteral(".png")));
}

} // namespace DesktopTest
