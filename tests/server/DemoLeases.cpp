#include "tests/server/DemoLeases.h"

#include "tests/server/DemoRentals.h"
#include "tests/server/DemoService.h"
#include "tests/server/DemoToday.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/ScriptedReply.h"
#include "tests/server/TestServer.h"

#include <QJsonArray>
#include <QStringList>
#include <QUrl>

namespace {

QStringList segments(const RecordedRequest &r)
{
    const QString path = QUrl::fromPercentEncoding(r.path());
    return path.mid(int(qstrlen("/api/rentals/"))).split(u'/', Qt::SkipEmptyParts);
}

ScriptedReply answer(const QJsonObject &lease)
{
    return ScriptedReply::json(200, QJsonObject{{"rental", lease}});
}

// The whole lease as its pane reads it: documents of the months paid, a file and
// a rent change, from the page's row.
QJsonObject full(QJsonObject r, int i)
{
    QJsonArray months = r.value("months").toArray();
    for (int k = 0; k < months.size(); ++k) {
        QJsonObject m = months.at(k).toObject();
        const QString st = m.value("status").toString();
        if (st == u"ok" || st == u"slow")
            m.insert("docs", QJsonArray{QJsonObject{{"id", QStringLiteral("dg-%1-%2").arg(i).arg(k)},
                                                    {"type", "tax_invoice"},
                                                    {"typeName", QStringLiteral("חשבונית מס")},
                                                    {"number", QString::number(30100 + i * 12 + k)},
                                                    {"status", "issued"},
                                                    {"amount", m.value("amount")}}});
        months[k] = m;
    }
    r.insert("months", months);
    if (!months.isEmpty())
        r.insert("countFrom", QString(months.first().toObject().value("period").toString() + u"-01"));
    r.insert("files", QJsonArray{QJsonObject{{"id", QStringLiteral("fg-%1").arg(i)},
                                             {"name", QStringLiteral("חוזה שכירות %1.pdf").arg(i)},
                                             {"contentType", "application/pdf"},
                                             {"size", 182044}}});
    if (i % 4 == 0 && months.size() > 6) {
        const QString from = months.at(6).toObject().value("period").toString();
        r.insert("rents", QJsonArray{QJsonObject{{"from", from}, {"rent", r.value("rent")}}});
    }
    r.insert("guaranteeKind", i % 3 == 0 ? QStringLiteral("ערבות בנקאית") : QString());
    if (i % 3 == 0)
        r.insert("guaranteeAmount", QString::number(r.value("rent").toString().toInt() * 2));
    r.insert("autoDraft", true);
    r.insert("remind", i % 2 == 0);
    // The cheques stay the page's: tests/server/DemoTenantChecks.cpp makes and changes them.
    return r;
}

} // namespace

QJsonObject *DemoLeases::record(const QString &id)
{
    return lease(id);
}

QJsonObject *DemoLeases::lease(const QString &id)
{
    if (leases.isEmpty()) {
        const QJsonArray rows = demoLandlordRentals(demoToday()).value("rentals").toArray();
        for (int i = 0; i < rows.size(); ++i) {
            const QJsonObject r = full(rows.at(i).toObject(), i + 1);
            leases.insert(r.value("id").toString(), r);
            for (const QJsonValue &f : r.value("files").toArray())
                fileNames.insert(f.toObject().value("id").toString(), f.toObject().value("name").toString());
        }
    }
    const auto it = leases.find(id);
    return it == leases.end() ? nullptr : &*it;
}

std::optional<QString> DemoLeases::leaseOfCheck(const QString &checkId)
{
    lease(QString()); // made on first use
    for (auto it = leases.cbegin(); it != leases.cend(); ++it) {
        for (const QJsonValue &c : it->value("checks").toArray()) {
            if (c.toObject().value("id").toString() == checkId)
                return it.key();
        }
    }
    return std::nullopt;
}

