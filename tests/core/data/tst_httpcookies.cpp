// Cookies: reading "Set-Cookie", the two slots, the "Cookie" header, and the rule
// that keeps both secrets to the server that set them.

#include "core/data/HttpTestSupport.h"
#include "tests/TestMain.h"

#include "Core/data/ApiCore.h"
#include "Core/LocalDate.h"
#include "Core/data/Cookies.h"
#include "Core/data/api/AccountApi.h"

#include <QHostAddress>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

using Pieces = QStringList;
using Parsed = std::optional<Cookies::Parsed>;
// Lets a table column hold the result of a parse, which has three forms: empty when the text is no
// cookie and is ignored, a name without a stored pair when the cookie is to be deleted, and a name
// with a stored pair when it is to be kept.
Q_DECLARE_METATYPE(Parsed)

namespace {

// The stored text is the whole pair, "sid=abc", not the value alone, because that is what later
// goes into the "Cookie" header.
Parsed set(const QString &name, const QString &stored)
{
    return Cookies::Parsed{name, stored};
}

// A deletion still carries the name, which is needed to find the slot it empties.
Parsed deleted(const QString &name)
{
    return Cookies::Parsed{name, std::nullopt};
}

} // namespace

// The slots up to origin() call the functions of Cookies directly. The later ones send real
// requests to a scripted server on this machine and look at the store, at the secrets behind it,
// and at the headers the server received.
class TestHttpCookies : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void split_data();
    void split();
    void parse_data();
    void parse();
    void header();
    void secureTransport_data();
    void secureTransport();
    void origin();

    void noSetCookieChangesNothing();
    void severalSetCookieLines();
    void oneValueWithTwoCookies();
    void deletions();
    void changedSessionForgetsCachesFirst();
    void sameSessionKeepsCaches();
    void endedSessionTakesNoLateCookie();
    void publicReadIgnoresCookies();
    void cookiesStayWithTheirServer();
    void cookiesNeverInTheClear();
    void cookiesWithoutOriginAreAdopted();
    void sessionSlotTakesItsName_data();
    void sessionSlotTakesItsName();
    void signInCallsFillTheSession();
    void buildNamesTheSessionCookie();
};

// Several cookies may stand in one header value with commas between them, while a date in Expires
// holds a comma as well. The rows fix which commas separate cookies.
void TestHttpCookies::split_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<Pieces>("pieces");

    QTest::newRow("one") << "sid=abc; Path=/" << Pieces{"sid=abc; Path=/"};
    // A comma separates where a name followed directly by "=" comes next. After "Wed," comes "21",
    // which is ended by a space and not by "=", so the date stays whole; after "HttpOnly," comes
    // "dev_trust=", so the value is cut there.
    QTest::newRow("expires comma stays")
        << "sid=abc; Expires=Wed, 21 Oct 2026 07:28:00 GMT; HttpOnly, dev_trust=xyz; Max-Age=60"
        << Pieces{"sid=abc; Expires=Wed, 21 Oct 2026 07:28:00 GMT; HttpOnly", "dev_trust=xyz; Max-Age=60"};
    // The blank after the comma is optional, and a tab serves as well as a space.
    QTest::newRow("no space after comma") << "a=1,b=2" << Pieces{"a=1", "b=2"};
    QTest::newRow("tab before name") << "a=1,\tb=2" << Pieces{"a=1", "b=2"};
    // In this row and the four after it, what follows the comma is not a name with its "=": the
    // word ends the text, or a semicolon or space comes before the "=", or there is no name at
    // all. The value stays in one piece, comma included.
    QTest::newRow("comma then word") << "a=1, b" << Pieces{"a=1, b"};
    QTest::newRow("comma then semicolon") << "a=1, b;c=2" << Pieces{"a=1, b;c=2"};
    QTest::newRow("comma then space name") << "a=1, b c=2" << Pieces{"a=1, b c=2"};
    QTest::newRow("comma at end") << "a=1," << Pieces{"a=1,"};
    QTest::newRow("comma then equals") << "a=1,=2" << Pieces{"a=1,=2"};
    // The cut leaves an empty piece before the comma, which is dropped, so a caller gets no empty
    // cookie to parse.
    QTest::newRow("empty pieces dropped") << " , a=1" << Pieces{"a=1"};
    QTest::newRow("only blanks") << "  " << Pieces{};
    QTest::newRow("trimmed") << "  a=1 ,  b=2  " << Pieces{"a=1", "b=2"};
    // The combining accent joins the comma when shown, but they are two separate characters. The
    // text after the comma does not begin like a cookie name, so nothing is cut.
    QTest::newRow("combining mark on comma") << QString("a=1,\u0301b=2") << Pieces{QString("a=1,\u0301b=2")};
}

void TestHttpCookies::split()
{
    QFETCH(QString, value);
    QFETCH(Pieces, pieces);
    QCOMPARE(Cookies::splitSetCookie(value), pieces);
}

