#include "Core/data/I18n.h"
#include "desktop/LangCheck.h"
#include "desktop/LayoutCheck.h"
#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"

#include "Desktop/Components/MDateField.h"
#include "Desktop/Components/MToast.h"
#include "Desktop/Style/Palette.h"
#include "tests/server/Hang.h"

#include <QCalendarWidget>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>

// The checks every screen render runs, over small fixtures that hold the fault
// they look for: a line standing against the reading direction in either
// direction, the cells of a painted table over each other, and a phrase put
// together word by word.
class TestLayoutCheck : public QObject
{
    Q_OBJECT

    static bool standsAgainst(const QStringList &faults)
    {
        return std::any_of(faults.cbegin(), faults.cend(),
                           [](const QString &f) { return f.startsWith(QLatin1String("against the reading direction")); });
    }

private Q_SLOTS:
    void initTestCase() { ViewkitTest::setUp(); }

    void readingDirection_data()
    {
        QTest::addColumn<Qt::LayoutDirection>("direction");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("align");
        QTest::addColumn<bool>("fault");
        const int left = Qt::AlignLeft | Qt::AlignAbsolute;
        const int right = Qt::AlignRight | Qt::AlignAbsolute;
        const QString hebrew = QStringLiteral("הגדרות החשבון");
        const QString english = QStringLiteral("Account settings");
        QTest::newRow("Hebrew on the right") << Qt::RightToLeft << hebrew << right << false;
        QTest::newRow("Hebrew on the left") << Qt::RightToLeft << hebrew << left << true;
        QTest::newRow("Hebrew in the middle") << Qt::RightToLeft << hebrew << int(Qt::AlignHCenter) << false;
        QTest::newRow("Hebrew leading") << Qt::RightToLeft << hebrew << int(Qt::AlignLeading) << false;
        // Aligned "left" in a right-to-left paragraph: the text layout mirrors it.
        QTest::newRow("Hebrew, left mirrored once") << Qt::RightToLeft << hebrew << int(Qt::AlignLeft) << false;
        QTest::newRow("Hebrew, right mirrored once") << Qt::RightToLeft << hebrew << int(Qt::AlignRight) << true;
        QTest::newRow("Arabic on the left") << Qt::RightToLeft << QStringLiteral("إعدادات الحساب") << left << true;
        QTest::newRow("a name of another script") << Qt::RightToLeft << english << left << false;
        QTest::newRow("English on the left") << Qt::LeftToRight << english << left << false;
        QTest::newRow("English on the right") << Qt::LeftToRight << english << right << true;
        QTest::newRow("Hebrew data on a left-to-right screen") << Qt::LeftToRight << hebrew << right << false;
        QTest::newRow("a number") << Qt::RightToLeft << QStringLiteral("1,234.00") << left << false;
    }

    void readingDirection()
    {
        QFETCH(Qt::LayoutDirection, direction);
        QFETCH(QString, text);
        QFETCH(int, align);
        QFETCH(bool, fault);
        QWidget root;
        root.setLayoutDirection(direction);
        root.resize(400, 80);
        auto *label = new QLabel(text, &root);
        label->setGeometry(10, 20, 380, 30);
        label->setAlignment(Qt::Alignment(align) | Qt::AlignVCenter);
        const QStringList faults = ViewkitTest::layoutFaults(&root);
        QVERIFY2(standsAgainst(faults) == fault, qPrintable(faults.join(u'\n')));
    }

    // A right-to-left line that does not start with the run at hand: the run after
    // a name stands where the line puts it, near the far edge though it is.
    void runInsideAHebrewLine()
    {
        QWidget root;
        root.setLayoutDirection(Qt::RightToLeft);
        root.resize(400, 80);
        // No space after the name: the Hebrew after it is a run of its own, and a
        // line a little narrower than the label puts that run near the left edge.
        const QString text = QStringLiteral("שלום Danaברוכה הבאה לחשבון החדש");
        auto *label = new QLabel(text, &root);
        label->setGeometry(10, 20, label->fontMetrics().horizontalAdvance(text) + 30, 30);
        label->setAlignment(Qt::AlignRight | Qt::AlignAbsolute | Qt::AlignVCenter);
        const QList<ViewkitTest::DrawnText> drawn = ViewkitTest::drawnTexts(&root);
        QVERIFY(std::any_of(drawn.cbegin(), drawn.cend(), [&](const ViewkitTest::DrawnText &t) {
            return t.text.startsWith(u'ב') && t.box.left() - label->x() < 40;
        }));
        const QStringList faults = ViewkitTest::layoutFaults(&root);
        QVERIFY2(!standsAgainst(faults), qPrintable(faults.join(u'\n')));
    }

