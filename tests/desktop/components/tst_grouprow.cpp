#include "Desktop/Components/HoverRow.h"
#include "Desktop/Components/MPill.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MGroupAction.h"
#include "Desktop/Components/MGroupBox.h"
#include "Desktop/Components/MGroupRow.h"
#include "Desktop/Components/MTint.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icons.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"

#include <QAccessible>
#include <QPointer>
#include <QTest>
#include <QVBoxLayout>

Q_DECLARE_METATYPE(const MTintPair *)

using namespace ViewkitTest;

namespace {

// The x of a widget's leading edge inside `outer`, counted from the leading side.
int leadingX(const QWidget *w, const QWidget *outer)
{
    const QRect r(w->mapTo(outer, QPoint()), w->size());
    return outer->layoutDirection() == Qt::RightToLeft ? outer->width() - 1 - r.right() : r.left();
}

// The pixels of a picture within `tolerance` of a colour on every channel, and
// the columns they span.
struct GroupInk
{
    int count = 0;
    int left = -1;
    int right = -1;
};

GroupInk groupInk(const QImage &img, const QColor &c, int tolerance = 3)
{
    GroupInk ink;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            const QColor p = img.pixelColor(x, y);
            if (std::abs(p.red() - c.red()) > tolerance || std::abs(p.green() - c.green()) > tolerance
                || std::abs(p.blue() - c.blue()) > tolerance || p.alpha() < 250)
                continue;
            ++ink.count;
            ink.left = ink.left < 0 ? x : std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
        }
    }
    return ink;
}

// A widget drawn on the card's colour, as it shows inside a box.
QImage groupOnCard(QWidget *w)
{
    QImage img(w->size(), QImage::Format_ARGB32_Premultiplied);
    img.fill(QColor(W::c().card));
    w->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
    return img;
}

} // namespace

