/*
 * Answers the settings screens' requests to the test server out of lists held in memory: a
 * business's people, its invitations and the switched-off businesses. The constructor fills the
 * lists and install ties the addresses to the methods, which ask the demo service for the
 * session's business before they change anything. The lists are not split by business, so a person
 * removed in one session is gone for the next reader, whichever business asks. What does belong to
 * one business, its tax authority consent and its changed details, is read from and written to the
 * guide under the business's id.
 */
#include "tests/server/DemoSettings.h"

#include "tests/server/DemoGuide.h"
#include "tests/server/DemoService.h"
#include "tests/server/DemoClock.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QDate>
#include <QDateTime>
#include <QJsonArray>
#include <QUrl>

#include <algorithm>

namespace {

ScriptedReply settingsOk(const QJsonObject &body)
{
    return ScriptedReply::json(200, body);
}

// The reply of the handlers that must always give one; those that return an optional give nullopt
// for a signed-out request instead.
ScriptedReply settingsSignedOut()
{
    return ScriptedReply::error(401, QStringLiteral("unauthenticated"), QStringLiteral("יש להתחבר מחדש."));
}

// Counted back from the demo's today, so a row keeps its age whatever day the tests run.
// stampDaysAgo(2, 10) is two days before today at 10:15 UTC, written in ISO form.
QString stampDaysAgo(int days, int hour)
{
    return QDateTime(demoToday().addDays(-days), QTime(hour, 15), Qt::UTC).toString(Qt::ISODate);
}

// A write the user's rights do not cover.
ScriptedReply notAllowed()
{
    return ScriptedReply::error(403, QStringLiteral("forbidden"), QStringLiteral("אין לך הרשאה לפעולה הזאת."));
}

// Cuts by the prefix's length without comparing it, so the prefix has to be the one the handler
// was installed under. Decoding comes after the cut, so an encoded character in the id cannot
// shift where the id begins.
QString pathTail(const RecordedRequest &request, const char *prefix)
{
    return QUrl::fromPercentEncoding(request.path().mid(int(qstrlen(prefix))));
}

} // namespace

DemoSettings::DemoSettings(const DemoService &demo, DemoGuide &guide) : demo(demo), guide(guide)
{
    // "u-demo" is the id memberOf gives a signed-in user who is not the accountant. It must stay
    // the same in both places: members finds the user's own row by it, and without a match would
    // add that user as a representative.
    people = {
        QJsonObject{{"userId", "u-demo"}, {"fullName", QStringLiteral("משתמש הדגמה")}, {"email", "demo@pelvo.example"},
                    {"roleKey", "owner"}, {"roleName", QStringLiteral("בעלים")}, {"status", "active"},
                    {"canManage", false}, {"since", stampDaysAgo(400, 9)}},
        QJsonObject{{"userId", "u-noa"}, {"fullName", QStringLiteral("נועה כהן")}, {"email", "noa@studio-gal.co.il"},
                    {"roleKey", "partner"}, {"roleName", QStringLiteral("הרשאת שותפים")}, {"status", "active"},
                    {"canManage", true}, {"since", stampDaysAgo(210, 11)}},
        QJsonObject{{"userId", "u-avi"}, {"fullName", QStringLiteral("אבי מזרחי")}, {"email", "avi.m@gmail.com"},
                    {"roleKey", "bookkeeper"}, {"roleName", QStringLiteral("הרשאת תפעול שוטף")},
                    {"status", "suspended"}, {"canManage", true}, {"since", stampDaysAgo(95, 8)}},
        QJsonObject{{"userId", "u-roni"}, {"fullName", QStringLiteral("רוני לוי, רו״ח")}, {"email", "roni@cpa-levi.co.il"},
                    {"roleKey", "accountant"}, {"roleName", QStringLiteral("הרשאת מייצג")}, {"status", "active"},
                    {"canManage", true}, {"since", stampDaysAgo(60, 14)}},
    };
    // Invitations made later take the same form of id from nextInvitation, so a number used here
    // must not come up there: cancelInvitation removes every invitation that has the id it is
    // given.
    invited = {
        QJsonObject{{"id", "inv-m-1"}, {"email", "shira@studio-gal.co.il"}, {"fullName", QStringLiteral("שירה אלון")},
                    {"roleKey", "bookkeeper"}, {"roleName", QStringLiteral("הרשאת תפעול שוטף")}, {"status", "pending"},
                    {"createdAt", stampDaysAgo(2, 10)}},
        QJsonObject{{"id", "inv-m-2"}, {"email", "office@tamar-tax.co.il"}, {"fullName", QString()},
                    {"roleKey", "accountant"}, {"roleName", QStringLiteral("הרשאת מייצג")}, {"status", "expired"},
                    {"createdAt", stampDaysAgo(40, 16)}, {"lastSentAt", stampDaysAgo(33, 9)}},
    };
    off = {QJsonObject{{"id", DemoService::CAFE_BUSINESS}, {"legalName", QStringLiteral("יוסי ברק")},
                       {"tradeName", QStringLiteral("קפה ברק")}, {"taxId", "034512785"}}};
}

