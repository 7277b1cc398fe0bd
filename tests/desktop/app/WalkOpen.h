#pragma once

// What the first business's walk checks of "open": the income list's panel, home's
// tile and figures and the open charges page count the documents the widget's
// summary counts, late ones too, and in a search that finds a late document the
// panel counts it with the rest it finds.

#include "desktop/AppTestSupport.h"
#include "desktop/app/WalkClients.h"
#include "desktop/app/WalkFirstList.h"

#include "Core/Json.h"
#include "Core/LocalDate.h"
#include "Core/data/Money.h"
#include "Core/data/api/HomeApi.h"
#include "Core/data/records/RecordSupport.h"
#include "Core/ui/ModelApi.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/home/HomeFigures.h"
#include "Core/ui/home/HomeModel.h"
#include "Desktop/Desk/MDeskKV.h"
#include "Desktop/Docs/MDue.h"
#include "Desktop/Home/HomeCharts.h"
#include "Desktop/Home/MHome.h"
#include "Desktop/Screens/MRouter.h"
#include "Core/ui/business/BusinessStore.h"

#include <QTest>

#include <algorithm>

namespace WalkOpen {

using namespace AppTest;

inline void isOneFigure(AppModel &app)
{
    const JObj widget = Async::waitFor(apiOf<HomeApi>(app).widgetSummary());
    const Decimal open = Records::decimal(widget, "open");
    const Decimal count = Records::decimal(widget, "openCount");
    QVERIFY(Records::decimal(widget, "lateCount").signum() > 0); // late documents are among them
    const QString openText = count.toString() + QStringLiteral(" · ") + money(open, u"ILS");

    WalkFirstList income(app);
    QVERIFY(income.loaded());
    QVERIFY(income.pagedBack());
    const auto panelOpen = [&income] {
        const QWidget *panel = income.list.panelContent();
        if (panel)
            for (const MDeskKV *kv : panel->findChildren<MDeskKV *>())
                if (kv->key() == u"פתוחים")
                    return kv->value();
        return QString();
    };
    QVERIFY2(until([&] { return panelOpen() == openText; }), qPrintable(panelOpen() + u'/' + openText));

    MRouter router;
    MHome home(app, router);
    home.resize(1200, 1900);
    home.show();
    QVERIFY(until([&] { return home.model().docs().has_value() && BusinessStore::of(app).catalog().has_value(); }));
    const HomeFigures figures =
        HomeFigures::of(*home.model().docs(), std::nullopt, 12, true, home.signs(), israelToday(), false, false);
    QCOMPARE(Decimal(figures.open.size()), count);
    QCOMPARE(figures.openSum.rounded(2), open);
    const auto tileValue = [&home] {
        for (const MTile *tile : home.findChildren<MTile *>())
            if (tile->property("label").toString() == u"חיובים פתוחים")
                return tile->property("value").toString();
        return QString();
    };
    QVERIFY2(until([&] { return tileValue() == money0(open); }), qPrintable(tileValue() + u'/' + money0(open)));

    MDue due(app, router);
    due.resize(1300, 700);
    due.show();
    QVERIFY(until([&] { return due.all().has_value(); }));
    const QList<Doc> dueRows = due.dueRows();
    QCOMPARE(Decimal(dueRows.size()), count);
    QCOMPARE(WalkClients::openOf(dueRows), open);

    // A search that finds a late document: the panel counts it with the rest it finds.
    const QList<JObj> oldest = widget.objs("oldest");
    QVERIFY(!oldest.isEmpty());
    const JObj late = oldest.first();
    QVERIFY(Records::decimal(late, "daysLate").signum() > 0);
    const Doc *lateDoc = income.find(late.text("id"));
    QVERIFY(lateDoc);
    income.list.setQuery(lateDoc->clientName);
    QVERIFY(until([&] { return income.list.rows().size() < income.list.list().size(); }));
    QList<Doc> found;
    for (const Doc &d : income.list.rows())
        if (d.status == u"issued" && openAmountOf(d).signum() > 0)
            found.append(d);
    QVERIFY(std::any_of(found.cbegin(), found.cend(), [&](const Doc &d) { return d.id == lateDoc->id; }));
    const QString foundText = QString::number(found.size()) + QStringLiteral(" · ") + money(WalkClients::openOf(found), u"ILS");
    QVERIFY2(until([&] { return panelOpen() == foundText; }), qPrintable(panelOpen() + u'/' + foundText));
}

} // namespace WalkOpen
