#include "Core/ui/expenses/ExpenseSheetLogic.h"

#include "Core/Decimal.h"
#include "Core/Text.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"

#include <QFileInfo>

#include <cmath>

QString expAllocNumerals(QStringView typed)
{
    QString out;
    for (const QChar c : typed)
        if (c.isNumber())
            out.append(c);
    return out;
}

ExpenseInput expSaveInput(const ExpenseFormState &form, const ExpSaveFrom &from)
{
    ExpenseInput in = form.input(form.taxId.trimmed());
    in.allocationNumber = expAllocNumerals(form.allocation);
    if (from.isNew) {
        if (from.src) {
            OriginalRef ref;
            ref.upload = from.src->upload;
            ref.pageFrom = from.src->cut ? from.src->cut->from : 0;
            ref.pageTo = from.src->cut ? from.src->cut->to : 0;
            ref.pending = false;
            in.original = ref;
        }
        in.mailItem = from.mailItem;
        in.bankTxId = from.bankTx;
        in.saveKey = from.saveKey;
    }
    return form.invApply(in, from.src);
}

bool expMissesAllocation(const Expense &e)
{
    return e.needsAllocation && isBlank(e.allocationNumber);
}

QString expSavedToast(const Expense &saved)
{
    return expMissesAllocation(saved) ? QStringLiteral("נשמר. חסר מספר הקצאה, ולכן המע״מ לא ינוכה")
                                      : QStringLiteral("ההוצאה נשמרה");
}

void expFromBank(ExpenseFormState &form, const BankTx &tx)
{
    const bool named = !isBlank(tx.name);
    form.supplier = cutGraphemes(named ? tx.name : tx.description, 120);
    form.date = tx.date;
    form.total = tx.amount.abs().normalized().toString();
    if (named)
        form.desc = cutGraphemes(tx.description, 300);
}

QString expDayText(QStringView iso)
{
    const std::optional<LocalDate> d = parseIso(iso);
    if (!d)
        return {};
    return QStringLiteral("%1/%2/%3")
        .arg(d->dayOfMonth(), 2, 10, QLatin1Char('0'))
        .arg(d->monthValue(), 2, 10, QLatin1Char('0'))
        .arg(d->year(), 4, 10, QLatin1Char('0'));
}

QString expBankNote(const BankTx &tx)
{
    QString day = expDayText(tx.date);
    if (day.isEmpty())
        day = QStringLiteral("—");
    QString text = I18n::t(QStringLiteral("מתנועה בבנק: {0} · {1}. כשתשמרו, ההוצאה תשויך לתנועה."));
    text.replace(QStringLiteral("{0}"), day);
    text.replace(QStringLiteral("{1}"), money(tx.amount.abs(), tx.currency));
    return text;
}

QString expDupLine(const DupRef &d)
{
    QStringList parts;
    const QString amount = amountText(d.total);
    const std::optional<Decimal> value = amount.isEmpty() ? std::nullopt : Decimal::strict(amount);
    for (const QString &part : {d.supplierName, d.reference, expDayText(d.date),
                                value ? money(*value, u"ILS") : QString()})
        if (!part.isEmpty())
            parts.append(part);
    return parts.join(QStringLiteral(" · "));
}

qint64 expFilledCount(const ReceiptRead &doc, const QString &formCategory)
{
    qint64 n = 0;
    for (const QString &key : doc.filled) {
        if (!RECEIPT_NAMES().contains(key))
            continue;
        if (key == u"categoryId" && formCategory != doc.categoryId)
            continue;
        ++n;
    }
    return n;
}

namespace {

// A count the server may send as a number or as a text holding one.
std::optional<qint64> countOf(const JObj &o, QAnyStringView key)
{
    const std::optional<Decimal> d = o.dec(key);
    if (!d)
        return std::nullopt;
    return d->toLong();
}

} // namespace

ExpAddedPage ExpAddedPage::of(const JObj &answer)
{
    ExpAddedPage p;
    p.pages = countOf(answer, "pages").value_or(1);
    p.where = answer.text("where");
    p.shift = countOf(answer, "shift").value_or(0);
    p.items = ExpenseItem::list(answer, "items", true);
    p.doc = ReceiptRead::of(answer.obj("document").value_or(JObj()));
    p.missing = MissingPage::of(answer.obj("missingPage"));
    return p;
}

ReceiptSrc expSrcWithPage(const ReceiptSrc &src, qint64 pages)
{
    ReceiptSrc out = src;
    out.pdf = true;
    out.pages = pages;
    const QString base = QFileInfo(src.name).completeBaseName();
    out.name = (base.isEmpty() ? src.name : base) + QStringLiteral(".pdf");
    return out;
}

std::optional<ReceiptNote> expPageAdded(ExpenseFormState &form, const ExpAddedPage &page)
{
    if (form.itemsTouched) {
        QList<ExpenseItem> mine = form.items;
        if (page.shift >= 1)
            for (ExpenseItem &i : mine)
                if (i.page > 0)
                    i.page += page.shift;
        form.items = page.where == u"start" ? page.items + mine : mine + page.items;
    }
    form.pages = page.pages;
    form.applyAgain(page.doc);
    if (page.missing)
        return missingNote(*page.missing);
    const qint64 n = expFilledCount(page.doc, form.categoryId);
    if (n >= 1)
        return filledNote(n);
    return std::nullopt;
}

QString expPageName(const QString &fileName, bool converted)
{
    if (!converted)
        return fileName;
    const QFileInfo info(fileName);
    const QString base = info.completeBaseName();
    return (base.isEmpty() ? fileName : base) + QStringLiteral(".jpg");
}

JObj expCatalogBody(const QString &expenseId, const ExpenseFormState &form, const QList<ExpenseItem> &items)
{
    QList<Json> lines;
    for (const ExpenseItem &i : items)
        lines.append(i.toJson(true));
    return obj({{"expenseId", expenseId},
                {"supplierName", form.supplier.trimmed()},
                {"date", form.date},
                {"docKind", form.credit ? QStringLiteral("credit") : form.docKind},
                {"reference", form.reference.trimmed()},
                {"items", lines}});
}

CatalogResult expCatalogResult(const JObj &answer)
{
    CatalogResult r;
    r.added = countOf(answer, "added").value_or(0);
    r.existing = countOf(answer, "existing").value_or(0);
    return r;
}

qreal expCountWidth(qreal titleWidth)
{
    const qreal w = 484 - std::ceil(titleWidth) - 20 - 6 - 12;
    return w < 0 ? 0 : w;
}
