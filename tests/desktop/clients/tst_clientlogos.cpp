#include "Core/ui/ClientLogoCache.h"
#include "Core/ui/AppStores.h"
#include "Core/data/api/ClientsApi.h"
#include "Core/ui/clients/ClientsStore.h"
#include "Desktop/Clients/ClientLogos.h"
#include "core/ui/AppModelTestSupport.h"
#include "tests/TestMain.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <sys/stat.h>

using namespace ModelTest;

namespace {

QByteArray png(const QColor &color)
{
    QImage image(4, 4, QImage::Format_ARGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

ScriptedReply logo(const QByteArray &bytes, int ms = 0)
{
    return ScriptedReply::bytes(200, bytes, "image/png").after(ms);
}

QString pathOf(const QString &id, qint64 rev)
{
    return ClientLogos::folder() + u'/' + ClientLogos::fileName(id, rev);
}

// The logos' source: the clients' store of a model over the fixture's server.
ClientsStore &logos(Fixture &f)
{
    if (!f.model)
        f.make();
    return AppStores::of(*f.model).feature<ClientsStore>();
}

std::optional<QImage> loaded(Fixture &f, const QString &id, qint64 rev)
{
    return Async::waitFor(ClientLogos::load(logos(f), id, rev));
}

} // namespace

// The client-logo cache against the test server: memory, files and the server,
// shared fetches, and its clearing at sign-out.
class TestClientLogos : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // A home of its own: the logos' folder is below the generic cache folder,
        // which every test program shares, and one that signs out empties it.
        QVERIFY(home.isValid());
        qputenv("HOME", QFile::encodeName(home.path()));
        QStandardPaths::setTestModeEnabled(true);
    }
    void init() { ClientLogos::clear(); }
    void clearInstalledAtStart();
    void sharedFetchThenMemory();
    void newRevision();
    void badFileReplaced();
    void noLogoOrFailure_data();
    void noLogoOrFailure();
    void clearedSession();
    void clearDuringLoad();
    void fileNames();
    void signOutLeavesNoFile();
    void privateFilesAndBoundedMemory();

private:
    QTemporaryDir home;
};

void TestClientLogos::clearInstalledAtStart()
{
    // A folder left by an earlier run goes at the first sign-out, before any load.
    QVERIFY(QDir().mkpath(ClientLogos::folder()));
    QFile old(ClientLogos::folder() + "/leftover");
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.close();
    ClientLogos::install();
    ClientLogoCache::forget()();
    QVERIFY(!QDir(ClientLogos::folder()).exists());
}

void TestClientLogos::sharedFetchThenMemory()
{
    Fixture f;
    QVERIFY(f.start());
    const QByteArray red = png(Qt::red);
    f.server.on("GET", "/api/clients/c17/logo", logo(red, 150));
    auto first = ClientLogos::load(logos(f), "c17", 3);
    auto second = ClientLogos::load(logos(f), "c17", 3);
    QVERIFY(!ClientLogos::cached("c17", 3));
    const std::optional<QImage> a = Async::waitFor(std::move(first));
    const std::optional<QImage> b = Async::waitFor(std::move(second));
    QVERIFY(a && b);
    QCOMPARE(*a, *b);
    QCOMPARE(a->pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(f.count("GET", "/api/clients/c17/logo"), 1);
    QCOMPARE(f.server.lastRequest().target, QByteArray("/api/clients/c17/logo?v=3"));
    QFile file(pathOf("c17", 3));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), red); // the bytes as the server sent them
    QVERIFY(ClientLogos::cached("c17", 3));

    // From memory: neither the file nor the server.
    QVERIFY(QFile::remove(pathOf("c17", 3)));
    QVERIFY(loaded(f, "c17", 3));
    QCOMPARE(f.count("GET", "/api/clients/c17/logo"), 1);
    QVERIFY(!QFile::exists(pathOf("c17", 3)));
}

