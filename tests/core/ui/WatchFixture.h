#pragma once

// A ready store in business b1 with every permission, the server scripted quiet: what
// the tests of the loops that keep the open business fresh (the change mark, the
// service's notices, the support view) start from.

#include "core/ui/AppModelTestSupport.h"
#include "tests/AppModelTest.h"

namespace ModelTest {

inline Business watchBusiness(const QString &id)
{
    Business b;
    b.id = id;
    return b;
}

struct Watched
{
    Fixture f;
    AppModel *m = nullptr;
    qint64 now = 1740787200000;

    bool start()
    {
        if (!f.start())
            return false;
        f.server.on("GET", "/api/app/min-version", json(R"({"min":"2.0","mode":"nudge"})"));
        f.server.on("GET", "/api/support-view", json("{}"));
        f.server.on("GET", "/api/pelvo-notices", json(R"({"notices":[]})"));
        f.server.on("GET", "/api/expenses/mailbox", json(R"({"waiting":0})"));
        f.server.on("GET", "/api/me", json(meJson()));
        f.server.on("GET", "/api/business", json(businessJson()));
        m = &f.make();
        AppModelTest::setWallClock(*m, [this] { return now; });
        AppModelTest::setMe(*m, Me::of(parsed(meJson())));
        AppModelTest::setBusiness(*m, watchBusiness(QStringLiteral("b1")));
        AppModelTest::setPhase(*m, Phase::ready);
        return true;
    }
};

} // namespace ModelTest
