/*
 * Lays out the totals once, as four rows made by makeRow and a line for the exchange rate, and
 * fills them again on each call to show. That call decides which rows are visible and words their
 * labels; text then reads the same widgets back, so it follows whatever the last call displayed.
 * The figures come from the document, with the discount negated and the VAT rate turned into a
 * percentage.
 */
#include "Desktop/Editor/EditorTotals.h"

#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/data/records/Catalog.h"
#include "Core/data/records/Doc.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/TypeScale.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/RubikFont.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {

struct TotalsStyle
{
    int rowGap = 10;
    int grandTop = 6;
    int labelGap = 24;
    int amountWidth = 150;
    int trailingKeep = 120;
    qreal rowSize = 14.9;
    qreal rowWeight = Type::REGULAR;
    qreal grandSize = 18.7;
    qreal grandWeight = Type::HEAVY;
    Type::Face rate = Type::footnote;
};
constexpr TotalsStyle TOTALS;

Color rateWarn()
{
    return W::c().warn;
}

} // namespace

EditorTotals::EditorTotals(QWidget *parent) : QWidget(parent)
{
    auto *outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *col = new QVBoxLayout;
    col->setSpacing(TOTALS.rowGap);
    discount = makeRow(false);
    subtotal = makeRow(false);
    vat = makeRow(false);
    grand = makeRow(true);
    grand.box->setContentsMargins(0, TOTALS.grandTop, 0, 0);
    for (const Row &r : {discount, subtotal, vat, grand})
        col->addWidget(r.box, 0, Qt::AlignTrailing);
    rateLine = new MText(QString(), this);
    rateLine->setVerbatim(true);
    rateLine->setFont(TOTALS.rate);
    col->addWidget(rateLine, 0, Qt::AlignTrailing);
    // The stretch takes the spare width and pushes the column to the trailing edge, less the 120
    // kept free there.
    outer->addStretch(1);
    outer->addLayout(col);
    outer->addSpacing(TOTALS.trailingKeep);
}

// Each row has a box of its own, so hiding the box hides label and amount together and the column
// closes up.
EditorTotals::Row EditorTotals::makeRow(bool isGrand)
{
    Row r;
    r.box = new QWidget(this);
    auto *line = new QHBoxLayout(r.box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(TOTALS.labelGap);
    const qreal size = isGrand ? TOTALS.grandSize : TOTALS.rowSize;
    const qreal weight = isGrand ? TOTALS.grandWeight : TOTALS.rowWeight;
    r.label = new MText(QString(), r.box);
    r.label->setVerbatim(true);
    r.label->setFont(RubikFont::pageSize(size), weight);
    r.label->setColor(isGrand ? W::c().ink : W::c().sub);
    r.amount = new MAmount(QString(), size, weight, W::c().ink, r.box);
    auto *amountBox = new QWidget(r.box);
    // One fixed width with a stretch before the amount: figures of different lengths end on the
    // same vertical line.
    amountBox->setFixedWidth(TOTALS.amountWidth);
    auto *amountLine = new QHBoxLayout(amountBox);
    amountLine->setContentsMargins(0, 0, 0, 0);
    amountLine->addStretch(1);
    amountLine->addWidget(r.amount);
    line->addWidget(r.label, 0, Qt::AlignVCenter);
    line->addWidget(amountBox, 0, Qt::AlignVCenter);
    return r;
}

void EditorTotals::show(const Doc &doc, const std::optional<DocType> &type, const std::optional<Rate> &rate,
                        bool exempt)
{
    const QString &cur = doc.currency;
    auto fill = [](Row &r, bool shown, const QString &label, const QString &amount) {
        r.box->setVisible(shown);
        // The label is captured by value, since the function may run again after this call has
        // ended.
        r.label->compose([label] { return I18n::t(label); });
        r.amount->setText(amount);
    };
    // The total discount is held as a positive figure and displayed negated: 50 becomes -50, and
    // zero hides the row.
    fill(discount, doc.rare().discountTotal > Decimal(0), QStringLiteral("הנחה"), money(Decimal(0) - doc.rare().discountTotal, cur));
    fill(subtotal, !exempt, QStringLiteral("סכום לפני מע״מ"), money(doc.subtotal, cur));
    // A tax document shows its VAT even at zero; any other type, or none, shows it once there is
    // an amount.
    vat.box->setVisible((type && type->isTaxDoc) || !doc.vatTotal.isZero());
    // A rate of 0.18 becomes 18 here, before the sign is added.
    vat.label->compose([percent = plain(doc.vatRate * Decimal(100))]() -> QString {
        return I18n::t(QStringLiteral("מע״מ ")) + percent + u'%';
    });
    vat.amount->setText(money(doc.vatTotal, cur));
    QString grandLabel = QStringLiteral("סה״כ לתשלום");
    if (doc.type == u"quote" || doc.type == u"delivery_note")
        grandLabel = QStringLiteral("סה״כ");
    else if (doc.type == u"credit_invoice")
        grandLabel = QStringLiteral("סה״כ לזיכוי");
    fill(grand, true, grandLabel, money(doc.total, cur));

    const bool rateShown = cur != u"ILS" && rate.has_value();
    rateLine->setVisible(rateShown);
    if (!rateShown)
        return;
    if (rate->error) {
        rateLine->compose([error = *rate->error] { return I18n::t(error); });
        rateLine->setColor(rateWarn());
        return;
    }
    // Ten characters are enough for the ISO date, and a time after them is ignored. Day 5 of month
    // 3 becomes 05/03 before the year; an unreadable date becomes a dash and the rate still shows.
    const auto day = parseIso(rate->date.left(10));
    const QString dayText = day ? QStringLiteral("%1/%2/%3")
                                      .arg(day->dayOfMonth(), 2, 10, QLatin1Char('0'))
                                      .arg(day->monthValue(), 2, 10, QLatin1Char('0'))
                                      .arg(day->year(), 4, 10, QLatin1Char('0'))
                                : QStringLiteral("—");
    rateLine->compose([value = rate->rate, dayText]() -> QString {
        return I18n::t(QStringLiteral("שער יציג")) + u' ' + value + QStringLiteral(" · ") + dayText;
    });
    // Set again on each call, as an earlier failure leaves the warning colour behind.
    rateLine->setColor(W::c().muted);
}

QString EditorTotals::text() const
{
    QStringList lines;
    for (const Row &r : {discount, subtotal, vat, grand}) {
        // Asks about visibility within this widget, so the rows count even while the page around
        // it is hidden.
        if (r.box->isVisibleTo(this))
            lines.append(r.label->text() + u' ' + r.amount->text());
    }
    if (rateLine->isVisibleTo(this))
        lines.append(rateLine->text());
    return lines.join(u'\n');
}
