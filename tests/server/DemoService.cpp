/*
 * Serves the demo's sign-in, session, business and account answers, and joins the other demo parts
 * to one server. install registers the rows of ROUTES, then has the parts add their own routes,
 * handing many of them closures that ask this service who is calling. A sign-in ends in signIn,
 * which stores a user under a new token and sets it as a cookie; on later requests sessionOf reads
 * the token and userOf finds the user, or nothing while a second factor is awaited. Handlers that
 * need a user answer unauthenticated() without one. Security settings live apart from the user, in
 * accountOf, keyed by the same token.
 */
#include "tests/server/DemoService.h"
#include "tests/server/DemoBusinesses.h"

#include "tests/server/DemoBuildings.h"
#include "tests/server/DemoGuide.h"
#include "tests/server/DemoHome.h"
#include "tests/server/DemoMoney.h"
#include "tests/server/DemoSettings.h"
#include "tests/server/DemoRentals.h"
#include "tests/server/DemoClock.h"
#include "tests/server/RecordedRequest.h"
#include "tests/server/TestServer.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

// Each row ties a method and a path to a member function, which install registers in this order.
// Rows may share a handler: the three shops answer through storeState, and writes that keep
// nothing go to done.
const DemoService::Route DemoService::ROUTES[] = {
    {"GET", "/api/me", &DemoService::me},
    {"POST", "/api/auth/login", &DemoService::login},
    {"POST", "/api/auth/demo", &DemoService::demoLogin},
    {"POST", "/api/auth/code", &DemoService::codeSend},
    {"POST", "/api/auth/code/verify", &DemoService::codeVerify},
    {"POST", "/api/auth/logout", &DemoService::logout},
    {"GET", "/api/version", &DemoService::version},
    {"POST", "/api/auth/mfa/email", &DemoService::mfaEmail},
    {"POST", "/api/auth/mfa", &DemoService::mfaVerify},
    {"GET", "/api/auth/google", &DemoService::googlePage},
    {"POST", "/api/auth/google/exchange", &DemoService::googleExchange},
    {"GET", "/api/auth/apple/web", &DemoService::applePage},
    {"POST", "/api/auth/apple/exchange", &DemoService::appleExchange},
    {"GET", "/api/businesses", &DemoService::businesses},
    {"POST", "/api/session/business", &DemoService::selectBusiness},
    {"GET", "/api/business", &DemoService::business},
    {"GET", "/api/catalog", &DemoService::catalog},
    {"GET", "/api/design", &DemoService::design},
    {"GET", "/api/business/suggestions", &DemoService::suggestions},
    {"GET", "/api/invitations/mine", &DemoService::invitations},
    {"GET", "/api/changes", &DemoService::changes},
    {"GET", "/api/clients/recent", &DemoService::recentClients},
    {"POST", "/api/clients/*", &DemoService::done},
    {"GET", "/api/shopify", &DemoService::storeState},
    {"GET", "/api/woo", &DemoService::storeState},
    {"GET", "/api/wix", &DemoService::storeState},
    {"GET", "/api/grow", &DemoService::grow},
    {"GET", "/api/expenses/mailbox", &DemoService::mailbox},
    {"GET", "/api/zap/connections", &DemoService::zap},
    {"POST", "/api/alerts/*", &DemoService::done},
    {"GET", "/api/support-view", &DemoService::supportView},
    {"GET", "/api/support/whatsapp", &DemoService::supportLine},
    {"GET", "/api/public/support", &DemoService::supportLine},
    {"GET", "/api/app/min-version", &DemoService::minVersion},
    {"PUT", "/api/me/lang", &DemoService::langPut},
    {"PUT", "/api/me/*", &DemoService::done},
    {"GET", "/api/widget", &DemoService::widget},
    {"GET", "/api/mfa", &DemoService::mfaStatus},
    {"GET", "/api/auth/trusted", &DemoService::trustedList},
    {"POST", "/api/auth/trusted/*", &DemoService::trustedForget},
    {"GET", "/api/session/devices", &DemoService::sessionList},
    {"POST", "/api/session/devices/revoke", &DemoService::sessionRevoke},
    {"POST", "/api/auth/password", &DemoService::passwordChange},
    {"POST", "/api/auth/password/code", &DemoService::passwordCode},
    {"POST", "/api/auth/password/code/check", &DemoService::passwordCodeCheck},
    {"POST", "/api/account/email", &DemoService::emailChange},
    {"POST", "/api/account/email/confirm", &DemoService::emailConfirm},
    {"POST", "/api/mfa/sms", &DemoService::smsEnroll},
    {"POST", "/api/mfa/sms/confirm", &DemoService::smsConfirm},
    {"POST", "/api/mfa/sms/remove", &DemoService::smsRemove},
    {"POST", "/api/account/google/exchange", &DemoService::googleLink},
    {"POST", "/api/account/google/remove", &DemoService::googleRemove},
    {"GET", "/api/bank/keys", &DemoService::bankKeys},
    {"DELETE", "/api/bank/devices/*", &DemoService::bankDeviceRemove},
};