// The boxes, rows and add rows of the settings-like pages and their tints: what
// shows for which fields, where it stands in either direction, which rows take
// clicks and hover, which texts are translated, and the colours in both
// appearances.
class TestAzRow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        setUp();
        useLang(QStringLiteral("he"));
    }

    void parts_data()
    {
        QTest::addColumn<QString>("sub");
        QTest::addColumn<bool>("hasChip");
        QTest::addColumn<bool>("chipGood");
        QTest::addColumn<bool>("action");
        QTest::addColumn<bool>("subline");
        QTest::addColumn<bool>("chip");
        QTest::newRow("bare") << QString() << false << false << false << false << false;
        QTest::newRow("empty subline") << QString("") << false << false << true << false << false;
        QTest::newRow("subline and chip") << QStringLiteral("info@gal.co.il") << true << false << true << true << true;
        QTest::newRow("good without chip") << QStringLiteral("x") << false << true << false << true << false;
    }

    void parts()
    {
        QFETCH(QString, sub);
        QFETCH(bool, hasChip);
        QFETCH(bool, chipGood);
        QFETCH(bool, action);
        int runs = 0;
        MGroupRow row(QStringLiteral("סטודיו גל"), sub.isNull() ? std::nullopt : std::optional<QString>(sub),
                   hasChip ? std::optional<QString>(QStringLiteral("ראשי")) : std::nullopt, chipGood,
                   action ? std::function<void()>([&runs] { ++runs; }) : std::function<void()>(), nullptr);
        row.resize(360, row.sizeHint().height());
        row.show();
        QFETCH(bool, subline);
        QFETCH(bool, chip);
        QCOMPARE(row.subText() != nullptr, subline);
        QCOMPARE(row.chipView() != nullptr, chip);
        QCOMPARE(row.chevron() != nullptr, action);
        QCOMPARE(row.hasAction(), action);
        QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(row.width() / 2, row.height() / 2));
        QCOMPARE(runs, action ? 1 : 0);
        QCOMPARE(row.focusPolicy() == Qt::NoFocus, !action);
    }

    // Row titles and sublines are shown as given; chips are translated.
    void translation()
    {
        useLang(QStringLiteral("en"));
        MGroupRow row(QStringLiteral("ראשי"), QStringLiteral("ראשי"), QStringLiteral("ראשי"), true, {}, nullptr);
        QCOMPARE(row.titleText()->shown(), QStringLiteral("ראשי"));
        QCOMPARE(row.subText()->shown(), QStringLiteral("ראשי"));
        QVERIFY(row.chipView()->accessibleName() != QStringLiteral("ראשי"));
        useLang(QStringLiteral("he"));
    }

    // A long title is cut to one line and the chip stays within the row.
    void longTitle()
    {
        MGroupRow row(QString(60, QChar(u'א')), QString(80, QChar(u'ב')), QStringLiteral("ראשי"), false, [] {},
                   new MGroupTile(Icons::ChevronForward(), MTint::blue().tint, MTint::blue().wash));
        row.resize(320, row.sizeHint().height());
        row.show();
        QVERIFY(QTest::qWaitForWindowExposed(&row));
        QVERIFY(row.chipView()->geometry().right() <= row.width());
        QVERIFY(row.chipView()->geometry().left() >= 0);
        QCOMPARE(row.height(), row.sizeHint().height());
        // The long texts are cut on purpose; nothing else may be wrong.
        const QStringList faults = layoutFaults(&row, {.mayCut = [](const QString &, const QWidget *) { return true; }, .trailing = {}});
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // The five pairs, made once: the tints of green, blue, amber and violet are the
    // same in both appearances, red's and every wash follow the appearance.
    void tints_data()
    {
        QTest::addColumn<const MTintPair *>("pair");
        QTest::addColumn<quint32>("tintLight");
        QTest::addColumn<quint32>("tintDark");
        QTest::addColumn<quint32>("washLight");
        QTest::addColumn<quint32>("washDark");
        QTest::newRow("green") << &MTint::green() << 0xFF12A37Fu << 0xFF12A37Fu << 0xFFDEF2EDu << 0xFF1F332Eu;
        QTest::newRow("blue") << &MTint::blue() << 0xFF2A78D6u << 0xFF2A78D6u << 0xFFE3EEFAu << 0xFF222C38u;
        QTest::newRow("amber") << &MTint::amber() << 0xFFC98500u << 0xFFC98500u << 0xFFFEF3E3u << 0xFF3A3122u;
        QTest::newRow("violet") << &MTint::violet() << 0xFF7A55D0u << 0xFF7A55D0u << 0xFFEDE7F9u << 0xFF2D2638u;
        QTest::newRow("red") << &MTint::red() << 0xFFB3261Eu << 0xFFEC928Eu << 0xFFF9E5E4u << 0xFF3A2422u;
    }

    void tints()
    {
        QFETCH(const MTintPair *, pair);
        QFETCH(quint32, tintLight);
        QFETCH(quint32, tintDark);
        QFETCH(quint32, washLight);
        QFETCH(quint32, washDark);
        QCOMPARE(pair->tint.light().rgba(), tintLight);
        QCOMPARE(pair->tint.dark().rgba(), tintDark);
        QCOMPARE(pair->wash.light().rgba(), washLight);
        QCOMPARE(pair->wash.dark().rgba(), washDark);
        useDark(true);
        QCOMPARE(QColor(pair->wash).rgba(), washDark);
        QCOMPARE(QColor(pair->tint).rgba(), tintDark);
        useDark(false);
        QCOMPARE(QColor(pair->wash).rgba(), washLight);
    }

    // What a box's header holds for which fields, and where it stands, in either
    // direction.
    void boxHeader_data()
    {
        QTest::addColumn<bool>("title");
        QTest::addColumn<bool>("sub");
        QTest::addColumn<bool>("icon");
        QTest::addColumn<bool>("lead");
        QTest::addColumn<bool>("trailing");
        QTest::addColumn<bool>("rtl");
        QTest::newRow("no title, all else") << false << true << true << true << true << true;
        QTest::newRow("no title, all else, ltr") << false << true << true << true << true << false;
        QTest::newRow("lead over icon") << true << true << true << true << false << true;
        QTest::newRow("lead over icon, ltr") << true << false << true << true << true << false;
        QTest::newRow("icon") << true << true << true << false << true << true;
        QTest::newRow("icon, ltr") << true << true << true << false << false << false;
        QTest::newRow("title alone") << true << false << false << false << false << true;
        QTest::newRow("title alone, ltr") << true << false << false << false << false << false;
    }

    void boxHeader()
    {
        QFETCH(bool, title);
        QFETCH(bool, sub);
        QFETCH(bool, icon);
        QFETCH(bool, lead);
        QFETCH(bool, trailing);
        QFETCH(bool, rtl);
        QPointer<QWidget> leadView = lead ? new MGroupTile(Icons::BxPin(), MTint::amber().tint, MTint::amber().wash) : nullptr;
        QPointer<QWidget> trailingView = trailing ? new MPill(QStringLiteral("מחובר"), Tone::good) : nullptr;
        MGroupBox box(title ? std::optional<QString>(QStringLiteral("העסק הרשום")) : std::nullopt,
                   sub ? std::optional<QString>(QStringLiteral("כפי שהוא רשום ברשות המיסים")) : std::nullopt,
                   icon ? std::optional<IconDef>(Icons::BxIdCard()) : std::nullopt, MTint::green().tint,
                   MTint::green().wash, leadView, trailingView);
        box.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        auto *content = new MGroupRow(QStringLiteral("שורה"), std::nullopt, std::nullopt, false, {}, nullptr);
        box.addContent(content);
        box.resize(420, box.sizeHint().height());
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));

        QCOMPARE(box.header() != nullptr, title);
        QCOMPARE(box.titleText() != nullptr, title);
        QCOMPARE(box.subText() != nullptr, title && sub);
        const QList<MGroupTile *> tiles = box.findChildren<MGroupTile *>();
        if (!title) {
            // No header at all: the views given for it are gone, the content starts
            // at the card's top edge.
            QVERIFY(tiles.isEmpty());
            QVERIFY(leadView.isNull());
            QVERIFY(trailingView.isNull());
            QCOMPARE(content->mapTo(&box, QPoint()).y(), 0);
            return;
        }
        QCOMPARE(content->mapTo(&box, QPoint()).y(), box.header()->height());
        QCOMPARE(content->width(), box.width());
        // The lead view replaces the icon tile; with neither, the texts lead.
        if (lead) {
            QCOMPARE(tiles.size(), 1);
            QCOMPARE(static_cast<QWidget *>(tiles.first()), leadView.data());
            QCOMPARE(leadingX(leadView, &box), 16);
        } else if (icon) {
            QCOMPARE(tiles.size(), 1);
            QCOMPARE(tiles.first()->size(), QSize(40, 40));
            QCOMPARE(leadingX(tiles.first(), &box), 16);
        } else {
            QVERIFY(tiles.isEmpty());
        }
        QCOMPARE(leadingX(box.titleText(), &box), lead || icon ? 16 + 40 + 12 : 16);
        if (sub)
            QCOMPARE(leadingX(box.subText(), &box), leadingX(box.titleText(), &box));
        if (trailing) {
            // At the trailing end, 16 from the card's edge.
            const QRect r(trailingView->mapTo(&box, QPoint()), trailingView->size());
            QCOMPARE(leadingX(trailingView, &box) + r.width(), box.width() - 16);
        }
        const QStringList faults = layoutFaults(&box);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

    // Box titles, subtitles and add-row labels are translated; row titles are not.
    void boxTranslation()
    {
        useLang(QStringLiteral("en"));
        MGroupBox box(QStringLiteral("העסק הרשום"), QStringLiteral("כפי שהוא רשום ברשות המיסים"), Icons::BxIdCard(),
                   MTint::green().tint, MTint::green().wash);
        auto *add = new MGroupAction(QStringLiteral("הוספת שם"), Icons::Plus(), false, [] {});
        box.addContent(new MGroupRow(QStringLiteral("סטודיו גל"), std::nullopt, std::nullopt, false, [] {}, nullptr));
        box.addContent(add);
        box.setLayoutDirection(Qt::LeftToRight);
        box.resize(420, box.sizeHint().height());
        QCOMPARE(box.titleText()->shown(), QStringLiteral("The registered business"));
        QCOMPARE(box.subText()->shown(), QStringLiteral("As registered with the Tax Authority"));
        QCOMPARE(add->accessibleName(), QStringLiteral("Add a name"));
        QStringList drawn;
        for (const DrawnText &t : drawnTexts(&box))
            drawn.append(t.text);
        QVERIFY2(drawn.contains(QStringLiteral("Add a name")), qPrintable(drawn.join(u'|')));
        QVERIFY2(drawn.contains(QStringLiteral("סטודיו גל")), qPrintable(drawn.join(u'|')));
        QVERIFY(!drawn.contains(QStringLiteral("הוספת שם")));
        useLang(QStringLiteral("he"));
    }

    // An add row's icon and label take the red of a critical action or the link
    // blue, in the appearance in force; the icon leads, in either direction.
    void addColours_data()
    {
        QTest::addColumn<bool>("crit");
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("rtl");
        QTest::addColumn<quint32>("ink");
        QTest::addColumn<quint32>("other");
        QTest::newRow("link blue, light") << false << false << true << 0xFF246DC8u << 0xFFB3261Eu;
        QTest::newRow("link blue, dark") << false << true << false << 0xFF5A9CF0u << 0xFFEC928Eu;
        QTest::newRow("critical, light") << true << false << false << 0xFFB3261Eu << 0xFF246DC8u;
        QTest::newRow("critical, dark") << true << true << true << 0xFFEC928Eu << 0xFF5A9CF0u;
    }

    void addColours()
    {
        QFETCH(bool, crit);
        QFETCH(bool, dark);
        QFETCH(bool, rtl);
        QFETCH(quint32, ink);
        QFETCH(quint32, other);
        useDark(dark);
        MGroupAction add(QStringLiteral("הסרת השם"), Icons::BxMinus(), crit, [] {});
        add.setLayoutDirection(rtl ? Qt::RightToLeft : Qt::LeftToRight);
        add.resize(400, add.sizeHint().height());
        const QImage img = groupOnCard(&add);
        useDark(false);
        const GroupInk seen = groupInk(img, QColor::fromRgba(ink));
        QVERIFY2(seen.count > 20, qPrintable(QString::number(seen.count)));
        QCOMPARE(groupInk(img, QColor::fromRgba(other)).count, 0);
        // The icon is centred in a 40-wide frame 16 from the leading edge; the
        // label follows it.
        const int leadInk = rtl ? add.width() - 1 - seen.right : seen.left;
        QVERIFY2(leadInk >= 16 + 10 && leadInk < 16 + 20, qPrintable(QString::number(leadInk)));
        const int trailInk = rtl ? add.width() - 1 - seen.left : seen.right;
        QVERIFY2(trailInk > 16 + 40 + 10 && trailInk < add.width() / 2, qPrintable(QString::number(trailInk)));
    }

    // A click anywhere on an add row, or Return, runs its action once.
    void addClicks()
    {
        int runs = 0;
        MGroupAction add(QStringLiteral("הוספת שם"), Icons::Plus(), false, [&runs] { ++runs; });
        add.resize(400, add.sizeHint().height());
        add.show();
        QVERIFY(QTest::qWaitForWindowExposed(&add));
        QTest::mouseClick(&add, Qt::LeftButton, {}, QPoint(1, 1));
        QTest::mouseClick(&add, Qt::LeftButton, {}, QPoint(add.width() - 2, add.height() - 2));
        QCOMPARE(runs, 2);
        add.setFocus();
        QTest::keyClick(&add, Qt::Key_Return);
        QCOMPARE(runs, 3);
    }

    // Rows with an action and add rows fill their whole rectangle with the row
    // hover while the pointer is over them, easing in; a row without an action
    // shows none.
    void hovering_data()
    {
        QTest::addColumn<int>("kind"); // 0: row with an action, 1: row without, 2: add row
        QTest::addColumn<bool>("dark");
        QTest::addColumn<bool>("lights");
        QTest::newRow("row with action") << 0 << false << true;
        QTest::newRow("row with action, dark") << 0 << true << true;
        QTest::newRow("row without action") << 1 << false << false;
        QTest::newRow("add row") << 2 << false << true;
        QTest::newRow("add row, dark") << 2 << true << true;
    }

    void hovering()
    {
        QFETCH(int, kind);
        QFETCH(bool, dark);
        QFETCH(bool, lights);
        useDark(dark);
        std::unique_ptr<QWidget> w;
        if (kind == 2)
            w = std::make_unique<MGroupAction>(QStringLiteral("הוספת שם"), Icons::Plus(), false, [] {});
        else
            w = std::make_unique<MGroupRow>(QStringLiteral("סטודיו גל"), QStringLiteral("הרצל 1"), std::nullopt, false,
                                         kind == 0 ? std::function<void()>([] {}) : std::function<void()>(), nullptr);
        w->resize(360, w->sizeHint().height());
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        const auto corners = [&] {
            // Drawn without the window's background: only the hover fills the corners.
            QImage img(w->size(), QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            w->render(&img, QPoint(), QRegion(), QWidget::DrawChildren);
            return QList<int>{qAlpha(img.pixel(0, 0)), qAlpha(img.pixel(img.width() - 1, img.height() - 1))};
        };
        QCOMPARE(corners(), (QList<int>{0, 0}));
        auto *fill = w->findChild<HoverRow *>();
        QCOMPARE(fill != nullptr, lights);
        hover(w.get(), true);
        if (fill)
            QTRY_COMPARE(fill->value(), 1.0);
        else
            settleFrames();
        const int alpha = lights ? W::c().rowPress.now().alpha() : 0;
        const QList<int> seen = corners();
        for (int a : seen)
            QVERIFY2(std::abs(a - alpha) <= 1, qPrintable(QStringLiteral("%1, not %2").arg(a).arg(alpha)));
        hover(w.get(), false);
        if (fill)
            QTRY_COMPARE(fill->value(), 0.0);
        useDark(false);
    }

    // Assistive technology sees a row with an action as a button named by its
    // title, a row without one as a group of texts, and an add row as a button
    // named by its translated label.
    void access()
    {
        MGroupRow live(QStringLiteral("סטודיו גל"), QStringLiteral("הרצל 1"), QStringLiteral("ראשי"), true, [] {}, nullptr);
        MGroupRow plain(QStringLiteral("גל הדפסות"), std::nullopt, std::nullopt, false, {}, nullptr);
        MGroupAction add(QStringLiteral("הוספת שם"), Icons::Plus(), false, [] {});
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(&live);
        QAccessibleInterface *b = QAccessible::queryAccessibleInterface(&plain);
        QAccessibleInterface *c = QAccessible::queryAccessibleInterface(&add);
        QVERIFY(a && b && c);
        QCOMPARE(a->role(), QAccessible::Button);
        QCOMPARE(a->text(QAccessible::Name), QStringLiteral("סטודיו גל"));
        QVERIFY(a->actionInterface());
        QCOMPARE(b->role(), QAccessible::Grouping);
        QCOMPARE(b->text(QAccessible::Name), QStringLiteral("גל הדפסות"));
        QCOMPARE(c->role(), QAccessible::Button);
        QCOMPARE(c->text(QAccessible::Name), QStringLiteral("הוספת שם"));
    }

    // The family on a page, in Hebrew and English, light and dark: a titled box
    // with a trailing chip, its rows (chips good and neutral, a long title, a row
    // without an action, one hovered) and add rows, normal and critical; a box
    // with a lead view; a box without a title.
    void shots()
    {
        const QDir out = shotsDir(QStringLiteral("groupbox"));
        QStringList faults;
        const QString longTitle = QStringLiteral("סטודיו גל לצילום, עיצוב, הפקות אירועים והדפסות בהתאמה אישית לכל לקוח");
        for (const QString &lang : {QStringLiteral("he"), QStringLiteral("en")}) {
            for (bool dark : {false, true}) {
                useLang(lang);
                useDark(dark);
                QWidget host;
                ViewkitTest::pageHost(host);
                auto *col = new QVBoxLayout(&host);
                col->setContentsMargins(24, 24, 24, 24);
                col->setSpacing(12);

                auto *first = new MGroupBox(QStringLiteral("רשות המיסים"), QStringLiteral("כפי שהוא רשום ברשות המיסים"),
                                         Icons::BxIdCard(), MTint::green().tint, MTint::green().wash, nullptr,
                                         new MPill(QStringLiteral("מחובר"), Tone::good));
                first->addContent(new MGroupRow(QStringLiteral("סטודיו גל"), QStringLiteral("הרצל 1, תל אביב"),
                                             QStringLiteral("ראשי"), true, [] {},
                                             new MGroupTile(Icons::BxStore(), MTint::blue().tint, MTint::blue().wash)));
                auto *hovered = new MGroupRow(longTitle, longTitle, QStringLiteral("פעיל"), false, [] {},
                                           new MGroupTile(Icons::BxPin(), MTint::amber().tint, MTint::amber().wash));
                first->addContent(hovered);
                first->addContent(new MGroupRow(QStringLiteral("Gal Prints"), QString(), std::nullopt, true, {},
                                             new MGroupTile(Icons::BxBank(), MTint::violet().tint, MTint::violet().wash)));
                first->addContent(new MGroupAction(QStringLiteral("הוספת שם"), Icons::Plus(), false, [] {}));
                first->addContent(new MGroupAction(QStringLiteral("הסרת השם"), Icons::BxMinus(), true, [] {}));
                col->addWidget(first);

                auto *second = new MGroupBox(QStringLiteral("פרטי קשר"), std::nullopt, Icons::BxPin(), MTint::amber().tint,
                                          MTint::amber().wash,
                                          new MGroupTile(Icons::BxBank(), MTint::red().tint, MTint::red().wash));
                second->addContent(new MGroupRow(QStringLiteral("info@gal.co.il"), std::nullopt, std::nullopt, false, {},
                                              nullptr));
                col->addWidget(second);

                auto *third = new MGroupBox(std::nullopt, QStringLiteral("פרטי קשר"), Icons::BxPin(), MTint::blue().tint,
                                         MTint::blue().wash, nullptr, new MPill(QStringLiteral("מחובר"), Tone::good));
                third->addContent(new MGroupRow(QStringLiteral("גל הדפסות"), QStringLiteral("המלאכה 8, חולון"), std::nullopt,
                                             false, [] {}, nullptr));
                col->addWidget(third);
                col->addStretch(1);

                host.resize(520, 620);
                host.show();
                QVERIFY(QTest::qWaitForWindowExposed(&host));
                hover(hovered, true);
                auto *fill = hovered->findChild<HoverRow *>();
                QVERIFY(fill);
                QTRY_COMPARE(fill->value(), 1.0);
                QVERIFY(host.grab().toImage().save(shotFile(out, QStringLiteral("groupbox"), lang, dark)));
                // The long title and subline are cut on purpose.
                // The rows' titles and sublines are the caller's data, shown as given;
                // the boxes' titles, chips, pills and add rows are the program's words.
                const QStringList data{QStringLiteral("סטודיו גל"), QStringLiteral("הרצל 1, תל אביב"), longTitle,
                                       QStringLiteral("גל הדפסות"), QStringLiteral("המלאכה 8, חולון")};
                const QString report = screenReport(&host, QStringLiteral("groupbox-%1-%2").arg(lang, dark ? u"dark" : u"light"),
                                                    {.mayCut = [&](const QString &text, const QWidget *) {
                                                         return longTitle.startsWith(text.chopped(1).trimmed());
                                                     },
                                                     .trailing = {}},
                                                    data);
                if (!report.isEmpty())
                    faults.append(report);
                hover(hovered, false);
            }
        }
        useLang(QStringLiteral("he"));
        useDark(false);
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
    }

private:
    // Lets pending paints and posted events run, for a state that must not change.
    static void settleFrames()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }
};

PELVO_TEST_MAIN(TestAzRow)
#include "tst_grouprow.moc"
