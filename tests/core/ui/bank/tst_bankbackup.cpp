/*
 * Checks the bank backup and bank document rules by calling them directly with values built in
 * place and comparing what comes back. A method ending in _data fills a table, and Qt Test runs
 * the method of the same name once per row, which fetches the columns and compares. The language
 * set through I18n is shared by the whole process, so init() puts it back before each test and
 * each row, and useEnglish() switches it partway through a test. The builders in the unnamed
 * namespace fill in just the fields these rules are tried on.
 */
#include "Core/Json.h"
#include "Core/data/I18n.h"
#include "Core/data/records/Business.h"
#include "Core/ui/bank/BankBackup.h"
#include "Core/ui/bank/BankDocRules.h"
#include "tests/TestMain.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QTest>

// The rules of the bank backup import and of the document from a transaction: the
// bookmark link, the archives' order, what an import answer counts and says, and
// which clients, types and hint the document window shows.
class TestBankBackup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void encoded_data();
    void encoded();
    void bookmark();
    void order_data();
    void order();
    void replies_data();
    void replies();
    void toasts_data();
    void toasts();
    void clientsShown();
    void typesOffered();
    void hints();
    void summaries_data();
    void summaries();
};

namespace {

// English with a few of the script's words translated.
void useEnglish()
{
    // The loader is asked for a table by language code; giving nothing for other codes keeps these
    // English words from standing in for another language.
    I18n::use(QStringLiteral("en"), [](const QString &code) -> std::optional<QString> {
        if (code != u"en")
            return std::nullopt;
        return QStringLiteral(R"({"עצירה": "Stop", "דפי חשבון": "Account statements", "שיק אחד": "One cheque",
                                  "{0} שיקים": "{0} cheques", "נקלטו {0} תנועות חדשות": "{0} new transactions",
                                  "count\u0004{0} שיקים": "One cheque¦{0} cheques",
                                  "count\u0004נקלטו {0} תנועות חדשות": "1 new transaction¦{0} new transactions"})");
    });
}

JObj objOf(const QByteArray &text)
{
    // JSON that is not an object at its top becomes an empty JObj, so a row written that way would
    // read just like "{}".
    return JsonParser::parse(text).asObj().value_or(JObj());
}

Client clientOf(const QString &id, const QString &name, bool archived = false, const QString &taxId = {})
{
    Client c;
    c.id = id;
    c.name = name;
    c.taxId = taxId;
    // Otherwise the status stays at the record's default, which clientsShown() relies on being
    // counted as active.
    if (archived)
        c.status = QStringLiteral("archived");
    return c;
}

// Keeps the list's order, so a comparison checks the sorting as well as who is in it.
QStringList idsOf(const QList<Client> &clients)
{
    QStringList ids;
    for (const Client &c : clients)
        ids.append(c.id);
    return ids;
}

// An open amount of nullopt (not known) is kept apart from zero (paid up); hints() tries both.
Doc docOf(const QString &client, const QString &type, const QString &status, std::optional<Decimal> open,
          std::optional<qint64> number = std::nullopt, std::optional<QString> numberText = std::nullopt)
{
    Doc d;
    d.clientId = client;
    d.type = type;
    d.status = status;
    d.openAmount = open;
    d.number = number;
    d.numberText = numberText;
    return d;
}

} // namespace

void TestBankBackup::init()
{
    // With no table the Hebrew phrases, which are themselves the keys, come out as written. Qt
    // Test calls this before each row too, so the English set by one row of toasts() does not leak
    // into the Hebrew check of the next.
    I18n::use(QStringLiteral("he"), [](const QString &) { return std::optional<QString>(); });
}

