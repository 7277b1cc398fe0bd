#include "tests/server/DemoClientImport.h"

#include "tests/server/DemoClients.h"
#include "tests/server/DemoService.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace {

// The field a heading names, or nothing for a heading the demo ignores.
std::optional<QString> fieldOf(const QString &heading)
{
    static const QHash<QString, QString> FIELDS{
        {QStringLiteral("שם"), QStringLiteral("name")},         {QStringLiteral("שם הלקוח"), QStringLiteral("name")},
        {QStringLiteral("name"), QStringLiteral("name")},        {QStringLiteral("ח.פ."), QStringLiteral("taxId")},
        {QStringLiteral("ח.פ"), QStringLiteral("taxId")},        {QStringLiteral("מספר עוסק"), QStringLiteral("taxId")},
        {QStringLiteral("tax id"), QStringLiteral("taxId")},     {QStringLiteral("טלפון"), QStringLiteral("phone")},
        {QStringLiteral("phone"), QStringLiteral("phone")},      {QStringLiteral("דוא״ל"), QStringLiteral("email")},
        {QStringLiteral("דוא\"ל"), QStringLiteral("email")},     {QStringLiteral("אימייל"), QStringLiteral("email")},
        {QStringLiteral("email"), QStringLiteral("email")},      {QStringLiteral("עיר"), QStringLiteral("city")},
        {QStringLiteral("city"), QStringLiteral("city")},
    };
    const auto it = FIELDS.constFind(heading.trimmed().toLower());
    if (it == FIELDS.cend())
        return std::nullopt;
    return *it;
}

// The one file of a multipart body: its bytes.
std::optional<QByteArray> filePart(const RecordedRequest &request)
{
    const QByteArray type = request.header("Content-Type");
    const qsizetype at = type.indexOf("boundary=");
    if (at < 0)
        return std::nullopt;
    QByteArray boundary = type.mid(at + 9).trimmed();
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray &body = request.body;
    const qsizetype head = body.indexOf("filename=");
    if (head < 0)
        return std::nullopt;
    const qsizetype start = body.indexOf("\r\n\r\n", head);
    const QByteArray closing = QByteArray("\r\n--") + boundary;
    const qsizetype end = body.indexOf(closing, start);
    if (start < 0 || end < 0)
        return std::nullopt;
    return body.mid(start + 4, end - start - 4);
}

QString importDigits(const QString &text)
{
    QString out;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            out.append(c);
    return out;
}

QStringList importPath(const RecordedRequest &request)
{
    return QString::fromUtf8(request.path().mid(qsizetype(qstrlen("/api/import/")))).split(u'/', Qt::SkipEmptyParts);
}

} // namespace

void DemoClientImport::install(TestServer &server, const DemoService &service, DemoClients &list)
{
    demo = &service;
    clients = &list;
    server.also("POST", "/api/import/*", [this](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        if (demo->businessOf(r) != QLatin1String(DemoService::FIRST_BUSINESS))
            return std::nullopt;
        const QStringList parts = importPath(r);
        if (parts.size() == 1 && parts[0] == u"upload")
            return upload(r);
        if (parts.isEmpty() || !batches.contains(parts[0]))
            return std::nullopt;
        Batch &batch = batches[parts[0]];
        if (parts.size() == 2 && parts[1] == u"cancel") {
            batch.status = QStringLiteral("cancelled");
            const QJsonObject state = stateOf(batch);
            batches.remove(parts[0]);
            return ScriptedReply::json(200, state);
        }
        if (parts.size() == 2 && parts[1] == u"commit") {
            if (batch.status != u"ready")
                return ScriptedReply::error(409, QStringLiteral("conflict"), QStringLiteral("הייבוא כבר בוצע."));
            batch.status = QStringLiteral("committing");
            return ScriptedReply::json(200, stateOf(batch));
        }
        if (parts.size() == 3 && parts[1] == u"commit" && parts[2] == u"step")
            return step(r);
        return std::nullopt;
    });
}

