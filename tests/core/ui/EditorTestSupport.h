#pragma once

// What the editor-model tests share: a ready application model over the test
// server with the drafts of DemoDrafts, a catalog, a business and a user set by
// hand, and the requests of one kind in the order they arrived.

#include "AppModelTestSupport.h"
#include "core/ui/editor/EditorModelTest.h"

#include "Core/FakeClock.h"
#include "Core/data/records/Business.h"
#include "Core/data/records/Catalog.h"
#include "Core/data/records/Me.h"
#include "Core/ui/editor/EditorModel.h"
#include "tests/AppModelTest.h"
#include "tests/server/DemoDrafts.h"
#include "Core/ui/business/BusinessStore.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <functional>

namespace EditorTest {

using namespace ModelTest;

inline DocType typeOf(const char *key, bool lines, bool payments)
{
    DocType t;
    t.key = QString::fromLatin1(key);
    t.name = t.key;
    t.hasLines = lines;
    t.hasPayments = payments;
    return t;
}

inline Catalog editorCatalog()
{
    Catalog c;
    c.types = {typeOf("tax_invoice", true, false), typeOf("receipt", false, true),
               typeOf("tax_receipt", true, true), typeOf("credit_invoice", true, false),
               typeOf("quote", true, false), typeOf("proforma", true, false)};
    PayMethod transfer;
    transfer.key = QStringLiteral("transfer");
    transfer.needsBank = true;
    PayMethod cash;
    cash.key = QStringLiteral("cash");
    PayMethod cheque;
    cheque.key = QStringLiteral("cheque");
    cheque.needsCheque = true;
    PayMethod other;
    other.key = QStringLiteral("other");
    c.methods = {transfer, cash, cheque, other};
    c.vatRate = *Decimal::strict(u"0.18");
    return c;
}

// A ready store whose catalog, business and user the editor tests set.
struct EditorFixture
{
    DemoDrafts drafts; // outlives the server that calls it
    Fixture f;
    std::vector<std::weak_ptr<EditorModel>> made;

    // The models' own tasks end, and the models with them, while the store is there.
    ~EditorFixture()
    {
        until([&] {
            return std::all_of(made.cbegin(), made.cend(), [](const auto &w) { return w.expired(); });
        });
        settle();
    }

    std::shared_ptr<EditorModel> make(const QString &id)
    {
        auto model = std::make_shared<EditorModel>(app(), id);
        made.push_back(model);
        return model;
    }

    bool ready(bool brandNames = false)
    {
        if (!f.start())
            return false;
        scriptOpening(f.server);
        drafts.install(f.server);
        f.server.on("POST", "/api/clients/*", json("{}")); // a client used: the server is told quietly
        f.signedIn();
        AppModel &m = f.make();
        if (!until([&] { return m.phase() == Phase::ready; }))
            return false;
        settle();
        AppModelTest::setCatalog(m, editorCatalog());
        Business b = *BusinessStore::of(m).business();
        b.vatRate = *Decimal::strict(u"0.18");
        b.names.clear();
        if (brandNames) {
            BrandName n;
            n.id = QStringLiteral("br1");
            n.name = QStringLiteral("שם מסחרי");
            b.names = {n};
        }
        AppModelTest::setBusiness(m, b);
        Me me = *m.me();
        me.permissions.insert(QStringLiteral("documents.send"));
        me.permissions.insert(QStringLiteral("clients.edit"));
        AppModelTest::setMe(m, me);
        return true;
    }

    AppModel &app() { return *f.model; }

    // Where the editor keeps a draft's copy on this computer, for this server,
    // business and user.
    QString scratchKey(const QString &id) const
    {
        return f.store->scratchKey(BusinessStore::of(*f.model).business()->id, f.model->me()->userId, id);
    }

    // A draft in DemoDrafts; `extra` adds or replaces members of its document.
    void seed(const QString &id, const QJsonObject &extra = {}, const QJsonArray &lines = {},
              const QJsonArray &payments = {})
    {
        QJsonObject doc{{"id", id}, {"type", "tax_invoice"}, {"status", "draft"}, {"clientId", "c1"},
                        {"currency", "ILS"}, {"currencyRate", "1"}, {"lang", "he"}, {"title", ""}, {"notes", ""}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            doc.insert(it.key(), it.value());
        drafts.seed(QStringLiteral("b1"), doc, lines, payments);
    }

    std::shared_ptr<EditorModel> open(const QString &id)
    {
        auto model = make(id);
        model->start();
        // The load pass, whatever it comes to (a draft with its items, client, terms and
        // scratch copy; not a draft; a failure; nothing for a document not found).
        settle();
        return model;
    }

    // The requests of one method to one path (any query), in order.
    QList<RecordedRequest> sent(const QByteArray &method, const QByteArray &path) const
    {
        QList<RecordedRequest> list;
        for (const RecordedRequest &r : f.server.requests()) {
            if (r.method == method && r.path() == path)
                list.append(r);
        }
        return list;
    }
    int count(const QByteArray &method, const QByteArray &path) const { return int(sent(method, path).size()); }
};

inline QJsonObject bodyOf(const RecordedRequest &r)
{
    return QJsonDocument::fromJson(r.body).object();
}

// One line of a seeded draft: an hour's work at this price, taxed at the standard rate.
inline QJsonArray oneLine(const char *description = "שעת עבודה", const char *price = "100")
{
    return QJsonArray{QJsonObject{{"description", QString::fromUtf8(description)}, {"quantity", 1},
                                  {"unitPrice", QString::fromLatin1(price)}, {"discountPct", 0},
                                  {"vatKind", "standard"}}};
}

// Waits for the network while the fake clock stands still.
inline bool net(const std::function<bool()> &condition)
{
    return until(condition);
}

} // namespace EditorTest
