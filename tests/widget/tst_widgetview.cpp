// The desktop widget program's window: it reads right to left when the language
// in its data file does, and draws with the application's typeface.

#include "WidgetView.h"

#include <QApplication>
#include <QFile>
#include <QFontInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

// Each case writes a small signed-out data file into one temporary folder, builds a WidgetView on
// it and checks the resulting direction or font. Both are also checked on QApplication, whose
// state is process-wide and carries over from one case to the next.
class TestWidgetView : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;

    // Returns an empty string if opening or writing fails. An empty lang omits the key altogether:
    // "" gives widget-none.json holding just signedOut.
    QString writeFile(const QString &lang)
    {
        const QString path = dir.filePath(QStringLiteral("widget-%1.json").arg(lang.isEmpty() ? QStringLiteral("none") : lang));
        QJsonObject o{{QStringLiteral("signedOut"), true}};
        if (!lang.isEmpty())
            o.insert(QStringLiteral("lang"), lang);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(QJsonDocument(o).toJson()) < 0)
            return QString();
        // f closes on leaving this scope, which flushes the data before the caller's view is built
        // on the path.
        return path;
    }

private Q_SLOTS:
    void initTestCase() { QVERIFY(dir.isValid()); }

    void direction_data()
    {
        QTest::addColumn<QString>("lang");
        QTest::addColumn<int>("direction");
        QTest::newRow("Hebrew") << "he" << int(Qt::RightToLeft);
        QTest::newRow("Arabic") << "ar" << int(Qt::RightToLeft);
        QTest::newRow("English") << "en" << int(Qt::LeftToRight);
        QTest::newRow("Russian") << "ru" << int(Qt::LeftToRight);
        // Comes after two left-to-right rows, so a direction left over from them cannot make it
        // pass.
        QTest::newRow("none written yet") << "" << int(Qt::RightToLeft);
    }
    void direction()
    {
        QFETCH(QString, lang);
        QFETCH(int, direction);
        const QString path = writeFile(lang);
        QVERIFY(!path.isEmpty());
        WidgetView view(path);
        QCOMPARE(int(view.layoutDirection()), direction);
        QCOMPARE(int(QApplication::layoutDirection()), direction);
    }

    void typeface()
    {
        WidgetView::useTypeface();
        QCOMPARE(QApplication::font().family(), QStringLiteral("Rubik"));
        // The font files were loaded: what draws is Rubik itself, not a stand-in.
        const QString path = writeFile(QStringLiteral("he"));
        WidgetView view(path);
        // QFont::family() gives the family requested, QFontInfo the one actually matched.
        QCOMPARE(QFontInfo(view.font()).family(), QStringLiteral("Rubik"));
    }
};

QTEST_MAIN(TestWidgetView)
#include "tst_widgetview.moc"
