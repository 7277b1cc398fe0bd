// The lines the application and the web window program exchange: each message
// survives the trip whatever its texts hold, lines split anywhere across reads
// come out whole, and what is no message breaks the reader for good instead of
// being guessed at or buffered without bound.

#include "Core/data/WebPipe.h"
#include "tests/TestMain.h"

#include <QTest>

using WebPipe::Message;
// Lets a whole message be a value in a test data column, and has to stand at global scope.
Q_DECLARE_METATYPE(WebPipe::Message)

namespace {

// The other members are fixed, with a Hebrew title written right to left, so each message made
// here also carries text outside ASCII.
Message openOf(const QString &url, const std::optional<QString> &cookie, quint64 parent)
{
    Message m;
    m.kind = Message::Kind::open;
    m.open.url = url;
    m.open.server = QStringLiteral("https://app.example.com");
    m.open.cookie = cookie;
    m.open.title = QStringLiteral("רשות המיסים");
    m.open.rightToLeft = true;
    m.open.width = 900;
    m.open.height = 612;
    m.open.parent = parent;
    return m;
}

// An unset address or attribute is a state of its own, different from an empty text, and must stay
// so on the way through the pipe.
Message pageOf(const std::optional<QString> &address, const std::optional<QString> &ita)
{
    Message m;
    m.kind = Message::Kind::page;
    m.address = address;
    m.ita = ita;
    return m;
}

// Turns a message into one line of text, so that a failed comparison shows which member differs.
// Unset members appear as "-", which keeps them apart from empty ones.
QString show(const Message &m)
{
    switch (m.kind) {
    case Message::Kind::open:
        // The five texts go in with a single arg() call, which does not search the inserted texts
        // for markers. Each number after that takes the lowest marker left.
        return QStringLiteral("open|%1|%2|%3|%4|%5|%6x%7|%8")
            .arg(m.open.url, m.open.server, m.open.cookie.value_or(QStringLiteral("-")), m.open.title,
                 m.open.rightToLeft ? QStringLiteral("rtl") : QStringLiteral("ltr"))
            .arg(m.open.width)
            .arg(m.open.height)
            .arg(m.open.parent);
    case Message::Kind::page:
        return QStringLiteral("page|%1|%2").arg(m.address.value_or(QStringLiteral("-")), m.ita.value_or(QStringLiteral("-")));
    case Message::Kind::raise: return QStringLiteral("raise");
    case Message::Kind::closed: return QStringLiteral("closed");
    case Message::Kind::failed: return QStringLiteral("failed|%1").arg(m.address.value_or(QStringLiteral("-")));
    }
    // Reached only for a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new kind is not handled.
    return QString();
}

} // namespace

