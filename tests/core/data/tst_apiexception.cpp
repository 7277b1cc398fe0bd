// Which failures are the server's own silence or trouble (no answer, or a 5xx) and
// which are its answer: the one line every model that retries or reads again after
// a failure draws.

#include "Core/data/ApiException.h"
#include "tests/TestMain.h"

#include "Core/data/ErrorCodes.h"

#include <QTest>

// Builds an ApiException from a status and a code for each data row and compares its unanswered()
// with the expected flag. Status 0 and the 5xx statuses are expected to give true and the 4xx ones
// false, with 499 and 500 as the neighbours on either side of the border.
class TestApiException : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void unanswered_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("unanswered");
        QTest::newRow("no connection") << 0 << ErrorCode::NETWORK << true;
        QTest::newRow("no answer in time") << 0 << ErrorCode::TIMEOUT << true;
        QTest::newRow("answer lost") << 0 << ErrorCode::OUTCOME_UNKNOWN << true;
        QTest::newRow("no usable answer") << 0 << ErrorCode::BAD_SERVER << true;
        QTest::newRow("server failed") << 500 << QStringLiteral("http_500") << true;
        QTest::newRow("gateway") << 502 << QStringLiteral("http_502") << true;
        QTest::newRow("gateway timeout") << 504 << QStringLiteral("http_504") << true;
        // A code without the http_ form must not turn a 5xx into an answer.
        QTest::newRow("server's own code on a 503") << 503 << QStringLiteral("maintenance") << true;
        QTest::newRow("last refusal") << 499 << QStringLiteral("http_499") << false;
        QTest::newRow("too many requests") << 429 << QStringLiteral("rate_limited") << false;
        QTest::newRow("conflict") << 409 << QStringLiteral("over") << false;
        QTest::newRow("not found") << 404 << QStringLiteral("http_404") << false;
        // Pairs with the first row: the same code gives true with status 0 and false with 400, so
        // the status decides, not the code.
        QTest::newRow("refused with a network code") << 400 << ErrorCode::NETWORK << false;
    }
    void unanswered()
    {
        QFETCH(int, status);
        QFETCH(QString, code);
        QFETCH(bool, unanswered);
        QCOMPARE(ApiException(status, code, QStringLiteral("x")).unanswered(), unanswered);
    }
};

PELVO_TEST_APPLESS_MAIN(TestApiException)
#include "tst_apiexception.moc"
