// The payroll operations and the payroll month record they answer.

#include "core/data/api/ApiTestSupport.h"
#include "tests/TestMain.h"

#include "Core/data/api/PayrollApi.h"
#include "Core/data/api/PayrollRecords.h"

using namespace ApiTest;

static QString show(const PayrollMonth &m)
{
    QStringList files;
    // A file prints as id:kind, so its name is not checked by this table.
    for (const PayrollFile &f : m.files)
        files.append(f.id + u':' + f.kind);
    // value() answers an empty text for an absent key, so an amount that was not sent prints as
    // gross= and not as 0. due102 is a number and prints 0 in that case. The checks appear only as
    // a count.
    return m.id + u'|' + m.month + u"|gross=" + m.amounts.value("gross") + u"|due102=" + m.due102.toString()
           + u"|remind=" + show(m.remind102) + u"|files=[" + files.join(u',') + u"]|checks="
           + QString::number(m.checks.size());
}
static QString show(const PayrollCheck &c)
{
    return c.field + u':' + c.text;
}

namespace {

// What a month prints as when nothing could be read from the reply. Reading a month, attaching
// files and payroll102 answer this on an empty or mistyped payroll, while deleting a file answers
// none.
const QString EMPTY_MONTH = QStringLiteral("||gross=|due102=0|remind=false|files=[]|checks=0");

QList<Endpoint> payrollTable()
{
    // gross sits beside id in the reply but is found under amounts in the record. The 3 among the
    // files is not an object and is dropped, so one file is left.
    const QByteArray month = R"({"payroll":{"id":"p1","month":"2024-03","gross":"1000","due102":"250.5","remind102":true,)"
                             R"("files":[{"id":"f1","kind":"summary","name":"a.pdf"},3],"checks":[{"field":"gross","text":"t"}]}})";
    const QString shownMonth = QStringLiteral("p1|2024-03|gross=1000|due102=250.5|remind=true|files=[f1:summary]|checks=1");
    // For payroll102 nullopt and false differ: nullopt leaves the key out and false is sent, so
    // (nullopt, true) gives remind alone and (false, true) gives both. With neither, the request
    // still goes out with an empty object. A month in the path is encoded, "2024 03" as 2024%2003.
    return {
        {"months", shown([](PayrollApi &a) { return a.payrollList(); }), Sent::none("GET", "/api/payroll"),
         {{json(R"({"months":[{"id":"p1","month":"2024-03"},"x",{}]})"),
           "[p1|2024-03|gross=|due102=0|remind=false|files=[]|checks=0, " + EMPTY_MONTH + u']'},
          {json("{}"), "[]"}}},
        {"one month", shown([](PayrollApi &a) { return a.payroll("2024-03"); }), Sent::none("GET", "/api/payroll/2024-03"),
         {{json(month), shownMonth}, {json(R"({"payroll":"x"})"), EMPTY_MONTH}}},
        {"check", shown([](ApiCore &a) {
             // QHash has no fixed order of iteration, so the body must not depend on the order of
             // these inserts; the expected one lists the amounts by name.
             QHash<QString, QString> amounts;
             amounts.insert("gross", "1000");
             amounts.insert("employees", "3");
             amounts.insert("net", "800");
             return a.client<PayrollApi>().payrollCheck("2024-03", amounts, "51");
         }),
         Sent::json("POST", "/api/payroll/check",
                    R"({"month":"2024-03","amounts":{"employees":"3","gross":"1000","net":"800"},"employerTaxId":"51"})"),
         {{json(R"({"checks":[{"field":"net","text":"גבוה"},5],"existing":true})"), "[net:גבוה] & true"},
          {json(R"({"existing":"true"})"), "[] & false"}}},
        {"attach files", shown([](PayrollApi &a) {
             // Each upload is given with four values, but the request carries just the first two,
             // the id and the kind.
             return a.payrollAddFiles("2024-03", {{"f1", "payslips", "a.pdf", "application/pdf"}, {"f2", "summary", "b", "x"}});
         }),
         Sent::json("POST", "/api/payroll/2024-03/files",
                    R"({"uploads":[{"id":"f1","kind":"payslips"},{"id":"f2","kind":"summary"}]})"),
         {{json(month), shownMonth}, {json("{}"), EMPTY_MONTH}}},
        {"remind only", shown([](PayrollApi &a) { return a.payroll102("2024-03", std::nullopt, true); }),
         Sent::json("PUT", "/api/payroll/2024-03/102", R"({"remind":true})"), {{json(month), shownMonth}}},
        {"paid and remind", shown([](PayrollApi &a) { return a.payroll102("2024-03", false, true); }),
         Sent::json("PUT", "/api/payroll/2024-03/102", R"({"paid":false,"remind":true})"), {{json("{}"), EMPTY_MONTH}}},
        {"neither", shown([](PayrollApi &a) { return a.payroll102("2024 03", std::nullopt, std::nullopt); }),
         Sent::json("PUT", "/api/payroll/2024%2003/102", "{}"), {{json("{}"), EMPTY_MONTH}}},
        {"delete a month", shown([](PayrollApi &a) { return a.payrollDelete("2024-03"); }), Sent::none("DELETE", "/api/payroll/2024-03"),
         {{json("{}"), "done"}}},
        {"a file", shown([](PayrollApi &a) { return a.payrollFile("f/1"); }), Sent::none("GET", "/api/payroll/files/f%2F1"),
         {{file("%PDF"), "bytes:%PDF"}, {missing(), "none"}}},
        {"delete a file", shown([](PayrollApi &a) { return a.payrollFileDelete("f1"); }), Sent::none("DELETE", "/api/payroll/files/f1"),
         {{json(month), shownMonth}, {json("{}"), "none"}}},
    };
}

} // namespace

class TestApi2Payroll : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { useMemoryDefaults(); }
    API_ENDPOINT_TABLE(endpoints, payrollTable)
};

PELVO_TEST_GUILESS_MAIN(TestApi2Payroll)
#include "tst_api_payroll.moc"
