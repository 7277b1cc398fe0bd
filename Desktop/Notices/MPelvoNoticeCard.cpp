/*
 * Shows one notice from its own copy of the record: a head with mark, title and close button, then
 * the body, then the button if there is one. Both buttons only pass the notice's id or address to
 * the notices store; the card neither hides nor deletes itself, so whoever lists the cards must
 * take it away.
 */
#include "Desktop/Notices/MPelvoNoticeCard.h"

#include "Core/data/I18n.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/notices/NoticesStore.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Notices/MCapsuleButton.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icon.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QMargins>
#include <QPainter>
#include <QVBoxLayout>

namespace {

struct NoticeCardStyle
{
    int mark = 28;
    Type::Face letter = Type::label.at(Type::BOLD);
    int closer = 32;
    // Half of the closer's side of 32, which makes the reach the circle that just fits in the
    // square. The two values belong together.
    qreal closerReach = 16; // from its centre: presses further out miss it
    qreal cardRadius = 16;
    qreal closeIcon = 18;
    Color markFill = W::c().tileBlue;
    Color markInk = W::c().white;
    Color closeInk = W::c().sub;
    // Qt reads the four values as left, top, right and bottom; the layout swaps the sides for
    // right to left. The closer's own empty rim adds to the smaller trailing margin.
    QMargins pad{20, 14, 14, 18}; // leading, top, trailing, bottom
    int gap = 10;                 // between the head and the text
    int headGap = 10;             // between the mark and the title
    Type::Face button = Type::small;  // the notice's button
    QSizeF buttonPad{14, 6};          // its padding across and down
};
const NoticeCardStyle NOTICE;

// The product's first letter on its blue circle.
class Mark : public QWidget
{
public:
    explicit Mark(QWidget *parent) : QWidget(parent) { setFixedSize(NOTICE.mark, NOTICE.mark); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.setPen(Qt::NoPen);
        p.setBrush(NOTICE.markFill.now());
        p.drawEllipse(QRectF(rect()));
        p.setPen(NOTICE.markInk.now());
        p.setFont(Kit::font(NOTICE.letter));
        p.drawText(QRectF(rect()), Qt::AlignCenter, QStringLiteral("P"));
    }
};

// The close icon in a 32-point circle.
class Closer : public MHandButton
{
public:
    explicit Closer(QWidget *parent) : MHandButton(parent)
    {
        setFixedSize(NOTICE.closer, NOTICE.closer);
        Kit::tip(this, QStringLiteral("סגירה"));
    }

protected:
    // Narrows the button from its square to a circle. With the centre at 16, 16, a press at 16, 2
    // is 14 away and counts, while one in the corner at 0, 0 is about 22.6 away and misses.
    bool hitButton(const QPoint &pos) const override
    {
        return QLineF(QPointF(pos), QRectF(rect()).center()).length() <= NOTICE.closerReach;
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        // Centres the icon: (32 - 18) / 2 leaves 7 on each side.
        const qreal at = (NOTICE.closer - NOTICE.closeIcon) / 2;
        Icon{Icons::Close(), NOTICE.closeIcon, NOTICE.closeInk.now(), false}.paint(p, QPointF(at, at));
    }
};

} // namespace

MPelvoNoticeCard::MPelvoNoticeCard(AppModel &model, PelvoNotice notice, QWidget *parent)
    : QWidget(parent), app(model), n(std::move(notice))
{
    auto *column = new QVBoxLayout(this);
    // The layout mirrors the leading and trailing sides for right to left by itself.
    column->setContentsMargins(NOTICE.pad);
    column->setSpacing(NOTICE.gap);

    auto *head = new QHBoxLayout;
    head->setSpacing(NOTICE.headGap);
    head->addWidget(new Mark(this));
    auto *title = new MText(QStringLiteral("הודעה מ-Pelvo"), this);
    title->setFont(Type::body.at(Type::BOLD));
    title->setColor(W::c().ink);
    head->addWidget(title);
    head->addStretch(1);
    closer = new Closer(this);
    // The action keeps its own copy of the id and so does not depend on the card's record when it
    // runs.
    const QString id = n.id;
    closer->setAction([this, id] { AppStores::of(app).notices().closePelvoNotice(id); });
    head->addWidget(closer);
    column->addLayout(head);

    auto *body = new MText(n.body, this);
    // The body is the service's own wording, so it must not be looked up as a translation key,
    // unlike the title above.
    body->setVerbatim(true);
    body->setFont(Type::body);
    body->setColor(W::c().ink);
    body->setMaxLines(0);
    column->addWidget(body);

    // A label of spaces counts as none. The link pointer then stays null, so users of linkButton()
    // have to check it.
    if (!n.buttonLabel.trimmed().isEmpty()) {
        const QString url = n.buttonUrl;
        link = new MCapsuleButton(n.buttonLabel, NOTICE.button.px, NOTICE.button.weight, W::c().soft, W::c().ink, NOTICE.buttonPad,
                                  [this, url] { AppStores::of(app).notices().openNoticeLink(url); }, this);
        // The label also comes with the notice and is shown as sent.
        link->setVerbatim(true);
        column->addWidget(link, 0, Qt::AlignLeading);
    }
}

void MPelvoNoticeCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    p.fillPath(Kit::rounded(QRectF(rect()), NOTICE.cardRadius), W::c().card.now());
}
