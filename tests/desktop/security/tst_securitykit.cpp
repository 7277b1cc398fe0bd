/*
 * Calls the text helpers behind the security cards and builds their widgets directly, then
 * compares returned strings, geometry, accessibility state and painted pixels with fixed
 * expectations. Qt Test runs initTestCase once before the test slots; a slot with a _data partner
 * runs once for each row of that table and fetches its columns by name. Interface language and
 * theme choice are shared by the whole process, so Hebrew and light are set at the start, and a
 * slot that switches them sets them back at its end. Widgets report through callbacks that write
 * to a local list or counter, which is how a click that must do nothing is told from one that must
 * act.
 */
#include "Core/data/DeviceTrust.h"
#include "Desktop/Components/MSpinner.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Security/MChip.h"
#include "Desktop/Security/MDeleteAccountCard.h"
#include "Desktop/Security/MLangList.h"
#include "Desktop/Security/MRedBtn.h"
#include "Desktop/Security/MSecLine.h"
#include "Desktop/Security/MSecRow.h"
#include "Desktop/Security/MSmsBox.h"
#include "Desktop/Security/MSoftBox.h"
#include "Desktop/Security/MSoftKv.h"
#include "Desktop/Security/MThemeOpt.h"
#include "Desktop/Security/MThemeOpts.h"
#include "Desktop/Security/MTrustedBox.h"
#include "Desktop/Security/PhoneWays.h"
#include "Desktop/Security/SecKit.h"
#include "Desktop/Security/WebUa.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icons.h"
#include "desktop/settings/SettingsTestSupport.h"
#include "tests/TestMain.h"

#include <QAccessible>
#include <QTest>
#include <QVBoxLayout>

using namespace SettingsTest;

// The pure helpers and the small views of the security cards: names and times of
// sessions, the phone ways' texts, the delivery text, the deletion page's https
// rule, the choosers, and the kit's rows, lines, chips and red button.
class TestSecurityKit : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds this slot by its name. Later expectations rest on both choices: most expected
    // texts are Hebrew literals, and softBox begins by expecting the look of the light theme.
    void initTestCase()
    {
        setUp();
        useLang(QStringLiteral("he"));
        Theme::shared().setChoice(QStringLiteral("light"));
    }

    void uaName_data();
    void uaName();
    void dateTime_data();
    void dateTime();
    void phoneTexts();
    void deliveryText_data();
    void deliveryText();
    void deletePage_data();
    void deletePage();
    void themeOpts();
    void langList();
    void choosersFollowTheReadingDirection_data();
    void choosersFollowTheReadingDirection();
    void themeOptsSmoothCorners_data();
    void themeOptsSmoothCorners();
    void rowAndLine();
    void rowSubLineAtLeadingEdge_data();
    void rowSubLineAtLeadingEdge();
    void redButton();
    void softBox();
    void callIcon();
};

void TestSecurityKit::uaName_data()
{
    // QFETCH must use these same names and types, and a row streams its values in column order.
    // Plain literals become QString through UTF-8, which the Hebrew texts need.
    QTest::addColumn<QString>("ua");
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("phone");
    // The string names Safari as well as Chrome, so the Chrome token has to win over the Safari
    // one.
    QTest::newRow("chrome windows") << "Mozilla/5.0 (Windows NT 10.0; Win64) AppleWebKit/537.36 Chrome/120 Safari/537.36"
                                    << "Chrome · Windows" << false;
    QTest::newRow("the app on a Mac") << "Bixol-macOS/1 (Mac OS X 14.0; Mac)" << "האפליקציה · Mac" << false;
    QTest::newRow("this program") << "Bixol-macOS/57 (debian 12.5; Linux)" << "האפליקציה · Linux" << false;
    // This one contains "Mac OS X" too, yet must come out as iPhone and as a phone: the iPad token
    // has to outrank the Mac one.
    QTest::newRow("ipad safari") << "Mozilla/5.0 (iPad; CPU OS 17_0 like Mac OS X) Version/17 Safari/604.1"
                                 << "Safari · iPhone" << true;
    // With nothing recognised, the name is the general word for a browser alone, with no dot and
    // no system after it.
    QTest::newRow("empty") << "" << "דפדפן" << false;
    // The two helpers differ here: webUaPhone accepts lower-case "android", while webUaName adds
    // no system name for it.
    QTest::newRow("android lower case") << "some android thing" << "דפדפן" << true;
    QTest::newRow("edge before chrome") << "Windows Edg/120 Chrome/120 Safari/537" << "Edge · Windows" << false;
    // Four tokens compete here: Linux against Android, and Chrome and Safari against
    // SamsungBrowser. The more specific one must win in both pairs.
    QTest::newRow("samsung on android") << "Linux; Android 14 SamsungBrowser/23 Chrome/115 Mobile Safari"
                                        << "Samsung Internet · Android" << true;
    QTest::newRow("firefox linux") << "X11; Linux x86_64 Firefox/121.0" << "Firefox · Linux" << false;
}

