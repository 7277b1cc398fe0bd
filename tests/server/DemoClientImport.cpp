/*
 * Answers the POST calls under /api/import/ by keeping each uploaded sheet as a batch in memory,
 * grouped by business. call finds the session's business and the batch, then hands over to upload,
 * step, cancel or undo, and settles commit and reports itself. The batch's status decides what is
 * allowed: ready after upload, committing after commit, done after the step that writes, undone
 * after undo, with cancelled as the way out before anything is written. The client list it shares
 * with DemoClients is read by upload, added to by step and cut by undo.
 */
#include "tests/server/DemoClientImport.h"

#include "tests/server/DemoClients.h"
#include "tests/server/DemoClock.h"
#include "tests/server/DemoService.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QJsonArray>
#include <QRegularExpression>

namespace {

// The field a heading names, or nothing for a heading the demo ignores.
std::optional<QString> fieldOf(const QString &heading)
{
    // Keys have to be lower case and without outer spaces, because the heading is trimmed and
    // lowered before the lookup: " Tax ID " becomes "tax id" and gives taxId.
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
    // The 9 is the length of "boundary=". Quotes around the value are not part of the delimiter
    // used in the body, so one character is cut from each end.
    QByteArray boundary = type.mid(at + 9).trimmed();
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray &body = request.body;
    // The part that carries a filename is the file. Looking for the blank line from there on
    // passes over the headers of parts before it.
    const qsizetype head = body.indexOf("filename=");
    if (head < 0)
        return std::nullopt;
    const qsizetype start = body.indexOf("\r\n\r\n", head);
    // The line break before the delimiter belongs to the delimiter, so searching for both together
    // keeps it out of the file's bytes.
    const QByteArray closing = QByteArray("\r\n--") + boundary;
    const qsizetype end = body.indexOf(closing, start);
    if (start < 0 || end < 0)
        return std::nullopt;
    // The 4 steps over the blank line's two line breaks: with start 100 and end 150 the file is
    // the 46 bytes from 104. An empty file gives an empty array, not nullopt, and upload refuses
    // it.
    return body.mid(start + 4, end - start - 4);
}

// Keeps only the ASCII digits, in order and with leading zeros, so "51-400791-3" becomes
// "514007913" and can be compared with a number typed without dashes.
QString importDigits(const QString &text)
{
    QString out;
    for (QChar c : text)
        if (c >= u'0' && c <= u'9')
            out.append(c);
    return out;
}

// The path's segments after the prefix: "/api/import/imp-3/commit/step" gives "imp-3", "commit",
// "step". The prefix is cut by length without a check, so the path has to begin with it.
QStringList importPath(const RecordedRequest &request)
{
    return QString::fromUtf8(request.path().mid(qsizetype(qstrlen("/api/import/")))).split(u'/', Qt::SkipEmptyParts);
}

ScriptedReply conflict(const QString &message)
{
    return ScriptedReply::error(409, QStringLiteral("conflict"), message);
}

// One row of the sheet as a client of the business: the kind its name tells, the
// tax id's digits, the city in Israel, shekels, as the business's other clients.
QJsonObject clientOf(const QList<std::optional<QString>> &fields, const QStringList &cells)
{
    QJsonObject client;
    QJsonObject address;
    // Headings and cells are paired by position. A row shorter than the headings leaves its last
    // fields unset, and where two headings name the same field the later cell wins.
    for (qsizetype i = 0; i < fields.size() && i < cells.size(); ++i) {
        if (!fields[i])
            continue;
        const QString value = cells[i].trimmed();
        if (*fields[i] == u"city")
            address.insert("city", value);
        else
            client.insert(*fields[i], *fields[i] == u"taxId" ? importDigits(value) : value);
    }
    // The address exists only when there is a city, so a client without one does not get an
    // address holding just a country.
    if (!address.value("city").toString().isEmpty()) {
        address.insert("country", "IL");
        client.insert("address", address);
    }
    // This waits until the loop is over because the name may stand in any column. A row without a
    // name gets a kind too, but upload drops it.
    client.insert("kind", DemoClients::kindOf(client.value("name").toString()));
    client.insert("currency", "ILS");
    return client;
}

} // namespace

// Keeps plain pointers and a handler bound to this object, so the service, the client list and
// this object have to outlive the server's use of the handler.
void DemoClientImport::install(TestServer &server, const DemoService &service, DemoClients &list)
{
    demo = &service;
    clients = &list;
    server.also("POST", "/api/import/*", [this](const RecordedRequest &r) { return call(r); });
}