namespace {

const QString DEMO_EMAIL = QStringLiteral("demo@pelvo.example");
const QString DEMO_NAME = QStringLiteral("משתמש הדגמה");

// Four 32-bit words make 16 random bytes, written as 32 hex characters, which need no escaping in
// a cookie or a link. Serves both as session token and as browser grant.
QByteArray newSessionToken()
{
    quint32 words[4];
    QRandomGenerator::system()->fillRange(words);
    return QByteArray(reinterpret_cast<const char *>(words), sizeof words).toHex();
}

ScriptedReply ok(const QJsonObject &body)
{
    return ScriptedReply::json(200, body);
}

QJsonArray texts(const QStringList &list)
{
    return QJsonArray::fromStringList(list);
}

// Real time rather than the demo's clock, since the limits below measure how long a caller has
// waited.
qint64 nowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

// Keeps the times within the window and tells whether one more stays within the limit.
bool withinLimit(QList<qint64> &times, qint64 windowMs, int limit)
{
    const qint64 now = nowMs();
    // Only times older than the window are dropped; one exactly as old as the window still counts.
    times.removeIf([&](qint64 t) { return now - t > windowMs; });
    // A refused try is not added to the list, so trying again while refused does not make the wait
    // longer.
    if (times.size() >= limit)
        return false;
    times.append(now);
    return true;
}

// The header asks for sixty seconds whichever limit was reached.
ScriptedReply rateLimited(const QString &message)
{
    return ScriptedReply::error(429, QStringLiteral("rate_limited"), message).header("Retry-After", "60");
}

// The S256 challenge of a proof-key verifier.
QString challengeOf(const QString &verifier)
{
    // SHA-256 gives 32 bytes, which make 43 characters in unpadded base64. The URL alphabet and
    // the missing padding must match what the client sends, as the two texts are compared as they
    // are.
    return QString::fromLatin1(QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256)
                                   .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

} // namespace

// Members are built in the order the class declares them, not the order written here.
// settingsPages is given *guide, so guide has to be declared before it.
DemoService::DemoService()
    : home(std::make_unique<DemoHome>(*this)), guide(std::make_unique<DemoGuide>(*this)),
      settingsPages(std::make_unique<DemoSettings>(*this, *guide))
{
}

// Defined here, where the types held by unique_ptr are complete; deleting them needs their full
// definition.
DemoService::~DemoService() = default;

// The dates are counted back from demoToday(), so they move along with the demo's day. With a day
// of 2026-03-14 they are 2026-03-11 and 2026-01-28.
void DemoService::datedQuotes()
{
    drafts.setLastIssued(QString::fromLatin1(FIRST_BUSINESS), QStringLiteral("quote"),
                         demoToday().addDays(-3).toString(Qt::ISODate), demoToday().addDays(-45).toString(Qt::ISODate));
}

// The closures handed out below capture `this` and run at request time, so the service must
// outlive the server's handling. Keep the order of the calls: several of the parts depend on who
// answers first, as noted beside them.
void DemoService::install(TestServer &server)
{
    for (const Route &route : ROUTES) {
        // The member pointer is copied into the closure, which then calls it on this service for
        // each matching request.
        const Answer answer = route.answer;
        server.on(route.method, route.pattern,
                  [this, answer](const RecordedRequest &request) { return (this->*answer)(request); });
    }
    pages.install(server);
    // The business is asked for at each request rather than fixed once, because selectBusiness can
    // move a session to another business. The same closure is given to many of the parts below.
    drafts.install(server, [this](const RecordedRequest &request) { return businessOf(request); });
    drafts.seedDemo(QString::fromLatin1(FIRST_BUSINESS));
    docs.install(server, *this);
    expenses.install(server, *this, docs);
    reports.install(server);
    sending.install(server, *this, docs);
    editor.install(server, drafts, docs, QString::fromLatin1(FIRST_BUSINESS));
    home->install(server);
    cash.install(server, [this](const RecordedRequest &request) { return businessOf(request); }, QString::fromLatin1(FIRST_BUSINESS));
    wireDocuments();
    cheques.install(server, [this](const RecordedRequest &request) { return businessOf(request); }, QString::fromLatin1(FIRST_BUSINESS), cash.payers);
    // The list's arranged cases first, so the sheets' own documents keep their clients.
    docsList.install(server, *this, docs);
    links.install(server, *this, docs, drafts);
    wireCreditCancel(server);
    designs.install(server, [this](const RecordedRequest &request) { return businessOf(request); });
    clients.install(server, *this, docs);
    expenseExtras.install(server, [this](const RecordedRequest &request) { return businessOf(request); });
    inbox.install(server, [this](const RecordedRequest &request) { return businessOf(request); });
    intake.install(server, [this](const RecordedRequest &request) { return businessOf(request); });
    // Lets the inbox show what waits in the intake without knowing that part: the closure fetches
    // the count and the time whenever the inbox asks.
    inbox.setWaitingOf([this](const QString &business) {
        const DemoIntake::Waiting w = intake.waiting(business);
        return std::pair{w.count, w.at};
    });
    // An expense made from the intake passes through the same create as one entered directly, so
    // it is kept with the others.
    intake.setExpenseMaker([this](const RecordedRequest &request) { return expenses.create(request); });
    guide->install(server);
    // The guide's first number counts for the drafts it issues (the series answer stays DemoDesign's).
    server.also("PUT", "/api/numbering/*", [this](const RecordedRequest &r) -> std::optional<ScriptedReply> {
        // Only listens: whatever happens here the answer is nullopt, and the request goes on to
        // the part that replies to it.
        const QJsonObject body = r.json();
        // A save that carries "digits", or whose nextNumber is not a number, is ignored. A PUT to
        // "/api/numbering/quote" with nextNumber 500 sets the first number of "quote" to 500 for
        // the caller's business.
        if (const auto biz = businessOf(r); biz && !body.contains("digits") && body.value("nextNumber").isDouble())
            drafts.setFirstNumber(*biz, QUrl::fromPercentEncoding(r.path().mid(int(qstrlen("/api/numbering/")))),
                                  body.value("nextNumber").toInteger());
        return std::nullopt;
    });
    clientCard.install(server, *this, clients);
    offers.install(server, [this](const RecordedRequest &request) { return businessOf(request); });
    // The landlord's rentals, and the studio's from the day its rentals are turned on:
    // a lease made in either is kept with that business's leases.
    const auto studio = [](const QString &business) { return business == QLatin1String(FIRST_BUSINESS); };
    // The three closures give the buildings part, in turn, a lease as it stands now, a place to
    // keep a new lease, and the clients of a business.
    DemoBuildings::installOn(
        server, [this](const RecordedRequest &request) { return businessOf(request); }, {QString::fromLatin1(FIRST_BUSINESS)},
        [this, studio](const QString &business, QJsonObject lease) {
            // A studio lease is read again from studioLeases by its id, since the one passed in
            // may be out of date; if it is not kept there, the one passed in is used.
            if (studio(business)) {
                const QJsonObject *kept = studioLeases.record(lease.value("id").toString());
                return kept ? *kept : lease;
            }
            // The cheques are applied first and the extra charges then work on that result. The
            // studio's leases do not pass through either.
            return extraCharges.apply(tenantChecks.apply(std::move(lease)));
        },
        [this, studio](const QString &business, QJsonObject lease) {
            // The same test as in the reading closure picks the store; if the two differed, a
            // lease would be kept in one place and looked for in the other.
            return (studio(business) ? studioLeases : leases).adopt(std::move(lease));
        },
        [this](const QString &business) { return clients.of(business); });
    alerts.install(server, [this](const RecordedRequest &request) { return businessOf(request); }, inbox);
    lawCases.install(server, [this](const RecordedRequest &request) { return businessOf(request); });
    wireClients();
    // The office has issued documents: its documents answer holds them, as its cases show.
    wireOffice(server);
    // A case's bills and settlements are the business's own drafts: its document
    // lists and the drafts list show them.
    lawCases.setSeedDraft([this](const QString &business, const QJsonObject &doc, const QJsonArray &lines,
                                 const QJsonArray &payments) { seedListed(business, doc, lines, payments); });
    // A closure instead of a finished list, so that the documents are read when a case asks and
    // those added later are included.
    lawCases.setDocuments([this] { return docs.documentsOf(QString::fromLatin1(LAW_BUSINESS)); });
    // The office's series go on after the highest number its cases' documents carry,
    // so that no number of a series is issued twice.
    QHash<QString, qint64> series{{QStringLiteral("tax_invoice"), 20043}, {QStringLiteral("tax_receipt"), 20012},
                                  {QStringLiteral("proforma"), 3005}};
    for (const QJsonObject &d : lawCases.issuedDocuments()) {
        const QString type = d.value("type").toString();
        // The start is only ever raised. A case document numbered 20050 lifts the tax invoices
        // from 20043 to 20050; a lower number changes nothing, and a type absent from the table
        // starts from 0.
        series.insert(type, std::max(series.value(type), d.value("number").toInteger()));
    }
    // The table holds the last number used, so one is added: with no higher case document, tax
    // invoices go on at 20044.
    for (auto top = series.cbegin(); top != series.cend(); ++top)
        drafts.setFirstNumber(QString::fromLatin1(LAW_BUSINESS), top.key(), top.value() + 1);
    books.install(server);
    accountant.install(server, [this](const RecordedRequest &request) { return isAccountant(request); });
    // Without a chosen business the record is empty, and the tax id is then an empty text.
    accountant.setTaxIdOf([this](const RecordedRequest &request) { return businessRecord(request).value("taxId").toString(); });
    wireFigures();
    names.install(server, [this](const RecordedRequest &request) { return businessOf(request); });
    payroll.install(server, [this](const RecordedRequest &request) { return businessOf(request); });
    settingsPages->install(server);
    // Asked before the clients' spreadsheet import, which it leaves its own uploads.
    importer.install(server, *this);
    wireImport();
    addons.install(server, [this](const RecordedRequest &request) { return businessOf(request); });
    // Permissions are worked out for each request, because they belong to the session that calls
    // and not to the part.
    addons.setRightsOf([this](const RecordedRequest &request) { return permissionsOf(request); });
    // Late: its answers come before the rentals routes of the parts above.
    leases.install(server, [this](const RecordedRequest &request) { return businessOf(request); });
    wireStudioLeases(server);
    // Last: the cheques and charges of a lease answer before the leases' own routes.
    tenantChecks.install(
        server, [this](const RecordedRequest &request) { return businessOf(request); },
        [this](const QString &id) { return leases.record(id); },
        [this](const QJsonObject &lease, const QJsonObject &month, const QJsonValue &amount) {
            // The draft of a month is made by `leases` itself; the cheques part only says which
            // lease, month and amount.
            return leases.monthDraft(lease, month, amount);
        },
        [this](const QString &id) { return leases.changedMonths(id); });
    wireLandlord(server);
}

// Tells two cases apart: without a session, or while a second factor is awaited, there is no
// value; a user who has yet to choose a business gives a value that is an empty string. Testing
// the optional alone therefore proves a sign-in, not a business.
std::optional<QString> DemoService::businessOf(const RecordedRequest &request) const
{
    const User *user = userOf(request);
    return user && !user->mfaPending ? std::optional<QString>(user->businessId) : std::nullopt;
}

// ---- Sign-in and the session ----

ScriptedReply DemoService::me(const RecordedRequest &request)
{
    // The session is looked up directly, because userOf hides one that awaits its second factor.
    // That user has to hear 403 mfa_required, not the 401 that would send them back to signing in.
    const auto pending = sessions.constFind(sessionOf(request));
    if (pending != sessions.constEnd() && pending->mfaPending)
        return ScriptedReply::error(403, QStringLiteral("mfa_required"), QStringLiteral("נדרש אימות נוסף."));
    const User *user = userOf(request);
    if (!user)
        return unauthenticated();
    const QJsonObject member = memberOf(request);
    QJsonObject answer{
        {"userId", member.value("userId")},
        {"fullName", user->fullName},
        {"email", user->email},
        {"businessId", user->businessId},
        {"permissions", texts(permissionsOf(request))},
        {"mfaMethods", QJsonArray()},
        {"hasPassword", accountOf(request).hasPassword},
        {"hasPasskey", true},
        {"rentals", true},
        {"lawyers", true},
        {"lawyersChecked", true},
        {"termsAccepted", !guide->termsPending(user->businessId)},
        // An account that never chose a language has none: the device keeps its own.
        {"lang", langs.value(user->email)},
        {"device", QJsonObject{{"trusted", false}, {"trustable", false}, {"days", 30}}},
    };
    const Account &account = accountOf(request);
    // The member is present only while an account is linked, so its absence means there is none.
    if (account.google)
        answer.insert("google", QJsonObject{{"email", *account.google}, {"removable", account.googleRemovable}});
    answer.insert("books", true); // the demo business keeps double-entry books (DemoBooks)
    return ok(answer);
}

ScriptedReply DemoService::login(const RecordedRequest &request)
{
    const QJsonObject body = request.json();
    // The e-mail address is preferred and the phone is used only when the address is blank.
    // Whichever is taken becomes the user's email in userFor.
    const QString key = body.value("email").toString().trimmed().isEmpty()
        ? body.value("phone").toString().trimmed()
        : body.value("email").toString().trimmed();
    if (key.isEmpty() || body.value("password").toString().isEmpty()) {
        return ScriptedReply::error(400, QStringLiteral("invalid_credentials"),
                                    QStringLiteral("יש להזין כתובת דואר אלקטרוני וסיסמה."));
    }
    // One fixed password plays the failed sign-in, with the same error code as missing fields but
    // status 401 instead of 400.
    if (body.value("password").toString() == QLatin1String(WRONG_PASSWORD))
        return ScriptedReply::error(401, QStringLiteral("invalid_credentials"),
                                    QStringLiteral("הדוא״ל או הסיסמה שגויים."));
    // The demo has no accounts: any other address and password open a session.
    return signIn(userFor(key));
}

ScriptedReply DemoService::demoLogin(const RecordedRequest &request)
{
    // One list counts the demo entries of all callers together, unlike the codes, which are
    // counted per address.
    if (!withinLimit(demoSignIns, 60 * 1000, DEMO_SIGN_INS_PER_MINUTE))
        return rateLimited(QStringLiteral("יותר מדי כניסות להדגמה. נסו שוב בעוד דקה."));
    // The trade chosen on the demo entry opens the business of that trade; a
    // trade the demo has no business of (a clinic), or none chosen, the first.
    const QString kind = request.json().value("kind").toString();
    const char *business = kind == u"lawyer" ? LAW_BUSINESS : kind == u"landlord" ? LANDLORD_BUSINESS : FIRST_BUSINESS;
    // The user is built here rather than by userFor, because the business comes from the chosen
    // trade and not from the address.
    return signIn(User{DEMO_EMAIL, DEMO_NAME, QString::fromLatin1(business)});
}

ScriptedReply DemoService::codeSend(const RecordedRequest &request)
{
    const QString email = request.json().value("email").toString().trimmed();
    if (!email.contains(u'@'))
        return ScriptedReply::error(400, QStringLiteral("email_invalid"), QStringLiteral("כתובת הדוא״ל אינה תקינה."));
    // Counted under the lower-case address, so changing the case does not open a new count. The
    // other flows share this map but put a prefix such as "password:" before their key, which
    // keeps their counts apart.
    if (!withinLimit(codeSends[email.toLower()], CODE_SEND_WINDOW_MS, CODE_SENDS_PER_ADDRESS))
        return rateLimited(QStringLiteral("ביקשתם יותר מדי קודים. נסו שוב בעוד כמה דקות."));
    return ok(QJsonObject{{"sentTo", email}});
}

ScriptedReply DemoService::codeVerify(const RecordedRequest &request)
{
    const QJsonObject body = request.json();
    // Lower-cased before it is looked up and stored, so one address written in two ways counts as
    // one known address.
    const QString email = body.value("email").toString().trimmed().toLower();
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
    // Any six digits pass: the demo mails nothing.
    if (!email.contains(u'@') || !sixDigits.match(body.value("code").toString()).hasMatch())
        return ScriptedReply::error(400, QStringLiteral("code_invalid"), QStringLiteral("הקוד שגוי."));
    // Runs after the check of the six digits, so that only well-formed codes reach the two that
    // play a failure.
    if (const auto refusal = codeRefusal(body.value("code").toString()))
        return *refusal;
    // Has to be read before the insert, after which the address would be known in any case. The
    // first sign-in with a new address answers true, the next one false.
    const bool created = !knownEmails.contains(email);
    knownEmails.insert(email);
    return signIn(userFor(email), created);
}

ScriptedReply DemoService::logout(const RecordedRequest &request)
{
    // An unknown or missing token removes nothing, and the answer is the same, so signing out
    // twice does no harm.
    sessions.remove(sessionOf(request));
    // Name and path must equal those signIn sets, or the browser would treat this as a different
    // cookie and keep the session's. Max-Age=0 makes it drop the cookie at once.
    return ScriptedReply::json(200, QByteArray("{}"))
        .setCookie(QByteArray(SESSION_COOKIE) + "=; Path=/; Max-Age=0; HttpOnly; SameSite=Lax");
}

ScriptedReply DemoService::version(const RecordedRequest &)
{
    return ok(QJsonObject{{"version", "demo"}, {"demo", true}});
}

// ---- Second factor and browser sign-in ----

ScriptedReply DemoService::mfaEmail(const RecordedRequest &request)
{
    // Searched directly for the same reason as in `me`: the session this step serves is one that
    // userOf does not show.
    const auto found = sessions.constFind(sessionOf(request));
    if (found == sessions.constEnd())
        return unauthenticated();
    // The demo mails nothing: any six digits but the refused ones pass.
    return ok(QJsonObject{{"sentTo", found->email}});
}

ScriptedReply DemoService::mfaVerify(const RecordedRequest &request)
{
    // A modifiable iterator, because the flag is cleared in the stored session itself.
    const auto found = sessions.find(sessionOf(request));
    if (found == sessions.end())
        return unauthenticated();
    const QJsonObject body = request.json();
    static const QRegularExpression sixDigits(QStringLiteral("^[0-9]{6}$"));
    const QString code = body.value("code").toString();
    if (!sixDigits.match(code).hasMatch())
        return ScriptedReply::error(400, QStringLiteral("code_invalid"), QStringLiteral("הקוד שגוי."));
    if (const auto refusal = codeRefusal(code))
        return *refusal;
    // From here userOf gives this user. The token stays the same, so the cookie set at sign-in
    // goes on working and no new one is sent.
    found->mfaPending = false;
    return ok(QJsonObject{{"ok", true}});
}

ScriptedReply DemoService::googlePage(const RecordedRequest &request)
{
    // Signing in and linking an account share this page; the query item "platform" tells them
    // apart, and the link back to the program then carries "link" instead of "code".
    const bool linking = request.queryItem(QStringLiteral("platform")) == QLatin1String("link");
    return browserPage(request, QStringLiteral("google"), linking ? "link" : "code");
}

ScriptedReply DemoService::googleExchange(const RecordedRequest &request)
{
    // The address is a constant: the demo asks Google nothing, so each exchange that passes signs
    // in the same user.
    return browserExchange(request, QStringLiteral("google"), QString::fromLatin1(GOOGLE_EMAIL));
}

ScriptedReply DemoService::applePage(const RecordedRequest &request)
{
    return browserPage(request, QStringLiteral("apple"), "apple");
}

ScriptedReply DemoService::appleExchange(const RecordedRequest &request)
{
    return browserExchange(request, QStringLiteral("apple"), QString::fromLatin1(APPLE_EMAIL));
}

// First half of a browser sign-in: keeps the challenge under a new grant and sends the browser
// back to the program with that grant in the link. browserExchange is the second half.
ScriptedReply DemoService::browserPage(const RecordedRequest &request, const QString &kind, const QByteArray &item)
{
    const QString challenge = request.queryItem(QStringLiteral("challenge"));
    // 43 is the length of a challenge as challengeOf makes it, so a shorter one could never match.
    if (challenge.size() < 43)
        return ScriptedReply::error(400, QStringLiteral("challenge_invalid"), QStringLiteral("הבקשה אינה תקינה."));
    const QString grant = QString::fromLatin1(newSessionToken());
    // The kind is kept with the challenge so that a grant made on the Google page is refused by
    // the Apple exchange, and the other way round.
    grants.insert(grant, Grant{kind, challenge});
    QByteArray link = "mirul://auth?" + item + '=' + grant.toLatin1();
    const QString state = request.queryItem(QStringLiteral("state"));
    // The caller's state goes back as it came, percent-encoded, and is left out when none was
    // sent.
    if (!state.isEmpty())
        link += "&state=" + QUrl::toPercentEncoding(state);
    return ScriptedReply::bytes(302, QByteArray(), "text/plain").header("Location", link);
}

ScriptedReply DemoService::browserExchange(const RecordedRequest &request, const QString &kind, const QString &email)
{
    const QJsonObject body = request.json();
    // One use: whatever the outcome, the answer is spent.
    const auto grant = grants.take(body.value("code").toString());
    // take() gives an empty Grant for an unknown or spent code, which fails here on its kind. Then
    // the hash of the verifier must equal the stored challenge, which shows that the caller is the
    // one who opened the page.
    if (grant.kind != kind || grant.challenge.isEmpty()
        || challengeOf(body.value("verifier").toString()) != grant.challenge)
        return ScriptedReply::error(400, QStringLiteral("invalid_grant"), QStringLiteral("הכניסה לא אושרה. נסו שוב."));
    const bool created = !knownEmails.contains(email);
    knownEmails.insert(email);
    return signIn(userFor(email), created);
}

// ---- Businesses ----

// A business that starts inactive is listed and opened once reactivated, and
// never for the demo accountant.
bool DemoService::openTo(const DemoBusiness &b, bool accountant) const
{
    // A business that does not start inactive is open to everybody. For the others the accountant
    // is refused first, and an owner's answer depends on whether settingsPages still holds the
    // business as inactive.
    return !b.inactiveFirst || (!accountant && !settingsPages->isInactive(QString::fromLatin1(b.id)));
}

ScriptedReply DemoService::businesses(const RecordedRequest &request)
{
    if (!userOf(request))
        return unauthenticated();
    // The demo accountant enters the businesses as their accountant only.
    const bool cpa = isAccountant(request);
    QJsonArray list;
    for (const DemoBusiness &b : demoBusinesses()) {
        if (!openTo(b, cpa))
            continue;
        list.append(QJsonObject{{"id", b.id},
                                {"legalName", b.legalName},
                                {"tradeName", b.tradeName},
                                {"taxId", b.taxId},
                                {"roleName", cpa ? QStringLiteral("רואה חשבון") : QStringLiteral("בעלים")},
                                {"roleKey", cpa ? "accountant" : "owner"}});
    }
    // The accountant gets an empty list of inactive businesses, in line with openTo, which never
    // opens those to them.
    return ok(QJsonObject{{"businesses", list}, {"inactive", cpa ? QJsonArray() : settingsPages->inactive()}});
}

ScriptedReply DemoService::selectBusiness(const RecordedRequest &request)
{
    // The modifiable form of userOf, since the choice is written into the stored session and so
    // holds for the later requests with the same token.
    User *user = userOf(request);
    if (!user)
        return unauthenticated();
    const QString id = request.json().value("businessId").toString();
    const DemoBusiness *b = businessById(id);
    // The null test has to come first, as openTo takes a reference. An unknown business and a
    // closed one get the same 403, so the answer does not tell which it was.
    if (!b || !openTo(*b, isAccountant(request)))
        return ScriptedReply::error(403, QStringLiteral("forbidden"), QStringLiteral("אין גישה לעסק הזה."));
    user->businessId = id;
    return ok(QJsonObject{{"businessId", id}});
}

ScriptedReply DemoService::business(const RecordedRequest &request)
{
    if (!userOf(request))
        return unauthenticated();
    const QJsonObject record = businessRecord(request);
    // The user is known to be signed in at this point, so an empty record means that no business
    // is chosen or that its id is unknown.
    if (record.isEmpty())
        return ScriptedReply::error(409, QStringLiteral("no_business"), QStringLiteral("לא נבחר עסק."));
    return ok(QJsonObject{{"business", record}});
}

// Gives an empty object instead of an error when there is no user or no such business; callers
// test for that or read empty members from it.
QJsonObject DemoService::businessRecord(const RecordedRequest &request) const
{
    const User *user = userOf(request);
    const DemoBusiness *b = user ? businessById(user->businessId) : nullptr;
    if (!b)
        return {};
    QJsonObject record{
        {"id", b->id},
        {"legalName", b->legalName},
        {"tradeName", b->tradeName},
        {"taxId", b->taxId},
        {"entityType", b->entityType},
        {"vatRate", "18"},
        {"activity", b->activity},
        {"address", QJsonObject{{"street", QStringLiteral("הרצל 1")},
                                {"city", QStringLiteral("תל אביב")},
                                {"zip", "6100000"},
                                {"country", "IL"}}},
        {"phone", "050-0000000"},
        {"email", user->email},
        {"detailsPending", false},
        {"sampleOff", false},
    };
    // Both parts change the finished record in place. They come last so that their values stand
    // over the fixed ones above, and where both write the same member the later call stands.
    offers.decorate(user->businessId, record);
    names.decorate(user->businessId, record);
    return record;
}

// Starts from three types common to all businesses and adds those of the given one. The order of
// the calls is the order in the answer.
QJsonArray DemoService::documentTypes(const std::optional<QString> &business)
{
    QJsonArray types = {
        QJsonObject{{"key", "tax_invoice"}, {"name", QStringLiteral("חשבונית מס")}, {"short", QStringLiteral("חשבונית")},
                    {"isTaxDoc", true}, {"hasLines", true}, {"sign", 1}},
        QJsonObject{{"key", "receipt"}, {"name", QStringLiteral("קבלה")}, {"short", QStringLiteral("קבלה")},
                    {"hasPayments", true}, {"sign", 0}}, // a receipt takes in money already counted on its invoice
        QJsonObject{{"key", "quote"}, {"name", QStringLiteral("הצעת מחיר")}, {"short", QStringLiteral("הצעה")},
                    {"hasLines", true}, {"sign", 0}},
    };
    // Comparing an empty optional with a value gives false, so a caller without a business gets
    // just the three common types.
    if (business == QLatin1String(LANDLORD_BUSINESS) || business == QLatin1String(LAW_BUSINESS))
        addInvoiceReceiptTypes(types);
    if (business == QLatin1String(FIRST_BUSINESS))
        addStudioTypes(types);
    // The company credits its own tax invoices too: its credit notes take their
    // income and output tax back as everywhere else.
    if (business == QLatin1String(SECOND_BUSINESS))
        types.append(creditNoteType());
    return types;
}

ScriptedReply DemoService::catalog(const RecordedRequest &request)
{
    if (!userOf(request))
        return unauthenticated();
    const QJsonArray types = documentTypes(businessOf(request));
    const QJsonArray methods = {
        QJsonObject{{"key", "transfer"}, {"name", QStringLiteral("העברה בנקאית")}, {"needsBank", true}},
        QJsonObject{{"key", "cash"}, {"name", QStringLiteral("מזומן")}},
        QJsonObject{{"key", "cheque"}, {"name", QStringLiteral("צ׳ק")}, {"needsCheque", true}},
    };
    return ok(QJsonObject{{"documentTypes", types}, {"paymentMethods", methods}, {"allocationThreshold", "10000"},
                          {"vatRate", "18"}, {"itaConnected", guide->itaConnected(request)}, {"vatMonths", 2}});
}

ScriptedReply DemoService::design(const RecordedRequest &request)
{
    if (!userOf(request))
        return unauthenticated();
    return ok(QJsonObject{{"design", QJsonObject{{"template", "classic"}, {"accent", "#2a78d6"}, {"showLogo", true},
                                                 {"copies", "both"}, {"hasLogo", false}, {"hasSignature", false}}}});
}

ScriptedReply DemoService::suggestions(const RecordedRequest &request)
{
    if (!userOf(request))
        return unauthenticated();
    return ok(QJsonObject{{"activity", QStringLiteral("עיצוב גרפי")},
                          {"titles", texts({QStringLiteral("עיצוב לוגו"), QStringLiteral("מיתוג")})},
                          {"notes", QJsonArray()},
                          {"items", texts({QStringLiteral("שעת עיצוב")})},
                          {"pending", false}});
}

ScriptedReply DemoService::invitations(const RecordedRequest &request)
{
    if (!userOf(request))
        return unauthenticated();
    return ok(QJsonObject{{"invitations", QJsonArray()}});
}

ScriptedReply DemoService::changes(const RecordedRequest &request)
{
    if (!userOf(request))
        return unauthenticated();
    return ok(QJsonObject{{"mark", QString::number(changeMark)}});
}

// ---- Lists ----

ScriptedReply DemoService::recentClients(const RecordedRequest &request)
{
    if (!userOf(request))
        return unauthenticated();
    return ok(QJsonObject{{"ids", texts({QStringLiteral("c-demo-1")})}});
}

// ---- Status feeds ----

ScriptedReply DemoService::storeState(const RecordedRequest &request)
{
    if (!userOf(request))
        return unauthenticated();
    return ok(QJsonObject{{"on", false}, {"orders", QJsonArray()}, {"failed", QJsonArray()}});
}

ScriptedReply DemoService::grow(const RecordedRequest &request)
{
    if (!userOf(request))
        return unauthenticated();
    return ok(QJsonObject{{"available", true}, {"status", "none"}});
}

ScriptedReply DemoService::mailbox(const RecordedRequest &request)
{
    const std::optional<QString> business = businessOf(request);
    // The optional is tested rather than the user, because the inbox needs the business as well;
    // it is passed on even when it is still an empty string.
    if (!business)
        return unauthenticated();
    return inbox.mailbox(request, *business);
}

ScriptedReply DemoService::zap(const RecordedRequest &request)
{
    if (!userOf(request))
        return unauthenticated();
    return ok(QJsonObject{{"connections", QJsonArray()}, {"zapierUrl", ""}, {"makeUrl", ""}});
}

ScriptedReply DemoService::supportView(const RecordedRequest &request)
{
    if (!userOf(request))
        return unauthenticated();
    return ok(QJsonObject());
}

// The demo has no support line: the chat button stays hidden instead of leading
// a person trying the program to a real chat.
ScriptedReply DemoService::supportLine(const RecordedRequest &)
{
    return ok(QJsonObject{{"available", false}});
}

// Answers without a session, so a program that is not signed in yet can ask as well.
ScriptedReply DemoService::minVersion(const RecordedRequest &)
{
    return ok(QJsonObject{{"min", "0"}, {"mode", "nudge"}});
}

ScriptedReply DemoService::langPut(const RecordedRequest &request)
{
    const User *user = userOf(request);
    if (!user)
        return unauthenticated();
    // The account keeps the language across sign-ins and restarts of the program;
    // "auto" leaves the choice to the device.
    const QString lang = request.json().value("lang").toString();
    // A "lang" that is missing or not text reads as empty and so counts as "auto". Null is stored
    // in its place, and `me` passes that on.
    if (lang == QLatin1String("auto") || lang.isEmpty())
        langs.insert(user->email, QJsonValue());
    else
        langs.insert(user->email, lang);
    return ok(QJsonObject());
}

// Accepts a write and keeps nothing of it; the session is all that is checked. The routes pointing
// here need no other effect.
ScriptedReply DemoService::done(const RecordedRequest &request)
{
    if (!userOf(request))
        return unauthenticated();
    return ok(QJsonObject());
}

// ---- Sessions ----

DemoService::User DemoService::userFor(const QString &email) const
{
    User user{email, DEMO_NAME, QString::fromLatin1(FIRST_BUSINESS)};
    // The special addresses are compared trimmed and in lower case, while the user keeps the
    // address as it was given.
    const QString key = email.trimmed().toLower();
    // One address asks for the second factor, one signs in with no business chosen, and one is the
    // accountant. Any other is an ordinary user of the first business.
    if (key == QLatin1String(MFA_EMAIL))
        user.mfaPending = true;
    else if (key == QLatin1String(PICK_EMAIL))
        user.businessId.clear();
    else if (key == QLatin1String(DemoAccountant::ACCOUNTANT_EMAIL))
        user.fullName = QString::fromUtf16(DemoAccountant::ACCOUNTANT_NAME); // a person of its own, not the demo's owner
    return user;
}

// Two fixed codes play an expired and a wrong code; no value means the code passes. The form of
// the code is not looked at here, which is why codeVerify and mfaVerify test for six digits
// themselves.
std::optional<ScriptedReply> DemoService::codeRefusal(const QString &code)
{
    if (code == QLatin1String(EXPIRED_CODE))
        return ScriptedReply::error(400, QStringLiteral("code_expired"),
                                    QStringLiteral("תוקף הקוד פג. שולחים קוד חדש ומנסים שוב."));
    if (code == QLatin1String(WRONG_CODE))
        return ScriptedReply::error(400, QStringLiteral("code_invalid"), QStringLiteral("הקוד שגוי."));
    return std::nullopt;
}

// Null stands for three cases alike: no cookie, an unknown token, or a second factor still
// awaited. The pointer leads into `sessions`, so it must not be held across an insert or a removal
// there.
const DemoService::User *DemoService::userOf(const RecordedRequest &request) const
{
    const QByteArray token = sessionOf(request);
    const auto found = sessions.constFind(token);
    return token.isEmpty() || found == sessions.constEnd() || found->mfaPending ? nullptr : &found.value();
}

// For handlers that change the user in place, such as selectBusiness and emailConfirm. Its
// conditions must stay equal to those of the const form, or the two would disagree on who is
// signed in.
DemoService::User *DemoService::userOf(const RecordedRequest &request)
{
    const QByteArray token = sessionOf(request);
    const auto found = sessions.find(token);
    return token.isEmpty() || found == sessions.end() || found->mfaPending ? nullptr : &found.value();
}

QByteArray DemoService::sessionOf(const RecordedRequest &request) const
{
    // The equals sign is part of the prefix, so a cookie whose name merely begins with the session
    // cookie's name is not taken for it.
    const QByteArray prefix = QByteArray(SESSION_COOKIE) + '=';
    for (const QByteArray &line : request.headerValues("Cookie")) {
        // One header line may carry several pairs parted by semicolons, with a blank after each,
        // hence the split and the trim. The first match is used.
        for (const QByteArray &pair : line.split(';')) {
            const QByteArray trimmed = pair.trimmed();
            if (trimmed.startsWith(prefix))
                return trimmed.mid(prefix.size());
        }
    }
    return {};
}

// Passwords, codes, browser exchanges and the demo entry all end here. The session is stored even
// when a second factor is due, because mfaEmail and mfaVerify need it to find the user; until then
// userOf refuses the token.
ScriptedReply DemoService::signIn(const User &user, bool created)
{
    const QByteArray token = newSessionToken();
    sessions.insert(token, user);
    // The client learns the next step from this body: mfaRequired calls for the second factor, and
    // an empty businessId for choosing a business.
    return ScriptedReply::json(200, QJsonObject{
                                        {"mfaRequired", user.mfaPending},
                                        {"mfaMethods", user.mfaPending ? texts({QStringLiteral("email")}) : QJsonArray()},
                                        {"businessId", user.businessId},
                                        {"created", created},
                                    })
        .setCookie(QByteArray(SESSION_COOKIE) + '=' + token + "; Path=/; HttpOnly; SameSite=Lax");
}

ScriptedReply DemoService::unauthenticated()
{
    return ScriptedReply::error(401, QStringLiteral("unauthenticated"),
                                QStringLiteral("יש להתחבר כדי להמשיך."));
}

// ---- Account security ----

DemoService::Account &DemoService::accountOf(const RecordedRequest &request)
{
    // Accounts are kept per session token, not per address, so each sign-in starts from the fresh
    // state below and changes made in one session do not show in another. Callers check userOf
    // first, since an account is made here for whatever token comes.
    const QByteArray token = sessionOf(request);
    auto found = accounts.find(token);
    if (found != accounts.end())
        return found.value();
    Account fresh;
    // The first browser is the current one. The second was not used since and has no lastUsedAt,
    // so a list has to cope with that member missing.
    fresh.trusted = {
        QJsonObject{{"id", "t-demo-1"}, {"current", true}, {"userAgent", "Bixol-macOS/1 (debian 12.5; Linux)"},
                    {"createdAt", "2026-03-01T08:00:00Z"}, {"lastUsedAt", "2026-03-14T07:05:59Z"},
                    {"until", "2026-04-13T08:00:00Z"}},
        QJsonObject{{"id", "t-demo-2"}, {"current", false},
                    {"userAgent", "Mozilla/5.0 (Windows NT 10.0) AppleWebKit/537.36 Chrome/120.0 Safari/537.36"},
                    {"createdAt", "2026-02-10T10:00:00Z"}, {"until", "2026-03-12T10:00:00Z"}},
    };
    // Covers the different cases of a list: an approved device of the user's own, another person's
    // without a user name, and one still pending without an approval date.
    fresh.bankDevices = {
        QJsonObject{{"id", "bd-1"}, {"status", "approved"}, {"approvedAt", "2026-01-05T09:00:00Z"}, {"mine", true},
                    {"name", "MacBook"}, {"userName", DEMO_NAME}},
        QJsonObject{{"id", "bd-2"}, {"status", "approved"}, {"approvedAt", "2026-02-01T09:00:00Z"}, {"mine", false},
                    {"name", "iPhone"}, {"userName", ""}},
        QJsonObject{{"id", "bd-3"}, {"status", "pending"}, {"mine", false}, {"name", "Pixel"}, {"userName", "רון"}},
    };
    // The reference leads into the container, so it is for use within the request and not to be
    // stored.
    return accounts.insert(token, fresh).value();
}

ScriptedReply DemoService::mfaStatus(const RecordedRequest &request)
{
    if (!userOf(request))
        return unauthenticated();
    // The phone is sent only when enrolment is finished; before that the member is empty text,
    // even if a number awaits its code.
    const Account &a = accountOf(request);
    return ok(QJsonObject{{"fresh", true}, {"freshWindowHours", 12}, {"email", true},
                          {"sms", QJsonObject{{"available", true}, {"enrolled", a.phoneEnrolled}, {"pending", false},
                                              {"phone", a.phoneEnrolled ? a.phone : QString()}, {"calls", true},
                                              {"landline", false}, {"texts", true}, {"whatsapp", true}}}});
}

ScriptedReply DemoService::trustedList(const RecordedRequest &request)
{
    if (!userOf(request))
        return unauthenticated();
    QJsonArray list;
    for (const QJsonObject &d : accountOf(request).trusted)
        list.append(d);
    return ok(QJsonObject{{"devices", list}});
}

ScriptedReply DemoService::trustedForget(const RecordedRequest &request)
{
    if (!userOf(request))
        return unauthenticated();
    // "/api/auth/trusted/<id>/forget"
    const QStringList parts = QString::fromUtf8(request.path()).split(u'/');
    // The path begins with a slash, so the first part is empty:
    // "/api/auth/trusted/t-demo-1/forget" splits into six parts, with the id at index 4.
    if (parts.size() != 6 || parts[5] != QLatin1String("forget"))
        return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("לא נמצא."));
    Account &a = accountOf(request);
    const QString id = parts[4];
    // "all" succeeds even when the list is already empty, whereas an unknown single id gives 404.
    if (id == QLatin1String("all")) {
        a.trusted.clear();
        return ok(QJsonObject());
    }
    for (qsizetype i = 0; i < a.trusted.size(); ++i) {
        if (a.trusted[i].value("id").toString() == id) {
            // Returns right after the removal, so the loop never goes on with indexes that have
            // moved.
            a.trusted.removeAt(i);
            return ok(QJsonObject());
        }
    }
    return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("המכשיר לא נמצא."));
}

