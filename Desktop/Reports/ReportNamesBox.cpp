/*
 * Builds a box of income rows afresh from its model instead of updating widgets in place. The
 * model's changed signal makes the holder refresh, and the holder gets its content from make(),
 * which returns null when there is nothing to draw. Showing and hiding the widget is passed on to
 * the model through setShown.
 */
#include "Desktop/Reports/ReportNamesBox.h"

#include "Core/data/Money.h"
#include "Desktop/Components/AgorotAmount.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/MGroupBox.h"
#include "Desktop/Components/MTint.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Reports/ReportsStyle.h"
#include "Desktop/Reports/ReportBodies.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The strip under a name: a rounded bar from the leading edge, `share` of the width.
class NameBar : public QWidget
{
public:
    NameBar(double share, Color color) : share(share), color(std::move(color))
    {
        setFixedHeight(reportsStyle().barHeight);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // A share outside 0 to 1 is clamped, so the bar never runs past the widget: 0.25 of a
        // 200-wide strip is 50, and 1.3 fills all 200.
        const qreal w = width() * std::clamp(share, 0.0, 1.0);
        if (w <= 0)
            return;
        QPainter p(this);
        Kit::HighQuality hq(p);
        const QRectF bar = Kit::mirrored(QRectF(0, 0, w, height()), width(), layoutDirection() == Qt::RightToLeft);
        p.fillPath(Kit::rounded(bar, reportsStyle().barRadius), QColor(color));
    }

private:
    double share;
    Color color;
};

QWidget *nameRow(const QString &name, const Decimal &income, double share, const Color &color)
{
    const ReportsStyle &st = reportsStyle();
    auto *w = new QWidget;
    auto *col = new QVBoxLayout(w);
    col->setContentsMargins(0, st.namesRowPad, 0, st.namesRowPad);
    col->setSpacing(st.namesRowGap);
    auto *line = new QHBoxLayout;
    line->setSpacing(st.namesGap);
    // The stretch of 1 gives the name all the spare width, while the amount keeps its own.
    line->addWidget(Kit::text(name, st.namesName, W::c().ink, {.verbatim = true}), 1, Qt::AlignVCenter);
    line->addWidget(new AgorotAmount(money(income, u"ILS"), st.namesAmount, Type::REGULAR), 0, Qt::AlignVCenter);
    col->addLayout(line);
    col->addWidget(new NameBar(share, color));
    return w;
}

} // namespace

ReportNamesBox::ReportNamesBox(AppModel &app, QWidget *parent)
    : QWidget(parent), m(new ReportNamesModel(app)), holder(new ReportRebuilt([this] { return make(); }))
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(holder);
    connect(m.get(), &ReportNamesModel::changed, holder, &ReportRebuilt::refresh);
}

// The holder is a child widget, deleted by the base destructor after the members are gone. Cutting
// the connection first keeps a late changed signal from running make() on a box already being torn
// down.
ReportNamesBox::~ReportNamesBox()
{
    m->disconnect(this);
    m->disconnect(holder);
}

bool ReportNamesBox::drawn() const
{
    // make() relies on this test before it dereferences data().
    return m->data() && m->on();
}

void ReportNamesBox::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m->setShown(true);
}

void ReportNamesBox::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m->setShown(false);
}

QWidget *ReportNamesBox::make()
{
    if (!drawn())
        return nullptr;
    const ReportsStyle &st = reportsStyle();
    const IncomeByName &data = *m->data();
    auto *outer = new QWidget;
    auto *col = new QVBoxLayout(outer);
    // The space below belongs to the built widget, so it goes away together with the box.
    col->setContentsMargins(0, 0, 0, st.namesBelow);
    auto *box = new MGroupBox(QStringLiteral("הכנסות לפי שם"), QStringLiteral("החודש, לפני מע״מ"), Icons::BxChart(),
                           MTint::green().tint, MTint::green().wash);
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(st.namesSide, 0, st.namesSide, 0);
    rows->setSpacing(0);
    const double scale = m->scale();
    for (const IncomeByName::Entry &e : data.names) {
        rows->addWidget(new MRowLine);
        // The size of the income sets the bar, so a negative one still gets a bar: -50 against a
        // scale of 200 gives 0.25. The double serves only this width; the amount shown comes from
        // the Decimal.
        const double share = e.income.abs().toString().toDouble() / scale;
        // The colour follows the name's brandId, not its row, and repeats after four: index 5
        // takes bars[1].
        rows->addWidget(nameRow(e.name, e.income, share, st.bars[m->index(e.brandId) % 4]));
    }
    // Each row brought the line above it, so this one closes the list and parts it from the total.
    rows->addWidget(new MRowLine);
    auto *total = new QWidget;
    auto *line = new QHBoxLayout(total);
    line->setContentsMargins(0, st.namesRowPad, 0, st.namesRowPad);
    line->setSpacing(st.namesTotalGap);
    line->addWidget(Kit::text(QStringLiteral("סה״כ"), st.namesTotal, W::c().sub), 1, Qt::AlignVCenter);
    // The total is taken from the data as it came, not summed from the rows.
    line->addWidget(new AgorotAmount(money(data.total, u"ILS"), st.namesTotalAmount, Type::SEMIBOLD), 0,
                    Qt::AlignVCenter);
    rows->addWidget(total);
    auto *indented = new QHBoxLayout;
    indented->setContentsMargins(0, 0, 0, 0);
    indented->addSpacing(st.namesLineIndent);
    indented->addWidget(new MRowLine, 1);
    rows->addLayout(indented);
    rows->addSpacing(st.namesNoteAbove);
    rows->addWidget(Kit::text(QStringLiteral("דוח מע״מ לכל השמות יחד"), st.namesNote, W::c().sub));
    rows->addSpacing(st.namesNoteBelow);
    box->addContent(list);
    col->addWidget(box);
    return outer;
}
