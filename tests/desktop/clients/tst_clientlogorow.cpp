// The client badge and the card's logo row over the demo business on the
// loopback test server: the PNG a picked picture becomes, the row's texts by
// where the logo came from, uploading and removing with their refusals, a file
// that is no picture, a second press while a write runs, the badge loading the
// new logo, and pictures in Hebrew and English, light and dark, under
// <build>/shots/clients/.

#include "Core/data/api/ClientsApi.h"
#include "Core/ui/ModelApi.h"
#include "Desktop/Clients/MClientBadge.h"
#include "Desktop/Clients/ClientLogos.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MAvatar.h"
#include "Desktop/Docs/LiftBtn.h"
#include "Desktop/Platform/UploadFile.h"
#include "Desktop/Platform/FilePanels.h"
#include "desktop/AppTestSupport.h"
#include "tests/AppModelTest.h"
#include "desktop/lookshots.h"
#include "tests/HeldFifo.h"
#include "tests/TestMain.h"
#include "tests/server/RecordedRequest.h"

#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

using namespace AppTest;

namespace {

QImage solid(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    image.fill(QColor(0x24, 0x6D, 0xC8));
    return image;
}

// Noise does not compress: its PNG is about four bytes a pixel.
QImage noise(int w, int h)
{
    QImage image(w, h, QImage::Format_ARGB32);
    QRandomGenerator gen(7);
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < w; ++x)
            line[x] = gen.generate() | 0xFF000000u;
    }
    return image;
}

Client demoClient(qint64 logo, const QString &state, const QString &source = QString(),
                  const QString &site = QString())
{
    Client c;
    c.id = QStringLiteral("c-demo-2");
    c.name = QStringLiteral("גלבוע תיירות בע״מ");
    c.number = 2;
    c.logo = logo;
    c.logoState = state;
    c.logoSource = source;
    c.logoSite = site;
    return c;
}

struct LogoPickHook
{
    explicit LogoPickHook(QString path)
    {
        FilePanels::hooks().openFiles = [path](const QStringList &, bool) { return QStringList{path}; };
    }
    ~LogoPickHook() { FilePanels::hooks().openFiles = nullptr; }
};

QString logoToast(const AppModel &app)
{
    return app.toast() ? app.toast()->text : QString();
}

} // namespace

