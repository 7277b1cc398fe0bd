#include "Core/data/api/PayrollRecords.h"

#include "Core/data/models/PayrollFields.h"
#include "Core/data/models/RecordSupport.h"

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
    size_t amounts = 0;
    for (auto it = m.amounts.cbegin(); it != m.amounts.cend(); ++it)
        amounts ^= qHashMulti(0, it.key(), it.value()); // order-free, as the map is
    return qHashMulti(seed, m.id, m.month, amounts, m.employerCost, m.cost, m.due102, m.due102Date, m.remind102,
                      m.paid102At, m.employerTaxId, m.deductionsFile, m.files, m.fileCount, m.checks);
}
