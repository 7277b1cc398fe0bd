// The monthly payroll summaries of a business: the recorded months, one month,
// the server's check of the amounts before saving, saving a month, uploading a
// payroll file, attaching payslip files, the form 102 state, deleting a month,
// and one attached file.

#include "Core/data/api/PayrollApi.h"

#include "Core/data/Http.h"
#include "Core/data/api/PayrollRecords.h"
#include "Core/data/api/Writes.h"

#include <QMap>

namespace {

// Reads and changes payroll by month, with the month's text as the key in the address. A typical
// path runs from payrollUpload, which sends a file's bytes, through payrollCheck, which has the
// amounts checked, to payrollSave. Calls that change a month mostly answer with it, and monthIn
// turns that answer into the record, so the caller can show the new state without another read.
// Attached files have ids of their own and are fetched or deleted without naming the month.
QString monthPath(const QString &month)
{
    return u"/api/payroll/" + PayrollApi::enc(month);
}

// The month of an answer; a month of defaults when the answer has none.
PayrollMonth monthIn(const JObj &answer)
{
    return PayrollMonth::of(answer.obj("payroll").value_or(JObj()));
}

} // namespace

Task<QList<PayrollMonth>> PayrollApi::payrollList()
{
    auto reading = http_.get(QStringLiteral("/api/payroll"));
    const JObj answer = co_await std::move(reading);
    QList<PayrollMonth> months;
    for (const JObj &o : answer.objs("months"))
        months.append(PayrollMonth::of(o));
    co_return months;
}

Task<PayrollMonth> PayrollApi::payroll(QString month)
{
    auto reading = http_.get(monthPath(month));
    const JObj answer = co_await std::move(reading);
    // An answer without "payroll" gives a month of defaults and no error, so a successful call
    // does not prove that the month is recorded.
    co_return monthIn(answer);
}

Task<std::pair<QList<PayrollCheck>, bool>> PayrollApi::payrollCheck(QString month, QHash<QString, QString> amounts,
                                                                  QString employerTaxId)
{
    // A QHash has no dependable order, and it can differ from run to run. Copied into a QMap, the
    // keys "tax" and "gross" go out as "gross", "tax" each time, so equal amounts make equal
    // bodies.
    QMap<QString, QString> sorted; // members in key order
    for (auto it = amounts.cbegin(); it != amounts.cend(); ++it)
        sorted.insert(it.key(), it.value());
    auto call = http_.post(Writes::payrollCheck, QStringLiteral("/api/payroll/check"),
                           obj({{"month", month}, {"amounts", sorted}, {"employerTaxId", employerTaxId}}));
    const JObj answer = co_await std::move(call);
    // The second value is the answer's "existing" and no verdict on the amounts; that lies in the
    // list of checks.
    std::pair<QList<PayrollCheck>, bool> checked(PayrollCheck::list(answer, "checks"), answer.boolean("existing"));
    co_return checked;
}

Task<PayrollMonth> PayrollApi::payrollAddFiles(QString month, QList<PayrollFile> uploads)
{
    QList<Json> files;
    files.reserve(uploads.size());
    // Each file is named by id and kind, and no bytes are sent. An empty list still makes a
    // request, with an empty "uploads".
    for (const PayrollFile &f : uploads)
        files.append(obj({{"id", f.id}, {"kind", f.kind}}));
    auto call = http_.post(Writes::payrollAddFiles, monthPath(month) + u"/files", obj({{"uploads", JArr(files)}}));
    const JObj answer = co_await std::move(call);
    co_return monthIn(answer);
}

Task<PayrollMonth> PayrollApi::payroll102(QString month, std::optional<bool> paid, std::optional<bool> remind)
{
    // Both flags have three states: true, false and not given. Passing false for one the user did
    // not touch is therefore not the same as leaving it out.
    auto call = http_.put(Writes::payrollPaid, monthPath(month) + u"/102", obj({{"paid", paid}, {"remind", remind}}));
    const JObj answer = co_await std::move(call);
    co_return monthIn(answer);
}

Task<void> PayrollApi::payrollDelete(QString month)
{
    auto call = http_.del(Writes::payrollDelete, monthPath(month));
    co_await std::move(call);
}

Task<std::optional<QByteArray>> PayrollApi::payrollFile(QString id)
{
    // No coroutine: the path is complete before download is called, and its task is handed
    // straight to the caller.
    return download(u"/api/payroll/files/" + enc(id));
}

Task<std::optional<PayrollMonth>> PayrollApi::payrollFileDelete(QString id)
{
    auto call = http_.del(Writes::payrollFileDelete, u"/api/payroll/files/" + enc(id));
    const JObj answer = co_await std::move(call);
    const auto month = answer.obj("payroll");
    // Here a missing month is passed on as no value, unlike monthIn, so the caller can tell it
    // from a month of defaults.
    if (!month)
        co_return std::nullopt;
    co_return PayrollMonth::of(*month);
}

Task<PayrollMonth> PayrollApi::payrollSave(QString month, JObj body)
{
    auto call = http_.put(Writes::payrollSave, monthPath(month), std::move(body));
    const JObj answer = co_await std::move(call);
    co_return monthIn(answer);
}

Task<JObj> PayrollApi::payrollUpload(QByteArray bytes, QString name, bool read)
{
    // Base64 makes 4 characters of every 3 bytes, and QString holds each in 2 bytes: a 3 MB file
    // becomes about 8 MB of text. Dropping the bytes next, before the wait, keeps this coroutine
    // from holding both during the upload.
    const QString file = QString::fromLatin1(bytes.toBase64());
    bytes = QByteArray(); // the text is all that is sent
    auto call = http_.post(Writes::payrollUpload, QStringLiteral("/api/payroll/uploads"),
                           obj({{"file", file}, {"name", name}, {"read", read}}));
    const JObj answer = co_await std::move(call);
    co_return answer;
}