std::optional<ScriptedReply> DemoClientImport::call(const RecordedRequest &r)
{
    const std::optional<QString> business = demo->businessOf(r);
    if (!business)
        return std::nullopt;
    const QStringList parts = importPath(r);
    if (parts.size() == 1 && parts[0] == u"upload")
        return upload(r, *business);
    // Only the session's business's own batches: another's id is not found here.
    QHash<QString, Batch> &mine = batches[*business];
    if (parts.isEmpty() || !mine.contains(parts[0]))
        return std::nullopt;
    Batch &batch = mine[parts[0]];
    // The rest of the path is compared whole, so "commit" and "commit/step" stay apart and a
    // longer or empty rest finds no action.
    const QString what = parts.mid(1).join(u'/');
    if (what == u"cancel")
        return cancel(*business, parts[0]);
    if (what == u"commit") {
        if (batch.status != u"ready")
            return conflict(QStringLiteral("הייבוא כבר בוצע."));
        // The status changes before the callback runs, so a callback that asks stateOf for this
        // batch already reads "committing". It must not add or remove batches, as the reference is
        // used again for the reply.
        batch.status = QStringLiteral("committing");
        if (committed)
            committed(*business, batch.id);
        return ScriptedReply::json(200, stateOf(batch));
    }
    if (what == u"commit/step")
        return step(*business, batch);
    if (what == u"undo")
        return undo(*business, batch);
    if (what == u"reports") {
        batch.inReports = r.json().value("inReports").toBool();
        return ScriptedReply::json(200, QJsonObject{{"inReports", batch.inReports}, {"locked", 0}});
    }
    return std::nullopt;
}

std::optional<ScriptedReply> DemoClientImport::upload(const RecordedRequest &request, const QString &business)
{
    if (request.queryItem(QStringLiteral("source")) != u"sheet" || request.queryItem(QStringLiteral("kind")) != u"clients")
        return std::nullopt;
    const std::optional<QByteArray> bytes = filePart(request);
    const QString text = bytes ? QString::fromUtf8(*bytes) : QString();
    // Bytes that are not valid UTF-8 decode to the replacement character, and a zero byte marks a
    // binary file or UTF-16 text. Either means the content cannot be read as CSV here.
    if (!bytes || bytes->isEmpty() || text.contains(QChar::ReplacementCharacter) || bytes->contains('\0'))
        return ScriptedReply::error(422, QStringLiteral("sheet_unreadable"),
                                    QStringLiteral("לא הצלחנו לקרוא את הגיליון. שמרו אותו כ-CSV ונסו שוב."));
    // Blank lines are dropped, so they do not count as rows without a name. A file of line breaks
    // alone ends up with no lines and is answered as empty.
    QStringList lines = text.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts);
    if (lines.isEmpty())
        return ScriptedReply::error(422, QStringLiteral("sheet_empty"), QStringLiteral("הקובץ ריק."));
    // A byte order mark left on the first heading would keep fieldOf from recognising it, as
    // trimming does not remove it.
    const QStringList headings = lines.takeFirst().remove(QChar(0xFEFF)).split(u',');
    QStringList columns;
    QStringList ignored;
    QList<std::optional<QString>> fields;
    for (const QString &h : headings) {
        // An entry is added for ignored headings too, so that the index of a field stays the index
        // of its cell.
        fields.append(fieldOf(h));
        (fields.last() ? columns : ignored).append(h.trimmed());
    }
    Batch batch;
    // The counter is shared by the businesses and moves on only for a sheet that was accepted.
    batch.id = QStringLiteral("imp-%1").arg(next++);
    batch.createdAt = demoNow().toString(Qt::ISODate);
    qint64 noName = 0;
    const QList<QJsonObject> known = clients->of(business);
    for (const QString &line : std::as_const(lines)) {
        const QJsonObject client = clientOf(fields, line.split(u','));
        const QString name = client.value("name").toString();
        if (name.isEmpty()) {
            ++noName;
            continue;
        }
        // Rows with a name are either existing or fresh, so rows is the sum of both. A sheet with
        // a new client, the same client again, one already listed and a nameless row gives rows 3,
        // existing 2, fresh 1 and noName 1.
        ++batch.rows;
        const QString tax = client.value("taxId").toString();
        // An empty tax id is never compared, or two different clients without a number would count
        // as the same one.
        const auto same = [&](const QJsonObject &c) {
            return c.value("name").toString() == name || (!tax.isEmpty() && c.value("taxId").toString() == tax);
        };
        // A row the business has, or one an earlier row of the sheet already brings.
        const bool there = std::any_of(known.cbegin(), known.cend(), same)
                           || std::any_of(batch.fresh.cbegin(), batch.fresh.cend(), same);
        if (there)
            ++batch.existing;
        else
            batch.fresh.append(client);
    }
    batches[business].insert(batch.id, batch);
    QJsonObject answer = stateOf(batch);
    // The columns are told in this answer only. They are not kept on the batch, so later replies
    // do not carry them.
    answer.insert("sheet", QJsonObject{{"columns", QJsonArray::fromStringList(columns)},
                                       {"ignored", QJsonArray::fromStringList(ignored)},
                                       {"noName", noName}});
    return ScriptedReply::json(200, answer);
}

