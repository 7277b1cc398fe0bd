#include "Desktop/Style/Palette.h"
#include "Desktop/Rentals/MRentChip.h"
#include "Desktop/Rentals/MRentYear.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"

#include <QHBoxLayout>
#include <QImage>
#include <QTest>
#include <QVBoxLayout>

using namespace ViewkitTest;

namespace {

QList<YearEntry> entries(const QStringList &statuses)
{
    QList<YearEntry> out;
    for (qsizetype i = 0; i < statuses.size(); ++i)
        out.append({mtAddMonth(u"2025-01", i), statuses.at(i)});
    return out;
}

// The colour at the middle of the n-th square from the reading start.
QColor cellColour(const QImage &img, int n, bool rtl)
{
    const qreal step = 14 + 3; // a lone month, then the gap between payments
    const qreal mid = n * step + 7;
    const int x = int(rtl ? img.width() - mid : mid);
    return img.pixelColor(x, img.height() / 2);
}

} // namespace

// The year strip of a lease row and the month chip: the squares' colours in the
// reading order, months paid together drawn as one block, the chip's text and its
// absence, and how both look in each language and appearance.
class TestRentYear : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        useLang(QStringLiteral("he"));
        useDark(false);
    }
    void cleanupTestCase()
    {
        useLang(QStringLiteral("he"));
        useDark(false);
    }

    void squares_data()
    {
        QTest::addColumn<bool>("rtl");
        QTest::newRow("right to left") << true;
        QTest::newRow("left to right") << false;
    }
    void squares()
    {
        QFETCH(bool, rtl);
        MRentYear strip;
        strip.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        strip.setYear(entries({"ok", "slow", "late", "none"}), {});
        QCOMPARE(strip.sizeHint(), QSize(4 * 14 + 3 * 3, 14));
        strip.resize(strip.sizeHint());
        const QImage img = strip.grab().toImage();
        QCOMPARE(cellColour(img, 0, rtl), W::c().rentOk.now());
        QCOMPARE(cellColour(img, 1, rtl), W::c().rentSlow.now());
        QCOMPARE(cellColour(img, 2, rtl), W::c().rentLate.now());
        QCOMPARE(cellColour(img, 3, rtl), W::c().soft.now());
    }

    void joinedPayments()
    {
        MRentYear strip;
        strip.setYear(entries({"ok", "ok", "ok", "wait"}), {"2025-01", "2025-01", "2025-01"});
        QCOMPARE(strip.groups().size(), 2);
        // Three months with 1 pt between them, 3 pt to the next payment.
        QCOMPARE(strip.sizeHint().width(), 3 * 14 + 2 * 1 + 3 + 14);
        strip.setLayoutDirection(Qt::LeftToRight);
        strip.resize(strip.sizeHint());
        const QImage img = strip.grab().toImage();
        // A waiting month is an outline: its middle is not filled, its edge is.
        const int waitLeft = 3 * 14 + 2 + 3;
        const QColor ground = img.pixelColor(waitLeft - 2, 7); // the gap between payments
        QCOMPARE(img.pixelColor(waitLeft + 7, 7), ground);
        QVERIFY(img.pixelColor(waitLeft + 7, 0) != ground);
        // Inside a payment the months touch but for a 1 pt gap; the block is one fill.
        QCOMPARE(img.pixelColor(7, 7), W::c().rentOk.now());
        QCOMPARE(img.pixelColor(14 + 1 + 7, 7), W::c().rentOk.now());
    }

    void chip()
    {
        QWidget holder;
        MRentChip chip;
        QVERIFY(chip.isHidden());
        RentalMonth m;
        m.period = QStringLiteral("2025-03");
        m.status = QStringLiteral("late");
        m.lateDays = 4;
        chip.setMonth(m);
        // Given its month before it is placed, it is no window shown of its own.
        QVERIFY(!chip.isVisible());
        chip.setParent(&holder);
        QVERIFY(!chip.isHidden());
        QCOMPARE(chip.accessibleName(), QStringLiteral("באיחור 4 ימים"));
        QVERIFY(chip.sizeHint().width() > 40);
        m.status = QStringLiteral("none");
        chip.setMonth(m);
        QVERIFY(chip.isHidden());
        QCOMPARE(chip.sizeHint(), QSize(0, 0));
        chip.setParent(nullptr); // before the holder goes
    }

    void renders_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<bool>("dark");
        for (const char *lang : {"he", "en"})
            for (bool dark : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(lang, dark ? "dark" : "light")))
                    << QString::fromLatin1(lang) << dark;
    }
    void renders()
    {
        QFETCH(QString, lang);
        QFETCH(bool, dark);
        useLang(lang);
        useDark(dark);
        QWidget box;
        box.setAutoFillBackground(true);
        QPalette pal = box.palette();
        pal.setColor(QPalette::Window, W::c().card.now());
        box.setPalette(pal);
        auto *col = new QVBoxLayout(&box);
        col->setContentsMargins(12, 12, 12, 12);
        col->setSpacing(10);
        const QList<QStringList> rows{
            {"none", "none", "ok", "ok", "slow", "ok", "late", "late", "ok", "ok", "ok", "wait"},
            {"ok", "ok", "ok", "ok", "ok", "ok", "late", "late", "late", "wait", "wait", "wait"},
        };
        const QList<QStringList> pays{{}, {"2025-01", "2025-01", "2025-01", "2025-04", "2025-04", "2025-04", "2025-07",
                                           "2025-07", "2025-07", "2025-10", "2025-10", "2025-10"}};
        const QStringList statuses{"ok", "late", "wait", "slow"};
        for (int i = 0; i < 4; ++i) {
            auto *line = new QHBoxLayout;
            line->setSpacing(12);
            auto *strip = new MRentYear;
            strip->setYear(entries(rows.at(i % 2)), pays.at(i % 2));
            line->addWidget(strip);
            auto *chip = new MRentChip;
            RentalMonth m;
            m.period = QStringLiteral("2025-03");
            m.status = statuses.at(i);
            m.paidOn = QStringLiteral("2025-03-08");
            m.due = QStringLiteral("2025-03-10");
            m.lateDays = 12;
            chip->setMonth(m);
            line->addWidget(chip);
            line->addStretch(1);
            col->addLayout(line);
        }
        box.resize(360, box.sizeHint().height());
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const QImage img = box.grab().toImage();
        QVERIFY(sampledColours(img) > 5);
        QVERIFY(img.save(shotFile(shotsDir(QStringLiteral("tenants")), QStringLiteral("rentyear"), lang, dark)));
        const QStringList faults = screenFaults(&box);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }
};

PELVO_TEST_MAIN(TestRentYear)
#include "tst_rentyear.moc"
