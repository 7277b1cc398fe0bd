// The demo law office's case form: the case made or changed from the form, the
// conflict check and the office's lawyers the form offers.

#include "tests/server/DemoCases.h"

#include "tests/server/DemoMoney.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QUrl>

namespace {

struct FormLawyer
{
    const char *id;
    const char16_t *name;
};

// writeCase matches a rate's userId against these ids and copies the name from here onto the rate.
const FormLawyer FORM_LAWYERS[] = {
    {"u-law-1", u"עו״ד שחר לוין"},
    {"u-law-2", u"עו״ד מיכל ברנע"},
    {"u-law-3", u"עו״ד יונתן אביטל"},
};

ScriptedReply noSuchCase()
{
    return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("התיק לא נמצא."));
}

} // namespace

// Both handlers return nothing for a business other than the law office, which leaves the request
// to other routes. They capture this, so the object has to outlive the server's routes.
void DemoCases::installForm(TestServer &server)
{
    server.also("POST", "/api/cases", [this](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        if (businessOf(r) != QLatin1String(LAW_BUSINESS))
            return std::nullopt;
        return createCase(r);
    });
    server.also("*", "/api/cases/*", [this](const RecordedRequest &r) { return formRoute(r); });
}

std::optional<ScriptedReply> DemoCases::formRoute(const RecordedRequest &request)
{
    if (businessOf(request) != QLatin1String(LAW_BUSINESS))
        return std::nullopt;
    // The path is split before it is decoded, so an encoded slash inside an id stays in the id
    // instead of adding a part.
    const QStringList parts = QString::fromUtf8(request.path().mid(int(qstrlen("/api/cases/")))).split(u'/');
    const QString head = QUrl::fromPercentEncoding(parts.value(0).toUtf8());
    const QString method = QString::fromLatin1(request.method);
    if (parts.size() != 1)
        return std::nullopt;
    if (method == u"GET" && head == u"lawyers") {
        QJsonArray list;
        for (const FormLawyer &l : FORM_LAWYERS)
            list.append(QJsonObject{{"id", l.id}, {"name", QString::fromUtf16(l.name)}});
        return ScriptedReply::json(200, QJsonObject{{"lawyers", list}});
    }
    if (method == u"GET" && head == u"conflicts")
        return ScriptedReply::json(200, QJsonObject{{"conflicts", conflicts(request)}});
    if (method == u"PUT") {
        const int i = indexOf(head);
        if (i < 0)
            return noSuchCase();
        // Client money the case still holds stays its client's, where the office can
        // refund or transfer it: its management goes off, or the case to another
        // client, only once the money has gone out.
        const QJsonObject body = request.json();
        // Counted in agorot, so the tests for zero and for whole shekels are exact: 150000 leaves
        // no remainder by 100 and its text loses the last three characters, while 150050 keeps
        // them. The U+200E mark in front keeps the amount reading left to right inside the Hebrew
        // sentence.
        const qint64 held = demoAgorot(cases[i].value("trust"));
        QString balance = QChar(0x200E) + demoShekels(held);
        if (held % 100 == 0)
            balance.chop(3);
        // A body without trustOn counts as switching it off, because writeCase would then remove
        // the key. Both refusals come before writeCase, so a refused change leaves the case as it
        // was.
        if (held != 0 && cases[i].value("trustOn").toBool() && !body.value("trustOn").toBool())
            return ScriptedReply::error(409, QStringLiteral("trust_held"),
                                        QStringLiteral("בתיק יש בפיקדון %1: אפשר להפסיק לנהל בו פיקדון אחרי שהכסף יוחזר או יועבר.")
                                            .arg(balance));
        if (held != 0 && body.contains("clientId") && body.value("clientId") != cases[i].value("clientId"))
            return ScriptedReply::error(409, QStringLiteral("trust_held"),
                                        QStringLiteral("בתיק יש בפיקדון %1 של %2: אפשר להעביר את התיק ללקוח אחר אחרי שהכסף יוחזר או יועבר.")
                                            .arg(balance, cases[i].value("clientName").toString()));
        writeCase(cases[i], body);
        return ScriptedReply::json(200, QJsonObject{{"case", current(cases[i])}});
    }
    return std::nullopt;
}

QList<QJsonObject> DemoCases::officeClients() const
{
    // Without the callback the list is empty: conflicts then finds nothing by name and writeCase
    // leaves clientName alone.
    return moreClients ? moreClients() : QList<QJsonObject>();
}