void TestSecurityKit::uaName()
{
    QFETCH(QString, ua);
    QFETCH(QString, name);
    QFETCH(bool, phone);
    QCOMPARE(webUaName(ua), name);
    QCOMPARE(webUaPhone(ua), phone);
}

void TestSecurityKit::dateTime_data()
{
    // Rows wrap their stamp in std::optional explicitly because the stored type must match the
    // column's type; a bare string would not.
    QTest::addColumn<std::optional<QString>>("stamp");
    QTest::addColumn<QString>("text");
    // The expected time is two hours ahead of UTC, 07:05 becoming 09:05, and the 59 seconds are
    // cut off, not rounded up to 09:06.
    QTest::newRow("winter") << std::optional<QString>(QStringLiteral("2026-03-14T07:05:59Z")) << "14/03/2026, 09:05";
    // In July the offset is three hours, so 21:30 on the 1st becomes 00:30 on the 2nd. The date
    // must be taken after the shift, not before it.
    QTest::newRow("summer next day") << std::optional<QString>(QStringLiteral("2026-07-01T21:30:00Z"))
                                     << "02/07/2026, 00:30";
    // A missing stamp and one that can't be parsed both show a dash, so a caller need not tell
    // them apart.
    QTest::newRow("absent") << std::optional<QString>() << "—";
    QTest::newRow("unreadable") << std::optional<QString>(QStringLiteral("yesterday")) << "—";
}

void TestSecurityKit::dateTime()
{
    QFETCH(std::optional<QString>, stamp);
    QFETCH(QString, text);
    QCOMPARE(webDateTime(stamp), text);
}

void TestSecurityKit::phoneTexts()
{
    // The status starts from no data, and the flags that matter to the case are then set by hand.
    SmsStatus calls = SmsStatus::of(std::nullopt);
    calls.texts = false;
    calls.calls = true;
    // Calls alone, with texts off, still give the wording that names SMS.
    QCOMPARE(webPhoneSub(calls), QStringLiteral("נשלח קוד ב-SMS כדי לוודא שהמספר שלך. אליו אפשר יהיה לקבל את קוד הכניסה."));
    SmsStatus waCalls = calls;
    waCalls.whatsapp = true;
    // WhatsApp together with calls gives a sentence that names no channel, while WhatsApp alone,
    // further down, is named.
    QCOMPARE(webPhoneSub(waCalls), QStringLiteral("נשלח קוד כדי לוודא שהמספר שלך. אליו אפשר יהיה לקבל את קוד הכניסה."));
    SmsStatus wa = SmsStatus::of(std::nullopt);
    wa.texts = false;
    wa.whatsapp = true;
    QCOMPARE(webPhoneSub(wa), QStringLiteral("נשלח קוד בוואטסאפ כדי לוודא שהמספר שלך. אליו אפשר יהיה לקבל את קוד הכניסה."));
    // The second argument marks a landline. For SMS and WhatsApp it turns the line into the reason
    // why that way can't be used.
    QCOMPARE(webPhoneWaySub(QStringLiteral("sms"), true), QStringLiteral("קו נייח לא מקבל SMS"));
    // An unknown way doesn't fail; it gets a general sentence saying that the code comes in a
    // message.
    QCOMPARE(webPhoneWaySub(QStringLiteral("other"), false), QStringLiteral("הקוד מגיע בהודעה"));
    QCOMPARE(webPhoneWaySub(QStringLiteral("call"), false), QStringLiteral("קול דיגיטלי מקריא את הקוד. לטלפון כשר או לקו נייח"));
    QCOMPARE(webPhoneWaySub(QStringLiteral("whatsapp"), true), QStringLiteral("לקו נייח אין וואטסאפ"));
}