ScriptedReply DemoService::sessionList(const RecordedRequest &request)
{
    if (!userOf(request))
        return unauthenticated();
    // The row of the current session takes its browser from the request itself, so it shows the
    // program that is asking.
    QJsonArray list{QJsonObject{{"id", "s-this"}, {"current", true},
                                {"userAgent", QString::fromUtf8(request.header("User-Agent"))},
                                {"ip", "127.0.0.1"}, {"lastSeen", "2026-03-14T07:05:59Z"}}};
    // The other sessions are only a number, from which rows are made: 2 gives "s-other-1" and
    // "s-other-2". Once sessionRevoke sets it to 0, the current session alone is listed.
    const int others = accountOf(request).otherSessions;
    for (int i = 0; i < others; ++i) {
        list.append(QJsonObject{{"id", QStringLiteral("s-other-%1").arg(i + 1)}, {"current", false},
                                {"userAgent", i == 0 ? "Mozilla/5.0 (iPhone; CPU iPhone OS 17_0) Safari/604.1"
                                                     : "Mozilla/5.0 (X11; Linux x86_64) Firefox/121.0"},
                                {"ip", i == 0 ? "" : "10.0.0.7"}, {"lastSeen", "2026-07-01T21:30:00Z"}});
    }
    return ok(QJsonObject{{"devices", list}});
}

