// Account-security operations: trusted devices, e-mail address, Google link,
// phone for codes, password.

#include "core/data/api/ApiTestSupport.h"
#include "tests/TestMain.h"

#include "Core/data/DeviceTrust.h"
#include "Core/data/api/AccountApi.h"
#include "Core/data/api/AccountRecords.h"

using namespace ApiTest;

// Only lastUsedAt goes through the optional form, so it reads as quoted text or none, while the
// other texts stand bare. A record with nothing but an id therefore leaves bare gaps: "d2 false
// none " has two empty texts between its spaces and an empty until after the last one.
static QString show(const TrustedDevice &d)
{
    return d.id + u' ' + show(d.current) + u' ' + d.userAgent + u' ' + d.createdAt + u' ' + show(d.lastUsedAt)
           + u' ' + d.until;
}
static QString show(const EmailChanged &e)
{
    // Stays "none" unless the record holds an unlinked account, which keeps an absent account
    // apart from one whose fields are empty: the latter reads "unlinked= needsPassword=false".
    QString unlinked = QStringLiteral("none");
    if (e.googleUnlinked)
        unlinked = e.googleUnlinked->email + u" needsPassword=" + show(e.googleUnlinked->needsPassword);
    return show(e.email) + u" unlinked=" + unlinked;
}
// sentTo is quoted so that an empty one still shows, as in "\"\" via sms".
static QString show(const PhoneSent &p)
{
    return show(p.sentTo) + u" via " + p.via;
}

namespace {

// Each lambda's parameter type picks the client that clientFor hands it, so it must be spelled
// out: a generic lambda has no single call operator to deduce it from. A row with two answers
// makes its call three times, the last one meeting the added refusal, and must send the same
// request each time. Rows are looked up by index in a table built anew, so their order must not
// vary between calls.
QList<Endpoint> accountTable()
{
    // The answers include malformed ones, to fix what the client makes of them. In the device list
    // the bare 5 is skipped, and a missing current reads as false. A revoked count of 2.7 gives 2,
    // "3" gives 3 and "x" gives 0. An empty or missing via becomes sms. Confirmation codes keep
    // ASCII digits only, so full-width １２ followed by 3-4 sends 34, whereas the password code goes
    // out untouched, spaces included.
    return {
        {"trusted devices", shown([](AccountApi &a) { return a.trustedDevices(); }),
         Sent::none("GET", "/api/auth/trusted"),
         {{json(R"({"devices":[{"id":"d1","current":true,"userAgent":"Pelvo/1","createdAt":"2024-01-01",)"
                R"("lastUsedAt":"2024-02-01","until":"2024-03-01"},5,{"id":"d2","lastUsedAt":null}]})"),
           "[d1 true Pelvo/1 2024-01-01 \"2024-02-01\" 2024-03-01, d2 false   none ]"},
          {json("{}"), "[]"}}},
        {"forget a device", shown([](AccountApi &a) { return a.forgetDevice("d/1 x"); }),
         Sent::none("POST", "/api/auth/trusted/d%2F1%20x/forget"), {{json("{}"), "done"}}},
        {"change e-mail", shown([](AccountApi &a) { return a.changeEmail(" New@X.co "); }),
         Sent::json("POST", "/api/account/email", R"({"email":" New@X.co "})"),
         {{json(R"({"sentTo":"new@x.co"})"), "\"new@x.co\""}, {json("{}"), "\"\""}}},
        {"confirm e-mail, digits kept", shown([](AccountApi &a) { return a.confirmEmailChange(" 12-34 5\n"); }),
         Sent::json("POST", "/api/account/email/confirm", R"({"code":"12345"})"),
         {{json(R"({"email":"new@x.co","googleUnlinked":{"email":"g@gmail.com","needsPassword":true}})"),
           "\"new@x.co\" unlinked=g@gmail.com needsPassword=true"},
          {json(R"({"googleUnlinked":"yes"})"), "\"\" unlinked=none"},
          {json(R"({"googleUnlinked":{}})"), "\"\" unlinked= needsPassword=false"}}},
        {"confirm e-mail, other digits dropped",
         shown([](AccountApi &a) { return a.confirmEmailChange(QStringLiteral("١٢٣٤")); }),
         Sent::json("POST", "/api/account/email/confirm", R"({"code":""})"), {{json("{}"), "\"\" unlinked=none"}}},
        {"google link", shown([](AccountApi &a) { return a.googleLinkExchange("c", "v"); }),
         Sent::json("POST", "/api/account/google/exchange", R"({"code":"c","verifier":"v"})"),
         {{json(R"({"google":{"email":"g@gmail.com"}})"), "\"g@gmail.com\""},
          {json(R"({"email":"top@level"})"), "\"\""}}},
        {"enrol a phone", shown([](AccountApi &a) { return a.smsEnroll("+972 50", "whatsapp"); }),
         Sent::json("POST", "/api/mfa/sms", R"({"phone":"+972 50","via":"whatsapp"})"),
         {{json(R"({"sentTo":"***67","via":"whatsapp"})"), "\"***67\" via whatsapp"},
          {json(R"({"via":""})"), "\"\" via sms"},
          {json("{}"), "\"\" via sms"}}},
        {"confirm a phone", shown([](AccountApi &a) { return a.smsConfirm(QStringLiteral("１２ 3-4")); }),
         Sent::json("POST", "/api/mfa/sms/confirm", R"({"code":"34"})"),
         {{json(R"({"phone":"0501234567"})"), "\"0501234567\""}, {json("{}"), "\"\""}}},
        {"change password", shown([](AccountApi &a) { return a.changePassword(" old ", "n\"ew"); }),
         Sent::json("POST", "/api/auth/password", R"({"current":" old ","new":"n\"ew"})"),
         {{json(R"({"revoked":2.7})"), "2"}, {json(R"({"revoked":"3"})"), "3"}, {json(R"({"revoked":"x"})"), "0"},
          {json("{}"), "0"}}},
        {"send password code", shown([](AccountApi &a) { return a.sendPasswordCode(); }),
         Sent::none("POST", "/api/auth/password/code"), {{json(R"({"sentTo":"d***@x"})"), "\"d***@x\""}}},
        {"check password code", shown([](AccountApi &a) { return a.checkPasswordCode(" 12 "); }),
         Sent::json("POST", "/api/auth/password/code/check", R"({"code":" 12 "})"), {{json("{}"), "done"}}},
        {"change password by code", shown([](AccountApi &a) { return a.changePasswordByCode("12", "new"); }),
         Sent::json("POST", "/api/auth/password", R"({"code":"12","new":"new"})"),
         {{json(R"({"revoked":1})"), "1"}}},
    };
}

} // namespace

