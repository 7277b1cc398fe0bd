// The palette, colour words, the appearance (the user's choice and the desktop's
// colour scheme through the settings portal) and the Rubik fonts.
//
// Runs inside a private session bus (tst_theme.sh) so that the portal it talks to
// is the stand-in below, never the desktop's own.

#include "Desktop/Style/Color.h"
#include "Desktop/Components/MFieldHint.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/RubikFont.h"
#include "Desktop/Style/Theme.h"
#include "desktop/lookshots.h"
#include "tests/TestMain.h"

#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QFontInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <thread>

// A stand-in for the desktop's settings portal: answers Read for the colour scheme
// (wrapped in two variants, as older portals do) and sends SettingChanged.
class FakePortal : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    // Read hands this value out as the colour scheme. 1 means dark and 0 or 2 light, as the rows
    // of schemeValues_data have it.
    uint scheme = 1;

public Q_SLOTS:
    // The returned QDBusVariant is one wrapping and the QDBusVariant inside it the second, so the
    // reader has to unwrap twice to reach the number. Other keys get a string in the same double
    // wrapping, a value that is no number.
    QDBusVariant Read(const QString &group, const QString &key)
    {
        if (group == QLatin1String("org.freedesktop.appearance") && key == QLatin1String("color-scheme"))
            return QDBusVariant(QVariant::fromValue(QDBusVariant(scheme)));
        return QDBusVariant(QVariant::fromValue(QDBusVariant(QString())));
    }

Q_SIGNALS:
    void SettingChanged(const QString &group, const QString &key, const QDBusVariant &value);
};

// The functions share one Theme::shared(), so what one sets would reach the next if cleanup() did
// not put it back. Qt Test runs the slots in the order they are declared here, which is what keeps
// firstReadOnAWorkerThread in front.
class TestTheme : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void firstReadOnAWorkerThread(); // must run first: it makes the theme
    void argbWords_data();
    void argbWords();
    void paletteValues_data();
    void paletteValues();
    void pairsResolveForTheAppearance();
    void textPairsReachTheirContrast_data();
    void textPairsReachTheirContrast();
    void choice_data();
    void choice();
    void switchRepaintsAndSignalsOnce();
    void schemeValues_data();
    void schemeValues();
    void portalIsReadAndFollowed();
    void fontWeights_data();
    void fontWeights();
    void fontSizesArePixels();
    void fieldHint();
    void shots();
};

void TestTheme::initTestCase()
{
    // The font tests compare the family QFontInfo reports with RubikFont::FAMILY, so the fonts
    // must be registered before any of them asks for one.
    RubikFont::registerFont();
    LookShots::useLang(QStringLiteral("he"));
}

// Qt Test calls this after each data row as well as after each plain function, and also when a
// check has failed. Each row therefore starts from a light desktop, the light choice and Hebrew.
void TestTheme::cleanup()
{
    Theme::shared().setSystemDark(false);
    Theme::shared().setChoice(QStringLiteral("light"));
    LookShots::useLang(QStringLiteral("he"));
}

// A QObject belongs to the thread that creates it, so a theme made by a first palette read on a
// worker would live on that worker unless moved. The last check requires it to be on the
// application's thread all the same.
void TestTheme::firstReadOnAWorkerThread()
{
    QColor seen;
    std::thread worker([&seen] { seen = W::c().ink.now(); });
    // The join comes before the comparison: only then has the worker finished writing the colour.
    // The expected value is the light ink, and no cleanup() has run yet to set the light choice.
    worker.join();
    QCOMPARE(seen, argb(0xE6000000));
    QCOMPARE(Theme::shared().thread(), QCoreApplication::instance()->thread());
}