ScriptedReply DemoService::sessionRevoke(const RecordedRequest &request)
{
    if (!userOf(request))
        return unauthenticated();
    Account &a = accountOf(request);
    // Taken before the count is cleared, because the answer reports how many were ended; a second
    // call reports 0.
    const int revoked = a.otherSessions;
    a.otherSessions = 0;
    return ok(QJsonObject{{"revoked", revoked}});
}

ScriptedReply DemoService::passwordChange(const RecordedRequest &request)
{
    if (!userOf(request))
        return unauthenticated();
    Account &a = accountOf(request);
    const QJsonObject body = request.json();
    const QString fresh = body.value("new").toString();
    // There are two ways to prove the change, a mailed code or the current password. When a code
    // is sent the password is not looked at, and an account without a password needs neither.
    if (body.contains("code")) {
        if (auto refused = codeRefusal(body.value("code").toString()))
            return *refused;
    } else if (a.hasPassword && body.value("current").toString() == QLatin1String(WRONG_PASSWORD)) {
        return ScriptedReply::error(400, QStringLiteral("invalid_credentials"), QStringLiteral("הסיסמה הנוכחית שגויה."));
    }
    // Runs after the proof, so a wrong code is reported before a weak password. Seven characters
    // are refused as too short, and "12345678" is refused although it has eight.
    if (fresh.size() < 8 || fresh == QLatin1String("12345678"))
        return ScriptedReply::error(400, QStringLiteral("password_weak"), QStringLiteral("הסיסמה חלשה מדי."));
    // An account that had no password has one from now on, which is also what googleRemove
    // requires before it unlinks. As in sessionRevoke, the other sessions end with the change.
    a.hasPassword = true;
    const int revoked = a.otherSessions;
    a.otherSessions = 0;
    return ok(QJsonObject{{"revoked", revoked}});
}

