/*
 * Builds two overlays once, the support request and the forced-update screen, and then just shows
 * or hides them. The support and notices stores signal a change, and one function reads both
 * again, fills in the texts, picks which overlay shows and takes the keyboard. The forced update
 * wins over a request. Answers go back to the support store by mouse or by key, and the layer does
 * not close itself on an answer: it waits for the store's signal.
 */
#include "Desktop/Notices/MNoticeLayer.h"

#include "Core/ui/AppStores.h"
#include "Core/ui/notices/NoticesStore.h"
#include "Core/ui/support/SupportStore.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Notices/CustomerVersion.h"
#include "Desktop/Notices/MCapsuleButton.h"
#include "Desktop/Notices/UpdateNow.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icon.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

struct CustomerLayerStyle
{
    qreal cardInset = 14; // room for the card's shadow
    qreal cardRadius = 16;
    Kit::Shadow cardShadow{W::c().shadowLayer, 12, QPointF(0, 6)};
    int badge = 72;
    qreal badgeIcon = 36;
    Color badgeFill = W::c().blue;
    Color badgeInk = W::c().white;
    int dialogPad = 24; // inside the request card, past its shadow's room
    int dialogGap = 14; // between the request's title, text and buttons
    int buttonGap = 10;
    int blockGap = 14;  // between the update screen's parts
    // The 28 is twice the card's inset of 14, so the painted card is 440 wide. A change to the
    // inset needs the same change here.
    int dialogWidth = 440 + 28; // the request card and its shadow's room on each side
    Type::Face dialogTitle{16.83, Type::BOLD};
    Type::Face text = Type::body;
    Type::Face button = Type::label.at(Type::SEMIBOLD);
    Type::Face blockTitle{18.7, Type::BOLD};
    int whyWidth = 380; // the update screen's reason, in lines under its title
    Type::Face version = Type::footnote;
    QSizeF refusePad{18, 9}; // the buttons' padding across and down
    QSizeF allowPad{22, 9};
    QSizeF updatePad{0, 11}; // the update button spans its block
};
const CustomerLayerStyle CUSTOMER;

// Begins with a space because the name of the person asking is put directly in front of it.
const QString ASK_TAIL = QStringLiteral(
    " מהתמיכה של Pelvo רוצה לראות את החשבון שלך כדי לעזור לך. רק לראות, בלי לשנות ובלי לשלוח, למשך 30 דקות.");

// The request dialog's card: 440 wide, radius 16, a soft shadow.
class Card : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // The widget is larger than the card it shows: the shape is drawn in by the inset on each
    // side, and the shadow falls in that margin. Drawn to the widget's edge, the shadow would be
    // clipped.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        const qreal in = CUSTOMER.cardInset;
        const QRectF shape = QRectF(rect()).adjusted(in, in, -in, -in);
        Kit::paintShadow(p, shape, CUSTOMER.cardRadius, CUSTOMER.cardShadow);
        p.fillPath(Kit::rounded(shape, CUSTOMER.cardRadius), W::c().card.now());
    }
};

// The forced-update screen: the page background over everything.
class Block : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), W::c().bg.now());
    }
    // An empty handler leaves the press accepted, so it ends here; the default one would pass it
    // on to the parent.
    void mousePressEvent(QMouseEvent *) override {}
};

// The blue circle with the download icon.
class Badge : public QWidget
{
public:
    explicit Badge(QWidget *parent) : QWidget(parent) { setFixedSize(CUSTOMER.badge, CUSTOMER.badge); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.setPen(Qt::NoPen);
        p.setBrush(CUSTOMER.badgeFill.now());
        p.drawEllipse(QRectF(rect()));
        // Centres the icon in the circle: (72 - 36) / 2 puts it 18 from the left and from the top.
        const qreal at = (CUSTOMER.badge - CUSTOMER.badgeIcon) / 2;
        Icon{Icons::Download(), CUSTOMER.badgeIcon, CUSTOMER.badgeInk.now(), false}.paint(p, QPointF(at, at));
    }
};

} // namespace