void TestClientLogos::newRevision()
{
    Fixture f;
    QVERIFY(f.start());
    f.server.on("GET", "/api/clients/c1/logo", [](const RecordedRequest &r) {
        return logo(png(r.query() == "v=1" ? Qt::red : Qt::blue));
    });
    QCOMPARE(loaded(f, "c1", 1)->pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(loaded(f, "c1", 2)->pixelColor(0, 0), QColor(Qt::blue));
    QCOMPARE(f.count("GET", "/api/clients/c1/logo"), 2);
    QVERIFY(QFile::exists(pathOf("c1", 1))); // the earlier revision's file stays
    QVERIFY(QFile::exists(pathOf("c1", 2)));
    QCOMPARE(ClientLogos::cached("c1", 1)->pixelColor(0, 0), QColor(Qt::red));
}

void TestClientLogos::badFileReplaced()
{
    Fixture f;
    QVERIFY(f.start());
    QVERIFY(QDir().mkpath(ClientLogos::folder()));
    QFile broken(pathOf("c2", 5));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write("not an image");
    broken.close();
    const QByteArray green = png(Qt::green);
    f.server.on("GET", "/api/clients/c2/logo", logo(green));
    QCOMPARE(loaded(f, "c2", 5)->pixelColor(0, 0), QColor(Qt::green));
    QFile file(pathOf("c2", 5));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), green);

    // A good file after a restart (memory empty) is used without the server.
    ClientLogos::clear();
    QVERIFY(QDir().mkpath(ClientLogos::folder()));
    QFile good(pathOf("c2", 6));
    QVERIFY(good.open(QIODevice::WriteOnly));
    good.write(green);
    good.close();
    const int asked = f.count("GET", "/api/clients/c2/logo");
    QVERIFY(loaded(f, "c2", 6));
    QCOMPARE(f.count("GET", "/api/clients/c2/logo"), asked);
}

void TestClientLogos::noLogoOrFailure_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("no logo on the server") << 404 << QByteArray();
    QTest::newRow("server failure") << 500 << QByteArray();
    QTest::newRow("not an image") << 200 << QByteArray("<html>");
}

void TestClientLogos::noLogoOrFailure()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    Fixture f;
    QVERIFY(f.start());
    f.server.on("GET", "/api/clients/c3/logo", ScriptedReply::bytes(status, body, "image/png"));
    QVERIFY(!loaded(f, "c3", 1));
    QVERIFY(!QFile::exists(pathOf("c3", 1)));
    QVERIFY(!loaded(f, "c3", 1)); // nothing kept: the server is asked again
    QCOMPARE(f.count("GET", "/api/clients/c3/logo"), 2);
}

void TestClientLogos::clearedSession()
{
    Fixture f;
    QVERIFY(f.start());
    f.server.on("GET", "/api/clients/c4/logo", logo(png(Qt::red)));
    QVERIFY(loaded(f, "c4", 1));
    QVERIFY(QDir(ClientLogos::folder()).exists());
    ClientLogoCache::forget()(); // what the application model runs at sign-out
    QVERIFY(!ClientLogos::cached("c4", 1));
    QVERIFY(!QDir(ClientLogos::folder()).exists());
    QVERIFY(loaded(f, "c4", 1)); // and back again
    QVERIFY(QFile::exists(pathOf("c4", 1)));
    QCOMPARE(f.count("GET", "/api/clients/c4/logo"), 2);
}

void TestClientLogos::clearDuringLoad()
{
    Fixture f;
    QVERIFY(f.start());
    f.server.on("GET", "/api/clients/c5/logo", logo(png(Qt::red), 200));
    auto loading = ClientLogos::load(logos(f), "c5", 1);
    QVERIFY(f.server.waitForRequests(1));
    ClientLogos::clear();
    Async::waitFor(std::move(loading));
    QVERIFY(f.server.waitForIdle());
    Async::drain();
    QVERIFY(!ClientLogos::cached("c5", 1));
    QVERIFY(!QFile::exists(pathOf("c5", 1)));
}

