// The users page's pure pieces: the rows built from the members answer (who is
// oneself, who may be removed, the order of invitations), the instant reader the
// order and dates rest on, the status words and chips, the avatar, and the roles.

#include "Core/data/api/MemberRecords.h"
#include "Core/ui/settings/MembersLogic.h"
#include "tests/TestMain.h"

#include <QTest>
#include <QTimeZone>

using namespace MembersLogic;

namespace {

// Checks the pure functions behind the users page: rows are built from a MemberList made by hand,
// and the time reader, status words, avatars and role choices are tried on plain values. The small
// builders here fill records with fixed defaults, so a test names only what it is about. The time
// reader matters twice, as both the order of the invitations and the short dates depend on it. No
// app or server is involved.
Member member(const QString &id, bool isMe = false, bool canManage = true)
{
    Member m;
    m.userId = id;
    m.fullName = QStringLiteral("חבר ") + id;
    m.email = id + QStringLiteral("@example.co.il");
    m.roleKey = QStringLiteral("bookkeeper");
    m.roleName = QStringLiteral("תפעול");
    m.status = QStringLiteral("active");
    m.isMe = isMe;
    m.canManage = canManage;
    m.since = QStringLiteral("2024-01-02T10:00:00Z");
    return m;
}

// Without lastSent the row's time falls back to createdAt; the ordering test uses both forms.
Invitation invitation(const QString &id, const QString &createdAt, std::optional<QString> lastSent = std::nullopt)
{
    Invitation i;
    i.id = id;
    i.email = id + QStringLiteral("@example.co.il");
    i.status = QStringLiteral("pending");
    i.createdAt = createdAt;
    i.lastSentAt = lastSent;
    return i;
}

// Reduces rows to their keys, "m:" plus the id for a member and "i:" plus the id for an
// invitation, so one comparison covers both the order and the kind.
QStringList keys(const QList<PermRow> &rows)
{
    QStringList out;
    for (const PermRow &r : rows)
        out.append(r.key);
    return out;
}

} // namespace

