#pragma once

#include "tests/server/ScriptedReply.h"

#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

class QDate;
class TestServer;
struct RecordedRequest;

// Each demo business's payroll: the first business's studio, the one with staff,
// has its last twelve months recorded, the older ones
// with form 102 paid and the last two not yet (the latest with its reminder on),
// payslips attached to most; the others start with none. Any uploaded PDF or image is read as a summary of
// the month after the latest recorded one, with amounts (one of them unsure);
// a file named with "תלוש" or "payslip" reads as payslips. The check remarks on
// a net pay above gross and on a printed form-102 sum that differs from the
// computed one. Saving a month already recorded is refused with "month_exists";
// an employer tax id other than the business's with "other_business". Files can
// be downloaded and removed; months deleted.
class DemoPayroll
{
public:
    using BusinessOf = std::function<std::optional<QString>(const RecordedRequest &)>;

    void install(TestServer &server, BusinessOf businessOf);

    // The business's months, newest first, as the payroll pages list them.
    QList<QJsonObject> monthsOf(const QString &business);
    // What the business's months that begin within a range cost it, in agorot:
    // gross pay with the employer's share.
    qint64 costOf(const QString &business, const QDate &from, const QDate &to);
    // The cost (gross pay and the employer's share, in agorot) the first business's
    // payroll starts with for a month, by its number back from this month.
    static qint64 startingCost(int back);

    static constexpr const char *EMPLOYER_TAX_ID = "514000000";
    static constexpr const char *OTHER_TAX_ID = "513999999";

private:
    struct Book
    {
        QList<QJsonObject> months; // newest first
        QHash<QString, QJsonObject> files; // id -> {id, kind, name, type, month}
        QHash<QString, QByteArray> bytes;  // id -> content
    };
    Book &bookOf(const QString &biz);
    ScriptedReply list(const RecordedRequest &request);
    ScriptedReply monthCall(const RecordedRequest &request);
    ScriptedReply save(Book &book, const QString &month, const RecordedRequest &request);
    ScriptedReply check(const RecordedRequest &request);
    ScriptedReply upload(const RecordedRequest &request);
    ScriptedReply fileCall(const RecordedRequest &request);

    BusinessOf businessOf;
    QHash<QString, Book> books;
    int made = 0;
};
