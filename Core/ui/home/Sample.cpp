/*
 * Makes up the home screen's sample documents from one fixed table. docs() walks the table, turns
 * each row's day offsets into dates around the given day, derives the net, VAT, paid and open
 * sums, writes them as JSON text and reads that back through Doc::of. The table and the name maps
 * are built at first use and only read afterwards. on() decides from the loaded documents and the
 * business whether the sample applies.
 */
#include "Core/ui/home/Sample.h"

#include "Core/Json.h"
#include "Core/data/records/Business.h"

#include <QHash>
#include <QStringList>

#include <algorithm>

#include <cmath>

namespace {

struct SampleLine
{
    QString description;
    qint64 quantity;
    // Before VAT, kept as decimal text so that a price such as 1813.56 stays exact.
    QString unitPrice;
};

struct SampleRow
{
    QString client;
    QString type;
    // Whole shekels with VAT included.
    qint64 gross;
    qint64 ago;
    // Counted from the given day, not from the issue date: issued 28 days ago with -12 here is 12
    // days late, on a term of 16 days.
    std::optional<qint64> dueIn;
    // Read for tax invoices alone; docs() settles the other documents by their type.
    bool paid;
    QList<SampleLine> lines;
};

const QList<SampleRow> &sampleRows()
{
    static const QList<SampleRow> rows = [] {
        QList<SampleRow> r = {
            {"sample-c3", "tax_invoice", 708, 2, 30, false, {{"ייעוץ שיווקי", 1, "600"}}},
            {"sample-c1", "tax_invoice", 2140, 6, 24, false, {{"צילום מוצרים לאתר", 1, "1813.56"}}},
            {"sample-c3", "receipt", 1180, 9, std::nullopt, true, {}},
            {"sample-c5", "quote", 3776, 14, std::nullopt, false, {{"תכנון מערכת השקיה", 1, "3200"}}},
            {"sample-c2", "tax_invoice", 4956, 20, 4, false, {{"תחזוקה חודשית", 1, "4200"}}},
            {"sample-c4", "tax_invoice", 3422, 28, -12, false,
             {{"עיצוב קטלוג סתיו", 1, "2500"}, {"הדפסת 100 עותקים", 100, "4"}}},
            {"sample-c5", "tax_receipt", 2360, 33, std::nullopt, true, {{"פגישת ייעוץ", 2, "1000"}}},
            {"sample-c2", "tax_invoice", 1888, 45, -15, true, {{"התקנת ציוד", 1, "1600"}}},
            {"sample-c4", "tax_invoice", 5900, 60, -30, true, {{"עיצוב קטלוג קיץ", 1, "5000"}}},
        };
        const qint64 amounts[] = {4100, 4600, 5300, 4800, 3900, 4400, 5100, 3600, 4200};
        const char *clients[] = {"sample-c2", "sample-c4", "sample-c3", "sample-c5", "sample-c1"};
        // j = 0 gives sample-c2, 95 days ago; j = 8 gives sample-c5, 335 days ago. The rows above
        // end at 60 days, so the table stays newest first, which the falling numbers in docs()
        // rely on.
        for (qint64 j = 0; j < 9; ++j) {
            const qint64 amount = amounts[j];
            // The product is a double and may land just under the whole sum (4838 for 4100); a
            // plain cast would then lose a shekel.
            const auto gross = qint64(std::round(double(amount) * 1.18)); // halves away from zero
            r.append({QString::fromLatin1(clients[j % 5]), QStringLiteral("tax_invoice"), gross, 30 * (j + 3) + 5, 0,
                      true, {{QStringLiteral("שירותים חודשיים"), 1, QString::number(amount)}}});
        }
        return r;
    }();
    return rows;
}

QString typeName(const QString &type)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("tax_invoice"), QStringLiteral("חשבונית מס")},
        {QStringLiteral("receipt"), QStringLiteral("קבלה")},
        {QStringLiteral("quote"), QStringLiteral("הצעת מחיר")},
        {QStringLiteral("tax_receipt"), QStringLiteral("חשבונית מס - קבלה")},
    };
    return names.value(type);
}

QString plainText(const Decimal &d)
{
    return d.normalized().toString();
}

// Escapes nothing: a text with an ASCII quote mark or a backslash would break the JSON. The
// abbreviation in the name of sample-c2 is written with U+05F4, which JSON takes as an ordinary
// character.
QString quoted(const QString &text)
{
    return u'"' + text + u'"';
}

} // namespace