void TestSecurityKit::deliveryText_data()
{
    QTest::addColumn<bool>("enrolled");
    QTest::addColumn<bool>("calls");
    QTest::addColumn<bool>("landline");
    QTest::addColumn<bool>("texts");
    QTest::addColumn<bool>("whatsapp");
    QTest::addColumn<QString>("text");
    // Every flag is on, yet the text offers a voice call alone: a landline overrides all the other
    // channels. This is also the one row with enrolled set, so it alone takes the branch below
    // that expects the status's own phone.
    QTest::newRow("landline wins") << true << true << true << true << true << "לקבלת קוד הכניסה בשיחה קולית";
    QTest::newRow("all three") << false << true << false << true << true << "לקבלת קוד הכניסה בוואטסאפ, ב-SMS או בשיחה קולית";
    QTest::newRow("whatsapp and sms") << false << false << false << true << true << "לקבלת קוד הכניסה בוואטסאפ או ב-SMS";
    // Calls are on here but go unmentioned. The text adds a voice call after SMS, not after
    // WhatsApp alone.
    QTest::newRow("whatsapp and calls, no sms") << false << true << false << false << true << "לקבלת קוד הכניסה בוואטסאפ";
    // With WhatsApp off, SMS is named even though texts is false; the last row shows the same
    // fallback with no flag on at all.
    QTest::newRow("calls") << false << true << false << false << false << "לקבלת קוד הכניסה ב-SMS או בשיחה קולית";
    QTest::newRow("none") << false << false << false << false << false << "לקבלת קוד הכניסה ב-SMS";
}

void TestSecurityKit::deliveryText()
{
    QFETCH(bool, enrolled);
    QFETCH(bool, calls);
    QFETCH(bool, landline);
    QFETCH(bool, texts);
    QFETCH(bool, whatsapp);
    QFETCH(QString, text);
    SmsStatus s = SmsStatus::of(std::nullopt);
    s.enrolled = enrolled;
    s.calls = calls;
    s.landline = landline;
    s.texts = texts;
    s.whatsapp = whatsapp;
    QCOMPARE(MSmsBox::deliveryText(s), text);
    // A box is built from the same status, so the sentence and the phone line are checked against
    // one set of flags. An unenrolled status must show the "no number yet" text.
    MSmsBox box(s, {});
    QCOMPARE(box.phoneText()->text(), enrolled ? s.phone : QStringLiteral("עוד לא נוסף מספר"));
}

void TestSecurityKit::deletePage_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<QString>("page");
    QTest::newRow("https") << "https://app.pelvo.co.il" << "https://app.pelvo.co.il/delete-account";
    // The scheme is compared without regard to case and comes back in lower case, as QUrl
    // normalises it.
    QTest::newRow("https upper case scheme") << "HTTPS://app.pelvo.co.il" << "https://app.pelvo.co.il/delete-account";
    QTest::newRow("plain http refused") << "http://app.pelvo.co.il" << "";
    // Loopback gets no exception from the https rule.
    QTest::newRow("loopback http refused") << "http://127.0.0.1:8080" << "";
    QTest::newRow("file refused") << "file:///etc" << "";
    QTest::newRow("javascript refused") << "javascript:alert(1)" << "";
    // The scheme is right here, so the refusal comes from the user name and password placed before
    // the host.
    QTest::newRow("credentials refused") << "https://user:pw@evil.example" << "";
    QTest::newRow("not an address") << "" << "";
}

