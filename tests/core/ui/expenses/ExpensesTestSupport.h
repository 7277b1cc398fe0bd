#pragma once

// What the expenses' store, intake and uploads tests start from.

#include "core/ui/AppModelTestSupport.h"
#include "Core/ui/AppStores.h"
#include "tests/AppModelTest.h"

#include "Core/ui/expenses/ExpensesStore.h"

namespace ExpensesTest {

// An application model over the test server, ready in business b1 for a user who
// may edit expenses (or not, when told).
struct Host
{
    ModelTest::Fixture f;
    AppModel *app = nullptr;

    bool start(bool mayEdit = true)
    {
        if (!f.start())
            return false;
        app = &f.make();
        if (!ModelTest::until([this] { return app->phase() == Phase::signedOut; }))
            return false;
        Me me;
        me.userId = QStringLiteral("u1");
        if (mayEdit)
            me.permissions = {QStringLiteral("expenses.edit")};
        AppModelTest::setMe(*app, me);
        Business b;
        b.id = QStringLiteral("b1");
        AppModelTest::setBusiness(*app, b);
        AppModelTest::setPhase(*app, Phase::ready);
        return true;
    }

    ExpensesStore &store() { return AppStores::of(*app).feature<ExpensesStore>(); }
};

} // namespace ExpensesTest