// An expected value made by set() means keep, one made by deleted() means empty the slot, and an
// empty Parsed() means that the text is to be ignored. The last two must not be confused: a text
// that cannot be read must not sign the user out.
void TestHttpCookies::parse_data()
{
    QTest::addColumn<QString>("cookie");
    QTest::addColumn<Parsed>("expected");

    QTest::newRow("plain") << "sid=abc" << set("sid", "sid=abc");
    QTest::newRow("attributes dropped") << " sid=abc ; Path=/; Secure; HttpOnly" << set("sid", "sid=abc");
    // The first "=" ends the name and later ones belong to the value. Tokens in base64 often end
    // in "=", so cutting at the last one would damage them.
    QTest::newRow("equals in value") << "sid=a=b==; Path=/" << set("sid", "sid=a=b==");
    // An empty value counts as a deletion by itself, with no Max-Age or Expires beside it.
    QTest::newRow("empty value deletes") << "sid=; Path=/" << deleted("sid");
    QTest::newRow("max-age zero") << "sid=abc; Max-Age=0" << deleted("sid");
    QTest::newRow("max-age negative") << "sid=abc; max-age=-1" << deleted("sid");
    // A value led by anything but a digit or "-" is ignored (RFC 6265 5.2.2).
    QTest::newRow("max-age explicit plus zero ignored") << "sid=abc; MAX-AGE=+0" << set("sid", "sid=abc");
    // The ignored "+60" must not count as a Max-Age at all. If it did, it would win over Expires
    // and keep the cookie; as it is, the date of 1970 decides.
    QTest::newRow("max-age plus ignored, expires past") << "sid=abc; Max-Age=+60; Expires=Thu, 01 Jan 1970 00:00:00 GMT"
                                                        << deleted("sid");
    // A minus needs at least one digit after it, and the fraction in the next row is not read as
    // 0. Either one taken for zero would delete a good cookie.
    QTest::newRow("max-age of a minus alone") << "sid=abc; Max-Age=-" << set("sid", "sid=abc");
    QTest::newRow("max-age with a fraction") << "sid=abc; Max-Age=0.5" << set("sid", "sid=abc");
    QTest::newRow("max-age positive") << "sid=abc; Max-Age=3600" << set("sid", "sid=abc");
    QTest::newRow("max-age not a number") << "sid=abc; Max-Age=soon" << set("sid", "sid=abc");
    QTest::newRow("max-age empty") << "sid=abc; Max-Age=" << set("sid", "sid=abc");
    // Any number of digits is a number of seconds: a long negative one deletes.
    QTest::newRow("max-age long negative") << "sid=abc; Max-Age=-99999999999" << deleted("sid");
    QTest::newRow("max-age long zero") << "sid=abc; Max-Age=000000000000000000000" << deleted("sid");
    // This number is larger than a 64-bit integer can hold. It must still read as positive; a
    // conversion that fails or wraps round would turn a long life into a deletion.
    QTest::newRow("max-age long positive") << "sid=abc; Max-Age=999999999999999999999" << set("sid", "sid=abc");
    QTest::newRow("max-age with space") << "sid=abc; Max-Age=- 1" << set("sid", "sid=abc");
    // The last readable Max-Age counts (RFC 6265 5.3).
    QTest::newRow("last max-age counts, deleting") << "sid=abc; Max-Age=5; Max-Age=0" << deleted("sid");
    QTest::newRow("last max-age counts, keeping") << "sid=abc; Max-Age=0; Max-Age=60" << set("sid", "sid=abc");
    QTest::newRow("last readable max-age counts") << "sid=abc; Max-Age=0; Max-Age=soon" << deleted("sid");
    // White space around a name, a value or an attribute's "=" is trimmed (RFC 6265 5.2).
    QTest::newRow("max-age, space after the equals") << "sid=abc; Max-Age= 0" << deleted("sid");
    QTest::newRow("max-age, spaces around the equals") << "sid=abc; Max-Age = 0 " << deleted("sid");
    QTest::newRow("max-age, tab before the number") << "sid=abc; Max-Age=\t-1" << deleted("sid");
    // The stored pair is put together from the trimmed name and value, so the blanks do not reach
    // the "Cookie" header.
    QTest::newRow("value after spaces") << "foo=  bar" << set("foo", "foo=bar");
    QTest::newRow("name before a space") << "a =bar" << set("a", "a=bar");
    QTest::newRow("tabs around name and value") << "\tsid\t=\tabc\t; Path=/" << set("sid", "sid=abc");
    QTest::newRow("value of spaces deletes") << "sid=   ; Path=/" << deleted("sid");

    // Expires, against the instant parse() pins (15 June 2026, 12:00:00 UTC).
    QTest::newRow("expires in the past deletes") << "sid=abc; Expires=Thu, 01 Jan 1970 00:00:00 GMT" << deleted("sid");
    QTest::newRow("expires a second ago") << "sid=abc; Expires=Mon, 15 Jun 2026 11:59:59 GMT" << deleted("sid");
    // The end instant itself is already too late: the cookie is kept when Expires lies after now,
    // not when it equals it. The rows one second before and one second after enclose the limit.
    QTest::newRow("expires now") << "sid=abc; Expires=Mon, 15 Jun 2026 12:00:00 GMT" << deleted("sid");
    QTest::newRow("expires in a second") << "sid=abc; Expires=Mon, 15 Jun 2026 12:00:01 GMT" << set("sid", "sid=abc");
    QTest::newRow("expires later") << "sid=abc; Path=/; expires=Wed, 21 Oct 2026 07:28:00 GMT; HttpOnly"
                                   << set("sid", "sid=abc");
    QTest::newRow("expires, old dashed form") << "sid=abc; Expires=Thursday, 01-Jan-70 00:00:00 GMT"
                                              << deleted("sid");
    // Two-digit years from 70 to 99 belong to the 1900s and those from 00 to 69 to the 2000s. So
    // 70 above is 1970 and deletes, while 69 is 2069 and keeps.
    QTest::newRow("expires, two-digit year after 2000") << "sid=abc; Expires=Sun, 01-Jan-69 00:00:00 GMT"
                                                        << set("sid", "sid=abc");
    // In this form the time stands before the year, there is no zone, and the day is padded with a
    // space, so the parts cannot be read from fixed places.
    QTest::newRow("expires, asctime form") << "sid=abc; Expires=Thu Jan  1 00:00:00 1970" << deleted("sid");
    // A date without a time of day is not readable, and an unreadable Expires is ignored as if it
    // were absent. The cookie is kept although the day named is long past.
    QTest::newRow("expires without a time") << "sid=abc; Expires=Thu, 01 Jan 1970" << set("sid", "sid=abc");
    QTest::newRow("expires not a date") << "sid=abc; Expires=yesterday" << set("sid", "sid=abc");
    QTest::newRow("expires empty") << "sid=abc; Expires=" << set("sid", "sid=abc");
    // A day that does not exist makes the date unreadable. Rolling it over to 2 March 2026 would
    // put it before the pinned June instant and delete the cookie by mistake.
    QTest::newRow("expires on 30 February") << "sid=abc; Expires=Mon, 30 Feb 2026 00:00:00 GMT" << set("sid", "sid=abc");
    // Hours end at 23. Reading 24:00 as the next midnight would still give a date in 1970 and
    // delete the cookie.
    QTest::newRow("expires at hour 24") << "sid=abc; Expires=Thu, 01 Jan 1970 24:00:00 GMT" << set("sid", "sid=abc");
    QTest::newRow("expires before 1601") << "sid=abc; Expires=Mon, 01 Jan 1600 00:00:00 GMT" << set("sid", "sid=abc");
    QTest::newRow("expires, day of three digits") << "sid=abc; Expires=Thu, 001 Jan 1970 00:00:00 GMT"
                                                  << set("sid", "sid=abc");
    // Of three Expires the third cannot be read, so the second is the last that counts, and its
    // date of 1970 deletes although the first lies in the future.
    QTest::newRow("last readable expires counts") << "sid=abc; Expires=Wed, 21 Oct 2026 07:28:00 GMT; "
                                                     "Expires=Thu, 01 Jan 1970 00:00:00 GMT; Expires=soon"
                                                  << deleted("sid");
    QTest::newRow("later expires counts") << "sid=abc; Expires=Thu, 01 Jan 1970 00:00:00 GMT; "
                                             "Expires=Wed, 21 Oct 2026 07:28:00 GMT"
                                          << set("sid", "sid=abc");
    // Max-Age decides over Expires wherever it stands: here it comes first and keeps, in the next
    // row it comes last and deletes.
    QTest::newRow("max-age wins over a past expires") << "sid=abc; Max-Age=3600; Expires=Thu, 01 Jan 1970 00:00:00 GMT"
                                                      << set("sid", "sid=abc");
    QTest::newRow("max-age wins over a later expires") << "sid=abc; Expires=Wed, 21 Oct 2026 07:28:00 GMT; Max-Age=0"
                                                       << deleted("sid");
    QTest::newRow("unreadable max-age leaves expires") << "sid=abc; Max-Age=soon; Expires=Thu, 01 Jan 1970 00:00:00 GMT"
                                                       << deleted("sid");
    // The number of seconds does not fit in 32 bits and comes to about three thousand years. Cut
    // to a smaller type or added with overflow, it could land in the past.
    QTest::newRow("long max-age wins over a past expires")
        << "sid=abc; Max-Age=99999999999; Expires=Thu, 01 Jan 1970 00:00:00 GMT" << set("sid", "sid=abc");
    // No name, no "=", or no text at all gives no result, which is neither a cookie to keep nor a
    // deletion.
    QTest::newRow("empty name") << "=abc" << Parsed();
    QTest::newRow("no equals") << "abc; Path=/" << Parsed();
    QTest::newRow("nothing") << "" << Parsed();
    QTest::newRow("trust") << "dev_trust=1" << set("dev_trust", "dev_trust=1");
    // Quotes round the whole value are part of it and are stored and sent back as they came. A
    // quote inside a value, tested below, is refused.
    QTest::newRow("quoted value") << "sid=\"abc\"" << set("sid", "sid=\"abc\"");
    QTest::newRow("every cookie octet") << "sid=!#$%&'()*+-./:<=>?@[]^_`{|}~" << set("sid", "sid=!#$%&'()*+-./:<=>?@[]^_`{|}~");

    // Outside the cookie grammar: never stored, never sent back, and no deletion.
    QTest::newRow("NUL in value") << QString::fromLatin1("sid=ab\0c", 8) << Parsed();
    QTest::newRow("CR in value") << "sid=ab\rc" << Parsed();
    // A line break kept in a value would start a new header line once the pair is sent in
    // "Cookie", so the whole pair is refused and not just shortened.
    QTest::newRow("LF in value") << "sid=ab\nSet: x" << Parsed();
    QTest::newRow("tab in value") << "sid=ab\tc" << Parsed();
    QTest::newRow("DEL in value") << "sid=ab\x7f" << Parsed();
    QTest::newRow("control in name") << "s\x01id=abc" << Parsed();
    QTest::newRow("space in name") << "s id=abc" << Parsed();
    QTest::newRow("separator in name") << "s/id=abc" << Parsed();
    QTest::newRow("space in value") << "sid=a bc" << Parsed();
    QTest::newRow("backslash in value") << "sid=a\\bc" << Parsed();
    QTest::newRow("quote inside value") << "sid=a\"bc" << Parsed();
    QTest::newRow("non-ASCII value") << QString::fromUtf8("sid=שלום") << Parsed();
    // The pair is checked before the attributes get their say: with a bad value, Max-Age=0 does
    // not delete the cookie held.
    QTest::newRow("bad deletion") << "sid=\x01; Max-Age=0" << Parsed();
}

