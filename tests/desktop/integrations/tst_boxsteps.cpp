// The set-up steps and the note of the add-on pages: each step numbered from 1
// with its text, the view given for a step placed under it in line with its text
// and asked for once per step; a note that wraps and is never cut, growing as its
// width shrinks; no steps, nothing but the inset.

#include "desktop/ViewkitTest.h"
#include "tests/TestMain.h"

#include "Desktop/Components/MText.h"
#include "Desktop/Integrations/MBoxSteps.h"

#include <QLabel>
#include <QTest>

class TestBoxSteps : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        ViewkitTest::setUp();
        ViewkitTest::useLang(QStringLiteral("he"));
    }

    void underEachStep()
    {
        QList<int> asked;
        QWidget host;
        host.setLayoutDirection(Qt::RightToLeft);
        auto *steps = new MBoxSteps({QStringLiteral("מתקינים"), QStringLiteral("מאשרים"), QStringLiteral("בוחרים")},
                                    [&](int i) -> QWidget * {
                                        asked.append(i);
                                        if (i != 1)
                                            return nullptr;
                                        auto *extra = new QLabel(QStringLiteral("שדה"));
                                        extra->setObjectName(QStringLiteral("under"));
                                        return extra;
                                    },
                                    &host);
        host.resize(420, 300);
        steps->resize(host.size());
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QCOMPARE(asked, (QList<int>{0, 1, 2}));
        const QList<MText *> texts = steps->findChildren<MText *>();
        QCOMPARE(texts.size(), 3);
        auto *under = steps->findChild<QLabel *>(QStringLiteral("under"));
        QVERIFY(under);
        // Below the second step, above the third, starting where the step's text does.
        const QRect second = texts[1]->geometry();
        const QRect third = texts[2]->geometry();
        const QRect extra = under->geometry();
        QVERIFY(extra.top() >= second.bottom());
        QVERIFY(extra.bottom() <= third.top());
        QCOMPARE(extra.right(), second.right());
    }

    void noSteps()
    {
        MBoxSteps steps({});
        QVERIFY(steps.findChildren<MText *>().isEmpty());
        QVERIFY(steps.sizeHint().height() <= 24);
    }

    void noteWraps()
    {
        const QString text = QStringLiteral("החיבור נעשה בחנות עצמה, ואחריו המסמכים מופקים לבד לכל הזמנה ששולמה, בלי לעשות כלום ב-Pelvo.");
        MNote note(text);
        note.setLayoutDirection(Qt::RightToLeft);
        const int wide = note.heightForWidth(600) > 0 ? note.heightForWidth(600) : note.sizeHint().height();
        const int narrow = note.heightForWidth(160);
        QVERIFY2(narrow > wide, qPrintable(QStringLiteral("%1 vs %2").arg(narrow).arg(wide)));
        auto *t = note.findChild<MText *>();
        QVERIFY(t);
        QCOMPARE(t->text(), text);
    }
};

PELVO_TEST_MAIN(TestBoxSteps)
#include "tst_boxsteps.moc"
