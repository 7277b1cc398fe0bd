// What the user is shown for each kind of failure, and that nothing but the
// server's own words (or the program's) reaches the screen; how failureOf()
// sorts a failure for a model that acts on its kind.

#include "Core/data/UserMessage.h"
#include "tests/TestMain.h"

#include "Core/Task.h"
#include "Core/data/ApiException.h"
#include "Core/data/ApiCore.h"
#include "Core/data/ErrorCodes.h"
#include "Core/data/GraveRetry.h"
#include "Core/data/I18n.h"
#include "Core/data/NotRecalled.h"

#include <QRegularExpression>
#include <QTest>

#include <functional>
#include <stdexcept>

// Needed to hold these types in test data columns. The macro specialises a Qt template and so must
// stand outside any namespace.
Q_DECLARE_METATYPE(std::function<std::exception_ptr()>)
Q_DECLARE_METATYPE(Failure::Kind)
Q_DECLARE_METATYPE(Declined)

namespace {

// Takes the exception by its own type, because std::make_exception_ptr copies the static type:
// through a base class the derived part would be cut off. The column holds a factory, and the
// exception is made only when a row runs.
template<class E>
std::function<std::exception_ptr()> failure(E e)
{
    return [e] { return std::make_exception_ptr(e); };
}

// Stands for "no text at all" in the columns. It keeps that case apart from an empty message,
// which would be a wrong result.
const QString NOTHING = QStringLiteral("<nothing>");

} // namespace

class TestUserMessage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shown_data();
    void shown();
    void noFailureShowsNothing();
    void programsWordsInTheUsersLanguage_data();
    void programsWordsInTheUsersLanguage();
    void sorted_data();
    void sorted();
};

void TestUserMessage::shown_data()
{
    QTest::addColumn<std::function<std::exception_ptr()>>("make");
    QTest::addColumn<QString>("fallback"); // empty: the generic text
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("logged");

    // Two refusals by the server: one brings words for the user, the other only a status and a
    // code. Most of the differences between the first rows come from this.
    const ApiException refused(422, QStringLiteral("refused"), QStringLiteral("הבקשה נדחתה"));
    const ApiException silent(500, QStringLiteral("http_500"), QString());
    QTest::newRow("the server's words") << failure(refused) << QString() << "הבקשה נדחתה" << false;
    // The screen's text is only a fallback and gives way to the server's words.
    QTest::newRow("the server's words over the screen's")
        << failure(refused) << "הקוד אינו נכון" << "הבקשה נדחתה" << false;
    QTest::newRow("a refusal without words") << failure(silent) << QString() << GENERIC_FAILURE << true;
    // With no words from the server the screen's own text takes the place of the generic one, and
    // the detail is still logged.
    QTest::newRow("a refusal without words, the screen's") << failure(silent) << "הקוד אינו נכון" << "הקוד אינו נכון" << true;
    QTest::newRow("cancelled") << failure(CancelledError()) << QString() << NOTHING << false;
    QTest::newRow("a declined step") << failure(StepDeclined(GraveStep::Code, 403)) << QString() << NOTHING << false;
    // A fallback is given, yet nothing is shown: giving up a step is the user's own choice and not
    // a failure to report.
    QTest::newRow("a declined step, with the screen's words")
        << failure(StepDeclined(GraveStep::Password, 428)) << "נכשל" << NOTHING << false;
    QTest::newRow("an answer missing a member") << failure(ApiCore::MissingInResponse()) << QString() << GENERIC_FAILURE << true;
    QTest::newRow("not recalled") << failure(NotRecalled()) << QString() << GENERIC_FAILURE << true;
    // The exception's text is of no use to the user and must not appear on the screen, so the
    // generic text is expected.
    QTest::newRow("an inner error's text stays in the log")
        << failure(std::runtime_error("std::bad_optional_access at 0x1")) << QString() << GENERIC_FAILURE << true;
    // A thrown int is not derived from std::exception, so a handler for that class alone would let
    // it through.
    QTest::newRow("not even an exception") << std::function<std::exception_ptr()>([] { return std::make_exception_ptr(42); })
                                           << "לא נשמר" << "לא נשמר" << true;
}