void TestHttpCookies::parse()
{
    QFETCH(QString, cookie);
    QFETCH(Parsed, expected);
    pinCurrentInstant(QDateTime(QDate(2026, 6, 15), QTime(12, 0), Qt::UTC));
    const Parsed parsed = Cookies::parseSetCookie(cookie);
    // The clock is released before the comparison, because a failing QCOMPARE returns from the
    // function at once and would leave the instant pinned for the tests that follow.
    pinCurrentInstant(std::nullopt);
    QCOMPARE(parsed, expected);
}

void TestHttpCookies::header()
{
    using Cookies::cookieHeader;
    // The session's pair comes first, then the trust pair, joined by a semicolon and a space. With
    // one slot empty the other goes alone, and with both empty there is no header, not an empty
    // one.
    QCOMPARE(cookieHeader(QString("s=1"), QString("t_trust=2")), std::optional<QString>("s=1; t_trust=2"));
    QCOMPARE(cookieHeader(std::nullopt, QString("t_trust=2")), std::optional<QString>("t_trust=2"));
    QCOMPARE(cookieHeader(QString("s=1"), std::nullopt), std::optional<QString>("s=1"));
    QCOMPARE(cookieHeader(std::nullopt, std::nullopt), std::nullopt);
    // A pair kept by an earlier version that is no cookie is never sent.
    QCOMPARE(cookieHeader(QString("s=1\r\nX-Evil: 1"), QString("t_trust=2")), std::optional<QString>("t_trust=2"));
    // Each pair is judged by itself: the bad trust pair is left out and the session still goes.
    QCOMPARE(cookieHeader(QString("s=1"), QString("t_trust=\x01")), std::optional<QString>("s=1"));
    QCOMPARE(cookieHeader(QString("noequals"), std::nullopt), std::nullopt);
    QVERIFY(Cookies::isTrustName(u"device_trust"));
    // The ending "_trust" is compared with case and must stand at the end of the name.
    QVERIFY(!Cookies::isTrustName(u"device_TRUST"));
    QVERIFY(!Cookies::isTrustName(u"trust_device"));
}