// Creates every widget before connecting to the stores, since the function behind the signals uses
// the dialog, the block and both changing texts without checking them.
MNoticeLayer::MNoticeLayer(AppModel &model, QWidget *parent) : QWidget(parent), app(model)
{
    // Lets the layer hold the keyboard focus, which the Enter and Escape handling depends on.
    setFocusPolicy(Qt::StrongFocus);
    Kit::coverParent(this);

    // The request dialog (card with 14 points of room for its shadow).
    dialog = new Card(this);
    dialog->setFixedWidth(CUSTOMER.dialogWidth);
    auto *box = new QVBoxLayout(dialog);
    // The layout's margins count from the widget's edge, not from the painted card's: 14 for the
    // shadow and 24 inside the card make 38.
    const int pad = qRound(CUSTOMER.cardInset) + CUSTOMER.dialogPad;
    box->setContentsMargins(pad, pad, pad, pad);
    box->setSpacing(CUSTOMER.dialogGap);
    box->addWidget(Kit::text(QStringLiteral("לאפשר לתמיכה לצפות?"), CUSTOMER.dialogTitle, W::c().ink, {.parent = dialog}));
    message = Kit::text(QString(), CUSTOMER.text, W::c().sub, {.parent = dialog});
    message->setMaxLines(0);
    box->addWidget(message);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(CUSTOMER.buttonGap);
    buttons->addStretch(1);
    refuse = new MCapsuleButton(QStringLiteral("לא עכשיו"), CUSTOMER.button.px, CUSTOMER.button.weight, W::c().soft, W::c().ink, CUSTOMER.refusePad,
                                [this] { answer(false); }, dialog);
    allow = new MCapsuleButton(QStringLiteral("אישור"), CUSTOMER.button.px, CUSTOMER.button.weight, W::c().blue, W::c().white,
                               CUSTOMER.allowPad, [this] { answer(true); }, dialog);
    buttons->addWidget(refuse);
    buttons->addWidget(allow);
    box->addLayout(buttons);

    // The forced-update screen.
    block = new Block(this);
    auto *column = new QVBoxLayout(block);
    column->setSpacing(CUSTOMER.blockGap);
    column->addStretch(1);
    column->addWidget(new Badge(block), 0, Qt::AlignHCenter);
    column->addWidget(Kit::text(QStringLiteral("צריך לעדכן את Pelvo"), CUSTOMER.blockTitle, W::c().ink, {.parent = block}), 0,
                      Qt::AlignHCenter);
    auto *why = Kit::text(QStringLiteral("הגרסה הזו כבר לא נתמכת. העדכון לוקח דקה, וכל המסמכים שלך מחכים בדיוק איפה שהשארת."), CUSTOMER.text, W::c().sub, {.parent = block});
    why->setMaxLines(0);
    why->setAlign(MText::Align::Center);
    why->setFixedWidth(CUSTOMER.whyWidth);
    column->addWidget(why, 0, Qt::AlignHCenter);
    update = new MCapsuleButton(QStringLiteral("עדכון"), CUSTOMER.button.px, CUSTOMER.button.weight, W::c().blue, W::c().white, CUSTOMER.updatePad,
                                [] { updateNow(); }, block);
    update->setWidth(220);
    column->addWidget(update, 0, Qt::AlignHCenter);
    version = Kit::text(QString(), CUSTOMER.version, W::c().muted, {.parent = block});
    version->setAlign(MText::Align::Center);
    column->addWidget(version, 0, Qt::AlignHCenter);
    column->addStretch(1);

    connect(&AppStores::of(app).support(), &SupportStore::supportAskChanged, this, &MNoticeLayer::follow);
    connect(&AppStores::of(app).notices(), &NoticesStore::minVersionChanged, this, &MNoticeLayer::follow);
    // The signals tell only of later changes, so a request or a minimum version that is already
    // known is taken up here.
    follow();
}