void TestBankBackup::encoded_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("want");
    // The same marks that JavaScript's encodeURIComponent leaves alone.
    QTest::newRow("kept marks") << "a-_.!~*'()Z9" << "a-_.!~*'()Z9";
    QTest::newRow("space, line feed, slash") << "a b\nc/d" << "a%20b%0Ac%2Fd";
    QTest::newRow("quotes, equals, semicolon") << "x=\"he\";" << "x%3D%22he%22%3B";
    QTest::newRow("Hebrew letters as UTF-8 bytes") << "אב" << "%D7%90%D7%91";
    // The percent sign must itself become %25, or decoding "50%+1" would not give the text back.
    QTest::newRow("percent and plus") << "50%+1" << "50%25%2B1";
    // A QString holds this as two UTF-16 units. They have to be encoded together as one four-byte
    // UTF-8 sequence; taken one by one they would not give F0 9F 98 80.
    QTest::newRow("a character outside the BMP") << "😀" << "%F0%9F%98%80";
}

void TestBankBackup::encoded()
{
    QFETCH(QString, text);
    QFETCH(QString, want);
    QCOMPARE(BankBackup::encodeComponent(text), want);
}

void TestBankBackup::bookmark()
{
    const QString script = QStringLiteral("alert('שלום');");
    // Hebrew: the script alone.
    std::optional<QUrl> url = BankBackup::bookmarkUrl(script);
    QVERIFY(url);
    QCOMPARE(url->scheme(), QStringLiteral("javascript"));
    // Compared in the fully encoded form, since QUrl's other forms may decode some of the escapes
    // and hide a difference.
    QCOMPARE(url->toString(QUrl::FullyEncoded),
             QStringLiteral("javascript:") + BankBackup::encodeComponent(script));

    // Another language: the language and the translated words before it, written
    // by the JSON writer (a hostile-looking text stays inside its string).
    useEnglish();
    url = BankBackup::bookmarkUrl(script);
    QVERIFY(url);
    const QString encoded = url->toString(QUrl::FullyEncoded);
    // Decoded, this reads window.__pelvoLang="en";window.__pelvoWords= with the JSON object
    // following it.
    const QString prefix = QStringLiteral("window.__pelvoLang%3D%22en%22%3Bwindow.__pelvoWords%3D");
    QVERIFY2(encoded.startsWith(QStringLiteral("javascript:") + prefix), qPrintable(encoded));
    QVERIFY(encoded.endsWith(BankBackup::encodeComponent(script)));
    // 11 is the length of "javascript:".
    const QString decoded = QUrl::fromPercentEncoding(encoded.mid(11).toUtf8());
    // 13 is the length of "__pelvoWords=", so the slice starts at the object's opening brace.
    const int from = decoded.indexOf(u"__pelvoWords=") + 13;
    // The object ends at the semicolon before the script. This search works because the script
    // above begins with "alert"; change one and the other must follow.
    const int to = decoded.indexOf(u";alert");
    // A wrong slice parses to an empty object and the loop below would then pass without checking
    // a thing; the two lookups by key after it are what catch that.
    const QJsonObject words = QJsonDocument::fromJson(decoded.mid(from, to - from).toUtf8()).object();
    // Only the words the table translates, each with its translation.
    for (auto it = words.begin(); it != words.end(); ++it) {
        QVERIFY(BankBackup::WORDS().contains(it.key()));
        QCOMPARE(it.value().toString(), I18n::t(it.key()));
        QVERIFY(it.value().toString() != it.key());
    }
    // This word has no entry in the English table, so it must be left out and not sent as its own
    // translation.
    QVERIFY(!words.contains(QStringLiteral("סגירה")));
    QCOMPARE(words.value(QStringLiteral("עצירה")).toString(), QStringLiteral("Stop"));
    QCOMPARE(words.value(QStringLiteral("דפי חשבון")).toString(), QStringLiteral("Account statements"));

    // No translated word: an empty object all the same.
    I18n::use(QStringLiteral("ru"), [](const QString &) {
        // The table has an entry, but for a word outside the script's list, so it must not show up
        // in the link.
        return std::optional<QString>(QStringLiteral(R"({"שלום": "Привет"})"));
    });
    QCOMPARE(I18n::lang(), QStringLiteral("ru"));
    url = BankBackup::bookmarkUrl(QStringLiteral("x"));
    QVERIFY(url);
    // %7B%7D is the empty object {}.
    QCOMPARE(url->toString(QUrl::FullyEncoded),
             QStringLiteral("javascript:window.__pelvoLang%3D%22ru%22%3Bwindow.__pelvoWords%3D%7B%7D%3Bx"));
}