void TestUserMessage::shown()
{
    QFETCH(std::function<std::exception_ptr()>, make);
    QFETCH(QString, fallback);
    QFETCH(QString, expected);
    // Checked both ways: ignoreMessage() fails the test if the warning never comes, and
    // failOnWarning() fails it if one comes unasked.
    QFETCH(bool, logged);

    // The detail of a failure the user is not told about goes to the log, and
    // nothing is logged for one the user is told about or that shows nothing.
    if (logged)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".+")));
    else
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // An empty fallback selects the call with one argument, so its default text is tested too.
    // Passing the empty string on would be another case.
    const std::optional<QString> text = fallback.isEmpty() ? userMessage(make()) : userMessage(make(), fallback);
    QCOMPARE(text.value_or(NOTHING), expected);
}

void TestUserMessage::noFailureShowsNothing()
{
    // A null exception_ptr means that nothing failed. It must be told apart first, since
    // rethrowing a null pointer is undefined behaviour.
    QVERIFY(!userMessage(nullptr));
}

void TestUserMessage::programsWordsInTheUsersLanguage_data()
{
    QTest::addColumn<std::function<std::exception_ptr()>>("make");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("logged");
    // Builds a failure with status 0, as there was no answer from a server to take a status from.
    // The exception carries the Hebrew text, while the rows expect the English one.
    const auto transport = [](const char *code, const char16_t *text) {
        return failure(ApiException(0, QString::fromLatin1(code), QString::fromUtf16(text)));
    };
    QTest::newRow("an answer lost: the outcome unknown")
        << transport("outcome_unknown", u"ייתכן שהפעולה נרשמה: בודקים…") << "The action may have been recorded: checking…" << false;
    QTest::newRow("no connection") << transport("network", u"אין חיבור לשרת. בדקו את חיבור האינטרנט ונסו שוב.")
                                   << "No connection to the server. Check your internet connection and try again." << false;
    QTest::newRow("no answer in time") << transport("timeout", u"השרת לא השיב בזמן. נסו שוב.")
                                       << "The server did not respond in time. Try again." << false;
    // With a real status the words are the server's and stay Hebrew even though the language is
    // English.
    QTest::newRow("the server's words, as it sent them")
        << failure(ApiException(422, QStringLiteral("refused"), QStringLiteral("הבקשה נדחתה"))) << "הבקשה נדחתה" << false;
    QTest::newRow("a refusal without words: the generic text")
        << failure(ApiException(500, QStringLiteral("http_500"), QString())) << "The action failed. Try again." << true;
}

// Shown in English, the program's own words (the transport's, with no answer of the
// server behind them, and the generic text) are the English ones, as its toasts
// are; the server's words are shown as it sent them.
void TestUserMessage::programsWordsInTheUsersLanguage()
{
    QFETCH(std::function<std::exception_ptr()>, make);
    QFETCH(QString, expected);
    QFETCH(bool, logged);
    if (logged)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".+")));
    I18n::use(QStringLiteral("en"));
    const std::optional<QString> text = userMessage(make());
    // The language is global, and QCOMPARE returns from the function when it fails. It is
    // therefore set back before the comparison, or a failing row would leave the later tests in
    // English.
    I18n::use(QStringLiteral("he"));
    QCOMPARE(text.value_or(NOTHING), expected);
}

