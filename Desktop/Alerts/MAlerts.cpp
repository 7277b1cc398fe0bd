/*
 * Shows the alerts as a card over a dimmed window and carries out what a clicked row asks for.
 * AlertsModel supplies the rows; its changed signal queues one rebuild, which replaces the row
 * widgets and swaps the list for the empty view when there are none. A click goes through act(),
 * which marks, navigates and then closes through the onClose callback given by the owner. The
 * panel never hides itself: the close mark, Escape and a press outside the card just call onClose.
 */
#include "Desktop/Alerts/MAlerts.h"

#include "Core/data/I18n.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/alerts/AlertsModel.h"
#include "Core/ui/rentals/RentalsStore.h"
#include "Desktop/Alerts/MAlertRow.h"
#include "Desktop/Alerts/MNoticeRow.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Rentals/RentalCard.h"
#include "Desktop/Components/HoverRow.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MFillBox.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MLink.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/TitleTile.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Shared/Icons.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVBoxLayout>

namespace {

struct AlertsStyle
{
    int margin = 12; // around the card
    qreal radius = 16;
    Kit::Shadow nearShadow{W::c().alertShadowNear, 3, {0, 2}};
    Kit::Shadow farShadow{W::c().alertShadowFar, 12, {0, 6}};
    QMargins headPad{22, 18, 22, 14}; // leading, top, trailing, bottom
    Type::Face title = Type::headline.at(Type::BOLD);
    qreal markAllNominal = 14.3; // 12.155 drawn
    int closeLead = 77;          // room before the close mark
    int closeSide = 34;
    qreal closeGlyph = 20;
    int emptyWidth = 352;
    int emptyPad = 34;
    int emptyGap = 14;
    int emptyTextGap = 8;
    qreal tile = 64;
    qreal tileRadius = 18;
    Type::Face emptyTitle = Type::body.at(Type::SEMIBOLD);
    Type::Face emptyText = Type::caption;
    int renewGap = 10;
    int renewPadV = 12;
    int renewPadH = 22;
};
const AlertsStyle ST;

// The header's close mark: the icon on a circle that shows while hovered.
class AlertsClose : public MHandButton
{
public:
    explicit AlertsClose(QWidget *parent) : MHandButton(parent)
    {
        setFixedSize(ST.closeSide, ST.closeSide);
        auto *box = new QHBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        auto *icon = new MIcon(Icons::Close(), ST.closeGlyph, W::c().sub, false, this);
        // Without this the icon would take the press and hover meant for the button around it.
        icon->setAttribute(Qt::WA_TransparentForMouseEvents);
        box->addWidget(icon, 0, Qt::AlignCenter);
        Kit::speak(this, QStringLiteral("סגירה"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!hovered())
            return;
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.setPen(Qt::NoPen);
        p.setBrush(W::c().hover.now());
        p.drawEllipse(QRectF(rect()));
    }
};

// A row and its renewal button beside it.
class AlertsRenewRow : public QWidget
{
public:
    // The padding lies here and not in the row, which is made unpadded, so the hover wash covers
    // the row and the renewal button as one. Adding both to the layout makes this widget their
    // parent.
    AlertsRenewRow(MAlertRow *row, MBtn *renew, QWidget *parent) : QWidget(parent)
    {
        auto *line = new QHBoxLayout(this);
        line->setContentsMargins(ST.renewPadH, ST.renewPadV, ST.renewPadH, ST.renewPadV);
        line->setSpacing(ST.renewGap);
        line->addWidget(row, 1);
        line->addWidget(renew, 0, Qt::AlignVCenter);
        hoverRow(this, 0, W::c().wash);
    }
};

} // namespace

MAlerts::MAlerts(AppModel &model, MRouter &r, std::function<void()> close, QWidget *parent)
    : QWidget(parent), app(model), router(r), onClose(std::move(close)), m(new AlertsModel(model))
{
    // The panel has to be able to take the keyboard focus, or keyPressEvent would never see
    // Escape.
    setFocusPolicy(Qt::StrongFocus);
    cardBox = new MFillBox(W::c().card, ST.radius, this);
    auto *inside = new QVBoxLayout(cardBox);
    inside->setContentsMargins(0, 0, 0, 0);
    inside->setSpacing(0);

    auto *head = new QHBoxLayout();
    head->setContentsMargins(ST.headPad);
    head->setSpacing(0);
    head->addWidget(Kit::text(QStringLiteral("התראות"), ST.title, W::c().ink, {.parent = cardBox}));
    head->addStretch(1);
    auto *mark = new MLink(QStringLiteral("סימון הכול כנקרא"), ST.markAllNominal, cardBox);
    mark->setAction([this] { m->openAll(); });
    markAllBtn = mark;
    head->addWidget(mark, 0, Qt::AlignVCenter);
    head->addSpacing(ST.closeLead);
    auto *closer = new AlertsClose(cardBox);
    closer->setAction([this] { onClose(); });
    closeBtn = closer;
    head->addWidget(closer, 0, Qt::AlignVCenter);
    inside->addLayout(head);

    scroll = new QScrollArea(cardBox);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    column = new QWidget(scroll);
    list = new QVBoxLayout(column);
    list->setContentsMargins(0, 0, 0, 0);
    list->setSpacing(0);
    // This stretch stays the last item for good: it holds a short list at the top, and rebuild()
    // inserts in front of it.
    list->addStretch(1);
    scroll->setWidget(column);
    column->setAutoFillBackground(false); // setWidget turns it on
    inside->addWidget(scroll, 1);

    empty = new QWidget(cardBox);
    auto *emptyCol = new QVBoxLayout(empty);
    emptyCol->setContentsMargins(ST.emptyPad, 0, ST.emptyPad, 0);
    emptyCol->setSpacing(ST.emptyGap);
    emptyCol->addStretch(1);
    emptyCol->addWidget(new TitleTile(Icons::Bell(), W::c().alertEmptyFrom, W::c().alertEmptyTo, ST.tile,
                                      ST.tileRadius, empty),
                        0, Qt::AlignHCenter);
    auto *texts = new QVBoxLayout();
    texts->setSpacing(ST.emptyTextGap);
    auto *none = Kit::text(QStringLiteral("אין התראות חדשות"), ST.emptyTitle, W::c().ink, {.parent = empty});
    none->setAlign(MText::Align::Center);
    texts->addWidget(none);
    auto *what = Kit::text(QStringLiteral("מסמכים שהוכנו בשבילך אוטומטית, מסמכים שלקוחות מילאו, והודעות על החשבון"),
                           ST.emptyText, W::c().muted, {.lines = 0, .parent = empty});
    what->setAlign(MText::Align::Center);
    texts->addWidget(what);
    emptyCol->addLayout(texts);
    emptyCol->addStretch(1);
    empty->setMaximumWidth(ST.emptyWidth);
    inside->addWidget(empty, 1, Qt::AlignHCenter);

    // Connected before appear(), so a change that appear() sets off is not missed. The direct
    // rebuild() in between fills the card with what the model already has, without waiting for the
    // event loop.
    connect(m.get(), &AlertsModel::changed, this, &MAlerts::scheduleRebuild);
    rebuild();
    m->appear();
}

MAlerts::~MAlerts()
{
    // Stops changed from reaching the panel while it is being torn down.
    m->disconnect(this);
}

bool MAlerts::emptyShown() const
{
    // Asks whether the view itself was hidden, not isVisible(), which would be false whenever the
    // panel or its window is not on screen.
    return !empty->isHidden();
}

void MAlerts::scheduleRebuild()
{
    // Rows are rebuilt once the click or signal that moved a source has returned:
    // the row that was clicked may be the one replaced.
    if (rebuildQueued)
        return;
    // Several changes in one turn of the event loop give one rebuild, as later calls return early
    // until the flag is cleared. The timer has the panel as context, so it does not fire once the
    // panel is destroyed.
    rebuildQueued = true;
    QTimer::singleShot(0, this, [this] {
        // Cleared before rebuilding, so a change raised during the rebuild queues another one
        // instead of being lost.
        rebuildQueued = false;
        rebuild();
    });
}

void MAlerts::rebuild()
{
    const QList<AlertRow> made = m->rows();
    for (QWidget *old : std::as_const(rows)) {
        list->removeWidget(old);
        // deleteLater() acts only when control is back in the event loop; hidden now, the old row
        // is not seen or clicked until then.
        old->hide();
        old->deleteLater();
    }
    rows.clear();
    for (const AlertRow &row : made) {
        QWidget *w = rowWidget(row);
        // The index just before the closing stretch: with two rows in place the count is 3, so the
        // next row goes in at 2, and the model's order is kept.
        list->insertWidget(list->count() - 1, w);
        rows.append(w);
    }
    // Exactly one of the two views is shown, so they can share the same place in the layout.
    empty->setVisible(made.isEmpty());
    scroll->setVisible(!made.isEmpty());
}

// Picks one of three forms: a notice, a row with a renewal button, or a plain row. The handlers
// copy the alert, because the list it came from is gone by the time of a click.
QWidget *MAlerts::rowWidget(const AlertRow &row)
{
    if (row.source == AlertRow::Source::notice) {
        MNoticeRow::Actions acts;
        acts.open = [this, row] { m->open(row); };
        acts.button = [this, row] {
            // The notice is opened before its link is followed, so pressing the button also counts
            // as opening it.
            m->open(row);
            m->openNoticeLink(row.buttonUrl);
        };
        acts.close = [this, id = row.noticeId] { m->closeNotice(id); };
        return new MNoticeRow(row, std::move(acts), column);
    }
    if (row.renew != AlertRow::Renew::none) {
        // Not padded, since the row around it brings the padding, and allowed three title lines
        // where a plain row has two.
        auto *button = new MAlertRow(row, 3, false, column);
        button->setAction([this, row] { act(row); });
        auto *renew = new MBtn(QStringLiteral("חידוש"), row.renew == AlertRow::Renew::blue ? MBtnKind::blue : MBtnKind::grey);
        renew->setSmall(true);
        renew->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        renew->setAction([this, row] { act(row, true); });
        return new AlertsRenewRow(button, renew, column);
    }
    auto *plain = new MAlertRow(row, 2, true, column);
    plain->setAction([this, row] { act(row); });
    return plain;
}

// Follows an alert to its screen. The renewal button passes renew as true, which matters only for
// a rental; elsewhere the same path is taken.
void MAlerts::act(const AlertRow &row, bool renew)
{
    if (row.opens)
        m->open(row);
    // The rentals already in the store, or nothing if they have not been loaded; the card has to
    // cope with either.
    const auto rentals = [this]() -> std::optional<QList<Rental>> {
        const auto &page = AppStores::of(app).rentals().rentals();
        return page ? std::optional<QList<Rental>>(page->rentals) : std::nullopt;
    };
    switch (row.go) {
    case AlertRow::Go::settings:
        router.go(MScreen(MScreen::Kind::settings));
        break;
    case AlertRow::Go::received:
        router.go(MScreen(MScreen::Kind::received));
        break;
    case AlertRow::Go::doc:
        router.go(MScreen::doc(row.id));
        break;
    case AlertRow::Go::editor:
        router.go(MScreen::editor(row.id));
        break;
    case AlertRow::Go::cases:
        router.go(MScreen(MScreen::Kind::cases));
        break;
    case AlertRow::Go::lawCase:
        router.go(MScreen::lcase(row.id));
        break;
    case AlertRow::Go::vat:
        router.go(MScreen::reports(QStringLiteral("vat")));
        break;
    case AlertRow::Go::addon:
        router.go(MScreen::addon(row.id));
        break;
    case AlertRow::Go::rental:
        // The renewal is registered with the store before the card is opened, so the request is
        // already waiting when the card comes up.
        if (renew)
            AppStores::of(app).rentals().renewWhenOpened(row.id);
        // A renewal passes no section, while an ordinary click opens the card at the section the
        // alert names.
        mOpenRentalCard(app, router, rentals(), row.id, renew ? QString() : row.section, false);
        break;
    case AlertRow::Go::none:
        // An alert that leads nowhere may still be marked as opened above, but the panel stays up.
        return;
    }
    // The last step, because the owner may destroy the panel in this callback; no member may be
    // used after it.
    onClose();
}

void MAlerts::place()
{
    // Both sizes are held at zero or more: a panel 20 wide would give 20 - 24 = -4, and the card
    // gets 0. The rectangle is worked out from the left and then mirrored for a right-to-left
    // interface.
    const int w = std::min(CARD_WIDTH, std::max(0, width() - 2 * ST.margin));
    const QRect logical(ST.margin, ST.margin, w, std::max(0, height() - 2 * ST.margin));
    cardBox->setGeometry(Kit::mirrored(QRectF(logical), width(), layoutDirection() == Qt::RightToLeft).toRect());
}

void MAlerts::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Painted from the back: the dimming, the wide shadow, the near one. The card is a child
    // widget and so comes on top.
    p.fillRect(rect(), W::c().scrim.now());
    Kit::HighQuality hq(p);
    const QRectF card(cardBox->geometry());
    Kit::paintShadow(p, card, ST.radius, ST.farShadow);
    Kit::paintShadow(p, card, ST.radius, ST.nearShadow);
}

void MAlerts::resizeEvent(QResizeEvent *)
{
    place();
}

void MAlerts::changeEvent(QEvent *event)
{
    // A change of direction moves the card to the other side without any resize, so it has to be
    // placed again here.
    if (event->type() == QEvent::LayoutDirectionChange)
        place();
    QWidget::changeEvent(event);
}

void MAlerts::mousePressEvent(QMouseEvent *event)
{
    // A press beside the card closes the panel, and it is accepted so that it does not go on to a
    // parent. Inside the card the press is handled as usual.
    if (!cardBox->geometry().contains(event->position().toPoint())) {
        event->accept();
        onClose();
        return;
    }
    QWidget::mousePressEvent(event);
}

void MAlerts::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        onClose();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MAlerts::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Takes the focus at each show, so Escape works without a click in the panel first.
    setFocus(Qt::OtherFocusReason);
}