bool Sample::on(const std::optional<QList<Doc>> &docs, const std::optional<Business> &business)
{
    if (!docs || (business && business->sampleOff))
        return false;
    return std::all_of(docs->begin(), docs->end(), [](const Doc &d) { return d.status == u"draft"; });
}

QString Sample::clientName(const QString &key)
{
    static const QHash<QString, QString> names = {
        {QStringLiteral("sample-c1"), QStringLiteral("סטודיו אורן")},
        {QStringLiteral("sample-c2"), QStringLiteral("גני הדר בע״מ")},
        {QStringLiteral("sample-c3"), QStringLiteral("נועה כהן")},
        {QStringLiteral("sample-c4"), QStringLiteral("דפוס הגליל")},
        {QStringLiteral("sample-c5"), QStringLiteral("משק יעלים")},
    };
    return names.value(key);
}

QList<Doc> Sample::docs()
{
    return docs(israelToday());
}

QList<Doc> Sample::docs(const LocalDate &today)
{
    QList<Doc> out;
    const QList<SampleRow> &rows = sampleRows();
    for (qsizetype i = 0; i < rows.size(); ++i) {
        const SampleRow &row = rows[i];
        const qint64 p = i + 1;
        // A price that does not read counts as 0. Lines of 1 at 2500 and 100 at 4 give 2900.
        Decimal net;
        for (const SampleLine &line : row.lines)
            net += Decimal::strict(line.unitPrice).value_or(Decimal(0)) * Decimal(line.quantity);
        net = net.rounded(2);
        const Decimal gross(row.gross);
        // Taken as the difference, so that net and VAT add up to the gross exactly: 2140 - 1813.56
        // = 326.44. A row without lines has a net of 0, and its whole gross would otherwise pass
        // for VAT.
        const Decimal vat = row.lines.isEmpty() ? Decimal(0) : gross - net;
        const QString issued = today.plusDays(-row.ago).toString();
        const std::optional<QString> due =
            row.dueIn ? std::optional<QString>(today.plusDays(*row.dueIn).toString()) : std::nullopt;
        // A tax invoice is wholly paid or wholly open, a quote leaves both at 0, and the receipt
        // types are paid in full.
        Decimal paid;
        Decimal open;
        if (row.type == u"tax_invoice")
            (row.paid ? paid : open) = gross;
        else if (row.type != u"quote")
            paid = gross;
        // Falls as the rows get older: 10018 for the first, 10001 for the eighteenth.
        const QString number = QString::number(10019 - p);
        const QString text =
            u'{' + QStringList{
                       u"\"id\":" + quoted(u"sample-d" + QString::number(p)),
                       u"\"type\":" + quoted(row.type),
                       u"\"typeName\":" + quoted(typeName(row.type)),
                       QStringLiteral("\"status\":\"issued\""),
                       u"\"number\":" + number,
                       u"\"numberText\":" + quoted(number),
                       u"\"issueDate\":" + quoted(issued),
                       u"\"dueDate\":" + (due ? quoted(*due) : QStringLiteral("null")),
                       u"\"clientId\":" + quoted(row.client),
                       u"\"clientName\":" + quoted(clientName(row.client)),
                       QStringLiteral("\"currency\":\"ILS\""),
                       QStringLiteral("\"vatRate\":\"0.18\""),
                       u"\"subtotal\":" + quoted(plainText(net)),
                       QStringLiteral("\"discountTotal\":\"0\""),
                       u"\"vatTotal\":" + quoted(plainText(vat)),
                       u"\"total\":" + quoted(row.type == u"receipt" ? QStringLiteral("0") : plainText(gross)),
                       u"\"paidTotal\":" + quoted(plainText(paid)),
                       u"\"openAmount\":" + quoted(plainText(open)),
                       u"\"issuedOn\":" + quoted(issued),
                       u"\"issuedAt\":" + quoted(issued + u"T09:00:00+03:00"),
                   }.join(u',')
            + u'}';
        // Text that does not parse leaves this empty; a Doc of an empty object is then added, so
        // the list keeps one entry per row.
        std::optional<JObj> o;
        try {
            o = JsonParser::parse(text).asObj();
        } catch (const JsonParseException &) {
        }
        out.append(Doc::of(o.value_or(JObj())));
    }
    return out;
}