void TestSecurityKit::deletePage()
{
    QFETCH(QString, server);
    QFETCH(QString, page);
    const std::optional<QUrl> url = MDeleteAccountCard::deletePage(server);
    // A refusal arrives as nullopt and is turned into a null QString, which Qt treats as equal to
    // an empty one.
    QCOMPARE(url ? url->toString() : QString(), page);
}

namespace {

// A reader hears an option of a one-of-several choice as a radio button,
// checked while it is the one chosen.
bool heardAsChoice(QWidget *option, bool chosen)
{
    // The query can return null, so the pointer is tested before its role is read. The checked
    // state is a bit field and is made a bool before it is compared with the expected one.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(option);
    return face && face->role() == QAccessible::RadioButton && face->state().checkable
           && bool(face->state().checked) == chosen;
}

} // namespace

void TestSecurityKit::themeOpts()
{
    // Both choosers below append to this one list through a reference, so it has to be declared
    // before them and outlive them.
    QStringList picked;
    MThemeOpts opts(QStringLiteral("system"), [&](const QString &k) { picked.append(k); });
    opts.show();
    QVERIFY(opts.option(0)->on());
    opts.option(0)->click(); // current: nothing
    opts.option(1)->click();
    // Two clicks leave one entry: clicking the option that is already chosen must not call back.
    QCOMPARE(picked, QStringList{QStringLiteral("light")});
    // A width that does not change with the weight.
    const QSize before = opts.option(1)->sizeHint();
    opts.setValue(QStringLiteral("light"));
    QCOMPARE(opts.option(1)->sizeHint(), before);
    // Testing all three options, not just the new one, also proves that setValue took the mark off
    // "system".
    for (int i = 0; i < 3; ++i)
        QVERIFY2(heardAsChoice(opts.option(i), i == 1), qPrintable(opts.option(i)->title()));
    QVERIFY(opts.option(1)->sizeHint().width() >= 92);
    // An unknown value marks none and every click picks.
    MThemeOpts odd(QStringLiteral("sepia"), [&](const QString &k) { picked.append(k); });
    for (int i = 0; i < 3; ++i)
        QVERIFY(!odd.option(i)->on());
    odd.option(0)->click();
    QCOMPARE(picked.last(), QStringLiteral("system"));
    // This reads the first chooser again. Its "light" option is still the marked one, since the
    // second chooser shares the list of picks but not the value.
    QCOMPARE(opts.option(1)->textColor(), QColor(Qt::white));
}

void TestSecurityKit::langList()
{
    QStringList picked;
    MLangList none(std::nullopt, [&](const QString &c) { picked.append(c); });
    // No stored language is reported as "auto", which is the first row.
    QCOMPARE(none.current(), QStringLiteral("auto"));
    QVERIFY(none.rows().at(0)->current());
    QVERIFY(none.rows().at(0)->autoName());
    // The automatic row also shows which language it resolves to at present, falling back to the
    // bare code when that language has no name.
    QCOMPARE(none.rows().at(0)->autoName()->text(), I18n::nameOf(I18n::autoLang()).value_or(I18n::autoLang()));
    none.rows().at(0)->click();
    QVERIFY(picked.isEmpty());
    none.rows().at(3)->click();
    QCOMPARE(picked, QStringList{QStringLiteral("ar")});
    MLangList ru(QStringLiteral("ru"), {});
    QVERIFY(ru.rows().at(4)->current());
    MLangList odd(QStringLiteral("xx"), {});
    // An unknown code leaves every row unmarked; it isn't treated as automatic.
    for (MLangRow *r : odd.rows())
        QVERIFY(!r->current());
    for (int i = 0; i < ru.rows().size(); ++i)
        QVERIFY2(heardAsChoice(ru.rows().at(i), i == 4), qPrintable(ru.rows().at(i)->code()));
    // Clearing the choice must move the mark from row 4 to row 0, for the accessibility state as
    // well.
    ru.setChosen(std::nullopt);
    for (int i = 0; i < ru.rows().size(); ++i)
        QVERIFY2(heardAsChoice(ru.rows().at(i), i == 0), qPrintable(ru.rows().at(i)->code()));
    // Each name reads in its own direction.
    QCOMPARE(ru.rows().at(1)->nameText()->layoutDirection(), Qt::RightToLeft);
    // The page is Hebrew here, so a left-to-right English name shows that the direction comes from
    // the name and not from the page.
    QCOMPARE(ru.rows().at(2)->nameText()->layoutDirection(), Qt::LeftToRight);
    QCOMPARE(ru.rows().at(3)->nameText()->layoutDirection(), Qt::RightToLeft);
    QCOMPARE(ru.rows().at(2)->nameText()->text(), QStringLiteral("English"));
}

