/*
 * Builds one alert as a clickable button from an AlertRow, which it copies, so the row outlives
 * the list it came from. The constructor fixes the texts, icon and weight once; a changed alert
 * needs a new widget. Painting adds the unread tint beneath the children, and the static helpers
 * map tones and icons to the palette and the icon set.
 */
#include "Desktop/Alerts/MAlertRow.h"

#include "Desktop/Components/HoverRow.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

struct AlertLineStyle
{
    int padV = 12;
    int padH = 22;
    int gap = 12;     // icon disc to texts
    int lineGap = 3;  // title to sub-line
    int disc = 36;
    qreal glyph = 18;
    Type::Face title = Type::body;
    Type::Face sub = Type::footnote;
};
const AlertLineStyle ROW;

// The icon centred on a filled circle.
class AlertDisc : public QWidget
{
public:
    // The icon is a child centred by the layout, and the circle is painted by the disc itself, so
    // the circle always lies under the icon.
    AlertDisc(const IconDef &icon, const Color &tone, QWidget *parent) : QWidget(parent)
    {
        setFixedSize(ROW.disc, ROW.disc);
        auto *box = new QHBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        box->addWidget(new MIcon(icon, ROW.glyph, tone, false, this), 0, Qt::AlignCenter);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.setPen(Qt::NoPen);
        p.setBrush(W::c().soft.now());
        p.drawEllipse(QRectF(rect()));
    }
};

// A row's text in the interface's reading order: a Hebrew name at the start of an
// English line must not turn the whole line right to left.
QString readingOrder(const QString &text)
{
    // The first character with a strong direction decides how a line is laid out. An invisible
    // right-to-left mark (200F) or left-to-right mark (200E) put in front makes that the
    // interface's direction, whatever the name begins with.
    return (Kit::rtlLang() ? QChar(0x200F) : QChar(0x200E)) + text;
}

} // namespace

MAlertRow::MAlertRow(const AlertRow &row, int titleLines, bool withPadding, QWidget *parent)
    : MHandButton(parent), data(row), padded(withPadding)
{
    // The plain title, without the direction mark that the painted text gets.
    setAccessibleName(row.title);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *line = new QHBoxLayout(this);
    const int v = padded ? ROW.padV : 0;
    const int h = padded ? ROW.padH : 0;
    line->setContentsMargins(h, v, h, v);
    line->setSpacing(ROW.gap);
    line->addWidget(disc(iconOf(row.icon), toneColor(row.tone), this), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(ROW.lineGap);
    title = Kit::text(readingOrder(row.title), ROW.title.at(row.unread ? Type::SEMIBOLD : Type::REGULAR), W::c().ink,
                      {.verbatim = true, .lines = titleLines, .parent = this});
    texts->addWidget(title);
    if (!row.sub.isEmpty()) {
        sub = Kit::text(readingOrder(row.sub), ROW.sub, W::c().sub, {.verbatim = true, .lines = 0, .parent = this});
        texts->addWidget(sub);
    }
    line->addLayout(texts, 1);
    // Labels and icon let the mouse through, so a press or hover anywhere reaches the button. This
    // has to come after the children are made, and the search goes down to the icon inside the
    // disc.
    for (QWidget *child : findChildren<QWidget *>())
        child->setAttribute(Qt::WA_TransparentForMouseEvents);
    // An unpadded row sits inside a wider one that draws its own hover, so a second wash here
    // would double it.
    if (padded)
        wash = hoverRow(this, 0, W::c().wash);
}

QString MAlertRow::titleShown() const
{
    // Drops the one direction mark that readingOrder() put in front; the two must change together.
    return title->shown().mid(1);
}

QString MAlertRow::subShown() const
{
    return sub ? sub->shown().mid(1) : QString();
}

qreal MAlertRow::titleWeight() const
{
    return title->textFont().weight();
}

void MAlertRow::paintEvent(QPaintEvent *)
{
    // Only an unread, padded row is tinted; otherwise there is nothing to paint here.
    if (!data.unread || !padded)
        return;
    QPainter p(this);
    p.fillRect(rect(), W::c().alertUnread.now());
}

// Accent shares the return after the switch, which also serves a value outside the enum. There is
// no default label, so a compiler can warn when a tone is added and not handled.
const Color &MAlertRow::toneColor(AlertRow::Tone tone)
{
    switch (tone) {
    case AlertRow::Tone::positive:
        return W::c().ok;
    case AlertRow::Tone::warning:
        return W::c().warn;
    case AlertRow::Tone::danger:
        return W::c().danger;
    case AlertRow::Tone::accent:
        break;
    }
    return W::c().accent;
}

const IconDef &MAlertRow::iconOf(AlertRow::Icon icon)
{
    // The bell is the fallback here, in the same way.
    switch (icon) {
    case AlertRow::Icon::lock:
        return Icons::Lock();
    case AlertRow::Icon::share:
        return Icons::Share();
    case AlertRow::Icon::opened:
        return Icons::Opened();
    case AlertRow::Icon::quoteNo:
        return Icons::QuoteNo();
    case AlertRow::Icon::quoteYes:
        return Icons::QuoteYes();
    case AlertRow::Icon::mailBack:
        return Icons::MailBack();
    case AlertRow::Icon::clock:
        return Icons::Clock();
    case AlertRow::Icon::suggestDoc:
        return Icons::SuggestDoc();
    case AlertRow::Icon::bell:
        break;
    }
    return Icons::Bell();
}

QWidget *MAlertRow::disc(const IconDef &icon, const Color &tone, QWidget *parent)
{
    return new AlertDisc(icon, tone, parent);
}
