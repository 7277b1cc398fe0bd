// What the user is shown for each kind of failure, and that nothing but the
// server's own words (or the program's) reaches the screen.

#include "Core/data/UserMessage.h"
#include "tests/TestMain.h"

#include "Core/Task.h"
#include "Core/data/ApiException.h"
#include "Core/data/BixolApi.h"
#include "Core/data/GraveRetry.h"
#include "Core/data/NotRecalled.h"

#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <stdexcept>

Q_DECLARE_METATYPE(std::function<std::exception_ptr()>)

namespace {

template<class E>
std::function<std::exception_ptr()> failure(E e)
{
    return [e] { return std::make_exception_ptr(e); };
}

const QString NOTHING = QStringLiteral("<nothing>");

} // namespace

class TestUserMessage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shown_data();
    void shown();
    void noFailureShowsNothing();
};

void TestUserMessage::shown_data()
{
    QTest::addColumn<std::function<std::exception_ptr()>>("make");
    QTest::addColumn<QString>("fallback"); // empty: the generic text
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("logged");

    const ApiException refused(422, QStringLiteral("refused"), QStringLiteral("הבקשה נדחתה"));
    const ApiException silent(500, QStringLiteral("http_500"), QString());
    QTest::newRow("the server's words") << failure(refused) << QString() << "הבקשה נדחתה" << false;
    QTest::newRow("the server's words over the screen's")
        << failure(refused) << "הקוד אינו נכון" << "הבקשה נדחתה" << false;
    QTest::newRow("a refusal without words") << failure(silent) << QString() << GENERIC_FAILURE << true;
    QTest::newRow("a refusal without words, the screen's") << failure(silent) << "הקוד אינו נכון" << "הקוד אינו נכון" << true;
    QTest::newRow("cancelled") << failure(CancelledError()) << QString() << NOTHING << false;
    QTest::newRow("a declined step") << failure(StepDeclined(GraveStep::Code, 403)) << QString() << NOTHING << false;
    QTest::newRow("a declined step, with the screen's words")
        << failure(StepDeclined(GraveStep::Password, 428)) << "נכשל" << NOTHING << false;
    QTest::newRow("an answer missing a member") << failure(BixolApi::MissingInResponse()) << QString() << GENERIC_FAILURE << true;
    QTest::newRow("not recalled") << failure(NotRecalled()) << QString() << GENERIC_FAILURE << true;
    QTest::newRow("an inner error's text stays in the log")
        << failure(std::runtime_error("std::bad_optional_access at 0x1")) << QString() << GENERIC_FAILURE << true;
    QTest::newRow("not even an exception") << std::function<std::exception_ptr()>([] { return std::make_exception_ptr(42); })
                                           << "לא נשמר" << "לא נשמר" << true;
}

void TestUserMessage::shown()
{
    QFETCH(std::function<std::exception_ptr()>, make);
    QFETCH(QString, fallback);
    QFETCH(QString, expected);
    QFETCH(bool, logged);

    // The detail of a failure the user is not told about goes to the log, and
    // nothing is logged for one the user is told about or that shows nothing.
    if (logged)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".+")));
    else
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    const std::optional<QString> text = fallback.isEmpty() ? userMessage(make()) : userMessage(make(), fallback);
    QCOMPARE(text.value_or(NOTHING), expected);
}

void TestUserMessage::noFailureShowsNothing()
{
    QVERIFY(!userMessage(nullptr));
}

PELVO_TEST_GUILESS_MAIN(TestUserMessage)
#include "tst_usermessage.moc"