// "secure" here means that cookies may travel to this address: over https to any host, or over
// plain http as long as the host is this machine.
void TestHttpCookies::secureTransport_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("secure");
    QTest::newRow("https") << "https://app.example.com/api" << true;
    QTest::newRow("HTTPS") << "HTTPS://app.example.com" << true;
    QTest::newRow("http") << "http://app.example.com" << false;
    QTest::newRow("http loopback") << "http://127.0.0.1:8080" << true;
    QTest::newRow("http loopback range") << "http://127.4.5.6" << true;
    QTest::newRow("http ipv6 loopback") << "http://[::1]:99" << true;
    QTest::newRow("http localhost") << "http://LocalHost:3000" << true;
    // A private address is still another machine reached over a network, so plain http to it does
    // not count.
    QTest::newRow("http private network") << "http://192.168.1.10" << false;
    // This host and the next one begin like local ones but are ordinary names that DNS may point
    // anywhere. The host has to be judged as a whole, not by how it starts.
    QTest::newRow("http localhost lookalike") << "http://localhost.example.com" << false;
    QTest::newRow("http 127 name") << "http://127.0.0.1.example.com" << false;
}

void TestHttpCookies::secureTransport()
{
    QFETCH(QString, url);
    QFETCH(bool, secure);
    QCOMPARE(Cookies::secureTransport(QUrl(url)), secure);
}

// An origin is scheme, host and port, with the first two in lower case and the port written out
// even when the URL leaves it to the default. The path plays no part, so two origins can be
// compared as plain text.
void TestHttpCookies::origin()
{
    QCOMPARE(Cookies::originOf(QUrl("https://App.Example.com/api/x")), "https://app.example.com:443");
    QCOMPARE(Cookies::originOf(QUrl("HTTP://127.0.0.1:8080/")), "http://127.0.0.1:8080");
    QCOMPARE(Cookies::originOf(QUrl("http://[::1]/")), "http://[::1]:80");
    // Without the default port filled in, adding ":443" to the address in the settings would look
    // like another server and cost the user the session.
    QCOMPARE(Cookies::originOf(QUrl("https://a.com:443")), Cookies::originOf(QUrl("https://a.com")));
}

// An answer with no "Set-Cookie" says nothing about the cookies, which is different from deleting
// them: both slots keep their pairs, and the cached answer stays.
void TestHttpCookies::noSetCookieChangesNothing()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.store->setCookie(QString("sid=1"));
    f.store->setTrustCookie(QString("d_trust=1"));
    f.server.on("GET", "/api/x", ScriptedReply::json(200, "{}"));
    Async::waitFor(f.http->get("/api/x"));
    Async::waitFor(f.http->get("/api/x"));
    QCOMPARE(f.store->cookie(), std::optional<QString>("sid=1"));
    QCOMPARE(f.store->trustCookie(), std::optional<QString>("d_trust=1"));
    QCOMPARE(f.http->cache().paths(), QStringList{"/api/x"});
}

void TestHttpCookies::severalSetCookieLines()
{
    HttpFixture f;
    QVERIFY(f.start());
    // Four lines in one answer: the first fills the session slot, the second goes to the trust
    // slot by the ending of its name, and the last two lack an "=" or a name and are skipped
    // without harming the others.
    f.server.on("POST", "/api/auth/login",
                ScriptedReply::json(200, R"({"ok":true})")
                    .setCookie("sid=abc; Path=/; HttpOnly; Expires=Wed, 21 Oct 2099 07:28:00 GMT")
                    .setCookie("pelvo_trust=xyz; Max-Age=2592000; Secure")
                    .setCookie("ignored; Path=/")
                    .setCookie("=nameless"));
    f.server.on("GET", "/api/me", ScriptedReply::json(200, "{}"));
    Async::waitFor(f.http->post(TestWrite::post, "/api/auth/login", obj({{"login", "a"}})));
    QCOMPARE(f.store->cookie(), std::optional<QString>("sid=abc"));
    QCOMPARE(f.store->trustCookie(), std::optional<QString>("pelvo_trust=xyz"));
    // The store writes each slot through to the secrets under its own key, so both cookies can
    // outlive the program's run. What is kept is the bare pair, without Path, Expires and the
    // rest.
    QCOMPARE(f.secrets->get("session"), std::optional<QString>("sid=abc"));
    QCOMPARE(f.secrets->get("trust_cookie"), std::optional<QString>("pelvo_trust=xyz"));

    Async::waitFor(f.http->get("/api/me"));
    QCOMPARE(f.server.lastRequest().header("Cookie"), QByteArray("sid=abc; pelvo_trust=xyz"));
}