class TestClientLogoRow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        setUp();
    }
    void init() { ClientLogos::clear(); }

    void pngSizes_data()
    {
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("png");
        QTest::newRow("large: longer side to 1200") << QSize(4000, 3000) << QSize(1200, 900);
        QTest::newRow("tall") << QSize(1500, 3000) << QSize(600, 1200);
        QTest::newRow("small keeps its size") << QSize(100, 50) << QSize(100, 50);
        QTest::newRow("tiny grows to 16") << QSize(10, 10) << QSize(16, 16);
        QTest::newRow("thin strip") << QSize(1200, 4) << QSize(1200, 16);
    }
    void pngSizes()
    {
        QFETCH(QSize, picture);
        QFETCH(QSize, png);
        const std::optional<QByteArray> bytes = clientLogoPng(solid(picture.width(), picture.height()));
        QVERIFY(bytes);
        QVERIFY(bytes->startsWith("\x89PNG"));
        QCOMPARE(QImage::fromData(*bytes, "PNG").size(), png);
    }

    void pngShrinksUntilItFits()
    {
        // 1200 × 1200 of noise is far above 512,000 bytes: it shrinks by 0.8 a try,
        // and stops at the first size that fits.
        const std::optional<QByteArray> bytes = clientLogoPng(noise(1200, 1200));
        QVERIFY(bytes);
        QVERIFY(bytes->size() <= 512000);
        const int side = QImage::fromData(*bytes, "PNG").width();
        double scale = 1;
        while (int(std::lround(scale * 1200)) != side && scale > 0.1)
            scale *= 0.8;
        QCOMPARE(int(std::lround(scale * 1200)), side); // one of the tries
        QVERIFY(side < 1200);
        QVERIFY(side > 240); // it did not shrink past the first size that fits
        QVERIFY(clientLogoPng(QImage()) == std::nullopt);
    }

    void texts_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("site");
        QTest::addColumn<QString>("note");
        QTest::addColumn<bool>("siteShown");
        QTest::newRow("manual") << "manual" << "" << "" << "לוגו שהעלית" << false;
        QTest::newRow("auto site") << "auto" << "site" << "galil.co.il" << "נמצא אוטומטית: הסמל של האתר" << true;
        QTest::newRow("auto no site") << "auto" << "google" << "" << "נמצא אוטומטית: שירות הסמלים של Google" << false;
        QTest::newRow("manual keeps its site hidden") << "manual" << "" << "galil.co.il" << "לוגו שהעלית" << false;
        QTest::newRow("searching") << "pending" << "" << "" << "מחפשים לוגו באינטרנט" << false;
    }
    void texts()
    {
        QFETCH(QString, state);
        QFETCH(QString, source);
        QFETCH(QString, site);
        QFETCH(QString, note);
        QFETCH(bool, siteShown);
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        MClientLogoRow row(*app, demoClient(0, state, source, site), false, {});
        QVERIFY(row.texts().contains(QStringLiteral("לוגו")));
        QVERIFY(row.texts().contains(note));
        QCOMPARE(row.texts().contains(QChar(0x2066) + site + QChar(0x2069)), siteShown);
        QVERIFY(!row.pickButton());
        QVERIFY(!row.removeButton());
    }

    void uploadAndRemove()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        QTemporaryDir dir;
        const QString picture = dir.filePath(QStringLiteral("logo.jpg"));
        QVERIFY(solid(300, 200).save(picture, "JPG"));
        int changed = 0;

        // No logo yet: only "לוגו אחר".
        auto row = std::make_unique<MClientLogoRow>(*app, demoClient(0, QStringLiteral("notfound")), true,
                                                    [&] { ++changed; });
        row->show();
        QVERIFY(row->pickButton());
        QVERIFY(!row->removeButton());
        const ChangeLog changes(*app);
        {
            LogoPickHook hook(picture);
            QTest::mouseClick(row->pickButton(), Qt::LeftButton);
            // The upload may end within one turn of the loop on a quick server: the
            // second picture is offered only while the first still runs.
            QVERIFY(until([&] {
                return row->busy() || !f.server.requestsTo("PUT", "/api/clients/c-demo-2/logo").isEmpty();
            }));
            if (row->busy()) {
                QVERIFY(row->pickButton()->disabled());
                row->set(QByteArray("\x89PNG second")); // ignored while the first runs
            }
            QVERIFY(until([&] { return !row->busy(); }));
        }
        const QList<RecordedRequest> puts = f.server.requestsTo("PUT", "/api/clients/c-demo-2/logo");
        QCOMPARE(puts.size(), 1);
        QCOMPARE(puts.first().header("Content-Type"), QByteArray("image/png"));
        QCOMPARE(QImage::fromData(puts.first().body, "PNG").size(), QSize(300, 200));
        QCOMPARE(changed, 1);
        QCOMPARE(changes.count(ApiRoot::CLIENTS), 1);
        QCOMPARE(logoToast(*app), QStringLiteral("הלוגו נשמר"));
        QVERIFY(!row->pickButton()->disabled());

        // The client now has logo 1: its badge loads it; both buttons are offered.
        const QList<Client> all = Async::waitFor(apiOf<ClientsApi>(*app).clients());
        const auto mine = std::find_if(all.begin(), all.end(), [](const Client &c) { return c.id == u"c-demo-2"; });
        QVERIFY(mine != all.end());
        QCOMPARE(mine->logo, 1);
        QCOMPARE(mine->logoState, QStringLiteral("manual"));
        row = std::make_unique<MClientLogoRow>(*app, *mine, true, [&] { ++changed; });
        row->show();
        QVERIFY(until([&] { return row->badge()->hasImage(); }));
        QVERIFY(row->removeButton());

        // A refused removal: its lead-in and the server's words; then a removal.
        f.server.queue("DELETE", "/api/clients/c-demo-2/logo",
                       {ScriptedReply::error(403, QStringLiteral("forbidden"), QStringLiteral("אין הרשאה."))});
        QTest::mouseClick(row->removeButton(), Qt::LeftButton);
        QVERIFY(until([&] { return !row->busy(); }));
        QCOMPARE(logoToast(*app), QStringLiteral("הלוגו לא הוסר: אין הרשאה."));
        QCOMPARE(changed, 1);
        QTest::mouseClick(row->removeButton(), Qt::LeftButton);
        QVERIFY(until([&] { return !row->busy(); }));
        QCOMPARE(logoToast(*app), QStringLiteral("הלוגו הוסר"));
        QCOMPARE(changed, 2);
        QCOMPARE(f.server.requestsTo("DELETE", "/api/clients/c-demo-2/logo").size(), 2);

        // A refused upload.
        f.server.queue("PUT", "/api/clients/c-demo-2/logo",
                       {ScriptedReply::error(413, QStringLiteral("too_large"), QStringLiteral("הקובץ גדול מדי."))});
        row->set(QByteArray("\x89PNG"));
        QVERIFY(until([&] { return !row->busy(); }));
        QCOMPARE(logoToast(*app), QStringLiteral("הלוגו לא נשמר: הקובץ גדול מדי."));

        // A file that is no picture: the toast, and nothing is sent.
        const QString text = dir.filePath(QStringLiteral("notes.png"));
        QFile file(text);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("not a picture");
        file.close();
        const qsizetype sent = f.server.requestsTo("PUT", "/api/clients/c-demo-2/logo").size();
        LogoPickHook hook(text);
        row->pick();
        QVERIFY(until([&] { return logoToast(*app) == u"אפשר להעלות קובץ תמונה בלבד"; }));
        QCOMPARE(f.server.requestsTo("PUT", "/api/clients/c-demo-2/logo").size(), sent);

        // Refused unread, each said, nothing sent.
        const TestFiles::RefusedPicks picks(dir.path(), UploadFile::MAX_ON_DISK, QStringLiteral("הקובץ גדול מ-60MB"),
                                            QStringLiteral("לא הצלחנו לפתוח את הקובץ"));
        QVERIFY(picks.made);
        for (const auto &[path, said] : picks.rows) {
            AppModelTest::setToast(*app, std::nullopt);
            LogoPickHook refused(path);
            row->pick();
            QVERIFY2(until([&, &said = said] { return logoToast(*app) == said; }), qPrintable(logoToast(*app)));
        }
        QVERIFY(!picks.fifo.rescued());
        QCOMPARE(f.server.requestsTo("PUT", "/api/clients/c-demo-2/logo").size(), sent);
    }

    // A client without a logo shows the circle of its name as the avatar draws
    // it, in each look in turn and for names of one initial in different
    // gradients: the list's kept pictures are never those of another look or name.
    void circleWithoutLogo()
    {
        const QStringList names = {QStringLiteral("כהן שיווק"), QStringLiteral("כהן שיווק 2"),
                                   QStringLiteral("כרמל הובלות"), QStringLiteral("Acme")};
        QVERIFY(MAvatar::clColor(names.at(0)) != MAvatar::clColor(names.at(1)));
        const QRectF box(0, 0, 28, 28);
        const auto drawn = [&box](const std::function<void(QPainter &)> &paint) {
            QImage into(box.size().toSize(), QImage::Format_ARGB32_Premultiplied);
            into.fill(Qt::transparent);
            QPainter p(&into);
            Kit::HighQuality hq(p);
            paint(p);
            return into;
        };
        for (const int look : {0, 1, 0, 1}) {
            LookShots::apply(LookShots::LOOKS.at(look));
            for (const QString &name : names) {
                Client c;
                c.id = QStringLiteral("c-1");
                c.name = name;
                const QImage badge = drawn([&](QPainter &p) { MClientBadge::paint(p, box, c); });
                const QImage avatar = drawn([&](QPainter &p) { MAvatar::paint(p, box, name); });
                QCOMPARE(badge, avatar);
            }
        }
        LookShots::apply(LookShots::LOOKS.first());
    }

    void shots()
    {
        Fixture f;
        AppModel *app = readyDemo(f);
        QVERIFY(app);
        for (const LookShots::Look &look : LookShots::looks()) {
            LookShots::apply(look);
            if (const auto table = I18n::bundled(look.lang))
                I18n::load(*table, look.lang);
            LookShots::apply(look);
            QWidget box;
            box.setLayoutDirection(look.lang == u"he" ? Qt::RightToLeft : Qt::LeftToRight);
            auto *col = new QVBoxLayout(&box);
            col->setContentsMargins(24, 24, 24, 24);
            col->setSpacing(24);
            col->addWidget(new MClientLogoRow(*app, demoClient(0, QStringLiteral("notfound")), true, {}));
            col->addWidget(new MClientLogoRow(*app, demoClient(3, QStringLiteral("auto"), QStringLiteral("site"),
                                                               QStringLiteral("gilboa-tours.co.il")),
                                              true, {}));
            col->addWidget(new MClientLogoRow(*app, demoClient(0, QStringLiteral("manual")), false, {}));
            box.resize(560, 300);
            box.show();
            QVERIFY(LookShots::grab(&box).save(
                ViewkitTest::shotsDir(QStringLiteral("clients")).filePath(u"logorow-" + look.tag() + u".png")));
        }
    }
};

PELVO_TEST_MAIN(TestClientLogoRow)
#include "tst_clientlogorow.moc"
