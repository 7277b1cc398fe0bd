/*
 * Stacks the totals of a document as rows in one vertical column and paints the card behind them.
 * The constructor builds the whole content once from the given rows and keeps a copy of them for
 * rows(); nothing rebuilds it later, so new totals need a new card. line() uses no state of the
 * card, which lets a row be drawn elsewhere too.
 */
#include "Desktop/Docs/DocTotalsCard.h"

#include "Core/data/Money.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Docs/DocExtrasStyle.h"
#include "Desktop/Components/AgorotAmount.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

DocTotalsCard::DocTotalsCard(const QList<DocRules::TotalRow> &rows, QWidget *parent) : QWidget(parent), shown(rows)
{
    const DocExtrasStyle &st = docExtrasStyle();
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(int(st.totalsPadH), int(st.totalsPadV), int(st.totalsPadH), int(st.totalsPadV));
    box->setSpacing(0);
    for (const DocRules::TotalRow &row : rows) {
        if (row.sep)
            box->addWidget(new MRowLine(this));
        box->addWidget(line(row, this));
    }
    // The layout's height is the least the card accepts, so rows are not squeezed, while its width
    // takes what room there is.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Minimum);
}

QWidget *DocTotalsCard::line(const DocRules::TotalRow &row, QWidget *parent)
{
    const DocExtrasStyle &st = docExtrasStyle();
    auto *w = new QWidget(parent);
    auto *h = new QHBoxLayout(w);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(int(st.totalsGap));
    auto *label = new MText(row.label, w);
    // The label is drawn as it comes, without being looked up for translation.
    label->setVerbatim(true);
    if (!row.value) {
        label->setFont(st.plainRowText, Type::REGULAR);
        label->setColor(W::c().muted);
        h->addWidget(label, 1);
        w->setMinimumHeight(int(st.plainRowHeight));
        return w;
    }
    qreal size = st.rowSize;
    // Bold is tested before due, so a row with both takes the bold weight.
    qreal weight = row.bold ? st.boldWeight : row.due ? st.dueWeight : st.plainWeight;
    qreal least = st.rowHeight;
    // Big wins over ils: a row with both flags has the big size and weight, yet its amount is
    // still written in shekels below.
    if (row.big) {
        size = st.bigSize;
        weight = st.bigWeight;
        least = st.bigHeight;
    } else if (row.ils) {
        size = st.ilsSize;
        least = st.ilsHeight;
    }
    label->setFont(RubikFont::pageSize(size), weight);
    // Colour has its own order, with due first: a due row is red even when it is also big or bold.
    label->setColor(row.due ? W::c().danger : (row.big || row.bold) ? W::c().ink : W::c().muted);
    // The stretch gives the label the spare width and pushes the amount to the far edge.
    h->addWidget(label, 1);
    const QString text = money(row.value, row.ils ? QStringLiteral("ILS") : row.currency);
    auto *amount = new AgorotAmount(text, size, weight, w);
    amount->setColor(row.due ? W::c().danger : W::c().ink);
    h->addWidget(amount);
    w->setMinimumHeight(int(least));
    return w;
}

void DocTotalsCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.setPen(Qt::NoPen);
    p.setBrush(W::c().card.now());
    p.drawPath(Kit::rounded(rect(), docExtrasStyle().totalsRadius));
}