// A word is laid out as alpha, red, green, blue from the top byte down. 0x8F000000 has the top
// byte 8 * 16 + 15 = 143 and three zero bytes, hence black at alpha 143.
void TestTheme::argbWords_data()
{
    QTest::addColumn<quint32>("word");
    QTest::addColumn<int>("r");
    QTest::addColumn<int>("g");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("a");
    QTest::newRow("muted black") << quint32(0x8F000000) << 0 << 0 << 0 << 143;
    QTest::newRow("ink white") << quint32(0xF2FFFFFF) << 255 << 255 << 255 << 242;
    QTest::newRow("blue") << quint32(0xFF246DC8) << 36 << 109 << 200 << 255;
    QTest::newRow("zero is clear black") << quint32(0) << 0 << 0 << 0 << 0;
    // Four different bytes, so two swapped channels cannot go unnoticed as they would in black or
    // white.
    QTest::newRow("byte order") << quint32(0x01020304) << 2 << 3 << 4 << 1;
}

void TestTheme::argbWords()
{
    QFETCH(quint32, word);
    QFETCH(int, r);
    QFETCH(int, g);
    QFETCH(int, b);
    QFETCH(int, a);
    const QColor c = argb(word);
    QCOMPARE(c.red(), r);
    QCOMPARE(c.green(), g);
    QCOMPARE(c.blue(), b);
    QCOMPARE(c.alpha(), a);
    // The fraction is compared with a small tolerance because QColor holds its channels at a
    // finite precision. For the first row it is 143 / 255, about 0.561.
    QVERIFY(qAbs(c.alphaF() - a / 255.0) < 1e-4);
}

void TestTheme::paletteValues_data()
{
    QTest::addColumn<QColor>("light");
    QTest::addColumn<QColor>("dark");
    QTest::addColumn<QColor>("wantLight");
    QTest::addColumn<QColor>("wantDark");
    const Palette &c = W::c();
    // Takes both halves of a pair at once through light() and dark(), so the table needs no switch
    // of the theme. The last two arguments are the wanted light and dark words.
    const auto row = [](const char *name, const Color &color, quint32 l, quint32 d) {
        QTest::newRow(name) << color.light() << color.dark() << argb(l) << argb(d);
    };
    row("bg", c.bg, 0xFFFAFAFA, 0xFF000000);
    row("ink", c.ink, 0xE6000000, 0xF2FFFFFF);
    row("rootInk", c.rootInk, 0xE6000000, 0xFFD1D1D1);
    row("muted", c.muted, 0x8F000000, 0xA3FFFFFF);
    row("blue is fixed", c.blue, 0xFF246DC8, 0xFF246DC8);
    row("white is fixed", c.white, 0xFFFFFFFF, 0xFFFFFFFF);
    row("check is fixed", c.check, 0xFF12A37F, 0xFF12A37F);
    row("navy", c.navy, 0xFF0E2240, 0xF2FFFFFF);
    row("sampleBg", c.sampleBg, 0xFFF5B301, 0xFFF5B301);
    row("deskTabs", c.deskTabs, 0xFFE4E4E8, 0xFF232326);
    // Only the light half of this row is compared. The dark hairline is given as a fraction and is
    // checked in pairsResolveForTheAppearance, so the last word here is a filler.
    row("hairline light", c.hairline, 0x1F000000, 0x1F000000);
    row("ageing 0", c.ageing[0], 0xFFA8C7FA, 0xFFAECBFA);
    row("ageing 1", c.ageing[1], 0xFF7CACF8, 0xFF7CACF8);
    row("ageing 2", c.ageing[2], 0xFF4285F4, 0xFF4C8DF6);
    row("ageing 3", c.ageing[3], 0xFF0B57D0, 0xFF0B57D0);
}

void TestTheme::paletteValues()
{
    QFETCH(QColor, light);
    QFETCH(QColor, dark);
    QFETCH(QColor, wantLight);
    QFETCH(QColor, wantDark);
    // rgba() reduces both colours to 8 bits a channel, so the way a QColor holds its value inside
    // makes no difference.
    QCOMPARE(light.rgba(), wantLight.rgba());
    // The exception is found by the row's name, so renaming that row in paletteValues_data means
    // changing it here too.
    if (QByteArray(QTest::currentDataTag()) != "hairline light")
        QCOMPARE(dark.rgba(), wantDark.rgba());
}