void TestHttpCookies::oneValueWithTwoCookies()
{
    HttpFixture f;
    QVERIFY(f.start());
    // One header line holding two cookies, the first with a comma in its date;
    // later cookies of the same answer win in their slot.
    f.server.on("GET", "/api/me",
                ScriptedReply::json(200, "{}")
                    .header("set-cookie", "sid=one; Expires=Wed, 21 Oct 2026 07:28:00 GMT, x_trust=t1")
                    .header("SET-COOKIE", "SID_TRUST=upper, sid=two"));
    Async::waitFor(f.http->get("/api/me"));
    // "SID_TRUST" does not end with "_trust" exactly, nor is it the session's
    // name: it goes nowhere; the later "sid=two" wins over "sid=one".
    QCOMPARE(f.store->cookie(), std::optional<QString>("sid=two"));
    // The answer holds four cookies in two header lines: sid=one, x_trust=t1, SID_TRUST=upper and
    // sid=two. The trust slot keeps t1 since nothing after it fits there. The two lines differ in
    // the case of the header's name, which has no meaning in HTTP.
    QCOMPARE(f.store->trustCookie(), std::optional<QString>("x_trust=t1"));
}

void TestHttpCookies::deletions()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.store->setCookie(QString("sid=1"));
    f.store->setTrustCookie(QString("d_trust=1"));
    // Each read takes the next queued answer. The first replaces the session, its unreadable
    // Max-Age being ignored; the second deletes both cookies in the two possible ways, by an empty
    // value and by Max-Age=0.
    f.server.queue("GET", "/api/x",
                   {ScriptedReply::json(200, "{}").setCookie("sid=2; Max-Age=soon"),
                    ScriptedReply::json(200, "{}").setCookie("sid=; Path=/").setCookie("d_trust=gone; Max-Age=0")});
    Async::waitFor(f.http->get("/api/x"));
    QCOMPARE(f.store->cookie(), std::optional<QString>("sid=2"));
    Async::waitFor(f.http->get("/api/x"));
    QCOMPARE(f.store->cookie(), std::nullopt);
    QCOMPARE(f.store->trustCookie(), std::nullopt);
    // The secrets must be emptied along with the store, or the deleted cookies would be there
    // again when the store is next filled from them.
    QCOMPARE(f.secrets->get("session"), std::nullopt);
    QCOMPARE(f.secrets->get("trust_cookie"), std::nullopt);

    // A session cookie that the server expires by date goes too, as in a browser.
    f.server.queue("GET", "/api/x",
                   {ScriptedReply::json(200, "{}").setCookie("sid=3"),
                    ScriptedReply::json(200, "{}").setCookie("sid=gone; Expires=Thu, 01 Jan 1970 00:00:00 GMT")});
    Async::waitFor(f.http->get("/api/x"));
    QCOMPARE(f.store->cookie(), std::optional<QString>("sid=3"));
    Async::waitFor(f.http->get("/api/x"));
    QCOMPARE(f.store->cookie(), std::nullopt);
    QCOMPARE(f.secrets->get("session"), std::nullopt);
}

void TestHttpCookies::changedSessionForgetsCachesFirst()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.store->setCookie(QString("sid=old"));
    f.server.on("GET", "/api/items", ScriptedReply::json(200, "{}"));
    // This read is held open across the change of session, so that its answer arrives when the
    // session it was asked under is gone.
    f.server.on("GET", "/api/slow", ScriptedReply::never());
    f.server.on("POST", "/api/auth/switch", ScriptedReply::json(200, "{}").setCookie("sid=new"));
    Async::waitFor(f.http->get("/api/items"));
    Task<JObj> slow = f.http->get("/api/slow");
    // Both reads are at the server now, which makes the slow one request number 1; respond(1)
    // below relies on that place.
    QVERIFY(f.server.waitForRequests(2));
    const qint64 gen = f.http->cache().generation();

    // A write under "/api/auth" empties the cache by its path alone. The rise of the generation,
    // checked below, is what shows that the change of the session cookie did its own forgetting.
    Async::waitFor(f.http->post(TestWrite::post, "/api/auth/switch"));
    QCOMPARE(f.store->cookie(), std::optional<QString>("sid=new"));
    QVERIFY(f.http->cache().paths().isEmpty());
    QVERIFY(!f.http->cache().isInflight("/api/slow"));
    // The slow read carries the older generation, so its late answer is refused by the cache. The
    // in-flight entry had to go as well, or a read of the new session could join it and get the
    // old session's data.
    QVERIFY(f.http->cache().generation() > gen);

    // The read of the old session still answers its caller but is not kept.
    QVERIFY(f.server.respond(1, ScriptedReply::json(200, "{}")));
    Async::waitFor(std::move(slow));
    QVERIFY(f.http->cache().paths().isEmpty());
}

// A write sent before the sign-out answers after it, setting the session cookie
// again: the ended session stays ended, and the next one's cookies are taken.
void TestHttpCookies::endedSessionTakesNoLateCookie()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.store->setCookie(QString("sid=old"));
    f.store->setTrustCookie(QString("d_trust=1"));
    f.server.on("POST", "/api/slow", ScriptedReply::never());
    f.server.on("POST", "/api/auth/login", ScriptedReply::json(200, "{}").setCookie("sid=new"));
    Task<JObj> slow = f.http->post(TestWrite::post, "/api/slow");
    QVERIFY(f.server.waitForRequests(1));
    // The session is ended first and the slot cleared after it. From here on, answers to requests
    // sent earlier may not fill the slots.
    f.http->endSession();
    f.store->setCookie(std::nullopt);
    QVERIFY(f.server.respond(0, ScriptedReply::json(200, "{}").setCookie("sid=old; Max-Age=600").setCookie("d_trust=2")));
    // The late write still completes for its caller; just its cookies are disregarded. The trust
    // cookie is covered by the same rule, so it stays at 1 and does not become 2.
    Async::waitFor(std::move(slow));
    QCOMPARE(f.store->cookie(), std::nullopt);
    QCOMPARE(f.secrets->get("session"), std::nullopt);
    QCOMPARE(f.store->trustCookie(), std::optional<QString>("d_trust=1"));

    // This request is sent after the end of the old session, so its cookie is taken. The bar
    // applies to the requests of the ended session, not to the Http for good.
    Async::waitFor(f.http->post(TestWrite::post, "/api/auth/login"));
    QCOMPARE(f.store->cookie(), std::optional<QString>("sid=new"));
}