void TestBankBackup::order_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("want");
    // Runs of digits compare as numbers: 2 comes before 10, where plain text order would put
    // "b-10" before "b-2".
    QTest::newRow("digits by value, case ignored")
        << QStringList{"b-10.zip", "b-2.zip", "B-1.zip"} << QStringList{"B-1.zip", "b-2.zip", "b-10.zip"};
    // The three names are equal once case and folder are ignored, so the sort has to be stable.
    QTest::newRow("equal names keep their order")
        << QStringList{"/x/a.zip", "/y/A.zip", "/z/a.zip"} << QStringList{"/x/a.zip", "/y/A.zip", "/z/a.zip"};
    QTest::newRow("by name, not by folder")
        << QStringList{"/b/1.zip", "/a/2.zip"} << QStringList{"/b/1.zip", "/a/2.zip"};
    QTest::newRow("one file") << QStringList{"only.zip"} << QStringList{"only.zip"};
}

void TestBankBackup::order()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, want);
    QList<QUrl> files;
    // Bare names get a folder so that each becomes an absolute file URL; the loop below takes the
    // five characters of "/tmp/" off again.
    for (const QString &n : names)
        files.append(QUrl::fromLocalFile(n.startsWith(u'/') ? n : u"/tmp/" + n));
    QStringList got;
    for (const QUrl &u : BankBackup::ordered(files)) {
        const QString path = u.toLocalFile();
        got.append(path.startsWith(u"/tmp/") ? path.mid(5) : path);
    }
    QCOMPARE(got, want);
}

void TestBankBackup::replies_data()
{
    QTest::addColumn<QByteArray>("reply");
    QTest::addColumn<qint64>("added");
    QTest::addColumn<qint64>("cheques");
    QTest::addColumn<QString>("error"); // "-" for none
    QTest::newRow("numbers") << QByteArray(R"({"added":12,"cheques":{"added":3}})") << qint64(12) << qint64(3) << "-";
    // A number sent as text is read too, and "7.9" gives 7, not 8.
    QTest::newRow("texts, cut toward zero") << QByteArray(R"({"added":"7.9","cheques":{"added":"2"}})") << qint64(7)
                                            << qint64(2) << "-";
    QTest::newRow("nothing") << QByteArray("{}") << qint64(0) << qint64(0) << "-";
    QTest::newRow("cheques as a number count none") << QByteArray(R"({"added":1,"cheques":5})") << qint64(1)
                                                   << qint64(0) << "-";
    QTest::newRow("unreadable counts none") << QByteArray(R"({"added":true,"cheques":{"added":"x"}})") << qint64(0)
                                            << qint64(0) << "-";
    // Blank text, null, an account that is not an object and an error that is a number are each
    // passed over without failing the read.
    QTest::newRow("blank errors are none")
        << QByteArray(R"({"accounts":[{"error":"  \n "},{"error":null},3,{"error":7}]})") << qint64(0) << qint64(0)
        << "-";
    // Spaces are ignored only when deciding whether an error is blank: " a " is returned
    // untrimmed, and "b" loses because it comes later.
    QTest::newRow("the first real error, spaces kept")
        << QByteArray(R"({"accounts":[{"error":""},{"error":" a "},{"error":"b"}]})") << qint64(0) << qint64(0)
        << " a ";
}

void TestBankBackup::replies()
{
    QFETCH(QByteArray, reply);
    QFETCH(qint64, added);
    QFETCH(qint64, cheques);
    QFETCH(QString, error);
    const BankBackup::ImportReply r = BankBackup::readReply(objOf(reply));
    QCOMPARE(r.added, added);
    QCOMPARE(r.cheques, cheques);
    // "-" stands for no error, so a row could not use it as a real error's text.
    QCOMPARE(r.error.value_or(QStringLiteral("-")), error);
}