class TstMembersLogic : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Oneself by the server's flag or by the id; removal needs both rights and
    // never oneself; invitations follow canInvite alone.
    void rowsMarkSelfAndRights_data()
    {
        QTest::addColumn<std::optional<QString>>("meId");
        QTest::addColumn<bool>("canManage");
        QTest::addColumn<bool>("canInvite");
        QTest::addColumn<QList<bool>>("isMe");      // u1 (server isMe), u2, u3 (no canManage)
        QTest::addColumn<QList<bool>>("canDelete"); // u1, u2, u3, invitation
        // u1 is oneself by the server's flag and u2 by the id, so neither can be removed. u3 fails
        // on its own canManage, and only the invitation is left.
        QTest::newRow("id marks u2") << std::optional<QString>(QStringLiteral("u2")) << true << true
                                     << QList<bool>{true, true, false} << QList<bool>{false, false, false, true};
        // With no id u2 is just another member and becomes removable, while canInvite false closes
        // the invitation.
        QTest::newRow("no id") << std::optional<QString>() << true << false << QList<bool>{true, false, false}
                               << QList<bool>{false, true, false, false};
        // The reverse case: without the right to manage no member can be removed, but the
        // invitation still can.
        QTest::newRow("no manage") << std::optional<QString>() << false << true << QList<bool>{true, false, false}
                                   << QList<bool>{false, false, false, true};
    }
    void rowsMarkSelfAndRights()
    {
        QFETCH(std::optional<QString>, meId);
        QFETCH(bool, canManage);
        QFETCH(bool, canInvite);
        QFETCH(QList<bool>, isMe);
        QFETCH(QList<bool>, canDelete);
        MemberList m;
        // The third member has canManage false on its own record, apart from the page-wide right
        // passed to rowsOf.
        m.members = {member(QStringLiteral("u1"), true), member(QStringLiteral("u2")),
                     member(QStringLiteral("u3"), false, false)};
        m.invitations = {invitation(QStringLiteral("i1"), QStringLiteral("2024-05-01T10:00:00Z"))};
        const QList<PermRow> rows = rowsOf(m, meId, canManage, canInvite);
        // Members come first in the order given, then the invitations; the indexes used below
        // depend on it.
        QCOMPARE(keys(rows), QStringList({"m:u1", "m:u2", "m:u3", "i:i1"}));
        for (int i = 0; i < 3; ++i) {
            QCOMPARE(rows[i].isMe, isMe[i]);
            QCOMPARE(rows[i].canDelete, canDelete[i]);
            QCOMPARE(rows[i].at, std::optional<QString>(QStringLiteral("2024-01-02T10:00:00Z")));
        }
        // Outside the loop because an invitation has its own rule for removal and its own source
        // for the time.
        QCOMPARE(rows[3].canDelete, canDelete[3]);
        QVERIFY(rows[3].invite);
        QVERIFY(!rows[3].isMe);
    }

    // Newest first by createdAt, fractions counted, ties and unreadable ones in the
    // server's order, the unreadable last; the row shows the last sending.
    void invitationsNewestFirst()
    {
        MemberList m;
        // In UTC, tieA and tieB are both 10:00:00 and frac is 10:00:00.5, so frac leads and the
        // tie keeps the list's order. The date without a time is no readable instant, so it goes
        // behind the April one although its day is later, and stays ahead of junk as it was
        // listed.
        m.invitations = {invitation(QStringLiteral("bare"), QStringLiteral("2024-05-01")),
                         invitation(QStringLiteral("old"), QStringLiteral("2024-04-01T10:00:00Z")),
                         invitation(QStringLiteral("tieA"), QStringLiteral("2024-05-02T10:00:00Z")),
                         invitation(QStringLiteral("frac"), QStringLiteral("2024-05-02T12:00:00.5+02:00")),
                         invitation(QStringLiteral("tieB"), QStringLiteral("2024-05-02T12:00:00+02:00"),
                                    QStringLiteral("2024-06-01T09:00:00Z")),
                         invitation(QStringLiteral("junk"), QStringLiteral("later"))};
        const QList<PermRow> rows = rowsOf(m, std::nullopt, false, false);
        QCOMPARE(keys(rows), QStringList({"i:frac", "i:tieA", "i:tieB", "i:old", "i:bare", "i:junk"}));
        // Row 2 is tieB. It shows its sending in June, yet that later time did not move it ahead
        // of frac or tieA.
        QCOMPARE(rows[2].at, std::optional<QString>(QStringLiteral("2024-06-01T09:00:00Z")));
        QCOMPARE(rows[1].at, std::optional<QString>(QStringLiteral("2024-05-02T10:00:00Z")));
    }

    void instants_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<qint64>("seconds");
        QTest::addColumn<int>("nanos");
        const qint64 base = 1714558830; // 2024-05-01T10:20:30Z
        QTest::newRow("Z") << "2024-05-01T10:20:30Z" << true << base << 0;
        QTest::newRow("offset") << "2024-05-01T12:20:30+02:00" << true << base << 0;
        QTest::newRow("offset ms") << "2024-05-01T12:20:30.000+02:00" << true << base << 0;
        // Missing seconds count as 0, so the result is 30 seconds before base.
        QTest::newRow("no seconds") << "2024-05-01T10:20Z" << true << base - 30 << 0;
        QTest::newRow("lower t z") << "2024-05-01t10:20:30z" << true << base << 0;
        // A point with no digits after it is accepted as a zero fraction.
        QTest::newRow("dot only") << "2024-05-01T10:20:30.Z" << true << base << 0;
        QTest::newRow("nine digits") << "2024-05-01T10:20:30.123456789Z" << true << base << 123456789;
        // An offset may carry seconds. Being 30 seconds behind UTC puts the instant 30 seconds
        // after base.
        QTest::newRow("offset seconds") << "2024-05-01T10:20:30-00:00:30" << true << base + 30 << 0;
        // Without a zone the text names no single instant, so it is refused rather than taken as
        // local time.
        QTest::newRow("no zone") << "2024-05-01T10:20:30" << false << qint64(0) << 0;
        QTest::newRow("space") << "2024-05-01 10:20:30Z" << false << qint64(0) << 0;
        QTest::newRow("hour 24") << "2024-05-01T24:00:00Z" << false << qint64(0) << 0;
        // Leap seconds are not accepted; the row above refuses hour 24 in the same way.
        QTest::newRow("second 60") << "2024-05-01T10:20:60Z" << false << qint64(0) << 0;
        // Nine fraction digits are the limit. A tenth makes the whole text unreadable instead of
        // being cut off.
        QTest::newRow("ten digits") << "2024-05-01T10:20:30.1234567891Z" << false << qint64(0) << 0;
        QTest::newRow("offset 19") << "2024-05-01T10:20:30+19:00" << false << qint64(0) << 0;
        QTest::newRow("no colon") << "2024-05-01T10:20:30+0200" << false << qint64(0) << 0;
        QTest::newRow("trailing") << "2024-05-01T10:20:30Zx" << false << qint64(0) << 0;
        QTest::newRow("date only") << "2024-05-01" << false << qint64(0) << 0;
        QTest::newRow("bad day") << "2024-02-30T10:20:30Z" << false << qint64(0) << 0;
    }
    void instants()
    {
        QFETCH(QString, text);
        QFETCH(bool, ok);
        QFETCH(qint64, seconds);
        QFETCH(int, nanos);
        const auto got = isoInstant(text);
        QCOMPARE(got.has_value(), ok);
        // The zeros in the refused rows are fillers and are not compared.
        if (ok) {
            QCOMPARE(got->first, seconds);
            QCOMPARE(got->second, nanos);
        }
    }

    void shortDates()
    {
        QVERIFY(!shortDate(std::nullopt));
        // A date alone has no instant, so there is nothing to convert and no text comes back.
        QVERIFY(!shortDate(QStringLiteral("2024-03-05")));
        // The short date is in the machine's own zone. This instant is 22:30 UTC on 4 March, so
        // the day is the 4th or the 5th depending on where the test runs, and the expected text
        // has to be worked out rather than written down.
        const QDate d = QDateTime::fromSecsSinceEpoch(isoInstant(u"2024-03-05T00:30:00+02:00")->first).toLocalTime().date();
        QCOMPARE(shortDate(QStringLiteral("2024-03-05T00:30:00+02:00")),
                 std::optional<QString>(QStringLiteral("%1.%2.%3").arg(d.day()).arg(d.month()).arg(d.year())));
        // Day and month carry no leading zero: 5.3.2024, not 05.03.2024.
        QVERIFY(!shortDate(QStringLiteral("2024-03-05T00:30:00+02:00"))->contains(u"05"));
    }

    void statusTexts_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("chip");
        QTest::addColumn<int>("tone");
        // A tone of -1 stands for no chip: an active member has the word alone.
        QTest::newRow("active") << "active" << "אושר" << "" << -1;
        QTest::newRow("pending") << "pending" << "ממתין לאישור" << "ממתין לאישור" << int(PermChip::wait);
        QTest::newRow("expired") << "expired" << "פג תוקף" << "פג תוקף" << int(PermChip::crit);
        QTest::newRow("suspended") << "suspended" << "מושעה" << "מושעה" << int(PermChip::plain);
        // A status the page does not know is shown as the server sent it, without a chip.
        QTest::newRow("new word") << "frozen" << "frozen" << "" << -1;
    }
    void statusTexts()
    {
        QFETCH(QString, status);
        QFETCH(QString, word);
        QFETCH(QString, chip);
        QFETCH(int, tone);
        QCOMPARE(statusWord(status), word);
        const auto c = statusChip(status);
        QCOMPARE(c.has_value(), tone >= 0);
        if (c) {
            QCOMPARE(c->first, chip);
            QCOMPARE(int(c->second), tone);
        }
    }

    void avatars_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("letter");
        QTest::addColumn<QString>("hashed");
        // The letter is upper case, but the hash is taken over the trimmed name as typed. The name
        // is hashed here only because there is no address.
        QTest::newRow("trimmed name") << "  abc " << "" << "A" << "abc";
        // A name of nothing but white space counts as empty, so the address gives the letter too.
        QTest::newRow("blank name") << " \n" << "zoe@x.co" << "Z" << "zoe@x.co";
        QTest::newRow("both blank") << "" << "" << "?" << "";
        // The letter comes from the name while the colour comes from the address, so renaming a
        // member keeps the colour.
        QTest::newRow("hebrew") << "דנה" << "dana@x.co" << "ד" << "dana@x.co";
    }
    void avatars()
    {
        QFETCH(QString, name);
        QFETCH(QString, email);
        QFETCH(QString, letter);
        QFETCH(QString, hashed);
        // Works the hash out separately, 31 times the sum so far plus the next UTF-16 unit. For
        // "abc" that is 97, then 3105, then 96354, which leaves 2 when divided by 4.
        qint64 h = 0;
        for (const QChar u : hashed)
            h = h * 31 + u.unicode();
        const MemberAvatar a = avatarOf(name, email);
        QCOMPARE(a.letter, letter);
        // The double remainder keeps the colour in 0 to 3 for a negative hash as well. As 4
        // divides 2 to the 32nd, a hash wrapped to 32 bits gives the same colour as this 64-bit
        // one.
        QCOMPARE(a.color, int(((h % 4) + 4) % 4));
    }

    void roles()
    {
        QCOMPARE(ROLE_CHOICES.size(), 3);
        // The positions are checked along with the keys, so changing the order of the choices
        // fails here.
        QCOMPARE(ROLE_CHOICES[0].key, QStringLiteral("accountant"));
        QCOMPARE(ROLE_CHOICES[1].key, QStringLiteral("bookkeeper"));
        QCOMPARE(ROLE_CHOICES[1].shortText, ROLE_CHOICES[1].yes);
        QCOMPARE(ROLE_CHOICES[2].title, QStringLiteral("הרשאת שותפים"));
        // Owner is not among the choices, so looking it up gives nothing and callers must be ready
        // for that.
        QVERIFY(!roleChoice(QStringLiteral("owner")));
        QCOMPARE(roleChoice(QStringLiteral("partner"))->no, QStringLiteral("ללא גישה לחיוב, להגדרות החשבון ולבנקאות פתוחה"));
    }
};

PELVO_TEST_APPLESS_MAIN(TstMembersLogic)
#include "tst_memberslogic.moc"