std::optional<ScriptedReply> DemoLeases::post(const RecordedRequest &r)
{
    const QStringList s = segments(r);
    if (businessOf(r) != QLatin1String(DemoService::LANDLORD_BUSINESS))
        return std::nullopt;
    if (s.size() == 3 && s.at(0) == u"checks" && s.at(2) == u"deposit") {
        const std::optional<QString> id = leaseOfCheck(s.at(1));
        if (!id)
            return std::nullopt;
        QJsonObject *x = lease(*id);
        QJsonArray checks = x->value("checks").toArray();
        for (int k = 0; k < checks.size(); ++k) {
            QJsonObject c = checks.at(k).toObject();
            if (c.value("id").toString() == s.at(1))
                c.insert("status", "deposited");
            checks[k] = c;
        }
        x->insert("checks", checks);
        QJsonArray months = x->value("months").toArray();
        for (int k = 0; k < months.size(); ++k) {
            QJsonObject m = months.at(k).toObject();
            QJsonObject c = m.value("check").toObject();
            if (c.value("id").toString() == s.at(1)) {
                c.insert("status", "deposited");
                m.insert("check", c);
                m.insert("status", "ok");
                m.insert("paid", m.value("amount"));
                months[k] = m;
            }
        }
        x->insert("months", months);
        return ScriptedReply::json(200, QJsonObject{{"rental", *x}, {"documentId", ""}});
    }
    QJsonObject *x = s.size() == 2 ? lease(s.at(0)) : nullptr;
    if (!x)
        return std::nullopt;
    const QJsonObject body = r.json();
    const QString what = s.at(1);
    if (what == u"end") {
        const bool undo = body.value("undo").toBool();
        x->insert("active", undo);
        x->insert("endedOn", undo ? QString() : demoToday().toString(Qt::ISODate));
        return answer(*x);
    }
    if (what == u"renew") {
        x->insert("termStartsOn", body.value("startsOn"));
        x->insert("endsOn", body.value("endsOn"));
        x->insert("pastEnd", false);
        x->insert("active", true);
        if (body.value("rent").isString()) {
            QJsonArray rents = x->value("rents").toArray();
            rents.append(QJsonObject{{"from", body.value("rentFrom").toString().left(7)}, {"rent", body.value("rent")}});
            x->insert("rents", rents);
        }
        return answer(*x);
    }
    if (what == u"rent") {
        const QString rent = body.value("rent").toString();
        if (rent.toDouble() <= 0)
            return ScriptedReply::error(422, QStringLiteral("bad_rent"), QStringLiteral("שכר הדירה אינו תקין"));
        QJsonArray rents = x->value("rents").toArray();
        rents.append(QJsonObject{{"from", body.value("from").toString().left(7)}, {"rent", rent}});
        x->insert("rents", rents);
        return answer(*x);
    }
    if (what == u"files") {
        const QString id = QStringLiteral("fgn-%1").arg(nextFile++);
        const QString name = r.queryItem(QStringLiteral("name"));
        fileNames.insert(id, name);
        const QJsonObject file{{"id", id}, {"name", name}, {"contentType", QString::fromLatin1(r.header("Content-Type"))},
                               {"size", int(r.body.size())}};
        QJsonArray files = x->value("files").toArray();
        files.append(file);
        x->insert("files", files);
        return ScriptedReply::json(200, QJsonObject{{"file", file}});
    }
    return std::nullopt;
}

void DemoLeases::install(TestServer &server, BusinessOf of)
{
    businessOf = std::move(of);
    const auto landlord = [this](const RecordedRequest &r) {
        return businessOf(r) == QLatin1String(DemoService::LANDLORD_BUSINESS);
    };
    server.also("GET", "/api/rentals/*", [this, landlord](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        const QStringList s = segments(r);
        if (!landlord(r))
            return std::nullopt;
        if (s.size() == 2 && s.at(0) == u"files" && fileNames.contains(s.at(1)))
            return ScriptedReply::bytes(200, QByteArrayLiteral("%PDF-1.4\n% demo lease file\n%%EOF\n"), "application/pdf");
        if (s.size() != 1)
            return std::nullopt;
        if (QJsonObject *x = lease(s.at(0)))
            return answer(*x);
        return std::nullopt;
    });
    server.also("PUT", "/api/rentals/*", [this, landlord](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        const QStringList s = segments(r);
        QJsonObject *x = landlord(r) && !s.isEmpty() ? lease(s.at(0)) : nullptr;
        if (!x)
            return std::nullopt;
        const QJsonObject body = r.json();
        if (s.size() == 1) {
            // The lease's terms as the form or the pane's switches send them.
            for (auto it = body.constBegin(); it != body.constEnd(); ++it) {
                if (!it.value().isNull())
                    x->insert(it.key(), it.value());
            }
            return answer(*x);
        }
        if (s.size() == 4 && s.at(1) == u"months" && s.at(3) == u"mark") {
            const QString p = s.at(2);
            const QString state = body.value("state").toString();
            QJsonArray year = x->value("year").toArray();
            for (int k = 0; k < year.size(); ++k) {
                QJsonObject cell = year.at(k).toObject();
                if (cell.value("period").toString() == p || cell.value("pay").toString() == p) {
                    cell.insert("marked", state);
                    if (state == u"paid")
                        cell.insert("status", "ok");
                    year[k] = cell;
                }
            }
            x->insert("year", year);
            QJsonArray months = x->value("months").toArray();
            for (int k = 0; k < months.size(); ++k) {
                QJsonObject m = months.at(k).toObject();
                if (m.value("period").toString() == p) {
                    m.insert("marked", state == u"paid");
                    if (state == u"paid") {
                        m.insert("status", "ok");
                        m.insert("paid", m.value("amount"));
                    }
                    months[k] = m;
                }
            }
            x->insert("months", months);
            return answer(*x);
        }
        return std::nullopt;
    });
    server.also("POST", "/api/rentals/*", [this](const RecordedRequest &r) { return post(r); });
    server.also("DELETE", "/api/rentals/*", [this, landlord](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        const QStringList s = segments(r);
        if (!landlord(r) || s.size() != 2 || s.at(0) != u"files" || !fileNames.contains(s.at(1)))
            return std::nullopt;
        fileNames.remove(s.at(1));
        for (QJsonObject &x : leases) {
            QJsonArray files = x.value("files").toArray();
            for (int k = files.size() - 1; k >= 0; --k) {
                if (files.at(k).toObject().value("id").toString() == s.at(1))
                    files.removeAt(k);
            }
            x.insert("files", files);
        }
        return ScriptedReply::json(200, QJsonObject{});
    });
}