void TestUserMessage::sorted_data()
{
    QTest::addColumn<std::function<std::exception_ptr()>>("make");
    QTest::addColumn<Declined>("declined");
    QTest::addColumn<Failure::Kind>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("unknown");
    QTest::addColumn<bool>("logged");

    using K = Failure::Kind;
    // A null pointer stands for success, which failureOf() must sort as K::none.
    const std::function<std::exception_ptr()> none = [] { return std::exception_ptr(); };
    const ApiException refused(422, QStringLiteral("refused"), QStringLiteral("הבקשה נדחתה"));
    // Two blanks count as no words, so the fallback is shown. The kind and the code still say that
    // the server refused.
    const ApiException blank(500, QStringLiteral("http_500"), QStringLiteral("  "));
    const ApiException unknown(0, ErrorCode::OUTCOME_UNKNOWN, QStringLiteral("לא ברור אם נשמר"));
    // The code reads "cancelled" but the exception is the server's, so its kind stays K::api and
    // its words are shown. The kind K::cancelled comes from CancelledError.
    const ApiException cancelledCode(499, QStringLiteral("cancelled"), QStringLiteral("בוטל"));
    const StepDeclined code(GraveStep::Code, 403);
    QTest::newRow("done") << none << Declined::said << K::none << NOTHING << QString() << false << false;
    QTest::newRow("refused with words")
        << failure(refused) << Declined::silent << K::api << "הבקשה נדחתה" << "refused" << false << false;
    QTest::newRow("refused with blanks: the fallback")
        << failure(blank) << Declined::silent << K::api << GENERIC_FAILURE << "http_500" << false << true;
    // The one row with the flag set: the words are shown as for any refusal, and the caller also
    // learns that the action may have taken place.
    QTest::newRow("outcome unknown")
        << failure(unknown) << Declined::said << K::api << "לא ברור אם נשמר" << ErrorCode::OUTCOME_UNKNOWN << true << false;
    QTest::newRow("a refusal coded cancelled is still the server's")
        << failure(cancelledCode) << Declined::silent << K::api << "בוטל" << "cancelled" << false << false;
    QTest::newRow("cancelled") << failure(CancelledError()) << Declined::said << K::cancelled << NOTHING << QString()
                               << false << false;
    // The same exception as in the next row. Only the Declined argument differs, and it decides
    // between no text and a sentence about the missing code.
    QTest::newRow("declined, silent")
        << failure(code) << Declined::silent << K::declined << NOTHING << QString() << false << false;
    QTest::newRow("declined, said")
        << failure(code) << Declined::said << K::declined << "הפעולה לא בוצעה, כי לא הוזן קוד אימות." << QString()
        << false << false;
    // The sentence depends on the step that was declined: a password has its own wording.
    QTest::newRow("declined password, said")
        << failure(StepDeclined(GraveStep::Password, 428)) << Declined::said << K::declined
        << "הפעולה לא בוצעה, לא הוזנה סיסמה." << QString() << false << false;
    QTest::newRow("another exception: the fallback, its text in the log")
        << failure(std::runtime_error("std::bad_optional_access")) << Declined::said << K::other << GENERIC_FAILURE
        << QString() << false << true;
    // Even a thrown int gets a kind and a text, and the log still receives a line about it.
    QTest::newRow("not even an exception")
        << std::function<std::exception_ptr()>([] { return std::make_exception_ptr(7); }) << Declined::silent << K::other
        << GENERIC_FAILURE << QString() << false << true;
}

void TestUserMessage::sorted()
{
    QFETCH(std::function<std::exception_ptr()>, make);
    QFETCH(Declined, declined);
    QFETCH(Failure::Kind, kind);
    QFETCH(QString, text);
    QFETCH(QString, code);
    QFETCH(bool, unknown);
    QFETCH(bool, logged);

    if (logged)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".+")));
    else
        QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
    // One exception is kept and passed to all three functions below, so they are compared on the
    // very same failure.
    const std::exception_ptr failed = make();
    const Failure sorted = failureOf(failed, GENERIC_FAILURE, declined);
    // Compared as numbers, so that a mismatch prints both values.
    QCOMPARE(int(sorted.kind), int(kind));
    QCOMPARE(sorted.text.value_or(NOTHING), text);
    QCOMPARE(sorted.code, code);
    QCOMPARE(sorted.outcomeUnknown, unknown);
    // The two agree on every failure: the text is userMessage()'s, the flag outcomeUnknown()'s.
    if (logged)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(".+")));
    // Logs the failure a second time. Each ignoreMessage() call covers a single message, which is
    // why it is repeated just before.
    QCOMPARE(userMessage(failed, GENERIC_FAILURE, declined).value_or(NOTHING), text);
    QCOMPARE(outcomeUnknown(failed), unknown);
}

PELVO_TEST_GUILESS_MAIN(TestUserMessage)
#include "tst_usermessage.moc"