std::optional<ScriptedReply> DemoClientImport::upload(const RecordedRequest &request)
{
    if (request.queryItem(QStringLiteral("source")) != u"sheet" || request.queryItem(QStringLiteral("kind")) != u"clients")
        return std::nullopt;
    const std::optional<QByteArray> bytes = filePart(request);
    const QString text = bytes ? QString::fromUtf8(*bytes) : QString();
    if (!bytes || bytes->isEmpty() || text.contains(QChar::ReplacementCharacter) || bytes->contains('\0'))
        return ScriptedReply::error(422, QStringLiteral("sheet_unreadable"),
                                    QStringLiteral("לא הצלחנו לקרוא את הגיליון. שמרו אותו כ-CSV ונסו שוב."));
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return ScriptedReply::error(422, QStringLiteral("sheet_empty"), QStringLiteral("הקובץ ריק."));
    const QStringList headings = lines.takeFirst().remove(QChar(0xFEFF)).split(u',');
    QStringList columns;
    QStringList ignored;
    QList<std::optional<QString>> fields;
    for (const QString &h : headings) {
        fields.append(fieldOf(h));
        (fields.last() ? columns : ignored).append(h.trimmed());
    }
    Batch batch;
    batch.id = QStringLiteral("imp-%1").arg(next++);
    qint64 noName = 0;
    const QList<QJsonObject> known = clients->all();
    for (const QString &line : std::as_const(lines)) {
        const QStringList cells = line.split(u',');
        QJsonObject client{{"kind", "company"}, {"paymentTerms", 60}};
        QJsonObject address;
        for (qsizetype i = 0; i < fields.size() && i < cells.size(); ++i) {
            if (!fields[i])
                continue;
            const QString value = cells[i].trimmed();
            if (*fields[i] == u"city")
                address.insert("city", value);
            else
                client.insert(*fields[i], *fields[i] == u"taxId" ? importDigits(value) : value);
        }
        if (!address.isEmpty())
            client.insert("address", address);
        const QString name = client.value("name").toString();
        if (name.isEmpty()) {
            ++noName;
            continue;
        }
        ++batch.rows;
        const QString tax = client.value("taxId").toString();
        const bool there = std::any_of(known.cbegin(), known.cend(), [&](const QJsonObject &c) {
            return c.value("name").toString() == name || (!tax.isEmpty() && c.value("taxId").toString() == tax);
        });
        if (there)
            ++batch.existing;
        else
            batch.fresh.append(client);
    }
    batches.insert(batch.id, batch);
    QJsonObject answer = stateOf(batch);
    answer.insert("sheet", QJsonObject{{"columns", QJsonArray::fromStringList(columns)},
                                       {"ignored", QJsonArray::fromStringList(ignored)},
                                       {"noName", noName}});
    return ScriptedReply::json(200, answer);
}

std::optional<ScriptedReply> DemoClientImport::step(const RecordedRequest &request)
{
    Batch &batch = batches[importPath(request).first()];
    if (batch.status != u"committing")
        return ScriptedReply::error(409, QStringLiteral("conflict"), QStringLiteral("הייבוא לא בתהליך."));
    // The first step finds the server busy once, as a real import may.
    if (!batch.retried) {
        batch.retried = true;
        return ScriptedReply::error(503, QStringLiteral("import_retry"), QStringLiteral("השרת עסוק. ממשיכים בעוד רגע."));
    }
    for (const QJsonObject &c : std::as_const(batch.fresh))
        clients->add(c);
    batch.status = QStringLiteral("done");
    return ScriptedReply::json(200, stateOf(batch, batch.fresh.size()));
}

QJsonObject DemoClientImport::stateOf(const Batch &batch, qint64 created)
{
    QJsonObject import{{"id", batch.id},
                       {"source", "sheet"},
                       {"kind", "clients"},
                       {"status", batch.status},
                       {"counts", QJsonObject{{"client", batch.rows}}}};
    if (created >= 0)
        import.insert("result", QJsonObject{{"byKind", QJsonObject{{"client", QJsonObject{{"created", created}}}}}});
    return QJsonObject{{"import", import},
                       {"review", QJsonObject{{"counts", QJsonObject{{"client", batch.rows}}},
                                              {"clientsExisting", batch.existing}}}};
}
