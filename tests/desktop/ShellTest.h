#pragma once

// What the shell tests share: a model over the loopback test server (signed out
// unless a test signs in), the bundled font, preferences in memory, a language.

#include "Core/data/I18n.h"
#include "Core/UserDefaults.h"
#include "Desktop/Style/RubikFont.h"
#include "Desktop/Style/Theme.h"
#include "core/ui/AppModelTestSupport.h"
#include "desktop/ViewkitTest.h"
#include "Core/ui/business/BusinessStore.h"

#include <QApplication>
#include <QMenu>

namespace ShellTest {

using ViewkitTest::setUp;
using ViewkitTest::useLang;

// Signs a fresh model in to the demo business the way a user gets there: the
// step that failed, or "" once the model is ready in a business.
inline QString signInToDemo(ModelTest::Fixture &f, AppModel *&app)
{
    if (!f.startDemo())
        return QStringLiteral("the demo server did not start");
    app = &f.make();
    if (!ModelTest::until([&app] { return app->phase() == Phase::signedOut; }))
        return QStringLiteral("the model did not settle signed out");
    const QString login = ModelTest::outcomeOf(app->demoLogin());
    if (!login.isEmpty())
        return QStringLiteral("demo login: ") + login;
    if (!ModelTest::until([&app] { return app->phase() == Phase::ready && BusinessStore::of(*app).business(); }))
        return QStringLiteral("the model did not get ready in a business");
    return QString();
}

inline Me user(const QString &id, bool books = false, bool rentals = false, bool lawyers = false)
{
    Me me;
    me.userId = id;
    me.fullName = QStringLiteral("דנה לוי");
    me.email = QStringLiteral("dana@example.com");
    me.books = books;
    me.rentals = rentals;
    me.lawyers = lawyers;
    return me;
}

inline Business business(const QString &id, bool rentalsOn = false, bool lawyersOn = false)
{
    Business b;
    b.id = id;
    b.legalName = QStringLiteral("דנה לוי");
    b.tradeName = QStringLiteral("סטודיו");
    b.rentalsOn = rentalsOn;
    b.lawyersOn = lawyersOn;
    return b;
}

// The titles of a menu's actions that are enabled (or all).
inline QStringList titles(QMenu *menu, bool enabledOnly = false)
{
    QStringList out;
    for (QAction *a : menu->actions()) {
        if (a->isSeparator() || a->text().isEmpty())
            continue;
        if (!enabledOnly || a->isEnabled())
            out.append(a->text());
    }
    return out;
}

inline QAction *action(QMenu *menu, const QString &text)
{
    for (QAction *a : menu->actions()) {
        if (a->text() == text)
            return a;
    }
    return nullptr;
}

} // namespace ShellTest