class TestWebPipe : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void roundTrip_data()
    {
        QTest::addColumn<Message>("message");
        QTest::newRow("open") << openOf(QStringLiteral("https://ita.example/consent?a=1&b=2"), QStringLiteral("sid=abc"), 37748739);
        QTest::newRow("open without a cookie") << openOf(QStringLiteral("about:blank"), std::nullopt, 0);
        // A cookie value may hold what would end a line or a string: it must stay
        // one message, the same bytes.
        QTest::newRow("cookie with line break and quotes")
            << openOf(QStringLiteral("https://x"), QStringLiteral("sid=a\nb\"c\\d\r\u0001"), 1);
        // The value is 18446744073709551615. A JSON number read as a double is exact only up to
        // 2^53, so the id travels as a string.
        QTest::newRow("window id past 2^53") << openOf(QStringLiteral("https://x"), QStringLiteral("s=1"), ~quint64(0));
        QTest::newRow("page") << pageOf(QStringLiteral("https://app.example.com/api/ita/callback?state=1"), QStringLiteral("ok"));
        QTest::newRow("page without attribute") << pageOf(QStringLiteral("https://ita.example/"), std::nullopt);
        QTest::newRow("page without address") << pageOf(std::nullopt, QStringLiteral("ok"));
        QTest::newRow("page with Hebrew and a line break") << pageOf(QStringLiteral("https://x/"), QStringLiteral("אושר\nכן"));
        // The members are given in order: kind, open, address and ita. The empty braces leave the
        // last two unset.
        QTest::newRow("raise") << Message{Message::Kind::raise, {}, {}, {}};
        QTest::newRow("closed") << Message{Message::Kind::closed, {}, {}, {}};
        QTest::newRow("failed") << Message{Message::Kind::failed, {}, QStringLiteral("https://www.gov.il/x?a=1"), {}};
        QTest::newRow("failed, no address") << Message{Message::Kind::failed, {}, {}, {}};
    }

    void roundTrip()
    {
        QFETCH(Message, message);
        const QByteArray line = WebPipe::line(message);
        QVERIFY(line.endsWith('\n'));
        // The only line break is the one at the end. A break inside a cookie must be escaped, or
        // the reader would see two lines.
        QCOMPARE(line.count('\n'), 1);
        // parse() takes a line without its end, so the last byte is cut off first.
        const auto back = WebPipe::parse(line.chopped(1));
        QVERIFY(back);
        QCOMPARE(show(*back), show(message));
    }

    // Two messages fed a byte at a time, then in one piece with a third begun.
    void linesSplitAnywhere()
    {
        const QByteArray bytes = WebPipe::line(pageOf(QStringLiteral("https://a/"), QStringLiteral("ok")))
                                 + WebPipe::line(Message{Message::Kind::closed, {}, {}, {}});
        WebPipe::Reader bytewise;
        QStringList seen;
        // Most feeds return an empty list. A message comes out with the byte that ends its line,
        // and nothing may be lost in between.
        for (char c : bytes)
            for (const Message &m : bytewise.feed(QByteArray(1, c)))
                seen.append(show(m));
        QCOMPARE(seen, QStringList({QStringLiteral("page|https://a/|ok"), QStringLiteral("closed")}));
        QVERIFY(!bytewise.broken());

        WebPipe::Reader whole;
        const QByteArray third = WebPipe::line(Message{Message::Kind::raise, {}, {}, {}});
        // Two messages are complete. The first five bytes of the third wait in the reader until
        // the next feed brings the rest.
        QCOMPARE(whole.feed(bytes + third.left(5)).size(), 2);
        const QList<Message> rest = whole.feed(third.mid(5));
        QCOMPARE(rest.size(), 1);
        QCOMPARE(show(rest[0]), QStringLiteral("raise"));
    }

    void faultsBreakTheReader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("not JSON") << QByteArray("hello\n");
        QTest::newRow("not an object") << QByteArray("[1,2]\n");
        // Well-formed JSON is not enough: a kind the reader does not know breaks it just as
        // garbage does.
        QTest::newRow("unknown kind") << QByteArray(R"({"kind":"shell","cmd":"rm"})" "\n");
        QTest::newRow("no kind") << QByteArray(R"({"address":"x"})" "\n");
        QTest::newRow("open without url") << QByteArray(R"({"kind":"open","width":1,"height":1,"parent":"0"})" "\n");
        QTest::newRow("open with a negative size") << QByteArray(R"({"kind":"open","url":"x","width":-5,"height":1,"parent":"0"})" "\n");
        // The id is 2^64, one more than a quint64 holds. It must be refused, not wrapped round to
        // 0.
        QTest::newRow("open with a window id past 64 bits")
            << QByteArray(R"({"kind":"open","url":"x","width":1,"height":1,"parent":"18446744073709551616"})" "\n");
    }

    // A line past the limit is one failure without address, and the lines after
    // it are read as before, however the bytes come.
    void tooLongLineIsAFailure_data()
    {
        QTest::addColumn<qsizetype>("piece"); // bytes a feed
        // More than all the bytes of the test together, so everything arrives in one feed.
        QTest::newRow("at once") << qsizetype(4 * WebPipe::MaxLine);
        QTest::newRow("in reads of a pipe") << qsizetype(16384);
        QTest::newRow("the line end alone") << qsizetype(WebPipe::MaxLine + 11);
    }

    void tooLongLineIsAFailure()
    {
        QFETCH(qsizetype, piece);
        const QByteArray closed = WebPipe::line(Message{Message::Kind::closed, {}, {}, {}});
        // The long lines exceed the limit by ten bytes and by one, the second being the shortest
        // that is too long. Good lines stand before, between and after them to show that the
        // reader finds its place again.
        const QByteArray bytes = closed + QByteArray(WebPipe::MaxLine + 10, 'x') + '\n'
                                 + WebPipe::line(pageOf(QStringLiteral("https://a/"), QStringLiteral("ok")))
                                 + QByteArray(WebPipe::MaxLine + 1, 'y') + '\n' + closed;
        WebPipe::Reader reader;
        QStringList seen;
        // The last piece may be shorter, as mid() stops at the end of the data.
        for (qsizetype at = 0; at < bytes.size(); at += piece)
            for (const Message &m : reader.feed(bytes.mid(at, piece)))
                seen.append(show(m));
        QCOMPARE(seen, QStringList({QStringLiteral("closed"), QStringLiteral("failed|-"),
                                    QStringLiteral("page|https://a/|ok"), QStringLiteral("failed|-"),
                                    QStringLiteral("closed")}));
        // Length alone is no fault: the line is given up, but the reader goes on, unlike after a
        // line it cannot understand.
        QVERIFY(!reader.broken());
    }

    // What the reader would refuse is never written: a report too long for a
    // line goes as a failure without address; an open too long does not fit.
    void writerKeepsToTheLimit()
    {
        // More than 300 KiB of text, which no longer fits in a line.
        const QString longAddress = QStringLiteral("https://a/?q=") + QString(300 * 1024, u'x');
        // Each report is too long in a different way: the address of a page, its attribute, and
        // the address of a failure. All three must shrink to the same short message.
        for (const Message &m : {pageOf(longAddress, QStringLiteral("ok")), pageOf(QStringLiteral("https://a/"), QString(300 * 1024, u'i')),
                                 Message{Message::Kind::failed, {}, longAddress, {}}}) {
            const QByteArray bytes = WebPipe::line(m);
            QVERIFY(WebPipe::fits(bytes));
            WebPipe::Reader reader;
            const QList<Message> out = reader.feed(bytes);
            QCOMPARE(out.size(), 1);
            QCOMPARE(show(out[0]), QStringLiteral("failed|-"));
        }
        // Just within the limit a report goes whole.
        const QByteArray empty = WebPipe::line(pageOf(QString(), std::nullopt));
        // Fills the line exactly. The empty line's size includes its line end, hence the + 1: with
        // a limit of 1000 and an empty line of 30 bytes, 971 letters give 1001 bytes, 1000 of them
        // before the end. The letter a takes one byte and needs no escape.
        const QString fitting = QString(WebPipe::MaxLine - empty.size() + 1, u'a');
        const QByteArray whole = WebPipe::line(pageOf(fitting, std::nullopt));
        // The limit counts the bytes before the line end, so the longest good line is one byte
        // longer.
        QCOMPARE(whole.size(), WebPipe::MaxLine + 1);
        WebPipe::Reader reader;
        const QList<Message> out = reader.feed(whole);
        QCOMPARE(out.size(), 1);
        QCOMPARE(out[0].address, std::optional<QString>(fitting));
        Message open{Message::Kind::open, {}, {}, {}};
        open.open.url = longAddress;
        // An open is not replaced by a failure as the reports are. The line comes out too long,
        // and fits() is how a caller learns of it before writing.
        QVERIFY(!WebPipe::fits(WebPipe::line(open)));
    }

    void faultsBreakTheReader()
    {
        // The good line and the fault arrive in one feed, so the reader must hand over the first
        // message and report the fault in the same call.
        QFETCH(QByteArray, bytes);
        WebPipe::Reader reader;
        const QByteArray good = WebPipe::line(Message{Message::Kind::closed, {}, {}, {}});
        // What came whole before the fault is still given; nothing after it.
        const QList<Message> out = reader.feed(good + bytes);
        QCOMPARE(out.size(), 1);
        QVERIFY(reader.broken());
        // Broken is final: even a line that was accepted a moment ago now gives nothing.
        QVERIFY(reader.feed(good).isEmpty());
    }
};

PELVO_TEST_GUILESS_MAIN(TestWebPipe)
#include "tst_webpipe.moc"