ScriptedReply DemoService::passwordCode(const RecordedRequest &request)
{
    const User *user = userOf(request);
    if (!user)
        return unauthenticated();
    // The prefix keeps this count apart from the sign-in codes sent to the same address, so using
    // up one does not block the other.
    if (!withinLimit(codeSends[QStringLiteral("password:") + user->email.toLower()], CODE_SEND_WINDOW_MS,
                     CODE_SENDS_PER_ADDRESS))
        return rateLimited(QStringLiteral("ביקשתם יותר מדי קודים. נסו שוב בעוד כמה דקות."));
    return ok(QJsonObject{{"sentTo", user->email}});
}

// Only checks the code and keeps nothing, so passwordChange has to be given the code again.
ScriptedReply DemoService::passwordCodeCheck(const RecordedRequest &request)
{
    if (!userOf(request))
        return unauthenticated();
    if (auto refused = codeRefusal(request.json().value("code").toString()))
        return *refused;
    return ok(QJsonObject());
}

ScriptedReply DemoService::emailChange(const RecordedRequest &request)
{
    if (!userOf(request))
        return unauthenticated();
    const QString email = request.json().value("email").toString().trimmed();
    if (!email.contains(u'@'))
        return ScriptedReply::error(400, QStringLiteral("email_invalid"), QStringLiteral("כתובת הדוא״ל אינה תקינה."));
    if (!withinLimit(codeSends[QStringLiteral("change:") + email.toLower()], CODE_SEND_WINDOW_MS, CODE_SENDS_PER_ADDRESS))
        return rateLimited(QStringLiteral("ביקשתם יותר מדי קודים. נסו שוב בעוד כמה דקות."));
    // Stored only once the limit has let the request through. The user's address stays the old one
    // until emailConfirm, and a second request replaces the waiting address.
    accountOf(request).pendingEmail = email;
    return ok(QJsonObject{{"sentTo", email}});
}