void TestSecurityKit::choosersFollowTheReadingDirection_data()
{
    QTest::addColumn<QString>("lang");
    // Hebrew is the unchanged baseline and Arabic changes the language but stays right to left;
    // English is the row that turns the direction under finished widgets.
    QTest::newRow("he") << "he";
    QTest::newRow("ar") << "ar";
    QTest::newRow("en") << "en";
}

// The language rows keep their radio mark clear of the names on the reading side,
// and the theme's corner segments take the rounded corners of the places they
// stand in, also after the direction turned under them.
void TestSecurityKit::choosersFollowTheReadingDirection()
{
    QFETCH(QString, lang);
    useLang(QStringLiteral("he"));
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    // The two choosers have no parent when made. Adding them to the window's layout gives them to
    // the window, which deletes them when it goes out of scope.
    auto *langs = new MLangList(QStringLiteral("he"), {});
    auto *theme = new MThemeOpts(QStringLiteral("light"), {});
    column->addWidget(langs);
    column->addWidget(theme);
    window.resize(460, 460);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Built in Hebrew, shown in the language of the row.
    useLang(lang);
    // The children inherit their direction from the window, so it is set apart from the language.
    // Events must then be processed, or the geometry read below could still be that of the Hebrew
    // layout.
    window.setLayoutDirection(Theme::direction());
    QCoreApplication::processEvents();
    const bool rtl = Theme::direction() == Qt::RightToLeft;
    for (MLangRow *row : langs->rows()) {
        // The mark's room: the leading 2 + 19 of the row, and a gap after it.
        const QRect name = row->nameText()->geometry();
        // The mark takes 2 + 19 = 21 pixels at the leading edge. In a row 400 wide the name's last
        // pixel must lie below 379 when reading right to left, and its first above 21 when reading
        // left to right. The strict comparison is what demands a gap.
        if (rtl)
            QVERIFY2(name.right() < row->width() - 2 - 19, qPrintable(row->code()));
        else
            QVERIFY2(name.left() > 2 + 19, qPrintable(row->code()));
    }
    // Each corner segment's mask is rounded on the outer side it stands at.
    for (int i = 0; i < MThemeOpts::KEYS().size(); ++i) {
        QWidget *opt = theme->option(i);
        const QRegion mask = opt->mask();
        QVERIFY(!mask.isEmpty());
        // The place on screen decides, not the index, because the order flips with the direction.
        // With three segments of 100 in a width of 300, x = 0 is left of 100 and counts as left,
        // an end at 300 passes 200 and counts as right, and the middle one, from 100 to 200, is
        // neither.
        const bool atLeft = opt->x() < theme->width() / 3;
        const bool atRight = opt->x() + opt->width() > theme->width() * 2 / 3;
        if (atLeft)
            QVERIFY2(!mask.contains(QPoint(0, 0)), qPrintable(QString::number(i)));
        if (atRight)
            QVERIFY2(!mask.contains(QPoint(opt->width() - 1, 0)), qPrintable(QString::number(i)));
        // Inner sides must keep their corner pixel. This catches a mask left over from before the
        // turn, which would round a side that now touches its neighbour.
        if (!atLeft)
            QVERIFY2(mask.contains(QPoint(0, 0)), qPrintable(QString::number(i)));
        if (!atRight)
            QVERIFY2(mask.contains(QPoint(opt->width() - 1, 0)), qPrintable(QString::number(i)));
    }
    // The language outlives this test, so it goes back to Hebrew for the slots that follow.
    useLang(QStringLiteral("he"));
}