void TestTheme::pairsResolveForTheAppearance()
{
    // The pairs given as fractions: the dark hairline and divider are a pale blue
    // at 8 %, the light divider a navy at 10 %.
    const Palette &c = W::c();
    // The tolerance is finer than one 8-bit step. An alpha rounded to 20 / 255 would be 0.0784,
    // off by 0.0016, and would fail; the fraction has to survive as given.
    QVERIFY(qAbs(c.hairline.dark().alphaF() - 0.08) < 1e-3);
    QCOMPARE(c.hairline.dark().toRgb().red(), 211);
    QCOMPARE(c.divider.dark(), c.hairline.dark());
    QVERIFY(qAbs(c.divider.light().alphaF() - 0.1) < 1e-3);
    QCOMPARE(c.divider.light().toRgb().blue(), 73);

    Theme::shared().setChoice(QStringLiteral("light"));
    // Converting a Color to QColor resolves it for the appearance in force, just as now() does on
    // the next line.
    QCOMPARE(QColor(c.card), argb(0xFFFFFFFF));
    QCOMPARE(c.card.now(), argb(0xFFFFFFFF));
    Theme::shared().setChoice(QStringLiteral("dark"));
    QCOMPARE(QColor(c.card), argb(0xFF212121));
    // A pair made on the spot follows the same switch.
    const Color own = Color::dyn(0xFF112233, 0xFF445566);
    // The first word is the light one and the second the dark one. The pair was made while the
    // theme was dark, yet it gives its light word after the switch below, so the choice is made at
    // each now() and not when the pair is built.
    QCOMPARE(own.now(), argb(0xFF445566));
    Theme::shared().setChoice(QStringLiteral("light"));
    QCOMPARE(own.now(), argb(0xFF112233));
    // A fixed colour is the same in both; joining pairs takes light from the first.
    QCOMPARE(Color::fixed(0xFF010203).dark(), argb(0xFF010203));
    // Of the four words two survive: the light 0xFF000001 from the first pair and the dark
    // 0xFF000004 from the second.
    const Color joined = BixolColors::color(Color::dyn(0xFF000001, 0xFF000002), Color::dyn(0xFF000003, 0xFF000004));
    QCOMPARE(joined.light(), argb(0xFF000001));
    QCOMPARE(joined.dark(), argb(0xFF000004));
    // faded() multiplies the alpha the colour already has: 0xE6 is 230, and half of it is 115.
    // Replacing the alpha with one half would give about 128.
    QCOMPARE(c.ink.faded(0.5).light().alpha(), 115);
    // Halfway between 0 and 255 is 127.5, which comes out as 128. A share above 1, such as 7 on
    // the next line, is held at 1 and gives the second colour whole.
    QCOMPARE(blend(Qt::black, Qt::white, 0.5).red(), 128);
    QCOMPARE(blend(Qt::black, Qt::white, 7), QColor(Qt::white));
}