ScriptedReply DemoService::emailConfirm(const RecordedRequest &request)
{
    User *user = userOf(request);
    if (!user)
        return unauthenticated();
    if (auto refused = codeRefusal(request.json().value("code").toString()))
        return *refused;
    Account &a = accountOf(request);
    // A code without a waiting address is answered like a wrong code. Because the address waits in
    // this session's account, the confirmation has to come from the session that asked.
    if (a.pendingEmail.isEmpty())
        return ScriptedReply::error(400, QStringLiteral("code_invalid"), QStringLiteral("הקוד שגוי."));
    // Written to the stored session, so the following requests see the new address. The waiting
    // one is then cleared, so the same confirmation cannot be repeated.
    user->email = a.pendingEmail;
    a.pendingEmail.clear();
    QJsonObject answer{{"email", user->email}};
    // A linked Google account whose address differs from the new one is unlinked; letter case is
    // ignored. The client is told, along with whether a password must now be set because no other
    // way in is left.
    if (a.google && a.google->toLower() != user->email.toLower()) {
        // Has to be filled before the reset, which empties the value it reads.
        answer.insert("googleUnlinked", QJsonObject{{"email", *a.google}, {"needsPassword", !a.hasPassword}});
        a.google.reset();
    }
    return ok(answer);
}