void TestSecurityKit::themeOptsSmoothCorners_data()
{
    QTest::addColumn<Qt::LayoutDirection>("dir");
    QTest::addColumn<QString>("value");
    // Two directions by two keys give four rows. "light" is left out because the middle option
    // touches no rounded corner.
    for (const auto dir : {Qt::RightToLeft, Qt::LeftToRight})
        for (const QString &key : {QStringLiteral("system"), QStringLiteral("dark")})
            QTest::addRow("%s, %s", dir == Qt::RightToLeft ? "rtl" : "ltr", qPrintable(key)) << dir << key;
}

// The chosen option at an end of the control fills the control's rounded corner
// with a smooth edge, green blending into what lies beyond it, as the control's
// own outline does; a hard cut shows only whole green pixels there.
void TestSecurityKit::themeOptsSmoothCorners()
{
    QFETCH(Qt::LayoutDirection, dir);
    QFETCH(QString, value);
    QWidget window;
    window.setLayoutDirection(dir);
    auto *column = new QVBoxLayout(&window);
    auto *theme = new MThemeOpts(value, {});
    // Centring keeps the control from being stretched over the window, so there is background
    // around it to sample.
    column->addWidget(theme, 0, Qt::AlignCenter);
    window.resize(460, 120);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const QImage image = window.grab().toImage();
    const QWidget *opt = theme->option(int(MThemeOpts::KEYS().indexOf(value)));
    const QRect at(opt->mapTo(&window, QPoint(0, 0)), opt->size());
    const QColor fill = W::c().check.now();
    // Three pixels above the option is taken as background. It must differ from the fill, or the
    // division by dd below has nothing to divide by.
    const QColor beyond = image.pixelColor(at.center().x(), at.top() - 3); // above the control
    // How far a pixel lies from the beyond colour towards the fill, and off that line.
    const auto along = [&](const QColor &c, qreal *off) {
        // Each pixel is projected on the line between the two colours: t is 0 at the background
        // and 1 at the fill, and off is the largest distance of a channel from that line. With
        // background (250, 250, 250), fill (50, 150, 50) and pixel (150, 200, 150), dd is 90000
        // and the dot product 45000, so t = 0.5 and off = 0.
        const qreal d[3] = {qreal(fill.red() - beyond.red()), qreal(fill.green() - beyond.green()), qreal(fill.blue() - beyond.blue())};
        const qreal v[3] = {qreal(c.red() - beyond.red()), qreal(c.green() - beyond.green()), qreal(c.blue() - beyond.blue())};
        const qreal dd = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
        const qreal t = (v[0] * d[0] + v[1] * d[1] + v[2] * d[2]) / dd;
        qreal o = 0;
        for (int k = 0; k < 3; ++k)
            o = std::max(o, std::abs(v[k] - t * d[k]));
        *off = o;
        return t;
    };
    const bool atRight = at.center().x() > theme->mapTo(&window, QPoint(0, 0)).x() + theme->width() / 2;
    const int corner = 9;
    int blended = 0;
    for (int y = at.top(); y < at.top() + corner; ++y)
        for (int i = 0; i < corner; ++i) {
            // i counts inwards from the outer edge, so the same 9 by 9 square is scanned at a left
            // and at a right corner. QRect::right() is the last pixel inside, hence no extra minus
            // one.
            const int x = atRight ? at.right() - i : at.left() + i;
            qreal off = 0;
            const qreal t = along(image.pixelColor(x, y), &off);
            // A pixel counts when it is clearly between both colours and close to their line, so
            // whole green, plain background and unrelated colours drop out. A hard cut would leave
            // the count near 0, below the 3 required.
            if (t > 0.2 && t < 0.8 && off < 40)
                ++blended;
        }
    QVERIFY2(blended >= 3, qPrintable(QString::number(blended)));
}