    // A table painted by one widget: cells that overlap, or a text that runs into
    // its neighbour, are found; cells side by side, a text clipped to its cell and
    // one drawn twice in place are not.
    void paintedCells_data()
    {
        QTest::addColumn<QList<QRect>>("cells");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<bool>("clip");
        QTest::addColumn<bool>("layered"); // the second text is drawn by a layer over the first
        QTest::addColumn<bool>("fault");
        const QRect first(10, 10, 120, 20);
        QTest::newRow("side by side") << QList<QRect>{first, {140, 10, 120, 20}}
                                      << QStringList{"Invoice", "1,200.00"} << false << false << false;
        QTest::newRow("one row over another") << QList<QRect>{first, {10, 14, 120, 20}}
                                              << QStringList{"Invoice", "Receipt"} << false << false << true;
        QTest::newRow("a long text runs into the next cell")
            << QList<QRect>{{10, 10, 60, 20}, {80, 10, 120, 20}}
            << QStringList{"A description far longer than its cell", "1,200.00"} << false << false << true;
        QTest::newRow("the same long text clipped to its cell")
            << QList<QRect>{{10, 10, 60, 20}, {80, 10, 120, 20}}
            << QStringList{"A description far longer than its cell", "1,200.00"} << true << false << false;
        QTest::newRow("drawn twice in place") << QList<QRect>{first, first} << QStringList{"Invoice", "Invoice"}
                                              << false << false << false;
        QTest::newRow("a dialog's text over the page beneath it")
            << QList<QRect>{first, {10, 14, 120, 20}} << QStringList{"Invoice", "Receipt"} << false << true << false;
    }

    void paintedCells()
    {
        QFETCH(QList<QRect>, cells);
        QFETCH(QStringList, texts);
        QFETCH(bool, clip);
        QFETCH(bool, layered);
        QFETCH(bool, fault);
        class Painted : public QWidget
        {
        public:
            QList<QRect> cells;
            QStringList texts;
            bool clip = false;

        protected:
            void paintEvent(QPaintEvent *) override
            {
                QPainter p(this);
                for (qsizetype i = 0; i < cells.size(); ++i) {
                    p.save();
                    if (clip)
                        p.setClipRect(cells.at(i));
                    p.drawText(QRect(cells.at(i).topLeft(), QSize(width(), cells.at(i).height())),
                               Qt::AlignLeft | Qt::AlignVCenter, texts.at(i));
                    p.restore();
                }
            }
        };
        QWidget root;
        root.setLayoutDirection(Qt::LeftToRight);
        root.resize(400, 60);
        auto *table = new Painted;
        table->setParent(&root);
        table->setGeometry(root.rect());
        table->cells = cells;
        table->texts = texts;
        table->clip = clip;
        if (layered) {
            table->cells = {cells.first()};
            table->texts = {texts.first()};
            auto *layer = new Painted;
            layer->setParent(&root);
            layer->setGeometry(root.rect());
            layer->cells = {cells.last()};
            layer->texts = {texts.last()};
        }
        const QStringList faults = ViewkitTest::layoutFaults(&root);
        const bool found = std::any_of(faults.cbegin(), faults.cend(),
                                       [](const QString &f) { return f.startsWith(QLatin1String("texts over each other")); });
        QVERIFY2(found == fault, qPrintable(faults.join(u'\n')));
    }

    // A child its parent's layout cannot fit is cut off by the parent; the same
    // rows in a box tall enough are not.
    void cutOffByTheParent()
    {
        QWidget root;
        root.resize(300, 200);
        auto *box = new QWidget(&root);
        box->setGeometry(10, 10, 200, 50);
        auto *col = new QVBoxLayout(box);
        col->setContentsMargins(0, 0, 0, 0);
        for (int i = 0; i < 3; ++i) {
            auto *row = new QLabel(QStringLiteral("Row"));
            row->setFixedHeight(24);
            col->addWidget(row);
        }
        col->activate();
        const auto cut = [&] {
            const QStringList faults = ViewkitTest::layoutFaults(&root);
            return std::any_of(faults.cbegin(), faults.cend(),
                               [](const QString &f) { return f.startsWith(QLatin1String("cut off")); });
        };
        QVERIFY(cut());
        box->setGeometry(10, 10, 200, 90);
        col->activate();
        QVERIFY(!cut());
    }