void TestHttpCookies::sameSessionKeepsCaches()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.store->setCookie(QString("sid=same"));
    f.server.on("GET", "/api/items", ScriptedReply::json(200, "{}"));
    // The pair is the one already held and only its attributes differ. Comparing the stored pairs
    // finds no change, so a server that renews the cookie on each answer does not empty the cache
    // each time.
    f.server.on("GET", "/api/me", ScriptedReply::json(200, "{}").setCookie("sid=same; Max-Age=60"));
    Async::waitFor(f.http->get("/api/items"));
    const qint64 gen = f.http->cache().generation();
    Async::waitFor(f.http->get("/api/me"));
    // Both reads are kept, and the unchanged generation shows that nothing was forgotten and read
    // again in between.
    QCOMPARE(f.http->cache().paths(), (QStringList{"/api/items", "/api/me"}));
    QCOMPARE(f.http->cache().generation(), gen);
    // A trust cookie alone never touches the caches.
    f.server.on("GET", "/api/t", ScriptedReply::json(200, "{}").setCookie("a_trust=1"));
    Async::waitFor(f.http->get("/api/t"));
    QCOMPARE(f.http->cache().generation(), gen);
}

void TestHttpCookies::publicReadIgnoresCookies()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.store->setCookie(QString("sid=1"));
    f.store->setTrustCookie(QString("d_trust=1"));
    // The answer to a public read tries to replace the session. A public read sends no cookie and
    // takes none, so the held pair must survive.
    f.server.on("GET", "/api/public/notices", ScriptedReply::json(200, R"({"notices":[]})").setCookie("sid=evil"));
    const JObj answer = Async::waitFor(f.http->getPublic("/api/public/notices"));
    QVERIFY(answer.contains("notices"));
    QVERIFY(!f.server.lastRequest().hasHeader("Cookie"));
    QCOMPARE(f.store->cookie(), std::optional<QString>("sid=1"));
}

void TestHttpCookies::cookiesStayWithTheirServer()
{
    HttpFixture f;
    QVERIFY(f.start());
    // A second server on the same machine differs from the first by its port alone, which is
    // enough to make it another origin.
    TestServer other;
    QVERIFY(other.start());
    f.server.on("POST", "/api/auth/login", ScriptedReply::json(200, "{}").setCookie("sid=s1").setCookie("d_trust=t1"));
    f.server.on("GET", "/api/me", ScriptedReply::json(200, "{}"));
    other.on("GET", "/api/me", ScriptedReply::json(200, "{}"));

    Async::waitFor(f.http->post(TestWrite::post, "/api/auth/login"));
    Async::waitFor(f.http->get("/api/me"));
    QCOMPARE(f.server.lastRequest().header("Cookie"), QByteArray("sid=s1; d_trust=t1"));
    // Filling the slots also records which server the cookies came from. Later requests are
    // compared with this origin before a cookie is added.
    QCOMPARE(f.store->cookieOrigin(), std::optional<QString>(Cookies::originOf(QUrl(f.server.baseUrl()))));

    // The address changes (another port is another origin): both cookies are dropped,
    // and nothing of the old session stays cached.
    f.pointAt(other.baseUrl());
    // The check happens before the request goes out, so the new server does not see the cookies
    // even once. They are removed from the secrets as well as from the store.
    Async::waitFor(f.http->get("/api/me"));
    QVERIFY(!other.lastRequest().hasHeader("Cookie"));
    QCOMPARE(f.store->cookie(), std::nullopt);
    QCOMPARE(f.store->trustCookie(), std::nullopt);
    QCOMPARE(f.secrets->get("session"), std::nullopt);
    QCOMPARE(f.secrets->get("trust_cookie"), std::nullopt);
    // The read that found the change began under the old session: not kept either.
    QVERIFY(f.http->cache().paths().isEmpty());

    // Going back does not bring them back.
    f.pointAt(f.server.baseUrl());
    // The cookies were dropped, not merely held back, so returning to the first address sends none
    // and the user has to sign in again.
    Async::waitFor(f.http->get("/api/me"));
    QVERIFY(!f.server.lastRequest().hasHeader("Cookie"));
}