void TestBankBackup::toasts_data()
{
    QTest::addColumn<qint64>("added");
    QTest::addColumn<qint64>("cheques");
    QTest::addColumn<QString>("he");
    QTest::addColumn<QString>("en");
    QTest::newRow("nothing new, left for the toast to translate")
        << qint64(0) << qint64(0) << "הכול כבר היה ב-Pelvo" << "הכול כבר היה ב-Pelvo";
    QTest::newRow("three transactions") << qint64(3) << qint64(0) << "נקלטו 3 תנועות חדשות" << "3 new transactions";
    // Each part picks its own form by its own count, and " · " joins them.
    QTest::newRow("one and two") << qint64(1) << qint64(2) << "נקלטה תנועה חדשה אחת · 2 שיקים"
                                 << "1 new transaction · 2 cheques";
    // A count of zero drops its part and the separator with it.
    QTest::newRow("one cheque alone") << qint64(0) << qint64(1) << "שיק אחד" << "One cheque";
}

void TestBankBackup::toasts()
{
    QFETCH(qint64, added);
    QFETCH(qint64, cheques);
    QFETCH(QString, he);
    QFETCH(QString, en);
    QCOMPARE(BankBackup::toast(added, cheques), he);
    useEnglish();
    QCOMPARE(BankBackup::toast(added, cheques), en);
}

void TestBankBackup::clientsShown()
{
    const QList<Client> clients{clientOf("a", "אבי"), clientOf("z", "תמר"), clientOf("old", "בני", true),
                                clientOf("old2", "גדי", true, "514000000"), clientOf("m", "מיכל", false, "514000001")};
    const SuggestClient suggested{"z", "תמר", "name"};
    // No search: active ones, the suggested first; archived ones only when suggested or picked.
    QCOMPARE(idsOf(BankDocRules::shown(clients, "", suggested, std::nullopt)), (QStringList{"z", "a", "m"}));
    // A search of blanks counts as no search. The active clients come sorted by name, which puts
    // "m" before "z" although the list holds them the other way round; the picked archived client
    // follows them.
    QCOMPARE(idsOf(BankDocRules::shown(clients, " \t", std::nullopt, QStringLiteral("old"))),
             (QStringList{"a", "m", "z", "old"}));
    QCOMPARE(idsOf(BankDocRules::shown(clients, "", SuggestClient{"old", "בני", "account"}, std::nullopt)),
             (QStringList{"old", "a", "m", "z"}));
    // A search finds archived clients too, after the active ones.
    QCOMPARE(idsOf(BankDocRules::shown(clients, "514", std::nullopt, std::nullopt)), (QStringList{"m", "old2"}));
    // A suggestion does not force its client into a search that does not match it.
    QCOMPARE(idsOf(BankDocRules::shown(clients, "nothing", suggested, std::nullopt)), QStringList{});
    // The reason shows only for the known keys.
    QCOMPARE(BankDocRules::why(SuggestClient{"z", "", "remembered"}), QStringLiteral("כמו בפעם הקודמת"));
    QCOMPARE(BankDocRules::why(SuggestClient{"z", "", "account"}), QStringLiteral("החשבון ששילם שמור בכרטיס"));
    QCOMPARE(BankDocRules::why(SuggestClient{"z", "", "שם המשלם"}), QString());
    QCOMPARE(BankDocRules::why(std::nullopt), QString());
}

void TestBankBackup::typesOffered()
{
    const auto keys = [](const std::optional<Business> &b, const QString &date) {
        QStringList out;
        for (const auto &t : BankDocRules::types(b, date))
            out.append(t.first);
        return out;
    };
    Business exempt;
    exempt.entityType = QStringLiteral("osek_patur");
    QCOMPARE(keys(std::nullopt, "2025-01-01"), (QStringList{"tax_receipt", "receipt"}));
    // An exempt business with no licence date is offered the receipt alone.
    QCOMPARE(keys(exempt, "2025-03-01"), QStringList{"receipt"});
    exempt.licensedFrom = QStringLiteral("2025-03-01");
    QCOMPARE(keys(exempt, "2025-02-28"), QStringList{"receipt"});
    // The licence date itself already counts: the day before gives only the receipt, the day gives
    // both types.
    QCOMPARE(keys(exempt, "2025-03-01"), (QStringList{"tax_receipt", "receipt"}));
}

