/*
 * Turns the server's JSON answers about payroll months into plain values, and hashes them for use
 * as keys. PayrollMonth::of and PayrollUpload::of build on the smaller decoders, PayrollFile::of
 * and PayrollCheck::list, and both take their amounts through PayrollFields::amountsOf. Nothing is
 * shared between calls.
 */
#include "Core/data/api/PayrollRecords.h"

#include "Core/data/records/PayrollFields.h"
#include "Core/data/records/RecordSupport.h"

QList<PayrollCheck> PayrollCheck::list(const JObj &o, QAnyStringView key)
{
    QList<PayrollCheck> checks;
    for (const JObj &c : o.objs(key))
        checks.append({c.text("field"), c.text("text")});
    return checks;
}

size_t qHash(const PayrollCheck &c, size_t seed) noexcept
{
    return qHashMulti(seed, c.field, c.text);
}

PayrollFile PayrollFile::of(const JObj &o)
{
    // Filled by position with four QStrings, so a swapped pair would still compile.
    return {o.text("id"), o.text("kind"), o.text("name"), o.text("type")};
}

size_t qHash(const PayrollFile &f, size_t seed) noexcept
{
    return qHashMulti(seed, f.id, f.kind, f.name, f.type);
}

PayrollMonth PayrollMonth::of(const JObj &o)
{
    PayrollMonth m;
    m.id = o.text("id");
    m.month = o.text("month");
    m.amounts = PayrollFields::amountsOf(o);
    m.employerCost = Records::decimal(o, "employerCost");
    m.cost = Records::decimal(o, "cost");
    m.due102 = Records::decimal(o, "due102");
    m.due102Date = o.text("due102Date");
    m.remind102 = o.boolean("remind102");
    m.paid102At = o.text("paid102At");
    m.employerTaxId = o.text("employerTaxId");
    m.deductionsFile = o.text("deductionsFile");
    for (const JObj &f : o.objs("files"))
        m.files.append(PayrollFile::of(f));
    m.fileCount = Records::integer(o, "fileCount");
    m.checks = PayrollCheck::list(o, "checks");
    return m;
}

size_t qHash(const PayrollMonth &m, size_t seed) noexcept
{
    // Equal QHash maps may iterate in different orders, so entry hashes are combined by XOR to
    // keep equal months hashing equally.
    size_t amounts = 0;
    for (auto it = m.amounts.cbegin(); it != m.amounts.cend(); ++it)
        amounts ^= qHashMulti(0, it.key(), it.value()); // order-free, as the map is
    return qHashMulti(seed, m.id, m.month, amounts, m.employerCost, m.cost, m.due102, m.due102Date, m.remind102,
                      m.paid102At, m.employerTaxId, m.deductionsFile, m.files, m.fileCount, m.checks);
}

PayrollUpload PayrollUpload::of(const JObj &o, const QString &kind)
{
    PayrollUpload u;
    const JObj upload = o.obj("upload").value_or(JObj());
    // The kind comes from the caller, not the answer; without "upload" the other three texts are
    // read from an empty object.
    u.file = {upload.text("id"), kind, upload.text("name"), upload.text("type")};
    if (const auto read = o.obj("read")) {
        u.read = true;
        u.kind = read->text("kind");
        u.month = read->text("month");
        // Amounts sit one level deeper here than in a stored month, which carries them itself.
        if (const auto amounts = read->obj("amounts"))
            u.amounts = PayrollFields::amountsOf(*amounts);
        u.unsure = read->strings("unsure");
        u.employerTaxId = read->text("employerTaxId");
        u.deductionsFile = read->text("deductionsFile");
    }
    // Read from the top level, so these three are filled even when the answer has no "read".
    u.checks = PayrollCheck::list(o, "checks");
    u.existing = o.boolean("existing");
    u.readError = o.text("readError");
    return u;
}

std::optional<PayrollMonthKey> payrollMonthKey(const QString &text)
{
    // Empty pieces are skipped, so "2024--03" also gives two pieces; "2024-03-01" gives three and
    // is refused.
    const QStringList pieces = text.split(u'-', Qt::SkipEmptyParts);
    if (pieces.size() != 2)
        return std::nullopt;
    QStringView digits(pieces[1]);
    if (digits.startsWith(u'+'))
        digits = digits.mid(1);
    // Nine digits at most keep toInt within a 32-bit int.
    if (digits.isEmpty() || digits.size() > 9)
        return std::nullopt;
    // Only ASCII digits pass, so a second sign or a space is refused; "+03" and "003" both give 3.
    for (QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    const int month = digits.toInt();
    if (month < 1 || month > 12)
        return std::nullopt;
    return PayrollMonthKey{pieces[0], month};
}