QJsonArray DemoCases::conflicts(const RecordedRequest &request) const
{
    const QString client = request.queryItem(QStringLiteral("client"));
    const QString opposing = request.queryItem(QStringLiteral("opposing")).trimmed();
    const QString opposingId = request.queryItem(QStringLiteral("opposingId")).trimmed();
    // Compared below so that case-9 is not reported as a conflict with itself.
    const QString self = request.queryItem(QStringLiteral("case"));
    QJsonArray found;
    if (!opposing.isEmpty()) {
        for (const QJsonObject &c : officeClients()) {
            const QString name = c.value("name").toString();
            // A whole name matches at any length, a part of one from three characters up, so one
            // or two typed letters do not match by accident. The first hit ends the search, so the
            // names give at most one row.
            if (name == opposing || (opposing.size() >= 3 && name.contains(opposing))) {
                found.append(QJsonObject{{"kind", "opposing_client"}, {"name", name}});
                break;
            }
        }
    }
    if (opposingId == u"515000000")
        found.append(QJsonObject{{"kind", "opposing_client"}, {"name", QStringLiteral("נדל״ן הצפון בע״מ")}});
    // Michal Shimoni is the other side of a case the office holds against her.
    if (client == u"c-law-case-9" && self != u"case-9")
        found.append(QJsonObject{{"kind", "opposing_case"}, {"name", QStringLiteral("מיכל שמעוני")},
                                 {"caseName", QStringLiteral("שמעוני נ׳ שמעוני")}});
    return found;
}

// Replaces the form's fields as a whole: a listed key the body leaves out is removed from the
// case, apart from clientId and name, which keep their old value. Rates and milestones are rebuilt
// from the body too.
void DemoCases::writeCase(QJsonObject &c, const QJsonObject &body) const
{
    for (const char *key : {"clientId", "name", "field", "caseNumber", "court", "opposing", "opposingId", "feeKind",
                            "rate", "unitMinutes", "retainerAmount", "retainerHours", "retainerDay", "totalFee",
                            "percent", "percentMin", "feeDoc", "trustOn", "pageTrust", "remind"}) {
        const QString k = QLatin1String(key);
        if (body.contains(k))
            c.insert(k, body.value(k));
        else if (k != u"clientId" && k != u"name")
            c.remove(k);
    }
    // Read after the loop above, so it is the new client when the body names one. An id missing
    // from the clients list leaves clientName as it stood.
    const QString clientId = c.value("clientId").toString();
    for (const QJsonObject &client : officeClients()) {
        if (client.value("id").toString() == clientId)
            c.insert("clientName", client.value("name"));
    }
    QJsonArray rates;
    for (const QJsonValue &v : body.value("rates").toArray()) {
        QJsonObject r = v.toObject();
        for (const FormLawyer &l : FORM_LAWYERS) {
            if (r.value("userId").toString() == QLatin1String(l.id))
                r.insert("name", QString::fromUtf16(l.name));
        }
        rates.append(r);
    }
    c.insert("rates", rates);
    QJsonArray steps;
    const QJsonArray old = c.value("milestones").toArray();
    int n = 0;
    for (const QJsonValue &v : body.value("milestones").toArray()) {
        QJsonObject s = v.toObject();
        // The state is decided here, not by the body: a step sent back with the id of a stored one
        // keeps the stored state, and any other starts as future. A stored ready step sent with
        // another state therefore stays ready.
        QString state = QStringLiteral("future");
        for (const QJsonValue &o : old) {
            if (!s.value("id").toString().isEmpty() && o.toObject().value("id") == s.value("id"))
                state = o.toObject().value("state").toString();
        }
        if (s.value("id").toString().isEmpty())
            s.insert("id", QStringLiteral("%1-m%2").arg(c.value("id").toString()).arg(++n));
        s.insert("state", state);
        if (!s.contains("amount"))
            s.insert("amount", "0");
        steps.append(s);
    }
    c.insert("milestones", body.value("feeKind").toString() == u"milestones" ? steps : QJsonArray());
}

ScriptedReply DemoCases::createCase(const RecordedRequest &request)
{
    const QJsonObject body = request.json();
    const QString name = body.value("name").toString();
    // The same name is allowed for two different clients; the pair of client and exact name has to
    // be new.
    for (const QJsonObject &c : cases) {
        if (c.value("clientId") == body.value("clientId") && c.value("name").toString() == name)
            return ScriptedReply::error(409, QStringLiteral("duplicate"), QStringLiteral("כבר יש ללקוח תיק בשם הזה."));
    }
    QJsonObject c;
    // Set before writeCase, which builds the ids of new milestones from the case's id.
    c.insert("id", QStringLiteral("case-new-%1").arg(nextId++));
    c.insert("active", true);
    for (const char *zero : {"unbilled", "waiting", "late", "costs", "trust", "hoursUsed"})
        c.insert(QLatin1String(zero), "0");
    c.insert("status", "");
    writeCase(c, body);
    // Prepending moves every other case one place down, so an index taken before this line no
    // longer points at the same case.
    cases.prepend(c);
    return ScriptedReply::json(201, QJsonObject{{"case", current(c)}});
}