// Visibility is asked relative to the parent, so the answer holds even while the window itself is
// not on the screen.
bool MNoticeLayer::askShown() const
{
    return dialog->isVisibleTo(this) && isVisibleTo(parentWidget());
}

bool MNoticeLayer::blockShown() const
{
    return block->isVisibleTo(this) && isVisibleTo(parentWidget());
}

// Brings both overlays in line with the stores. It can run at any time and any number of times, as
// it starts from the stores' present state and not from what was shown before.
void MNoticeLayer::follow()
{
    const bool blocked = CustomerVersion::blocked(app);
    // A request that arrives during a forced update is held back, not refused: it stays in the
    // store and shows if the block is lifted while it is still there.
    const bool asking = AppStores::of(app).support().supportAsk().has_value() && !blocked;
    if (asking) {
        // A name that is empty or only spaces would leave the sentence without a subject, so the
        // general word for the support team stands in.
        const QString by = AppStores::of(app).support().supportAsk()->by.trimmed().isEmpty() ? QStringLiteral("התמיכה") : AppStores::of(app).support().supportAsk()->by;
        message->setText(by + ASK_TAIL);
    }
    if (blocked) {
        const QString min = AppStores::of(app).notices().minVersion() ? AppStores::of(app).notices().minVersion()->min : QString();
        version->setText(QStringLiteral("הגרסה שלך ") + CustomerVersion::build() + QStringLiteral(" · נדרשת ") + min);
    }
    dialog->setVisible(asking);
    block->setVisible(blocked);
    setVisible(asking || blocked);
    if (asking || blocked) {
        raise();
        // Takes the keyboard from the view underneath, so that typing does not go on behind the
        // overlay.
        setFocus();
    }
    // A new message can change the dialog's height while the layer keeps its size, in which case
    // Qt sends no resize. The handler never reads its event, so null is fine here.
    resizeEvent(nullptr);
    // The class name is needed: the member called update, a button, hides the repaint function of
    // that name.
    QWidget::update();
}

// Reads the request at the moment of the answer, so the reply carries the id of the one now in the
// store. If it has been withdrawn meanwhile, nothing is sent.
void MNoticeLayer::answer(bool yes)
{
    if (const auto &ask = AppStores::of(app).support().supportAsk())
        AppStores::of(app).support().answerSupportView(ask->id, yes);
}


// Places both children by hand, as the layer has no layout of its own. The dialog keeps its fixed
// width and takes the height its wrapped text needs at that width, or its size hint when no such
// height is given. In a layer of 1000 by 700, a dialog of 468 by 200 lands at 266, 250.
void MNoticeLayer::resizeEvent(QResizeEvent *)
{
    block->setGeometry(rect());
    const QSize want(dialog->width(), dialog->heightForWidth(dialog->width()) > 0
                                          ? dialog->heightForWidth(dialog->width())
                                          : dialog->sizeHint().height());
    dialog->resize(want);
    dialog->move((width() - want.width()) / 2, (height() - want.height()) / 2);
}

void MNoticeLayer::paintEvent(QPaintEvent *)
{
    // The scrim behind the request dialog; the block screen paints itself.
    if (dialog->isVisibleTo(this)) {
        QPainter p(this);
        p.fillRect(rect(), W::c().scrim.now());
    }
}

void MNoticeLayer::mousePressEvent(QMouseEvent *)
{
    // A click on the scrim does nothing, and nothing below it is reached.
}

// While an overlay shows, each key that arrives here ends here, also those with no meaning, so the
// view below does not get them. The block is tested first and has no Escape, as it cannot be
// dismissed; in the request Enter allows and Escape refuses.
void MNoticeLayer::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (block->isVisibleTo(this)) {
        if (enter)
            updateNow();
        return;
    }
    if (dialog->isVisibleTo(this)) {
        if (enter)
            answer(true);
        else if (event->key() == Qt::Key_Escape)
            answer(false);
        return;
    }
    QWidget::keyPressEvent(event);
}