void TestClientLogos::fileNames()
{
    // Injective and inside the folder, whatever the id holds.
    QCOMPARE(ClientLogos::fileName("c17", 3), QString("633137-3"));
    QVERIFY(ClientLogos::fileName("../../x", 1).indexOf(u'/') < 0);
    QVERIFY(ClientLogos::fileName("a-1", 2) != ClientLogos::fileName("a", 12));
    QVERIFY(ClientLogos::fileName("a-1", 2) != ClientLogos::fileName("a", 1));
}

void TestClientLogos::signOutLeavesNoFile()
{
    // The demo business's clients with logos, then a sign-out through the model.
    useMemoryDefaults();
    Fixture f;
    QVERIFY(f.startDemo());
    ClientLogos::install();
    AppModel &m = f.make();
    QVERIFY(until([&] { return m.phase() == Phase::signedOut; }));
    QCOMPARE(outcomeOf(m.demoLogin()), QString());
    QVERIFY(until([&] { return m.phase() == Phase::ready; }));
    const QList<Client> clients = Async::waitFor(f.api->client<ClientsApi>().clients());
    int shown = 0;
    for (const Client &c : clients) {
        if (c.logo > 0 && loaded(f, c.id, c.logo))
            ++shown;
    }
    QVERIFY(shown >= 2);
    QVERIFY(!QDir(ClientLogos::folder()).isEmpty());
    m.logout();
    QVERIFY(until([&] { return m.phase() == Phase::signedOut; }));
    QVERIFY(!QDir(ClientLogos::folder()).exists());
    QVERIFY(!ClientLogos::cached(clients.first().id, clients.first().logo));
}

// The folder and the files are the user's alone, a folder left open by an
// earlier version is closed; the images in memory stay within their byte bound;
// a picture over the pixel budget is no logo.
void TestClientLogos::privateFilesAndBoundedMemory()
{
    Fixture f;
    QVERIFY(f.start());
    const QString parent = QFileInfo(ClientLogos::folder()).path();
    QVERIFY(QDir().mkpath(parent));
    QVERIFY(QFile::setPermissions(parent, QFileDevice::Permissions(0x7755))); // as an earlier version left it
    f.server.on("GET", "/api/clients/*", [](const RecordedRequest &) {
        QImage image(ClientLogos::LOGO_SIDE, ClientLogos::LOGO_SIDE, QImage::Format_ARGB32);
        image.fill(Qt::magenta);
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return logo(bytes);
    });
    QVERIFY(loaded(f, "c0", 1));
    const auto mode = [](const QString &path) {
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 0777) : -1;
    };
    QCOMPARE(mode(ClientLogos::folder()), 0700);
    QCOMPARE(mode(parent), 0700);
    QCOMPARE(mode(pathOf("c0", 1)), 0600);

    // More logos than the bound holds: the least recently used went.
    const int perImage = ClientLogos::LOGO_SIDE * ClientLogos::LOGO_SIDE * 4 / 1024;
    const int many = ClientLogos::MEMORY_KIB / perImage + 8;
    for (int i = 1; i <= many; ++i)
        QVERIFY(loaded(f, QStringLiteral("c%1").arg(i), 1));
    QVERIFY(!ClientLogos::cached("c0", 1));
    QVERIFY(ClientLogos::cached(QStringLiteral("c%1").arg(many), 1));
    int kept = 0;
    for (int i = 0; i <= many; ++i)
        kept += ClientLogos::cached(QStringLiteral("c%1").arg(i), 1) ? 1 : 0;
    QVERIFY(kept * perImage <= ClientLogos::MEMORY_KIB);

    // A picture that claims more pixels than the budget: no logo, nothing kept.
    QImage huge(6000, 6000, QImage::Format_Mono);
    huge.fill(0);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(huge.save(&buffer, "PNG"));
    f.server.on("GET", "/api/clients/big/logo", logo(bytes));
    QVERIFY(!loaded(f, "big", 1));
    QVERIFY(!QFile::exists(pathOf("big", 1)));
}

PELVO_TEST_MAIN(TestClientLogos)
#include "tst_clientlogos.moc"