// Empty when the request's session has no business, which the handlers take as signed out.
std::optional<QString> DemoSettings::businessOf(const RecordedRequest &request) const
{
    return demo.businessOf(request);
}

QJsonArray DemoSettings::inactive() const
{
    QJsonArray list;
    for (const QJsonObject &b : off)
        list.append(b);
    return list;
}

// An id that is not in the list counts as active, even one that no business has.
bool DemoSettings::isInactive(const QString &business) const
{
    return std::any_of(off.cbegin(), off.cend(), [&](const QJsonObject &b) { return b.value("id").toString() == business; });
}

// The handlers hold this object by pointer, so it has to live as long as the server may call them.
// Those given to "also" may return nullopt for a request they leave alone; those given to "on"
// always reply.
void DemoSettings::install(TestServer &server)
{
    server.also("GET", "/api/ita/consent", [this](const RecordedRequest &r) { return consent(r); });
    server.on("POST", "/api/ita/check", [this](const RecordedRequest &r) { return check(r); });
    server.on("POST", "/api/ita/disconnect", [this](const RecordedRequest &r) { return disconnect(r); });
    server.on("GET", "/api/members", [this](const RecordedRequest &r) { return members(r); });
    // The accountant page's invitations and removals stay DemoAccountant's.
    server.also("POST", "/api/members/invite", [this](const RecordedRequest &r) { return invite(r); });
    server.also("DELETE", "/api/invitations/*", [this](const RecordedRequest &r) { return cancelInvitation(r); });
    server.also("DELETE", "/api/members/*", [this](const RecordedRequest &r) { return removeMember(r); });
    server.on("PUT", "/api/business/licensed", [this](const RecordedRequest &r) { return licensed(r); });
    server.on("POST", "/api/businesses", [this](const RecordedRequest &r) { return create(r); });
    server.on("POST", "/api/businesses/*", [this](const RecordedRequest &r) { return activate(r); });
    // Leaving a business and deactivating it only check the session: the reply is ok, and the
    // lists of people and of inactive businesses stay as they were.
    server.on("POST", "/api/business/deactivate", [this](const RecordedRequest &r) {
        return businessOf(r) ? settingsOk(QJsonObject{{"ok", true}}) : settingsSignedOut();
    });
    server.on("POST", "/api/members/leave", [this](const RecordedRequest &r) {
        return businessOf(r) ? settingsOk(QJsonObject{{"ok", true}}) : settingsSignedOut();
    });
}

std::optional<ScriptedReply> DemoSettings::consent(const RecordedRequest &request) const
{
    const std::optional<QString> business = businessOf(request);
    if (!business)
        return std::nullopt;
    // Read from the guide on each request and not kept here, so a change made there shows in the
    // next read.
    return settingsOk(QJsonObject{{"consent", guide.itaConsent(*business)}});
}

ScriptedReply DemoSettings::check(const RecordedRequest &request) const
{
    const std::optional<QString> business = businessOf(request);
    if (!business)
        return settingsSignedOut();
    // A consent without a "connected" value reads as false, so it gets the same 409 as a business
    // that was disconnected.
    if (!guide.itaConsent(*business).value("connected").toBool())
        return ScriptedReply::error(409, QStringLiteral("not_connected"), QStringLiteral("העסק לא מחובר לרשות המיסים."));
    // A fixed figure: nothing is measured, so a test sees the same reply on each run.
    return settingsOk(QJsonObject{{"ms", 212}});
}

ScriptedReply DemoSettings::disconnect(const RecordedRequest &request)
{
    const std::optional<QString> business = businessOf(request);
    if (!business)
        return settingsSignedOut();
    // Written to the guide, where consent and check read the connection from.
    guide.setItaConnected(*business, false);
    return settingsOk(QJsonObject{{"message", ""}});
}