ScriptedReply DemoService::smsEnroll(const RecordedRequest &request)
{
    if (!userOf(request))
        return unauthenticated();
    const QJsonObject body = request.json();
    const QString phone = body.value("phone").toString().trimmed();
    // An optional plus, one digit, then at least six digits, blanks, brackets or hyphens, so the
    // shortest number accepted has seven characters.
    static const QRegularExpression number(QStringLiteral("^\\+?[0-9][0-9 ()-]{6,}$"));
    if (!number.match(phone).hasMatch())
        return ScriptedReply::error(400, QStringLiteral("phone_invalid"), QStringLiteral("מספר הטלפון אינו תקין."));
    if (!withinLimit(codeSends[QStringLiteral("phone:") + phone], CODE_SEND_WINDOW_MS, CODE_SENDS_PER_ADDRESS))
        return rateLimited(QStringLiteral("ביקשתם יותר מדי קודים. נסו שוב בעוד כמה דקות."));
    accountOf(request).pendingPhone = phone;
    // Numbers of the 02, 03, 04, 08 and 09 areas cannot take messages: the code is read out.
    static const QRegularExpression landline(QStringLiteral("^0[23489]"));
    // A landline turns the choice to a call whatever the client asked for, and the answer names
    // the way really used. Numbers that begin with 05 or with a plus do not match and keep the
    // requested way.
    const QString via = landline.match(phone).hasMatch() ? QStringLiteral("call") : body.value("via").toString();
    return ok(QJsonObject{{"sentTo", phone}, {"via", via}});
}

