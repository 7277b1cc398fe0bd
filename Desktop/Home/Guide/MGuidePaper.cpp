/*
 * Turns the guide's answers into ready-made strings and paints them as a small sample document.
 * guidePaperData does all the choosing and money formatting; MGuidePaper knows nothing of the
 * model and only draws what its callback returns at each paint. Text sizes and row steps are
 * multiples of the base unit, while the sheet and its side margins follow the widget's width.
 */
#include "Desktop/Home/Guide/MGuidePaper.h"

#include "Core/Text.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/home/GuideModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Home/Guide/GuideKit.h"
#include "Desktop/Style/Palette.h"

#include <QMarginsF>
#include <QPainter>

namespace {

struct GuidePaperStyle
{
    int width = 300; // the paper's width before its place gives it one
    QMarginsF sheetRoom{6, 4, 6, 10}; // around the sheet, for its shadow
    qreal sheetRadius = 6;
    qreal shadowBlur = 11;
    QPointF shadowDrop{0, 6};
    qreal barRadius = 3;   // a placeholder's bar
};
const GuidePaperStyle GUIDE_PAPER;

} // namespace

// Fills in fallbacks only for the business name. An empty client or line is passed on as empty,
// because the painter shows a placeholder bar for it.
GuidePaperData guidePaperData(const GuideModel &m, bool numLater, const QString &businessName)
{
    GuidePaperData d;
    const GuideState &s = m.st();
    d.business = isBlank(businessName) ? QStringLiteral("העסק שלכם") : businessName;
    d.title = m.typeName(m.type());
    // Order of choice for the number: none when it is put off, then the one typed, then the text
    // of first(). If none applies it stays empty and the title stands alone.
    if (numLater)
        d.number = QString();
    else if (!isBlank(s.num))
        d.number = s.num.trimmed();
    else if (m.first())
        d.number = m.first()->text;
    d.client = s.name.trimmed();
    d.line = s.desc.trimmed();
    const Decimal net = m.net();
    const Decimal vat = m.vat();
    // This only decides whether the VAT row is drawn; the total below is net plus vat() in either
    // case.
    d.vatShown = m.vatBiz() && m.type() != u"receipt";
    d.amount = money(net, u"ILS");
    d.vat = money(vat, u"ILS");
    d.total = money(net + vat, u"ILS");
    return d;
}

MGuidePaper::MGuidePaper(std::function<GuidePaperData()> data, qreal base, QWidget *parent)
    : QWidget(parent), data(std::move(data)), base(base)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

QSize MGuidePaper::sizeHint() const
{
    return QSize(GUIDE_PAPER.width, heightForWidth(GUIDE_PAPER.width));
}

int MGuidePaper::heightForWidth(int width) const
{
    // Height is 1.25 times the width: 300 gives 375, and 250 gives 312.5, rounded to 313.
    return qRound(width * 1.25);
}

void MGuidePaper::paintEvent(QPaintEvent *)
{
    // Without a callback an empty document is drawn, placeholders included.
    const GuidePaperData d = data ? data() : GuidePaperData{};
    const GuideColors &c = MGD();
    QPainter p(this);
    Kit::HighQuality hq(p);
    const GuidePaperStyle &st = GUIDE_PAPER;
    const QRectF sheet = QRectF(rect()).marginsRemoved(st.sheetRoom);
    Kit::paintShadow(p, sheet, st.sheetRadius, Kit::Shadow{W::c().shadowLift, st.shadowBlur, st.shadowDrop});
    p.fillPath(Kit::rounded(sheet, st.sheetRadius), c.paper.now());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    // The painter mirrors a horizontal alignment in a right-to-left widget.
    const Qt::Alignment lead = Qt::AlignLeft | Qt::AlignVCenter;
    const Qt::Alignment trail = Qt::AlignRight | Qt::AlignVCenter;
    // Both insets come from the width, which keeps the top margin equal to the sides. A widget 300
    // wide has a sheet of 288 and so an inset of about 23.
    const QRectF in = sheet.adjusted(sheet.width() * 0.08, sheet.width() * 0.08, -sheet.width() * 0.08, 0);
    const qreal u = base;
    qreal y = in.top();
    // Both helpers draw at the current y and never move it. The caller advances y, which is how a
    // leading and a trailing text can share one row.
    const auto text = [&](const QString &t, qreal px, qreal weight, const Color &ink, Qt::Alignment align, qreal h) {
        p.setFont(Kit::font(px, weight));
        p.setPen(ink.now());
        p.drawText(QRectF(in.left(), y, in.width(), h), align, Kit::elide(t, Kit::font(px, weight), in.width()));
    };
    const auto placeholder = [&](qreal w, qreal h) {
        // The bar takes the middle half of the row's height. It is mirrored within the inner width
        // first and shifted to in.left() afterwards: 80 wide in 200, it starts at 120 in
        // right-to-left.
        const QRectF bar = Kit::mirrored(QRectF(0, y + h * 0.25, w, h * 0.5), in.width(), rtl).translated(in.left(), 0);
        p.fillPath(Kit::rounded(bar, st.barRadius), c.paperGl.now());
    };
    text(d.business, u * 1.1, 700, c.paperInk, lead, u * 1.8);
    y += u * 2.4;
    p.fillRect(QRectF(in.left(), y, in.width(), 1), c.paperRule.now());
    y += u;
    text(I18n::t(d.title) + (d.number.isEmpty() ? QString() : QStringLiteral(" ") + d.number), u * 1.3, 700, c.paperInk,
         lead, u * 2);
    y += u * 2.4;
    text(I18n::t(QStringLiteral("לכבוד")), u * 0.8, 400, c.paperInk2, lead, u * 1.2);
    y += u * 1.3;
    // The bar and the text take the same height and the step after them is shared, so typing the
    // first letter does not move the rows below.
    if (d.client.isEmpty())
        placeholder(in.width() * 0.4, u * 1.4);
    else
        text(d.client, u, 600, c.paperInk, lead, u * 1.4);
    y += u * 2.4;
    p.fillRect(QRectF(in.left(), y, in.width(), 1), c.paperRule.now());
    y += u * 0.6;
    if (d.line.isEmpty())
        placeholder(in.width() * 0.5, u * 1.4);
    else
        text(d.line, u * 0.95, 400, c.paperInk, lead, u * 1.4);
    text(d.amount, u * 0.95, 400, c.paperInk, trail, u * 1.4);
    y += u * 1.8;
    p.fillRect(QRectF(in.left(), y, in.width(), 1), c.paperRule.now());
    y += u * 0.8;
    // Without the VAT row the total moves up by 1.5 units, 16.5 pixels at a base of 11.
    if (d.vatShown) {
        text(I18n::t(QStringLiteral("מע״מ")), u * 0.85, 400, c.paperInk2, lead, u * 1.3);
        text(d.vat, u * 0.85, 400, c.paperInk2, trail, u * 1.3);
        y += u * 1.5;
    }
    text(I18n::t(QStringLiteral("סה״כ לתשלום")), u, 700, c.paperInk, lead, u * 1.5);
    text(d.total, u, 700, c.paperInk, trail, u * 1.5);
}