class TestApiAccount : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this slot once before the others, so the defaults are replaced before a client
    // is built.
    void initTestCase() { useMemoryDefaults(); }
    API_ENDPOINT_TABLE(endpoints, accountTable)
    void forgettingFollowsThePath();
};

// A device forgotten under "/api/auth/" drops every remembered answer; an e-mail
// change under "/api/account/" only the account's.
void TestApiAccount::forgettingFollowsThePath()
{
    Fixture f;
    QVERIFY(f.start());
    f.server.on("POST", "/api/account/email", json("{}"));
    f.server.on("POST", "/api/auth/trusted/d1/forget", json("{}"));
    // Both answers must be remembered before the first write, or the checks that they are gone
    // would prove nothing.
    QVERIFY(f.remember("/api/account/profile", "{}"));
    QVERIFY(f.remember("/api/me", "{}"));

    // The empty address, shown as two quotes, comes from the reply {} and shows that the call
    // succeeded; a failure would read "error" or similar.
    QCOMPARE(outcome(shown([](AccountApi &a) { return a.changeEmail("x@y"); }), *f.api), QStringLiteral("\"\""));
    QVERIFY(!f.remembered("/api/account/profile"));
    // Also the starting point of the next step: the entry is still there just before the device is
    // forgotten.
    QVERIFY(f.remembered("/api/me"));

    QCOMPARE(outcome(shown([](AccountApi &a) { return a.forgetDevice("d1"); }), *f.api), QStringLiteral("done"));
    QVERIFY(!f.remembered("/api/me"));
}

// The Q_OBJECT class is defined in this source file, so moc's output is included after it.
PELVO_TEST_GUILESS_MAIN(TestApiAccount)
#include "tst_api_account.moc"