void TestSecurityKit::rowAndLine()
{
    int clicks = 0;
    // An empty callback is what makes a row inert: it can't be clicked and has neither chevron nor
    // hover wash. The flag before it asks for a left-to-right sub line.
    MSecRow inert(Icons::BxLaptop(), QStringLiteral("Chrome · Windows"), std::nullopt, QStringLiteral("14/03/2026, 09:05"),
                  true, {});
    QVERIFY(!inert.clickable());
    QVERIFY(!inert.chevron());
    QVERIFY(!inert.hoverWash());
    QCOMPARE(inert.subText()->layoutDirection(), Qt::LeftToRight);
    MSecRow live(Icons::BxMobile(), QStringLiteral("Safari · iPhone"), MSecRow::Chip{QStringLiteral("המכשיר הזה"), MChipTone::new_},
                 QStringLiteral("פעיל עכשיו"), false, [&] { ++clicks; });
    live.resize(500, 66);
    live.show();
    QVERIFY(live.chevron() && live.hoverWash());
    QCOMPARE(live.subText()->layoutDirection(), Qt::RightToLeft);
    QTest::mouseClick(&live, Qt::LeftButton, {}, QPoint(3, 3)); // the inset is part of the target
    QCOMPARE(clicks, 1);
    QCOMPARE(live.chip()->weight(), 600.0);
    MChip plain(QStringLiteral("x"), MChipTone::plain);
    QCOMPARE(plain.weight(), 500.0);

    MSecLine full(true), inset(false);
    // The direction is set explicitly so that the numbers below don't depend on the application's
    // Hebrew layout.
    full.setLayoutDirection(Qt::LeftToRight);
    inset.setLayoutDirection(Qt::LeftToRight);
    full.resize(300, 1);
    inset.resize(300, 1);
    // The full line keeps 16 on both sides: 300 - 16 - 16 = 268.
    QCOMPARE(full.lineRect(), QRectF(16, 0, 268, 1));
    // The inset line starts at 68 and keeps 16 at its end: 300 - 68 - 16 = 216. Turned right to
    // left it keeps its width but starts at 16 and ends at 232, which leaves the 68 on the right.
    QCOMPARE(inset.lineRect(), QRectF(68, 0, 216, 1));
    inset.setLayoutDirection(Qt::RightToLeft);
    QCOMPARE(inset.lineRect(), QRectF(16, 0, 216, 1));
}

void TestSecurityKit::rowSubLineAtLeadingEdge_data()
{
    // Page direction and sub line direction vary independently, since the fault to catch is a
    // left-to-right line drifting to the left edge of a right-to-left row.
    QTest::addColumn<Qt::LayoutDirection>("dir");
    QTest::addColumn<bool>("subLtr");
    QTest::addColumn<QString>("sub");
    // A date and an address read left to right on either page, and still start
    // under the title, at the row's leading edge.
    QTest::newRow("rtl, a date and an address") << Qt::RightToLeft << true << QStringLiteral("14/03/2026, 09:05 · 127.0.0.1");
    QTest::newRow("rtl, a sentence") << Qt::RightToLeft << false << QStringLiteral("פעיל עכשיו");
    QTest::newRow("ltr, a date and an address") << Qt::LeftToRight << true << QStringLiteral("14/03/2026, 09:05 · 127.0.0.1");
    QTest::newRow("ltr, a sentence") << Qt::LeftToRight << false << QStringLiteral("Active now");
}

void TestSecurityKit::rowSubLineAtLeadingEdge()
{
    QFETCH(Qt::LayoutDirection, dir);
    QFETCH(bool, subLtr);
    QFETCH(QString, sub);
    QWidget host;
    host.setLayoutDirection(dir);
    auto *box = new QVBoxLayout(&host);
    auto *row = new MSecRow(Icons::BxLaptop(), QStringLiteral("Firefox · Linux"), std::nullopt, sub, subLtr, [] {}, &host);
    box->addWidget(row);
    host.resize(600, 80);
    host.show();
    // Activating the layout and sending posted events settles the sizes at once, without waiting
    // for the window to be exposed.
    box->activate();
    QCoreApplication::sendPostedEvents();
    // geometry() is relative to the parent, so comparing these edges relies on title and sub line
    // being placed in the same coordinates.
    const QRect title = row->titleText()->geometry();
    const QRect line = row->subText()->geometry();
    if (dir == Qt::RightToLeft)
        QCOMPARE(line.right(), title.right());
    else
        QCOMPARE(line.left(), title.left());
}