ScriptedReply DemoSettings::members(const RecordedRequest &request) const
{
    if (!businessOf(request))
        return settingsSignedOut();
    // The signed-in user is the one marked as the user's own row; the accountant,
    // not among the business's own people, is listed as its representative.
    const QJsonObject me = demo.memberOf(request);
    QJsonArray m;
    bool listed = false;
    // Each person is copied on purpose: isMe depends on who asks, so it goes into the reply and
    // must not be left in the shared list.
    for (QJsonObject o : people) {
        const bool mine = o.value("userId") == me.value("userId");
        o.insert("isMe", mine);
        listed = listed || mine;
        m.append(o);
    }
    // The accountant signs in as "u-cpa", which no stored person has, so a row is made for this
    // reply alone; the owner, "u-demo", was found above and gets none. The row is never stored, so
    // removeMember cannot find it. With no signed-in user, me is empty and nothing is added.
    if (!listed && !me.isEmpty()) {
        QJsonObject row = me;
        row.insert("roleKey", "accountant");
        row.insert("roleName", QStringLiteral("הרשאת מייצג"));
        row.insert("status", "active");
        row.insert("isExternal", true);
        row.insert("isMe", true);
        row.insert("canManage", false);
        row.insert("since", stampDaysAgo(30, 10));
        m.append(row);
    }
    QJsonArray i;
    for (const QJsonObject &o : invited)
        i.append(o);
    return settingsOk(QJsonObject{{"members", m}, {"invitations", i}});
}

std::optional<ScriptedReply> DemoSettings::invite(const RecordedRequest &request)
{
    const QJsonObject body = request.json();
    if (!businessOf(request))
        return std::nullopt;
    // Checked before the kind of invitation is told apart, so a user without the right gets the
    // 403 for either kind.
    if (!demo.permissionsOf(request).contains(QStringLiteral("users.invite")))
        return notAllowed();
    if (body.contains("fullName"))
        return std::nullopt; // the accountant page's invitation
    const QString email = body.value("email").toString().trimmed();
    // An address that lets a test ask for the refusal. It is turned down before the list is
    // searched, so it is never stored.
    if (email.startsWith(u"refuse@"))
        return ScriptedReply::error(409, QStringLiteral("exists"), QStringLiteral("הכתובת הזאת כבר הוזמנה."));
    const QString role = body.value("roleKey").toString();
    // Taken by reference, since the new time has to reach the stored row. An address already
    // invited is not added twice: its row keeps its id, role and status and gets a new lastSentAt.
    // Addresses are compared exactly, after the trim above, so a different letter case makes a
    // second invitation.
    for (QJsonObject &o : invited) {
        if (o.value("email").toString() == email) {
            o.insert("lastSentAt", demoNow().toString(Qt::ISODate));
            return settingsOk(QJsonObject{{"resent", true}});
        }
    }
    // A role that is not in this table is shown by its own key, as names.value falls back to the
    // role itself.
    const QHash<QString, QString> names{{QStringLiteral("accountant"), QStringLiteral("הרשאת מייצג")},
                                        {QStringLiteral("bookkeeper"), QStringLiteral("הרשאת תפעול שוטף")},
                                        {QStringLiteral("partner"), QStringLiteral("הרשאת שותפים")}};
    invited.append(QJsonObject{{"id", QStringLiteral("inv-m-%1").arg(nextInvitation++)},
                               {"email", email},
                               {"fullName", QString()},
                               {"roleKey", role},
                               {"roleName", names.value(role, role)},
                               {"status", "pending"},
                               {"isExternal", body.value("isExternal").toBool()},
                               {"createdAt", demoNow().toString(Qt::ISODate)}});
    return settingsOk(QJsonObject{{"resent", false}});
}

std::optional<ScriptedReply> DemoSettings::cancelInvitation(const RecordedRequest &request)
{
    if (!businessOf(request))
        return std::nullopt;
    if (!demo.permissionsOf(request).contains(QStringLiteral("users.invite")))
        return notAllowed();
    const QString id = pathTail(request, "/api/invitations/");
    // removeIf returns how many it removed. Zero means the id is not one of these invitations, and
    // nullopt leaves the request unanswered here, as it may be the accountant page's.
    if (!invited.removeIf([&](const QJsonObject &i) { return i.value("id").toString() == id; }))
        return std::nullopt;
    return settingsOk(QJsonObject{{"ok", true}});
}