    // What a screen opens over itself is read with it: its menus, the toast over its
    // bottom edge and a field's calendar, each a window of its own (the toast aside)
    // that the walk of the screen's children does not reach.
    void opensOverTheScreen_data()
    {
        QTest::addColumn<QString>("what");
        QTest::newRow("a row's menu") << QStringLiteral("menu");
        QTest::newRow("a toast") << QStringLiteral("toast");
        QTest::newRow("a calendar") << QStringLiteral("calendar");
    }

    void opensOverTheScreen()
    {
        QFETCH(QString, what);
        const QJsonObject table{{QStringLiteral("שמירה"), QStringLiteral("Save")}};
        I18n::load(QString::fromUtf8(QJsonDocument(table).toJson()), QStringLiteral("en"));
        I18n::use(QStringLiteral("en"), {});
        QWidget root;
        root.resize(400, 300);
        auto *label = new QLabel(I18n::t(QStringLiteral("שמירה")), &root);
        label->setGeometry(0, 0, 200, 30);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QVERIFY(ViewkitTest::hebrewFaults(&root).isEmpty());
        QPointer<QWidget> opened;
        if (what == u"menu") {
            auto *menu = new QMenu(label);
            menu->addAction(QStringLiteral("שכפול"));
            menu->popup(root.mapToGlobal(QPoint(20, 20)));
            opened = menu;
        } else if (what == u"toast") {
            auto *toast = new MToast(&root);
            toast->setToast(MToast::Shown{1, QStringLiteral("הטיוטה נשמרה"), std::nullopt});
            opened = toast;
        } else {
            auto *field = new MDateField(QStringLiteral("שמירה"), W::c().card, &root);
            field->setGeometry(0, 40, 200, 42);
            // Month and weekday names in Hebrew, as a calendar fixed to Hebrew draws them.
            QCalendarWidget *calendar = field->openCalendar();
            calendar->setLocale(QLocale(QStringLiteral("he_IL")));
            opened = calendar->window();
        }
        QVERIFY(QTest::qWaitFor([&] { return opened && opened->isVisible(); }, Hang::MS));
        const QStringList faults = ViewkitTest::hebrewFaults(&root);
        QVERIFY2(!faults.isEmpty(), qPrintable(what));
        if (opened && opened->isWindow())
            opened->close();
        I18n::use(QStringLiteral("he"), {});
    }

    void wordByWord_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("fault");
        QTest::newRow("a whole entry") << QStringLiteral("לקוח חדש") << false;
        QTest::newRow("put together from words") << QStringLiteral("חדש לקוח") << true;
        QTest::newRow("a word and a number at its end") << QStringLiteral("לקוח 7") << false;
        QTest::newRow("words around a number") << QStringLiteral("לקוח 7 חדש") << true;
    }

    void wordByWord()
    {
        QFETCH(QString, text);
        QFETCH(bool, fault);
        const QJsonObject table{{QStringLiteral("לקוח"), QStringLiteral("Client")},
                                {QStringLiteral("חדש"), QStringLiteral("New")},
                                {QStringLiteral("לקוח חדש"), QStringLiteral("New client")}};
        I18n::load(QString::fromUtf8(QJsonDocument(table).toJson()), QStringLiteral("en"));
        I18n::use(QStringLiteral("en"), {});
        QWidget root;
        root.resize(300, 60);
        auto *label = new QLabel(I18n::t(text), &root);
        label->setGeometry(0, 0, 300, 30);
        const QStringList faults = ViewkitTest::hebrewFaults(&root);
        const bool found = std::any_of(faults.cbegin(), faults.cend(),
                                       [](const QString &f) { return f.startsWith(QLatin1String("word by word")); });
        QVERIFY2(found == fault, qPrintable(faults.join(u'\n')));
        // Texts the screen does not show are no fault of it.
        label->setText(QStringLiteral("Other"));
        QVERIFY(ViewkitTest::hebrewFaults(&root).isEmpty());
        I18n::use(QStringLiteral("he"), {});
    }
};

PELVO_TEST_MAIN(TestLayoutCheck)
#include "tst_layoutcheck.moc"