// Takes the id and not the batch, since it may remove the batch from the hash. The id has to
// exist, as call has checked: the lookup would otherwise create an empty batch.
ScriptedReply DemoClientImport::cancel(const QString &business, const QString &id)
{
    Batch &batch = batches[business][id];
    if (batch.status == u"done" || batch.status == u"undone")
        return conflict(QStringLiteral("הייבוא כבר נכתב."));
    const bool listed = batch.status == u"committing";
    batch.status = QStringLiteral("cancelled");
    // Built before the removal below, which leaves the reference to the batch dangling.
    const QJsonObject state = stateOf(batch);
    // A batch never committed is dropped; one the past imports list stays there, cancelled.
    if (!listed)
        batches[business].remove(id);
    return ScriptedReply::json(200, state);
}

ScriptedReply DemoClientImport::step(const QString &business, Batch &batch)
{
    if (batch.status != u"committing")
        return conflict(QStringLiteral("הייבוא לא בתהליך."));
    // The first step finds the server busy once, as a real import may.
    if (!batch.retried) {
        // The status stays "committing" and nothing is added, so the caller repeats the same
        // request and the second one does the work.
        batch.retried = true;
        return ScriptedReply::error(503, QStringLiteral("import_retry"), QStringLiteral("השרת עסוק. ממשיכים בעוד רגע."));
    }
    // The list gives each client its id, and those ids are kept because undo has no other way to
    // tell which clients came from this batch.
    for (const QJsonObject &c : std::as_const(batch.fresh))
        batch.added.append(clients->add(business, c).value("id").toString());
    batch.status = QStringLiteral("done");
    batch.committedAt = demoNow().toString(Qt::ISODate);
    return ScriptedReply::json(200, stateOf(batch));
}

ScriptedReply DemoClientImport::undo(const QString &business, Batch &batch)
{
    if (batch.status != u"done")
        return conflict(QStringLiteral("אפשר לבטל רק ייבוא שהושלם."));
    // With no callback set, no client counts as named and the undo removes every one the batch
    // added.
    const QSet<QString> named = namedElsewhere ? namedElsewhere(business) : QSet<QString>();
    QSet<QString> gone;
    for (const QString &id : std::as_const(batch.added))
        if (!named.contains(id))
            gone.insert(id);
    clients->forget(business, gone);
    // added is left as it was, so the result still reports the number created even when some of
    // those clients are gone.
    batch.status = QStringLiteral("undone");
    batch.undoneAt = demoNow().toString(Qt::ISODate);
    return ScriptedReply::json(200, stateOf(batch));
}

std::optional<QJsonObject> DemoClientImport::stateOf(const QString &business, const QString &id) const
{
    const auto mine = batches.constFind(business);
    if (mine == batches.cend() || !mine->contains(id))
        return std::nullopt;
    return stateOf(mine->value(id));
}

QJsonObject DemoClientImport::stateOf(const Batch &batch)
{
    QJsonObject import{{"id", batch.id},
                       {"source", "sheet"},
                       {"kind", "clients"},
                       {"status", batch.status},
                       {"counts", QJsonObject{{"client", batch.rows}}},
                       {"createdAt", batch.createdAt},
                       {"options", QJsonObject{{"inReports", batch.inReports}}}};
    if (!batch.committedAt.isEmpty())
        import.insert("committedAt", batch.committedAt);
    if (!batch.undoneAt.isEmpty())
        import.insert("undoneAt", batch.undoneAt);
    // The result appears only once the clients were written. Existing rows count as matched, so
    // created and matched add up to the rows in counts.
    if (batch.status == u"done" || batch.status == u"undone") {
        const QJsonObject outcome{{"created", qint64(batch.added.size())}, {"matched", batch.existing}};
        import.insert("result", QJsonObject{{"byKind", QJsonObject{{"client", outcome}}}});
    }
    return QJsonObject{{"import", import},
                       {"sourceName", "Excel / CSV"},
                       {"background", false},
                       {"review", QJsonObject{{"counts", QJsonObject{{"client", batch.rows}}},
                                              {"clientsExisting", batch.existing}}}};
}