void TestSecurityKit::redButton()
{
    int runs = 0;
    MRedBtn b(QStringLiteral("הסרה"), std::nullopt, [&] { ++runs; });
    b.resize(300, 42);
    // The button has to be shown first, because isVisible() is false for a child of a hidden
    // widget and the spinner checks would mean nothing.
    b.show();
    b.click();
    QCOMPARE(runs, 1);
    // While busy, the spinner appears beside the title, not in its place, and clicks are
    // swallowed: the count stays at 1 and reaches 2 after the busy state ends.
    b.setBusy(true);
    QVERIFY(b.spinner()->isVisible());
    QVERIFY(b.titleText()->isVisible());
    b.click();
    QCOMPARE(runs, 1);
    b.setBusy(false);
    QVERIFY(!b.spinner()->isVisible());
    b.click();
    QCOMPARE(runs, 2);
    QCOMPARE(b.fillColor(), argb(0xFFD93025));
    QCOMPARE(b.height(), 42);
}

void TestSecurityKit::softBox()
{
    MSoftKv first(QStringLiteral("שימוש אחרון"), QStringLiteral("פעיל עכשיו"), true, false);
    MSoftKv second(QStringLiteral("עד"), QStringLiteral("12/03/2026"), false, true);
    QVERIFY(!first.hasRule());
    QVERIFY(second.hasRule());
    QCOMPARE(second.valueText()->layoutDirection(), Qt::LeftToRight);
    MSoftBox light;
    QVERIFY(!light.filled());
    QCOMPARE(light.lines()->contentsMargins().left(), 0);
    // The box already exists when the theme changes, so it must follow the switch live: from
    // unfilled with no left margin to filled with a margin of 14.
    Theme::shared().setChoice(QStringLiteral("dark"));
    QVERIFY(light.filled());
    QCOMPARE(light.lines()->contentsMargins().left(), 14);
    Theme::shared().setChoice(QStringLiteral("light"));
    QCOMPARE(MTrustedBox::subFor(30), QStringLiteral("אחרי כניסה עם קוד, מכשיר שסומן \"לזכור\" נכנס בלי קוד עד 30 יום"));
}

void TestSecurityKit::callIcon()
{
    // The exact length catches a character lost or added in the path text, and the bounds below
    // check that the parsed shape keeps its horizontal extent, with a little tolerance.
    QCOMPARE(qstrlen(SecKit::CALL_PATH), 84u);
    const QRectF box = SecKit::ICON_CALL().path.boundingRect();
    QVERIFY(box.left() >= 2.9 && box.right() <= 20.1);
    QCOMPARE(SecKit::ICON_PHONE().paths.size(), 2);
    QVERIFY(!SecKit::ICON_CALL().mirror && !SecKit::ICON_PHONE().solid);
    // The address must be wrapped in the Unicode marks U+2066 and U+2069, which isolate it as
    // left-to-right text inside the Hebrew sentence. They are invisible, so the expected value
    // spells them out by code.
    QCOMPARE(SecKit::fillLtr(QStringLiteral("שלחנו קוד ל-{0}"), QStringLiteral("a@b.c")),
             QStringLiteral("שלחנו קוד ל-") + QChar(0x2066) + QStringLiteral("a@b.c") + QChar(0x2069));
}

// The class with Q_OBJECT is defined in a source file, so its generated moc code has to be
// included after it; without that the slots could not be found and the program would not link.
PELVO_TEST_MAIN(TestSecurityKit)
#include "tst_securitykit.moc"