void TestHttpCookies::cookiesNeverInTheClear()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.server.on("GET", "/api/me", ScriptedReply::json(200, "{}").setCookie("sid=local"));

    // "localhost" is this machine: cookies go and are taken over plain http.
    f.pointAt(QString("http://localhost:%1").arg(f.server.port()));
    Async::waitFor(f.http->get("/api/me"));
    QCOMPARE(f.store->cookie(), std::optional<QString>("sid=local"));
    QCOMPARE(f.store->cookieOrigin(), std::optional<QString>(QString("http://localhost:%1").arg(f.server.port())));
    Async::waitFor(f.http->get("/api/me"));
    QCOMPARE(f.server.lastRequest().header("Cookie"), QByteArray("sid=local"));

    // A plain-http server on another address of this machine stands for any
    // server in the clear: it is sent no cookie, and what it sets is not kept.
    QHostAddress external;
    // Looks for an address of this machine outside loopback, which the rule for local hosts does
    // not cover. IPv4 is asked for because the address goes into the URL below without the
    // brackets that IPv6 needs.
    for (const QHostAddress &a : QNetworkInterface::allAddresses()) {
        if (!a.isLoopback() && a.protocol() == QAbstractSocket::IPv4Protocol) {
            external = a;
            break;
        }
    }
    // With no such address the rest cannot be tried, so the test is skipped and not reported as
    // failed.
    if (external.isNull())
        QSKIP("this machine has no address besides loopback");
    QTcpServer plain;
    QVERIFY(plain.listen(external));
    // Collects the raw bytes of the request, since the point is to see what was really sent. The
    // handlers below hold references to this and to the server, so both must live until the reads
    // are over.
    QByteArray seen;
    connect(&plain, &QTcpServer::newConnection, this, [&plain, &seen] {
        QTcpSocket *socket = plain.nextPendingConnection();
        connect(socket, &QTcpSocket::readyRead, socket, [socket, &seen] {
            seen += socket->readAll();
            // TCP may deliver the request in several parts. The reply waits for the empty line
            // that ends the headers, so that a "Cookie" line in a later part would not be missed.
            if (!seen.contains("\r\n\r\n"))
                return;
            // A complete answer written by hand that tries to fill both slots. Content-Length is
            // 2, the length of "{}", so the client knows where the body ends.
            socket->write("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nSet-Cookie: sid=clear\r\n"
                          "Set-Cookie: x_trust=clear\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}");
            socket->disconnectFromHost();
        });
    });

    // With the localhost origin still in place, the change of address alone would hold the cookie
    // back. Clearing it leaves plain http as the one reason not to send it.
    f.store->setCookieOrigin(std::nullopt); // as if stored before any origin was known
    f.pointAt(QString("http://%1:%2").arg(external.toString()).arg(plain.serverPort()));
    Async::waitFor(f.http->get("/api/me"));
    QVERIFY(seen.startsWith("GET /api/me "));
    // Header names may be written in any case, so the bytes are lowered first. The line break in
    // front makes the match begin at the start of a header line.
    QVERIFY(!seen.toLower().contains("\r\ncookie:"));
    // The cookie is neither sent nor dropped, the answer's cookies fill no slot, and the origin
    // stays unset: a server reached in the clear does not become the owner of a cookie that has
    // none yet.
    QCOMPARE(f.store->cookie(), std::optional<QString>("sid=local"));
    QCOMPARE(f.store->trustCookie(), std::nullopt);
    QCOMPARE(f.store->cookieOrigin(), std::nullopt);
}

void TestHttpCookies::cookiesWithoutOriginAreAdopted()
{
    HttpFixture f;
    QVERIFY(f.start());
    f.server.on("GET", "/api/me", ScriptedReply::json(200, "{}"));
    // Stored by other means, with no origin yet: they belong to the first server
    // they go to.
    f.store->setCookie(QString("sid=1"));
    QCOMPARE(f.store->cookieOrigin(), std::nullopt);
    // The first request both carries the cookie and fixes its origin. From then on it is bound to
    // this server, as if the server had set it.
    Async::waitFor(f.http->get("/api/me"));
    QCOMPARE(f.server.lastRequest().header("Cookie"), QByteArray("sid=1"));
    QCOMPARE(f.store->cookieOrigin(), std::optional<QString>(Cookies::originOf(QUrl(f.server.baseUrl()))));
}

// Which cookie the session slot takes from an answer: the one of the session's
// own name, and no other, whether the slot is empty or held, whichever comes
// first in the answer, sign-in or not.
void TestHttpCookies::sessionSlotTakesItsName_data()
{
    QTest::addColumn<std::optional<QString>>("held");
    QTest::addColumn<QByteArray>("path");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addColumn<std::optional<QString>>("after");
    QTest::addColumn<bool>("forgets"); // the cached answers are dropped

    using Lines = QList<QByteArray>;
    const std::optional<QString> sid = QString("sid=1");
    const std::optional<QString> none;
    const QByteArray note = "/api/notes";
    const QByteArray login = "/api/auth/login";
    // In this row and the next two, the other name must neither replace the held session nor, by
    // its own deletion, empty the slot. If it did, a cookie added on the way to the server would
    // sign the user out.
    QTest::newRow("load balancer beside the session") << sid << note << Lines{"lb=node7; Path=/"} << sid << false;
    QTest::newRow("analytics deletion") << sid << note << Lines{"_ga=; Max-Age=0"} << sid << false;
    QTest::newRow("other name with max-age zero") << sid << note << Lines{"lb=x; Max-Age=0"} << sid << false;
    QTest::newRow("own name replaces") << sid << note << Lines{"sid=2"} << std::optional<QString>("sid=2") << true;
    QTest::newRow("own name deletes") << sid << note << Lines{"sid=; Max-Age=0"} << none << true;
    // The session's cookie stands between two others, so neither the first nor the last of an
    // answer can be taken blindly.
    QTest::newRow("own name among others") << sid << note << Lines{"lb=n1", "sid=2", "_ga=g"}
                                           << std::optional<QString>("sid=2") << true;
    QTest::newRow("empty slot takes no other name") << none << note << Lines{"lb=node7"} << none << false;
    QTest::newRow("sign-in: load balancer first") << none << login << Lines{"lb=node7; Path=/", "sid=new"}
                                                  << std::optional<QString>("sid=new") << true;
    QTest::newRow("sign-in: load balancer after") << none << login << Lines{"sid=new", "AWSALB=x; Path=/"}
                                                  << std::optional<QString>("sid=new") << true;
    QTest::newRow("sign-in: other name only") << none << login << Lines{"lb=node7"} << none << false;
    // The slot holds a pair under a name that is not the session's. The sign-in puts the right one
    // in its place, and the new "lb" value does not refresh the wrong one.
    QTest::newRow("sign-in replaces a wrong name kept before") << std::optional<QString>("lb=node7") << login
                                                               << Lines{"lb=node8", "sid=new"}
                                                               << std::optional<QString>("sid=new") << true;
    QTest::newRow("sign-in deletion of another name") << sid << login << Lines{"_ga=; Max-Age=0"} << sid << false;
    // Cookie names are compared with case, so "SID" is another cookie.
    QTest::newRow("name differs in case") << sid << login << Lines{"SID=2"} << sid << false;
    QTest::newRow("control character over the wire") << sid << note << Lines{"sid=a\x01b"} << sid << false;
    // "sid=a b" has a space in its value and is no cookie, and "ok" is not the session's name. A
    // slot that was empty stays so; the valid cookie is not taken as a substitute.
    QTest::newRow("bad pair in a sign-in") << none << login << Lines{"sid=a b", "ok=1"} << none << false;
}