void TestBankBackup::hints()
{
    const QList<Doc> docs{docOf("c", "tax_invoice", "issued", Decimal(100), 12),
                          docOf("c", "tax_invoice", "draft", Decimal(50)),
                          docOf("c", "tax_invoice", "issued", Decimal(0), 13),
                          docOf("c", "tax_invoice", "issued", std::nullopt, 14),
                          docOf("other", "tax_invoice", "issued", Decimal(10), 99),
                          docOf("c", "receipt", "issued", Decimal(10), 98),
                          docOf("c", "tax_invoice", "issued", Decimal(5), 15, QStringLiteral("INV-15"))};
    // Two of the seven remain, 12 and INV-15. The others fall out as a draft, a zero amount, an
    // unknown amount, another client's invoice and a receipt.
    const QList<Doc> open = BankDocRules::openInvoices(docs, QStringLiteral("c"));
    QCOMPARE(open.size(), 2);
    // The number's text wins over the bare number, so the last invoice shows as INV-15 and not 15.
    QCOMPARE(BankDocRules::hint("tax_receipt", open),
             QStringLiteral("ללקוח יש חשבוניות מס פתוחות (12, INV-15). אם התשלום הוא עליהן, קבלה מתאימה יותר."));
    QCOMPARE(BankDocRules::hint("receipt", open), QStringLiteral("קבלה על תשלום לחשבוניות הפתוחות: 12, INV-15."));
    // An invoice with neither a number nor its text is named by the word for a draft.
    QCOMPARE(BankDocRules::hint("receipt", {docOf("c", "tax_invoice", "issued", Decimal(1))}),
             QStringLiteral("קבלה על תשלום לחשבוניות הפתוחות: טיוטה."));
    // With no client picked the list is empty, not the open invoices of all clients.
    QVERIFY(BankDocRules::openInvoices(docs, std::nullopt).isEmpty());
    QCOMPARE(BankDocRules::hint("tax_receipt", {}), QStringLiteral("העסקה והתשלום במסמך אחד. הסכום כולל מע״מ."));
    QCOMPARE(BankDocRules::hint("receipt", {}), QStringLiteral("קבלה מתאימה כשחשבונית המס על העסקה כבר הופקה."));
}

void TestBankBackup::summaries_data()
{
    QTest::addColumn<QString>("date");
    QTest::addColumn<QString>("description");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("want");
    QTest::newRow("all three") << "2025-03-07" << "העברה" << "דנה" << "07/03/2025 · העברה · דנה";
    // A description that only repeats the payer is shown once.
    QTest::newRow("description equal to the name") << "2025-03-07" << "דנה" << "דנה" << "07/03/2025 · דנה";
    QTest::newRow("blank description") << "2025-03-07" << "  " << "דנה" << "07/03/2025 · דנה";
    QTest::newRow("no payer") << "2025-03-07" << "הפקדת שיק" << "" << "07/03/2025 · הפקדת שיק";
    // A date that cannot be read becomes a dash, and the other parts still show.
    QTest::newRow("unreadable date") << "אתמול" << "העברה" << "דנה" << "— · העברה · דנה";
}

void TestBankBackup::summaries()
{
    QFETCH(QString, date);
    QFETCH(QString, description);
    QFETCH(QString, name);
    QFETCH(QString, want);
    BankTx t;
    t.date = date;
    t.description = description;
    t.name = name;
    QCOMPARE(BankDocRules::summary(t), want);
}

// The class is declared in a .cpp, so the moc output has to be included after it for its slots and
// meta-object to be built in.
PELVO_TEST_MAIN(TestBankBackup)
#include "tst_bankbackup.moc"