ScriptedReply DemoService::smsConfirm(const RecordedRequest &request)
{
    if (!userOf(request))
        return unauthenticated();
    if (auto refused = codeRefusal(request.json().value("code").toString()))
        return *refused;
    Account &a = accountOf(request);
    // Needs an earlier smsEnroll in the same session; without a waiting number even an accepted
    // code is answered as wrong.
    if (a.pendingPhone.isEmpty())
        return ScriptedReply::error(400, QStringLiteral("code_invalid"), QStringLiteral("הקוד שגוי."));
    // The number moves from waiting to enrolled only here, so mfaStatus goes on showing the
    // earlier phone until the code is confirmed.
    a.phone = a.pendingPhone;
    a.phoneEnrolled = true;
    a.pendingPhone.clear();
    return ok(QJsonObject{{"phone", a.phone}});
}

ScriptedReply DemoService::smsRemove(const RecordedRequest &request)
{
    if (!userOf(request))
        return unauthenticated();
    Account &a = accountOf(request);
    a.phoneEnrolled = false;
    a.phone.clear();
    return ok(QJsonObject());
}

ScriptedReply DemoService::googleLink(const RecordedRequest &request)
{
    if (!userOf(request))
        return unauthenticated();
    const QJsonObject body = request.json();
    if (body.value("code").toString().trimmed().isEmpty() || body.value("verifier").toString().isEmpty())
        return ScriptedReply::error(400, QStringLiteral("google_failed"), QStringLiteral("החיבור ל-Google לא הושלם"));
    Account &a = accountOf(request);
    // Linked under the same fixed address that googleExchange signs in with; an account linked
    // earlier is simply replaced.
    a.google = QString::fromLatin1(GOOGLE_EMAIL);
    return ok(QJsonObject{{"google", QJsonObject{{"email", *a.google}}}});
}

ScriptedReply DemoService::googleRemove(const RecordedRequest &request)
{
    if (!userOf(request))
        return unauthenticated();
    Account &a = accountOf(request);
    if (!a.google)
        return ScriptedReply::error(400, QStringLiteral("not_linked"), QStringLiteral("אין חשבון Google מחובר."));
    // Without a password the linked account would be the last way to sign in, so it stays until
    // passwordChange has set one.
    if (!a.hasPassword)
        return ScriptedReply::error(400, QStringLiteral("last_method"), QStringLiteral("קודם קובעים סיסמה."));
    a.google.reset();
    return ok(QJsonObject());
}

ScriptedReply DemoService::bankKeys(const RecordedRequest &request)
{
    if (!userOf(request))
        return unauthenticated();
    QJsonArray list;
    for (const QJsonObject &d : accountOf(request).bankDevices)
        list.append(d);
    return ok(QJsonObject{{"enabled", bankLocked}, {"key", QJsonObject{{"id", "bk-demo"}}}, {"devices", list}});
}

ScriptedReply DemoService::bankDeviceRemove(const RecordedRequest &request)
{
    if (!userOf(request))
        return unauthenticated();
    // The id is the part from index 4 onward: "/api/bank/devices/bd-1" gives "bd-1". Everything
    // after that slash is taken, so an id that itself holds a slash stays whole, and the decoding
    // comes last.
    const QString id = QUrl::fromPercentEncoding(QString::fromUtf8(request.path()).section(u'/', 4).toUtf8());
    Account &a = accountOf(request);
    for (qsizetype i = 0; i < a.bankDevices.size(); ++i) {
        if (a.bankDevices[i].value("id").toString() == id) {
            a.bankDevices.removeAt(i);
            // The removed id is sent back; asking again for the same one ends in the 404 below, as
            // the device is gone from this session's list.
            return ok(QJsonObject{{"removed", id}});
        }
    }
    return ScriptedReply::error(404, QStringLiteral("not_found"), QStringLiteral("המכשיר לא נמצא."));
}