namespace {

// WCAG 2 relative luminance and contrast; a see-through text colour is first laid
// over its background.
qreal luminance(const QColor &c)
{
    // Undoes the sRGB curve, since luminance adds up linear light. Very dark values lie on the
    // straight part of the curve and take the simple division.
    const auto channel = [](qreal v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

// The background is taken as opaque, as its own alpha is not read. Muted black, alpha 143 of 255,
// over the white card becomes a grey of about 0.44 and reaches roughly 5:1; without the mixing it
// would count as pure black at 21:1.
qreal contrast(const QColor &text, const QColor &background)
{
    const qreal a = text.alphaF();
    const QColor over = QColor::fromRgbF(text.redF() * a + background.redF() * (1 - a),
                                         text.greenF() * a + background.greenF() * (1 - a),
                                         text.blueF() * a + background.blueF() * (1 - a));
    const qreal l1 = luminance(over);
    const qreal l2 = luminance(background);
    // Taking the larger luminance as the numerator makes the result at least 1 for dark on light
    // and for light on dark alike. The 0.05 also keeps the division off zero on a black ground.
    return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

// Holds references to palette entries and no copies, so the palette that W::c() returns must
// outlive the static list in textPairs().
struct TextPair
{
    const char *name;
    const Color &text;
    const Color &background;
    qreal least; // body text reaches 4.5:1; large text and placeholders 3:1
};

const QList<TextPair> &textPairs()
{
    const Palette &c = W::c();
    // Built on the first call and kept, so the index that the data function hands out finds the
    // same pair again in the test.
    static const QList<TextPair> pairs{
        {"ink on bg", c.ink, c.bg, 4.5},
        {"ink on card", c.ink, c.card, 4.5},
        {"ink on desk", c.ink, c.deskBg, 4.5},
        {"ink on desk bar", c.ink, c.deskBar, 4.5},
        {"ink on side", c.ink, c.deskSide, 4.5},
        {"ink on desk fill", c.ink, c.deskFill, 4.5},
        {"sub on bg", c.sub, c.bg, 4.5},
        {"sub on card", c.sub, c.card, 4.5},
        {"sub on desk bar", c.sub, c.deskBar, 4.5},
        {"muted on card", c.muted, c.card, 3},
        {"muted on side", c.muted, c.deskSide, 3},
        {"placeholder on search", c.muted, c.deskFill, 3},
        {"link on card", c.link, c.card, 4.5},
        {"link on bg", c.link, c.bg, 4.5},
        {"accent on card", c.accent, c.card, 4.5},
        {"danger on card", c.danger, c.card, 4.5},
        {"danger on bg", c.danger, c.bg, 4.5},
        {"ok on card", c.ok, c.card, 4.5},
        {"warn on card", c.warn, c.card, 3},
        {"navy on bg", c.navy, c.bg, 4.5},
    };
    return pairs;
}

} // namespace

void TestTheme::textPairsReachTheirContrast_data()
{
    QTest::addColumn<int>("row");
    // A row carries just its index; the test looks the pair up again in textPairs().
    for (int i = 0; i < textPairs().size(); ++i)
        QTest::newRow(textPairs().at(i).name) << i;
}

void TestTheme::textPairsReachTheirContrast()
{
    QFETCH(int, row);
    const TextPair &pair = textPairs().at(row);
    // resolve() is told which appearance to use, so both are measured in one run without touching
    // the shared theme.
    for (const bool dark : {false, true}) {
        const qreal ratio = contrast(pair.text.resolve(dark), pair.background.resolve(dark));
        QVERIFY2(ratio >= pair.least, qPrintable(QStringLiteral("%1: %2").arg(dark ? "dark" : "light").arg(ratio)));
    }
}

// "dark" is the appearance that results and "kept" is what choice() reports afterwards. An unknown
// word is not kept: "sepia" reads back as "system".
void TestTheme::choice_data()
{
    QTest::addColumn<QString>("choice");
    QTest::addColumn<bool>("desktopDark");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("kept");
    QTest::newRow("system, desktop light") << "system" << false << false << "system";
    QTest::newRow("system, desktop dark") << "system" << true << true << "system";
    QTest::newRow("light over a dark desktop") << "light" << true << false << "light";
    QTest::newRow("dark over a light desktop") << "dark" << false << true << "dark";
    // The desktop is dark in this row on purpose: were an unknown word treated as "light", the
    // result would be light and the row would fail.
    QTest::newRow("unknown follows the desktop") << "sepia" << true << true << "system";
    QTest::newRow("empty follows the desktop") << "" << false << false << "system";
}

void TestTheme::choice()
{
    QFETCH(QString, choice);
    QFETCH(bool, desktopDark);
    QFETCH(bool, dark);
    QFETCH(QString, kept);
    // The desktop's side is set before the choice under test, so a choice of "system" already
    // finds the desktop value it has to follow.
    Theme::shared().setSystemDark(desktopDark);
    Theme::shared().setChoice(choice);
    QCOMPARE(Theme::shared().dark(), dark);
    QCOMPARE(Theme::shared().choice(), kept);
    QCOMPARE(QColor(W::c().bg), dark ? argb(0xFF000000) : argb(0xFFFAFAFA));
}

// Counts its paints, as a view deep inside a window would.
class PaintCounter : public QWidget
{
public:
    using QWidget::QWidget;
    int paints = 0;
    QColor seen;

protected:
    void paintEvent(QPaintEvent *) override
    {
        ++paints;
        // Remembers the colour resolved during the paint, so the test can tell a repaint that read
        // the new palette from one that merely happened.
        seen = W::c().card;
    }
};

void TestTheme::switchRepaintsAndSignalsOnce()
{
    // Starting from light makes the later switch to dark a real change; a choice that changes
    // nothing sends no signal.
    Theme::shared().setChoice(QStringLiteral("light"));
    QWidget window;
    window.resize(200, 100);
    auto *inner = new QWidget(&window);
    inner->setGeometry(10, 10, 150, 80);
    // The view sits two levels below the window, so a repaint that stopped at the window or its
    // direct children would not reach the counter.
    auto *view = new PaintCounter(inner);
    view->setGeometry(5, 5, 40, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The first paint has to be over before the count is taken, or it could pass for the repaint
    // that the switch must cause.
    QTRY_VERIFY(view->paints > 0);
    const int before = view->paints;

    QSignalSpy changed(&Theme::shared(), &Theme::changed);
    Theme::shared().setChoice(QStringLiteral("dark"));
    // Checked without waiting, so the signal has to be sent inside setChoice(). The repaint
    // arrives later through the event loop, hence the QTRY below.
    QCOMPARE(changed.size(), 1);
    QCOMPARE(changed.at(0).at(0).toBool(), true);
    QTRY_VERIFY(view->paints > before);
    QCOMPARE(view->seen, argb(0xFF212121));
    // The application palette follows, for Qt's own widgets.
    QCOMPARE(QApplication::palette().color(QPalette::Window), argb(0xFF000000));

    // Setting what is already in force changes nothing and says nothing.
    Theme::shared().setChoice(QStringLiteral("dark"));
    // The signal follows the resulting appearance and not the stored settings. With "dark" chosen
    // a dark desktop alters nothing, and moving to "system" stays dark, so the count remains 1.
    // The desktop turning light then changes the result and brings it to 2.
    Theme::shared().setSystemDark(true);
    QCOMPARE(changed.size(), 1);
    Theme::shared().setChoice(QStringLiteral("system")); // the desktop is dark too
    QCOMPARE(changed.size(), 1);
    Theme::shared().setSystemDark(false);
    QCOMPARE(changed.size(), 2);
    QCOMPARE(QApplication::palette().color(QPalette::Window), argb(0xFFFAFAFA));
}

void TestTheme::schemeValues_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<int>("result"); // -1 unreadable, 0 light, 1 dark
    QTest::newRow("prefers dark") << QVariant(uint(1)) << 1;
    QTest::newRow("no preference") << QVariant(uint(0)) << 0;
    QTest::newRow("prefers light") << QVariant(uint(2)) << 0;
    QTest::newRow("wrapped once") << QVariant::fromValue(QDBusVariant(uint(1))) << 1;
    QTest::newRow("wrapped twice")
        << QVariant::fromValue(QDBusVariant(QVariant::fromValue(QDBusVariant(uint(1))))) << 1;
    QTest::newRow("not a number") << QVariant(QStringLiteral("dark")) << -1;
    QTest::newRow("nothing") << QVariant() << -1;
    // Ten wrappings around a value that would be dark if it were reached. Two must still be
    // unwrapped, as the row above shows, while ten must be given up as unreadable.
    QVariant deep(uint(1));
    for (int i = 0; i < 10; ++i)
        deep = QVariant::fromValue(QDBusVariant(deep));
    QTest::newRow("wrapped too deep") << deep << -1;
}

void TestTheme::schemeValues()
{
    QFETCH(QVariant, value);
    QFETCH(int, result);
    const auto dark = Theme::schemeIsDark(value);
    // An unreadable value gives an empty optional, which keeps it apart from light. A wanted
    // result of -1 therefore means no value at all, and the answer is compared only when there is
    // one.
    QCOMPARE(dark.has_value(), result >= 0);
    if (dark)
        QCOMPARE(*dark, result == 1);
}

void TestTheme::portalIsReadAndFollowed()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // Without a bus there is nothing to talk to, so the test is skipped and not failed.
    if (!bus.isConnected())
        QSKIP("no session bus (run through tst_theme.sh)");
    FakePortal portal;
    portal.scheme = 1;
    // The object is put in place before the service name is taken, so whoever finds the name also
    // finds an object that answers.
    QVERIFY(bus.registerObject(QStringLiteral("/org/freedesktop/portal/desktop"), &portal,
                               QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals));
    QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")));

    // A light desktop with the choice left to it: the dark result further down can then only come
    // from the portal's answer.
    Theme::shared().setSystemDark(false);
    Theme::shared().setChoice(QStringLiteral("system"));
    QVERIFY(!Theme::shared().dark());
    // The results are checked straight after the call, so the first read has to be complete when
    // followDesktop() returns.
    Theme::shared().followDesktop(); // reads the portal: dark
    QVERIFY(Theme::shared().systemDark());
    QVERIFY(Theme::shared().dark());

    // A change of another setting is ignored; the colour scheme is followed.
    QSignalSpy changed(&Theme::shared(), &Theme::changed);
    // Builds the signal message by hand with the portal's path, interface and member name, and the
    // value wrapped once, so any group, key and value can be sent.
    const auto send = [&bus](const QString &group, const QString &key, uint value) {
        QDBusMessage signal = QDBusMessage::createSignal(QStringLiteral("/org/freedesktop/portal/desktop"),
                                                         QStringLiteral("org.freedesktop.portal.Settings"),
                                                         QStringLiteral("SettingChanged"));
        signal << group << key << QVariant::fromValue(QDBusVariant(value));
        QVERIFY(bus.send(signal));
    };
    send(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("accent-color"), 2);
    // The theme stands at dark from the first read and 2 resolves to light, so this message brings
    // a change of appearance.
    send(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 2);
    QTRY_COMPARE(changed.size(), 1);
    QVERIFY(!Theme::shared().dark());
    QCOMPARE(changed.size(), 1);

    // The user's choice still wins over the desktop.
    Theme::shared().setChoice(QStringLiteral("light"));
    send(QStringLiteral("org.freedesktop.appearance"), QStringLiteral("color-scheme"), 1);
    // Waits on systemDark() and not on the signal: with "light" chosen the appearance does not
    // change, so there is no signal to wait for.
    QTRY_VERIFY(Theme::shared().systemDark());
    QVERIFY(!Theme::shared().dark());
    bus.unregisterService(QStringLiteral("org.freedesktop.portal.Desktop"));
    bus.unregisterObject(QStringLiteral("/org/freedesktop/portal/desktop"));
}

// "file" is the weight of the font file that gets used, the nearest one to what was asked. 560 is
// 40 away from 600 and 60 from 500, so it draws 600; 650 is 50 from both neighbours and takes 700.
void TestTheme::fontWeights_data()
{
    QTest::addColumn<qreal>("weight");
    QTest::addColumn<int>("file");
    QTest::newRow("400") << 400.0 << 400;
    QTest::newRow("500") << 500.0 << 500;
    QTest::newRow("560") << 560.0 << 600;
    QTest::newRow("600") << 600.0 << 600;
    QTest::newRow("640") << 640.0 << 600;
    QTest::newRow("650 ties to the heavier") << 650.0 << 700;
    QTest::newRow("700") << 700.0 << 700;
    // Outside the range the nearest end is used: 300 is the lightest file and 900 the heaviest.
    QTest::newRow("below the lightest") << 100.0 << 300;
    QTest::newRow("above the heaviest") << 1000.0 << 900;
}

void TestTheme::fontWeights()
{
    QFETCH(qreal, weight);
    QFETCH(int, file);
    // fileWeight() shows the weight that was picked, while QFontInfo below reports the font Qt
    // really matched. A file that was not registered would show only in the latter.
    QCOMPARE(RubikFont::fileWeight(weight), file);
    const QFont font = RubikFont::ctFont(13, weight);
    const QFontInfo info(font);
    QCOMPARE(info.family(), RubikFont::FAMILY);
    QCOMPARE(info.weight(), file);
}

void TestTheme::fontSizesArePixels()
{
    QCOMPARE(RubikFont::ctFont(13, 400).pixelSize(), 13);
    QCOMPARE(RubikFont::ctFont(12.665, 650).pixelSize(), 13);
    // pageFont() scales the nominal size before rounding and ctFont() rounds it as it is, so 15.4
    // ends at 13 pixels here while 12.665 reaches the same 13 unscaled.
    QCOMPARE(RubikFont::pageFont(15.4, 400).pixelSize(), 13); // 13.09
    QCOMPARE(RubikFont::pageFont(13.8, 400).pixelSize(), 12); // 11.73
    // QFont does not accept a pixel size of zero or less, so the size is held at 1 or more. A size
    // that is not a number ends at 1 too.
    QCOMPARE(RubikFont::ctFont(0, 400).pixelSize(), 1);
    QCOMPARE(RubikFont::ctFont(qQNaN(), qQNaN()).pixelSize(), 1);
    // Hebrew comes from Rubik itself, not from a fallback.
    QVERIFY(QFontMetrics(RubikFont::ctFont(13, 400)).inFont(QChar(0x05D0)));
}

void TestTheme::fieldHint()
{
    LookShots::useLang(QStringLiteral("he"));
    QWidget host;
    host.resize(240, 40);
    auto *field = new QLineEdit(&host);
    field->setGeometry(0, 0, 240, 40);
    field->setFrame(false);
    MFieldHint *hint = MFieldHint::attach(field, QStringLiteral("חיפוש לקוחות"));
    QVERIFY(hint->shown());
    // The hint lies over the field, so clicks have to pass through it for the field to take the
    // cursor.
    QVERIFY(hint->testAttribute(Qt::WA_TransparentForMouseEvents));
    field->setText(QStringLiteral("x"));
    QVERIFY(!hint->shown());
    field->clear();
    QVERIFY(hint->shown());

    // At the leading edge: the right in Hebrew, the left in English.
    const auto inkSide = [](const QString &text, Qt::LayoutDirection dir) {
        QImage image(240, 30, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter p(&image);
        MFieldHint::paint(p, image.rect(), text, MFieldHint::DEFAULT_SIZE, dir);
        // The painter has to be finished before the pixels are read.
        p.end();
        return std::pair(LookShots::inkIn(image, QRect(0, 0, 60, 30)), LookShots::inkIn(image, QRect(180, 0, 60, 30)));
    };
    const auto [heLeft, heRight] = inkSide(QStringLiteral("חיפוש"), Qt::RightToLeft);
    QVERIFY(heRight > 0 && heLeft == 0);
    const auto [enLeft, enRight] = inkSide(QStringLiteral("Search"), Qt::LeftToRight);
    QVERIFY(enLeft > 0 && enRight == 0);

    // A hint longer than the field stays on one line and ends in an ellipsis.
    const QString longHint = QStringLiteral("חיפוש לפי שם, מספר עוסק, טלפון, כתובת דואר או עיר");
    const QFont font = RubikFont::pageFont(MFieldHint::DEFAULT_SIZE, 400);
    // 120 pixels is half the width of the field above, too narrow for this text at the hint's
    // size, so it has to be cut.
    const QString shown = QFontMetricsF(font).elidedText(longHint, Qt::ElideRight, 120);
    QVERIFY(shown.endsWith(QChar(0x2026)));
}

void TestTheme::shots()
{
    // A swatch of every palette colour, by name, in both appearances.
    const Palette &c = W::c();
    // The names are typed by hand, so a colour added to the palette appears in the picture only
    // once it is listed here as well.
    const QList<std::pair<const char *, const Color *>> named{
        {"bg", &c.bg}, {"card", &c.card}, {"soft", &c.soft}, {"raised", &c.raised}, {"ink", &c.ink},
        {"rootInk", &c.rootInk}, {"sub", &c.sub}, {"muted", &c.muted}, {"icon", &c.icon},
        {"iconSoft", &c.iconSoft}, {"hairline", &c.hairline}, {"divider", &c.divider}, {"faint", &c.faint},
        {"stroke", &c.stroke}, {"blue", &c.blue}, {"orange", &c.orange}, {"white", &c.white},
        {"avatar", &c.avatar}, {"accent", &c.accent}, {"green", &c.green}, {"check", &c.check},
        {"navy", &c.navy}, {"ok", &c.ok}, {"warn", &c.warn}, {"danger", &c.danger}, {"hover", &c.hover},
        {"scrim", &c.scrim}, {"wash", &c.wash}, {"tableBg", &c.tableBg}, {"tableHead", &c.tableHead},
        {"actBtn", &c.actBtn}, {"link", &c.link}, {"sampleInk", &c.sampleInk}, {"sampleBg", &c.sampleBg},
        {"ageing[0]", &c.ageing[0]}, {"ageing[1]", &c.ageing[1]}, {"ageing[2]", &c.ageing[2]},
        {"ageing[3]", &c.ageing[3]}, {"deskSide", &c.deskSide}, {"deskBar", &c.deskBar},
        {"deskLine", &c.deskLine}, {"deskBg", &c.deskBg}, {"deskBgAlt", &c.deskBgAlt},
        {"deskBlue", &c.deskBlue}, {"deskBlueDim", &c.deskBlueDim}, {"deskFillOn", &c.deskFillOn},
        {"deskFill", &c.deskFill}, {"deskTabs", &c.deskTabs}};
    // 560, 640 and 650 have no file of their own. In the picture the first two should look like
    // 600 and the last like 700, as in fontWeights_data.
    const QList<int> weights{300, 400, 500, 560, 600, 640, 650, 700, 800, 900};
    for (const LookShots::Look &look : LookShots::looks()) {
        // Comes before any drawing, because the now() calls and Theme::direction() below read the
        // look in force.
        LookShots::apply(look);
        const int cols = 4;
        const int cellW = 200;
        const int cellH = 44;
        // Rounds up, so a last row that is not full still gets its height. The 48 colours make 12
        // rows and the weights start at 56 + 12 * 44 = 584; a 49th colour would add a row.
        const int rows = int((named.size() + cols - 1) / cols);
        const int typeTop = 56 + rows * cellH;
        QImage image = LookShots::canvas(cols * cellW, typeTop + weights.size() * 34 + 20);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setLayoutDirection(Theme::direction());
        p.setPen(W::c().ink.now());
        p.setFont(RubikFont::ctFont(18, 600));
        p.drawText(QRect(12, 0, image.width() - 24, 50), Qt::AlignVCenter | Qt::AlignLeading,
                   QStringLiteral("צבעים וגופן — ") + look.tag());
        p.setFont(RubikFont::ctFont(12, 400));
        for (int i = 0; i < named.size(); ++i) {
            // Cells fill from left to right and then down, in Hebrew too. Colour 5 is in column 1
            // of row 1, at x 200 and y 56 + 44 = 100.
            const QRect cell((i % cols) * cellW, 56 + (i / cols) * cellH, cellW, cellH);
            p.setPen(QPen(W::c().deskLine.now(), 1));
            p.setBrush(named[i].second->now());
            // The half pixels put the one-pixel outline on whole pixels; on whole coordinates
            // antialiasing would smear it over two.
            p.drawRoundedRect(QRectF(cell.x() + 8.5, cell.y() + 6.5, 32, 30), 6, 6);
            p.setPen(W::c().ink.now());
            // AlignAbsolute keeps the name on the left, next to its swatch. Without it the
            // painter's right-to-left direction would turn AlignLeft into right in Hebrew and part
            // the two.
            p.drawText(cell.adjusted(48, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::AlignAbsolute,
                       QString::fromLatin1(named[i].first));
        }
        for (int i = 0; i < weights.size(); ++i) {
            p.setFont(RubikFont::ctFont(20, weights[i]));
            p.setPen(W::c().ink.now());
            // Unlike the colour names, these lines follow the reading direction. The sample mixes
            // Hebrew, digits, a currency sign and Latin, so each weight shows all of them side by
            // side.
            p.drawText(QRect(16, typeTop + i * 34, image.width() - 32, 34), Qt::AlignVCenter | Qt::AlignLeading,
                       QString::number(weights[i]) + QStringLiteral("  חשבונית מס קבלה 1,234.50 ₪  Invoice"));
        }
        p.end();
        // The look's tag goes into the name, so the picture can be told from those of the other
        // looks.
        QVERIFY(LookShots::save(image, QStringLiteral("palette-") + look.tag()));
    }
}

PELVO_TEST_MAIN(TestTheme)
#include "tst_theme.moc"
