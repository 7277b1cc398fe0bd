#include "Core/data/records/CasesPage.h"

#include "Core/Spread.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/records/RecordSupport.h"

#include <algorithm>

using Records::decimal;
using Records::integer;

namespace {

// Cases below which their flags are read in one piece.
constexpr qsizetype OPEN_PART = 1024;

} // namespace

CaseAlert CaseAlert::of(const JObj &o)
{
    CaseAlert a;
    a.key = o.text("key");
    a.kind = o.text("kind");
    a.caseId = o.text("caseId");
    a.caseName = o.text("caseName");
    a.clientName = o.text("clientName");
    a.days = integer(o, "days");
    a.count = integer(o, "count");
    a.amount = decimal(o, "amount");
    a.costs = decimal(o, "costs");
    return a;
}

QString CaseAlert::title() const
{
    if (kind == u"month")
        return I18n::plural(count, QStringLiteral("תיק אחד עם שכר טרחה או אגרות שעוד לא חויבו"),
                            QStringLiteral("{0} תיקים עם שכר טרחה או אגרות שעוד לא חויבו"));
    return I18n::plural(days, QStringLiteral("{1} באיחור יום אחד"), QStringLiteral("{1} באיחור {0} ימים"), {clientName});
}

QString CaseAlert::line() const
{
    if (kind == u"month")
        return I18n::t(QStringLiteral("{0} לחיוב · {1} אגרות"), {money0(amount), money0(costs)});
    return QStringList{caseName, I18n::t(QStringLiteral("שכר טרחה")), money(amount)}.join(u" · ");
}

CaseTimer CaseTimer::of(const JObj &o)
{
    CaseTimer t;
    t.caseId = o.text("caseId");
    t.caseName = o.text("caseName");
    t.clientName = o.text("clientName");
    t.startedAt = o.text("startedAt");
    t.unitMinutes = integer(o, "unitMinutes", 6);
    t.checkedAt = o.text("checkedAt");
    return t;
}

std::optional<qint64> CaseTimer::elapsedSeconds(qint64 nowMillis) const
{
    const auto start = stampMillis(startedAt);
    if (!start)
        return std::nullopt;
    return std::max<qint64>(0, (nowMillis - *start) / 1000);
}

std::optional<qint64> CaseTimer::checkDueMillis() const
{
    const auto start = stampMillis(startedAt);
    const auto checked = stampMillis(checkedAt);
    if (!start && !checked)
        return std::nullopt;
    const qint64 from = start && checked ? std::max(*start, *checked) : (start ? *start : *checked);
    return from + CheckAfterSeconds * 1000;
}

bool CaseTimer::needsCheck(qint64 nowMillis) const
{
    const auto due = checkDueMillis();
    return due && nowMillis >= *due;
}

QList<bool> CasesPage::openOf(const QList<LegalCase> &cases)
{
    // A case lies a kilobyte from the next: in an answer's decoding, the
    // thousands are read in parts at once, as they were decoded.
    QList<bool> open(cases.size());
    bool *flags = open.data();
    const int parts = Spread::parts(cases.size(), OPEN_PART);
    Spread::run(parts, [&](int part) {
        const qsizetype end = Spread::partBegin(cases.size(), parts, part + 1);
        for (qsizetype i = Spread::partBegin(cases.size(), parts, part); i < end; ++i)
            flags[i] = cases.at(i).active;
    });
    return open;
}

namespace {

// The cases lie in the answer's "cases": their members are three containers deep.
const JsonParser::Unread CASES_UNREAD{3, LegalCase::pageOnlyNames().data(), int(LegalCase::pageOnlyNames().size())};

} // namespace

const JsonParser::Unread *const CasesPage::Read::unread = &CASES_UNREAD;

CasesPage CasesPage::of(const JObj &o)
{
    CasesPage p;
    // Each case as the list draws it: what only its own page shows is read
    // when it is opened (LegalCase::listed(), whole()).
    // Each case's open flag is taken as the case is made, while it is in the
    // cache: a pass over the thousands afterwards would fetch each again.
    const QList<JObj> items = o.objs("cases");
    p.open = QList<bool>(items.size());
    bool *flags = p.open.data();
    const JObj *first = items.constData();
    p.cases = Records::rowsBy(items, [flags, first](const JObj &item) {
        LegalCase c = LegalCase::listed(item);
        flags[&item - first] = c.active; // rowsBy hands the list's own elements
        return c;
    });
    const JObj sum = o.obj("sum").value_or(JObj());
    p.unbilled = decimal(sum, "unbilled");
    p.waiting = decimal(sum, "waiting");
    p.late = decimal(sum, "late");
    p.costs = decimal(sum, "costs");
    p.trust = decimal(sum, "trust");
    p.alerts = Records::listOf<CaseAlert>(o, "alerts");
    if (const auto t = o.obj("timer"))
        p.timer = CaseTimer::of(*t);
    p.on = o.boolean("on");
    return p;
}

CaseReply CaseReply::of(const JObj &o)
{
    CaseReply r;
    if (const auto c = o.obj("case"))
        r.lcase = LegalCase::of(*c);
    if (const auto t = o.obj("timer"))
        r.timer = CaseTimer::of(*t);
    // Every object element gives an entry, an id-less one the empty text.
    for (const JObj &d : o.objs("documents"))
        r.docs.append(d.text("id"));
    r.expenseId = o.text("expenseId");
    r.notified = o.text("notified");
    r.notifyError = o.text("notifyError");
    r.reportFileId = o.text("reportFileId");
    r.reportError = o.text("reportError");
    return r;
}
