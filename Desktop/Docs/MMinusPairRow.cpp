/*
 * Paints a card's title, detail line and chevron directly, with no child labels. compose makes the
 * title's pieces and the reason, at construction and after a change of language, and painting
 * reads them as they stand. Height and painting both rest on the fonts and paddings of PairStyle,
 * so a change to the drawing must be made in the measuring too. Positions are worked out from the
 * left and mirrored last for a right-to-left layout.
 */
#include "Desktop/Docs/MMinusPairRow.h"

#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Style/Palette.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <QtMath>

namespace {
struct PairStyle
{
    qreal title = Type::body.px;
    qreal titleWeight = Type::BOLD;
    qreal detail = 11.475;
    qreal gap = 10, lines = 4;
    qreal padTop = 13, padSide = 15;
    qreal chevron = 18;
    qreal radius = 14;
    int width = 360; // before its column gives it its width
};
const PairStyle PAIR;

const QString PAIR_CANCELS = QStringLiteral("מבטלת את {0}");
const QString PAIR_CANCELLED_BY = QStringLiteral("בוטלה ב{0}");
const QString PAIR_SINCE = QStringLiteral("מיום {0}");
} // namespace

MMinusPairRow::MMinusPairRow(Doc d, MinusRef o, std::function<void(QString)> onOpen, QWidget *parent)
    : MHandButton(parent), doc(std::move(d)), other(std::move(o))
{
    // Read from the member, as `o` has been moved from by now. The action holds its own copy.
    const QString id = other.id;
    setAction([onOpen, id] {
        if (onOpen)
            onOpen(id);
    });
    QSizePolicy sp(QSizePolicy::Expanding, QSizePolicy::Fixed);
    sp.setHeightForWidth(true);
    setSizePolicy(sp);
    compose();
}

// The comparison is strict: a receipt of -250 is a minus receipt, one of exactly 0 is not, nor is
// a negative total on another type.
bool MMinusPairRow::isMinus(const Doc &doc)
{
    return doc.type == u"receipt" && doc.paidTotal.signum() < 0;
}

void MMinusPairRow::compose()
{
    const bool minus = isMinus(doc);
    // The two sides of the pair keep their reason in different fields. Trimming makes a reason of
    // blanks count as none, so detail adds no separator for it.
    reason = (minus ? doc.rare().creditReason : doc.rare().voidReason.value_or(QString())).trimmed();
    otherName = other.typeName.isEmpty() ? I18n::t(QStringLiteral("קבלה")) : I18n::t(other.typeName);
    if (!other.number.isEmpty())
        otherName += u" | " + other.number;
    // The translated pattern is cut at its placeholders: the name goes in the first.
    const QStringList parts = I18n::t(minus ? PAIR_CANCELS : PAIR_CANCELLED_BY).split(QStringLiteral("{0}"));
    // value gives an empty string for a missing part. "מבטלת את {0}" leaves nothing after the
    // name, and a translation without a placeholder shows whole, with the name following it.
    before = parts.value(0);
    after = parts.value(1);
    setAccessibleName(before + otherName + after);
    updateGeometry();
    update();
}

QString MMinusPairRow::detail() const
{
    QString line = I18n::t(PAIR_SINCE).replace(QStringLiteral("{0}"), heDate(other.date));
    if (!reason.isEmpty())
        line += u" · " + reason;
    return line;
}

// The height is 0 on purpose: callers use only the left, top and width. At a width of 360 the text
// gets 360 - 30 - 10 - 18 = 302; a very narrow card gets 0, never less.
QRectF MMinusPairRow::textBox(qreal width) const
{
    return QRectF(PAIR.padSide, PAIR.padTop, qMax<qreal>(0, width - 2 * PAIR.padSide - PAIR.gap - PAIR.chevron), 0);
}

// The width does not matter, since both texts are one elided line. With line heights of 17.4 and
// 14.2 the sum is 26 + 17.4 + 4 + 14.2 = 61.6, rounded up to 62.
int MMinusPairRow::heightForWidth(int) const
{
    const qreal title = QFontMetricsF(Kit::font(PAIR.title, PAIR.titleWeight)).height();
    const qreal line = QFontMetricsF(Kit::font(PAIR.detail, Type::REGULAR)).height();
    return qCeil(2 * PAIR.padTop + title + PAIR.lines + line);
}

QSize MMinusPairRow::sizeHint() const
{
    return QSize(PAIR.width, heightForWidth(PAIR.width));
}

QSize MMinusPairRow::minimumSizeHint() const
{
    // Paddings, gap and chevron alone, 58 wide: the texts may shrink to nothing.
    return QSize(qRound(2 * PAIR.padSide + PAIR.chevron + PAIR.gap), heightForWidth(PAIR.width));
}

void MMinusPairRow::changeEvent(QEvent *event)
{
    MHandButton::changeEvent(event);
    if (event->type() == QEvent::LanguageChange)
        compose();
}

void MMinusPairRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), PAIR.radius), QColor(W::c().card));
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF room = textBox(width());

    // The title: its own pieces in primary text, the name in accent, in reading order.
    const QFont titleFont = Kit::font(PAIR.title, PAIR.titleWeight);
    const QFontMetricsF tm(titleFont);
    const QList<std::pair<QString, QColor>> pieces{{before, W::c().ink}, {otherName, W::c().accent}, {after, W::c().ink}};
    // The distance from the reading start, not a screen position. On a right-to-left card 360
    // wide, a first piece of 60 covers 285 to 345, and a second of 100 covers 185 to 285.
    qreal x = 0;
    p.setFont(titleFont);
    for (const auto &[text, color] : pieces) {
        if (text.isEmpty())
            continue;
        const qreal left = room.width() - x;
        if (left <= 0)
            break;
        // The extra half point keeps a text that just fits from being elided by rounding; the
        // width is then capped so that the next piece starts inside the room. Once the room is
        // used up, later pieces are not drawn.
        const QString shown = Kit::elide(text, titleFont, left + 0.5);
        const qreal w = qMin(tm.horizontalAdvance(shown), left);
        const QRectF box = Kit::mirrored(QRectF(room.left() + x, room.top(), w, tm.height()), width(), rtl);
        p.setPen(color);
        p.drawText(box, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft), shown);
        x += w;
    }

    const QFont detailFont = Kit::font(PAIR.detail, Type::REGULAR);
    const qreal lineTop = room.top() + tm.height() + PAIR.lines;
    const QRectF detailBox = Kit::mirrored(QRectF(room.left(), lineTop, room.width(), QFontMetricsF(detailFont).height()),
                                           width(), rtl);
    p.setFont(detailFont);
    p.setPen(W::c().muted.now());
    p.drawText(detailBox, Qt::AlignVCenter | (rtl ? Qt::AlignRight : Qt::AlignLeft),
               Kit::elide(detail(), detailFont, room.width() + 0.5));

    // Centred in the full height and placed at the trailing end, which mirroring turns into the
    // left side in a right-to-left layout.
    const QRectF chevron = Kit::mirrored(QRectF(width() - PAIR.padSide - PAIR.chevron, (height() - PAIR.chevron) / 2,
                                                PAIR.chevron, PAIR.chevron),
                                         width(), rtl);
    Kit::paintIcon(p, Icons::ChevronForward(), chevron, W::c().muted, false);
}
