/*
 * Builds one notice row as a disc, a column of texts and a close mark, and turns mouse input into
 * the three callbacks it was given. The pill and the close mark are buttons with their own
 * actions, while the row handles presses that reach its body. It works on its own copy of the
 * alert, so weight, tint and clickability stay as they were at construction; a changed notice
 * needs a new row.
 */
#include "Desktop/Alerts/MNoticeRow.h"

#include "Desktop/Alerts/MAlertRow.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icons.h"
#include "Core/data/I18n.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// Measures and faces shared by the row and its two buttons.
struct NoticeRowStyle
{
    int padV = 12;
    int padH = 22;
    int gap = 12;
    int lineGap = 6;
    int closeSide = 30;
    qreal closeGlyph = 16;
    int pillPadH = 12;
    int pillPadV = 5;
    Type::Face title = Type::body;
    Type::Face body = Type::footnote;
    Type::Face pill = Type::footnote.at(Type::SEMIBOLD);
};
const NoticeRowStyle NOTICE;

// The notice's own button: its label on a capsule.
class NoticePill : public MHandButton
{
public:
    // The capsule is as large as its label plus the paddings, and the fixed size policy keeps the
    // column from stretching it.
    NoticePill(const QString &label, QWidget *parent) : MHandButton(parent)
    {
        auto *box = new QHBoxLayout(this);
        box->setContentsMargins(NOTICE.pillPadH, NOTICE.pillPadV, NOTICE.pillPadH, NOTICE.pillPadV);
        auto *text = Kit::text(label, NOTICE.pill, W::c().ink, {.verbatim = true, .parent = this});
        // The label covers the button's middle, so it must let the mouse through or it would be
        // the target of presses meant for the button.
        text->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->addWidget(text);
        setAccessibleName(label);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), Kit::CAPSULE), W::c().soft.now());
    }
};

// The close mark: the icon in a circle that takes the click.
class NoticeClose : public MHandButton
{
public:
    explicit NoticeClose(QWidget *parent) : MHandButton(parent)
    {
        setFixedSize(NOTICE.closeSide, NOTICE.closeSide);
        auto *box = new QHBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        auto *icon = new MIcon(Icons::Close(), NOTICE.closeGlyph, W::c().sub, false, this);
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->addWidget(icon, 0, Qt::AlignCenter);
        Kit::tip(this, QStringLiteral("סגירה"));
        Kit::speak(this, QStringLiteral("סגירה"));
    }

protected:
    // The click area is the circle inside the square. With a side of 30 the centre is (15, 15) and
    // the radius 15: the point (15, 0) gives 225 <= 225 and hits, while the corner (0, 0) gives
    // 450 and misses.
    bool hitButton(const QPoint &pos) const override
    {
        const QPointF c = QRectF(rect()).center();
        const qreal dx = pos.x() - c.x();
        const qreal dy = pos.y() - c.y();
        return dx * dx + dy * dy <= (width() / 2.0) * (width() / 2.0);
    }
    // Left empty because the icon child draws the whole mark.
    void paintEvent(QPaintEvent *) override {}
};

} // namespace

MNoticeRow::MNoticeRow(const AlertRow &row, Actions actions, QWidget *parent)
    : QWidget(parent), data(row), acts(std::move(actions))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setCursor(Qt::PointingHandCursor);
    auto *line = new QHBoxLayout(this);
    line->setContentsMargins(NOTICE.padH, NOTICE.padV, NOTICE.padH, NOTICE.padV);
    line->setSpacing(NOTICE.gap);
    line->addWidget(MAlertRow::disc(Icons::Bell(), W::c().accent, this), 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(NOTICE.lineGap);
    title = Kit::text(row.title, NOTICE.title.at(row.unread ? Type::SEMIBOLD : Type::REGULAR), W::c().ink,
                      {.verbatim = true, .parent = this});
    texts->addWidget(title);
    texts->addWidget(Kit::text(row.sub, NOTICE.body, W::c().sub, {.verbatim = true, .lines = 0, .parent = this}));
    // Without a label no pill is made and button() returns null, so callers must test it;
    // closeMark() is set for every row.
    if (!row.button.isEmpty()) {
        btn = new NoticePill(row.button, this);
        // The callback is tested at click time, so an Actions with empty members is allowed and
        // the click then does nothing.
        btn->setAction([this] {
            if (acts.button)
                acts.button();
        });
        texts->addWidget(btn, 0, Qt::AlignLeading);
    }
    // The texts take the spare width; the disc and the close mark keep theirs and stay at the top
    // however tall the text grows.
    line->addLayout(texts, 1);
    closer = new NoticeClose(this);
    closer->setAction([this] {
        if (acts.close)
            acts.close();
    });
    line->addWidget(closer, 0, Qt::AlignTop);
}

QString MNoticeRow::titleShown() const
{
    return title->shown();
}

void MNoticeRow::paintEvent(QPaintEvent *)
{
    // An opened notice paints nothing, so the panel's own ground shows through.
    if (!data.unread)
        return;
    QPainter p(this);
    p.fillRect(rect(), W::c().alertUnread.now());
}

void MNoticeRow::mousePressEvent(QMouseEvent *event)
{
    // Accepting the left press makes this row the one that gets the release, and stops the press
    // from travelling on to the panel behind. Other buttons are left to the parent.
    event->setAccepted(event->button() == Qt::LeftButton);
}

void MNoticeRow::mouseReleaseEvent(QMouseEvent *event)
{
    // Only an unopened notice answers a click on its body.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && data.unread &&
        acts.open)
        acts.open();
    event->accept();
}