void TestHttpCookies::sessionSlotTakesItsName()
{
    QFETCH(std::optional<QString>, held);
    QFETCH(QByteArray, path);
    QFETCH(QList<QByteArray>, lines);
    QFETCH(std::optional<QString>, after);
    // Checked below for the rows under "/api/notes" alone. A write under "/api/auth" empties the
    // cache because of its path, whatever cookies it brings, so the column would prove nothing
    // there.
    QFETCH(bool, forgets);

    HttpFixture f;
    QVERIFY(f.start());
    f.store->setCookie(held);
    f.server.on("GET", "/api/items", ScriptedReply::json(200, "{}"));
    ScriptedReply answer = ScriptedReply::json(200, "{}");
    // Each line becomes a "Set-Cookie" of its own, in the order of the row, which is what the rows
    // about coming first or after depend on.
    for (const QByteArray &line : lines)
        answer.setCookie(line);
    f.server.on("POST", path, answer);
    Async::waitFor(f.http->get("/api/items"));
    // Makes sure that something is cached before the write; otherwise an empty cache afterwards
    // would not show that it was forgotten.
    QCOMPARE(f.http->cache().paths(), QStringList{"/api/items"});

    Async::waitFor(f.http->post(TestWrite::post, QString::fromLatin1(path), obj({})));
    QCOMPARE(f.store->cookie(), after);
    QCOMPARE(f.secrets->get("session"), after);
    // A write under "/api/notes" leaves "/api/items" cached unless the session changed.
    if (path == "/api/notes")
        QCOMPARE(f.http->cache().paths().isEmpty(), forgets);
}

// The sign-in calls of the server client fill the session slot from their
// answers: by the session's name, after a load balancer's cookie too.
void TestHttpCookies::signInCallsFillTheSession()
{
    // A sign-in call with the path it is expected to post to. The path also names the failing row
    // in the message.
    struct Row
    {
        const char *path;
        std::function<Task<void>(ApiCore &)> call;
    };
    // The lambdas are coroutines that await the call and drop its result, so that all fit one
    // Task<void> type. They capture nothing and take the ApiCore by reference, so that object has
    // to outlive the task; each is waited for inside the loop body that owns it.
    const QList<Row> rows = {
        {"/api/auth/login", [](ApiCore &api) -> Task<void> { co_await api.client<AccountApi>().login("a@b.c", "pw", false); }},
        {"/api/auth/demo", [](ApiCore &api) -> Task<void> { co_await api.client<AccountApi>().demoLogin(std::nullopt); }},
        {"/api/auth/google/exchange", [](ApiCore &api) -> Task<void> { co_await api.client<AccountApi>().googleExchange("c", "v"); }},
        {"/api/auth/apple/exchange", [](ApiCore &api) -> Task<void> { co_await api.client<AccountApi>().appleExchange("c", "v"); }},
        {"/api/auth/code/verify", [](ApiCore &api) -> Task<void> { co_await api.client<AccountApi>().codeVerify("a@b.c", "123"); }},
        {"/api/auth/mfa", [](ApiCore &api) -> Task<void> { co_await api.client<AccountApi>().verifyMfa("123 456", "totp"); }},
    };
    for (const Row &row : rows) {
        // A new fixture for each row starts with an empty slot, so a cookie from an earlier
        // sign-in cannot make a later row pass.
        HttpFixture f;
        QVERIFY(f.start());
        ApiCore api(*f.http);
        // The load balancer's cookie comes first on purpose: taking the first cookie of a sign-in
        // answer would store "lb=node1".
        f.server.on("POST", row.path, ScriptedReply::json(200, "{}").setCookie("lb=node1").setCookie("sid=signed"));
        auto calling = row.call(api);
        Async::waitFor(std::move(calling));
        QVERIFY2(f.store->cookie() == std::optional<QString>("sid=signed"), row.path);
    }
    // A call that does not sign in leaves the held session as it is.
    HttpFixture f;
    QVERIFY(f.start());
    ApiCore api(*f.http);
    f.store->setCookie(QString("sid=1"));
    // Asking for a code is under "/api/auth" too but does not sign in, and its answer has no
    // session cookie. The path alone must not make the slot accept another name.
    f.server.on("POST", "/api/auth/code", ScriptedReply::json(200, "{}").setCookie("lb=node2"));
    Async::waitFor(api.client<AccountApi>().codeSend("a@b.c"));
    QCOMPARE(f.store->cookie(), std::optional<QString>("sid=1"));
}

// The program's own transport takes the cookie its build names, as the demo sets it.
void TestHttpCookies::buildNamesTheSessionCookie()
{
    HttpFixture f;
    QVERIFY(f.start());
    // Built from the store and a user agent alone, without the fixture's own Http, whose session
    // cookie is "sid". This one goes by the name that Cookies::sessionName() gives.
    Http http(*f.store, QStringLiteral("PelvoTest/1.0 (Linux)"));
    const QByteArray name = Cookies::sessionName().toLatin1();
    // With an empty name the line sent below would be "=s1; HttpOnly", which is no cookie, and the
    // failure would seem to lie in the transport.
    QVERIFY(!name.isEmpty());
    f.server.on("POST", "/api/auth/login",
                ScriptedReply::json(200, "{}").setCookie("lb=node7").setCookie(name + "=s1; HttpOnly"));
    Async::waitFor(http.post(TestWrite::post, "/api/auth/login", obj({})));
    QCOMPARE(f.store->cookie(), std::optional<QString>(QString::fromLatin1(name + "=s1")));
}

// As the class is defined in this .cpp file, its generated .moc must be included after the
// definition for Q_OBJECT to link.
PELVO_TEST_GUILESS_MAIN(TestHttpCookies)
#include "tst_httpcookies.moc"