std::optional<ScriptedReply> DemoSettings::removeMember(const RecordedRequest &request)
{
    if (!businessOf(request))
        return std::nullopt;
    if (!demo.permissionsOf(request).contains(QStringLiteral("users.manage")))
        return notAllowed();
    const QString id = pathTail(request, "/api/members/");
    // The owner is looked for before anything is removed, so the refusal leaves the list whole and
    // the business keeps its owner.
    for (const QJsonObject &p : people) {
        if (p.value("userId").toString() == id && p.value("roleKey").toString() == u"owner")
            return ScriptedReply::error(409, QStringLiteral("last_owner"), QStringLiteral("אי אפשר להסיר את הבעלים."));
    }
    // Removing "u-noa" twice gives ok the first time and nullopt the second, when no row matches
    // any more.
    if (!people.removeIf([&](const QJsonObject &p) { return p.value("userId").toString() == id; }))
        return std::nullopt;
    return settingsOk(QJsonObject{{"ok", true}});
}

ScriptedReply DemoSettings::licensed(const RecordedRequest &request)
{
    const std::optional<QString> business = businessOf(request);
    if (!business)
        return settingsSignedOut();
    const QString from = request.json().value("from").toString();
    const QDate date = QDate::fromString(from, Qt::ISODate);
    // A missing or empty "from" also fails to parse and ends here, before the guide is touched.
    if (!date.isValid())
        return ScriptedReply::error(422, QStringLiteral("bad_date"), QStringLiteral("התאריך אינו תקין."));
    // Only the fields that change are sent to the guide. A date of today or earlier also makes the
    // business an osek_murshe at once; with tomorrow's date, licensedFrom alone is set and the
    // type stays as it is.
    QJsonObject change{{"licensedFrom", from}};
    if (date <= demoToday())
        change.insert("entityType", "osek_murshe");
    guide.changeBusiness(*business, change);
    // Read after the change, so the reply already carries it.
    return settingsOk(QJsonObject{{"business", guide.businessNow(request)}});
}

// The tax number picks the outcome and is looked at before the name, so a taken number with an
// empty name is answered as taken, not as a missing name.
ScriptedReply DemoSettings::create(const RecordedRequest &request)
{
    const std::optional<QString> business = businessOf(request);
    if (!business)
        return settingsSignedOut();
    const QJsonObject body = request.json();
    const QString taxId = body.value("taxId").toString();
    if (taxId == u"000000000")
        return ScriptedReply::error(503, QStringLiteral("unavailable"), QStringLiteral("השרת לא זמין כרגע. נסו שוב בעוד רגע."));
    if (taxId == u"510000011") {
        // A business of the user: named.
        return ScriptedReply::json(409, QJsonObject{{"error", QJsonObject{{"code", "taxid_taken"},
                                                                          {"message", QStringLiteral("המספר כבר רשום.")},
                                                                          {"data", QJsonObject{{"businessId", DemoService::SECOND_BUSINESS},
                                                                                               {"businessName", QStringLiteral("הדגמה בע״מ")}}}}}});
    }
    // The same code as above but without data: here the reply does not say which business holds
    // the number.
    if (DemoGuide::taxTaken(*business, taxId) || taxId == u"000000018")
        return ScriptedReply::error(409, QStringLiteral("taxid_taken"), QStringLiteral("המספר כבר רשום."));
    if (body.value("legalName").toString().trimmed().isEmpty())
        return ScriptedReply::error(422, QStringLiteral("bad_name"), QStringLiteral("חסר השם הרשמי של העסק."));
    // Nothing is stored, so each successful call gives the same id and the new business joins no
    // list here.
    return ScriptedReply::json(201, QJsonObject{{"business", QJsonObject{{"id", "b-demo-new"}}}});
}

ScriptedReply DemoSettings::activate(const RecordedRequest &request)
{
    if (!businessOf(request))
        return settingsSignedOut();
    // For ".../b-1/activate" the tail is "b-1/activate", and the ending is cut off to leave "b-1",
    // the form the ids in the list have.
    QString id = pathTail(request, "/api/businesses/");
    if (id.endsWith(u"/activate"))
        id.chop(int(qstrlen("/activate")));
    // Activating is taking the business off the inactive list, so a second call for the same id
    // finds nothing and gets the 404.
    if (!off.removeIf([&](const QJsonObject &b) { return b.value("id").toString() == id; }))
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("העסק לא נמצא."));
    return settingsOk(QJsonObject{{"ok", true}});
}
