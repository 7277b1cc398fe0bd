/*
 * Answers the demo's intake requests out of one in-memory box per business, seeded at its first
 * use. A routed request is matched to its business first and then handled on that business's box.
 * Replacing an address or a link code only moves a counter in the box, and the JSON builders turn
 * that counter into text at every answer. Reading the mailbox changes state too, as the reads
 * decide when the confirmation code shows up.
 */
#include "tests/server/DemoInbox.h"

#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QUrl>

namespace {
// Picked by addressNumber modulo their count, so the fifth replacement (5 % 5 = 0) shows the first
// key again.
const char *const INBOX_ADDRESS_KEYS[] = {"k7m2q", "r4x9d", "p2w6h", "t8c3n", "z5v1b"};
const char *const INBOX_CODES[] = {"PV-4821", "PV-7306", "PV-1958", "PV-6634"};

QJsonObject inboxLink(const char *phone, const char *shown, const char *name, const char *at)
{
    return QJsonObject{{"phone", QString::fromUtf8(phone)},
                       {"shown", QString::fromUtf8(shown)},
                       {"name", QString::fromUtf8(name)},
                       {"at", QString::fromUtf8(at)},
                       {"mine", false}};
}
} // namespace

// The handlers keep a copy of businessOf but a bare this pointer, so this object has to live as
// long as the server may call them. With an empty businessOf all requests share one box; when it
// returns nothing, the answer is a 401 and no box is touched.
void DemoInbox::install(TestServer &server, BusinessOf businessOf)
{
    using Answer = ScriptedReply (DemoInbox::*)(const RecordedRequest &, Box &, const QString &);
    const auto route = [&](const char *method, const char *pattern, Answer answer) {
        server.on(method, pattern, [this, businessOf, answer](const RecordedRequest &r) {
            const std::optional<QString> business = businessOf ? businessOf(r) : std::optional<QString>(QString());
            if (!business)
                return ScriptedReply::error(401, QStringLiteral("unauthenticated"), QStringLiteral("צריך להתחבר שוב."));
            return (this->*answer)(r, of(*business), *business);
        });
    };
    route("POST", "/api/expenses/mailbox/replace", &DemoInbox::replaceMailbox);
    route("GET", "/api/expenses/whatsapp", &DemoInbox::whatsapp);
    route("DELETE", "/api/expenses/whatsapp/links/*", &DemoInbox::unlink);
    route("POST", "/api/expenses/whatsapp/replace", &DemoInbox::replaceWa);
}

DemoInbox::Box &DemoInbox::of(const QString &business)
{
    // Creates the box on first use. The reference holds only until another business is added,
    // because a growing QHash moves its entries.
    Box &b = boxes[business];
    // A flag rather than a test for empty links: once both phones are unlinked, the list has to
    // stay empty.
    if (!b.seeded) {
        b.seeded = true;
        b.links = QJsonArray{inboxLink("972541234567", "054-123-4567", "יוסי כהן", "2024-10-02T09:15:00Z"),
                             inboxLink("972501112233", "050-111-2233", "", "2024-11-20T16:40:00Z")};
    }
    return b;
}

QJsonObject DemoInbox::mailboxJson(const QString &business, const Box &b) const
{
    const int keys = int(std::size(INBOX_ADDRESS_KEYS));
    const QString name = business == QStringLiteral("b-demo-2") ? QStringLiteral("shani") : QStringLiteral("studio");
    const QString address = name + u'+' + QString::fromLatin1(INBOX_ADDRESS_KEYS[b.addressNumber % keys])
                          + QStringLiteral("@in.pelvo.example");
    QJsonObject o{{"available", true},
                  {"address", address},
                  {"overCap", 0},
                  {"dailyMax", 200},
                  {"toCheck", 0},
                  {"waiting", 0},
                  {"whatsapp", true}};
    // Without waitingOf the count is 0, so the answer keeps its waiting of 0 and carries neither
    // time stamp.
    const auto [waiting, at] = waitingOf ? waitingOf(business) : std::pair<int, QString>();
    if (waiting > 0) {
        o.insert("waiting", waiting);
        o.insert("waitingAt", at);
        o.insert("waitingSeen", b.waitingSeen);
    }
    if (b.gmailSent)
        o.insert("gmail", QJsonObject{{"code", "586 214 907"}, {"from", "dana.levi@gmail.com"}});
    return o;
}

ScriptedReply DemoInbox::mailbox(const RecordedRequest &r, const QString &business)
{
    Box &b = of(business);
    // Opening sets the count to 0; the next plain read makes it 1 and sets gmailSent, which stays
    // until the address is replaced. As addressNumber only grows, the code does not come back
    // after that.
    if (r.queryItem(QStringLiteral("open")) == QStringLiteral("1"))
        b.reads = 0;
    else if (++b.reads >= 1 && b.addressNumber == 0)
        b.gmailSent = true; // Gmail's confirmation has reached the first address
    return ScriptedReply::json(200, mailboxJson(business, b));
}

void DemoInbox::seeWaiting(const QString &business, const QString &at)
{
    of(business).waitingSeen = at;
}

ScriptedReply DemoInbox::replaceMailbox(const RecordedRequest &, Box &b, const QString &business)
{
    ++b.addressNumber;
    b.gmailSent = false;
    return ScriptedReply::json(200, mailboxJson(business, b));
}

QJsonObject DemoInbox::waJson(const QString &, const Box &b) const
{
    const int codes = int(std::size(INBOX_CODES));
    const QString code = QString::fromLatin1(INBOX_CODES[b.codeNumber % codes]);
    const QString number = QStringLiteral("972535550100");
    const QString message = QStringLiteral("חיבור לעסק ") + code;
    // The message has Hebrew letters and a space, so it must be percent-encoded to fit in the
    // query.
    const QString link = QStringLiteral("https://wa.me/") + number + QStringLiteral("?text=")
                       + QString::fromLatin1(QUrl::toPercentEncoding(message));
    bool mine = false;
    for (const auto &l : b.links)
        mine = mine || l.toObject().value("mine").toBool();
    return QJsonObject{{"available", true}, {"number", number},   {"numberShown", "053-555-0100"},
                       {"code", code},      {"text", message},    {"link", link},
                       {"links", b.links},  {"mine", mine}};
}

ScriptedReply DemoInbox::whatsapp(const RecordedRequest &, Box &b, const QString &business)
{
    return ScriptedReply::json(200, waJson(business, b));
}

ScriptedReply DemoInbox::unlink(const RecordedRequest &r, Box &b, const QString &)
{
    const QString phone = QUrl::fromPercentEncoding(r.path().mid(int(qstrlen("/api/expenses/whatsapp/links/"))));
    for (qsizetype i = 0; i < b.links.size(); ++i) {
        // Returning right after the removal keeps the shifted indexes from mattering. Unlinking
        // the same phone again ends in the 404.
        if (b.links.at(i).toObject().value("phone").toString() == phone) {
            b.links.removeAt(i);
            return ScriptedReply::json(200, QJsonObject{{"ok", true}});
        }
    }
    return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("המספר כבר לא מחובר."));
}

ScriptedReply DemoInbox::replaceWa(const RecordedRequest &, Box &b, const QString &business)
{
    // Only the code changes; the phones already linked stay.
    ++b.codeNumber;
    return ScriptedReply::json(200, waJson(business, b));
}
