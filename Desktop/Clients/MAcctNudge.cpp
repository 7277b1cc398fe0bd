/*
 * Shows a floating card on the editor page that offers to store the bank account typed in a
 * payment on the client's card. The model's bank offer drives it: refresh() picks between nothing,
 * the offer and the confirmation, and place() then puts the card and its shadow in the page's
 * corner. save() sends the account through ClientsStore, and its answer leads either to the
 * failure text or to a timed confirmation. Saves and confirmations may outlast the card, so they
 * share ownership of the model and reach the card through a guarded pointer.
 */
#include "Desktop/Clients/MAcctNudge.h"

#include "Core/Clock.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppStores.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/KitSizes.h"
#include "Core/ui/clients/ClientsStore.h"
#include "Core/ui/clients/ClientFormValues.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/TypeScale.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icons.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <chrono>
#include <cmath>

namespace {

struct NudgeStyle
{
    int cardWidth = 460;
    qreal radius = 12;
    qreal shadowBlur = 17;
    qreal shadowDrop = 12;
    int shadowAlpha = 51; // 20 %
    int padSide = 18;      // room for the shadow around the card
    int padTop = 6;
    int padBottom = 30;
    int fromTrailing = 72;
    int fromBottom = 98;
    int badgeWidth = 64;
    Type::Face bang{22.1, Type::BOLD};
    qreal check = 28;
    int textTop = 14;
    int textLeading = 18;
    int textBottom = 16;
    int textTrailing = 18;
    int titleClear = 26;
    int titleGap = 4;
    Type::Face title = Type::body.at(Type::HEAVY);
    Type::Face text = Type::small.at(Type::REGULAR);
    int gridTop = 10;
    int gridColGap = 12;
    int gridRowGap = 3;
    Type::Face cell = Type::small.at(Type::REGULAR);
    qreal newSize = 14; // drawn at 11.9
    int buttonTop = 12;
    int closeTop = 12;
    int closeTrailing = 14;
    int closePadH = 4;
    int closePadV = 2;
    Type::Face close = Type::small.at(Type::REGULAR);
    std::chrono::milliseconds confirmFor{3200};
};
// A compile-time constant, so a member added to the style needs a type and a default that can be
// built at compile time.
constexpr NudgeStyle NUDGE;

// The badge column: "!" on the warning colour for an offer, a check on green for
// the confirmation; clipped to the card's rounded shape.
class Badge : public QWidget
{
public:
    explicit Badge(QWidget *parent) : QWidget(parent)
    {
        setFixedWidth(NUDGE.badgeWidth);
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setDone(bool on)
    {
        done = on;
        update();
    }
    // Set by place(), which also asks for the repaint; until then it is an empty rectangle.
    QRectF card; // the card in the parent's coordinates

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        // The card's rectangle is moved into the badge's own coordinates. Right to left, the badge
        // stands at x = 396 (460 - 64), so the clip starts at -396 and ends with the badge. Only
        // the card's outer corners are rounded this way; the edge towards the text stays straight.
        p.setClipPath(Kit::rounded(card.translated(-pos()), NUDGE.radius));
        p.fillRect(rect(), (done ? W::c().ok : W::c().warn).now());
        if (done) {
            // Centred by hand: with a width of 64 and an icon of 28, it starts 18 from the side.
            const QRectF box((width() - NUDGE.check) / 2, (height() - NUDGE.check) / 2, NUDGE.check, NUDGE.check);
            Kit::paintIcon(p, Icons::Check(), box, W::c().white, false);
            return;
        }
        p.setFont(Kit::font(NUDGE.bang));
        p.setPen(W::c().white);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("!"));
    }

private:
    bool done = false;
};

// The card's shadow, a layer under the card that draws it and takes no clicks.
class NudgeShade : public QWidget
{
public:
    explicit NudgeShade(QWidget *parent) : QWidget(parent)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        // Takes off the same margins that place() adds around the card, so the shadow is drawn for
        // the card's exact outline. The two must change together.
        const QRectF card = QRectF(rect()).adjusted(NUDGE.padSide, NUDGE.padTop, -NUDGE.padSide, -NUDGE.padBottom);
        Kit::paintShadow(p, card, NUDGE.radius,
                         Kit::Shadow{W::c().shade.faded(NUDGE.shadowAlpha / 255.0), NUDGE.shadowBlur,
                                     QPointF(0, NUDGE.shadowDrop)});
    }
};

// The close control: "✕" in the muted colour.
class CloseButton : public MHandButton
{
public:
    explicit CloseButton(QWidget *parent) : MHandButton(parent)
    {
        Kit::tip(this, QStringLiteral("סגירה"));
        Kit::speak(this, QStringLiteral("סגירה"));
        const QFontMetricsF m(Kit::font(NUDGE.close));
        // Rounded up before the padding is added, so that a fractional glyph width is not cut.
        setFixedSize(int(std::ceil(m.horizontalAdvance(QStringLiteral("✕")))) + 2 * NUDGE.closePadH,
                     int(std::ceil(m.height())) + 2 * NUDGE.closePadV);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(Kit::font(NUDGE.close));
        p.setPen(W::c().muted.now());
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("✕"));
    }
};

// An old value struck through, then " ← ".
class StruckValue : public QWidget
{
public:
    StruckValue(QString value, QWidget *parent) : QWidget(parent), shown(std::move(value))
    {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF m(Kit::font(NUDGE.cell));
        // Room for the wider of the two arrows, so the size holds in both reading directions.
        const qreal arrow = std::max(m.horizontalAdvance(ARROW_RTL), m.horizontalAdvance(ARROW_LTR));
        return QSize(int(std::ceil(m.horizontalAdvance(shown) + arrow)) + KitSizes::textSlack,
                     int(std::ceil(m.height())));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        QFont f = Kit::font(NUDGE.cell);
        const QFontMetricsF m(f);
        const qreal w = m.horizontalAdvance(shown);
        // In the reading direction: the old value, then the arrow towards the new.
        const bool rtl = layoutDirection() == Qt::RightToLeft;
        const QString &pointer = rtl ? ARROW_RTL : ARROW_LTR;
        const qreal arrow = m.horizontalAdvance(pointer);
        // With a width of 60, a value of 30 and an arrow of 12, right to left puts the value at 30
        // and the arrow at 18; left to right puts them at 0 and 30.
        const QRectF valueBox(rtl ? width() - w : 0, 0, w, height());
        const QRectF arrowBox(rtl ? width() - w - arrow : w, 0, arrow, height());
        p.setPen(W::c().muted.now());
        p.setFont(f);
        p.drawText(arrowBox, Qt::AlignCenter, pointer);
        // Turned on only after the arrow is drawn, so the line goes through the old value alone.
        f.setStrikeOut(true);
        p.setFont(f);
        p.drawText(valueBox, Qt::AlignVCenter | Qt::AlignLeft, shown);
    }

private:
    static inline const QString ARROW_RTL = QStringLiteral(" ← ");
    static inline const QString ARROW_LTR = QStringLiteral(" → ");
    QString shown;
};

QString partText(const QString &part)
{
    // Leading zeros stay here, unlike in reduced(): this text is for showing, that one for
    // comparing. A part with nothing left becomes a dash, so its cell is never blank.
    const QString d = asciiDigitsOf(part);
    return d.isEmpty() ? QStringLiteral("—") : d;
}

} // namespace

// The card and its shade are both children of the page, which lets the shade lie under the card
// and reach beyond it. The closing refresh() must come last, since it uses the badge, texts, grid,
// button and close control built before it.
MAcctNudge::MAcctNudge(std::shared_ptr<EditorModel> m, AppModel &app, QWidget *page)
    : QWidget(page), model(std::move(m)), app(app), host(page), shade(new NudgeShade(page))
{
    setObjectName(QStringLiteral("acctNudge"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    auto *b = new Badge(this);
    badge = b;
    row->addWidget(badge);

    auto *column = new QWidget(this);
    auto *col = new QVBoxLayout(column);
    col->setContentsMargins(NUDGE.textLeading, NUDGE.textTop, NUDGE.textTrailing, NUDGE.textBottom);
    col->setSpacing(0);
    auto *titleRow = new QHBoxLayout;
    titleRow->setContentsMargins(0, 0, NUDGE.titleClear, 0);
    title = new MText(QString(), column);
    title->setFont(NUDGE.title);
    title->setColor(W::c().ink);
    title->setMaxLines(0);
    titleRow->addWidget(title, 1);
    col->addLayout(titleRow);
    col->addSpacing(NUDGE.titleGap);
    text = new MText(QString(), column);
    // refresh() hands over finished text: a sentence already translated with the client's name in
    // it, a failure reason, or a name with an account.
    text->setVerbatim(true);
    text->setFont(NUDGE.text);
    text->setColor(W::c().sub);
    text->setMaxLines(0);
    col->addWidget(text);

    // The grid and the button share one widget, so the confirmation hides both in one step.
    content = new QWidget(column);
    auto *contentCol = new QVBoxLayout(content);
    contentCol->setContentsMargins(0, NUDGE.gridTop, 0, 0);
    contentCol->setSpacing(NUDGE.buttonTop);
    auto *gridHolder = new QWidget(content);
    grid = new QGridLayout(gridHolder);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(NUDGE.gridColGap);
    grid->setVerticalSpacing(NUDGE.gridRowGap);
    contentCol->addWidget(gridHolder, 0, Qt::AlignLeading);
    saveBtn = new MBtn(QString(), MBtnKind::grey, content);
    saveBtn->setSmall(true);
    // The offer is read at the click, not when the card is built, so the latest account is saved.
    saveBtn->setAction([this] {
        if (const auto &offer = model->paymentsPart().bankOffer())
            save(*offer);
    });
    contentCol->addWidget(saveBtn, 0, Qt::AlignLeading);
    col->addWidget(content);
    row->addWidget(column, 1);

    closer = new CloseButton(this);
    // The failure goes first, because dismissing the offer may itself signal a refresh. The
    // explicit refresh() updates the card even if no signal comes.
    closer->setAction([this] {
        failure.reset();
        model->dismissBankOffer();
        refresh();
    });

    connect(&model->paymentsPart(), &EditorPaymentsPart::bankOfferChanged, this, [this] { refresh(); });
    connect(model.get(), &EditorModel::clientChanged, this, [this] { refresh(); });
    // Lets eventFilter() see the page's resizes, which the card must follow since no layout of the
    // page holds it.
    page->installEventFilter(this);
    refresh();
}

MAcctNudge::~MAcctNudge()
{
    tasks.release(); // a save under way runs to its end, guarded
    // The shade belongs to the page and not to this widget, so it would stay on the page if the
    // card did not remove it.
    if (shade)
        Kit::dispose(shade);
}

QString MAcctNudge::reduced(const QString &part)
{
    // Drops the leading zeros: "012" becomes "12", and "000" becomes empty, which makes it equal
    // to a part that was never filled in.
    QString d = asciiDigitsOf(part);
    qsizetype zeros = 0;
    while (zeros < d.size() && d[zeros] == u'0')
        ++zeros;
    return d.mid(zeros);
}

QString MAcctNudge::titleText() const
{
    // The labels keep their last text while the card is hidden, so the state decides whether it
    // counts.
    return showing == Shown::none ? QString() : title->text();
}

QString MAcctNudge::bodyText() const
{
    return showing == Shown::none ? QString() : text->text();
}

QStringList MAcctNudge::diffRows() const
{
    return showing == Shown::offer ? rows : QStringList();
}

// The one place that turns the state into what is seen, called after each change to `saving`,
// `failure` or `saved`, as well as on the model's signals. It may run at any time and any number
// of times, because it derives everything afresh.
void MAcctNudge::refresh()
{
    const std::optional<EditorModel::BankOffer> &offer = model->paymentsPart().bankOffer();
    // A failure belongs to the account it was about: another account (or none) clears it.
    const std::optional<BankAccount> entered = offer ? std::optional<BankAccount>(offer->entered) : std::nullopt;
    if (entered != lastEntered) {
        lastEntered = entered;
        failure.reset();
    }
    auto *b = static_cast<Badge *>(badge);
    // Tested before the offer, because the save may already have marked the offer done, and the
    // confirmation must still be seen.
    if (saved) {
        showing = Shown::confirmation;
        b->setDone(true);
        title->setText(QStringLiteral("כרטיס הלקוח עודכן"));
        text->setText(saved->name + QStringLiteral(" · ") + clientAcctText(saved->acct));
        content->hide();
        closer->hide();
    } else if (!offer || offer->done) {
        showing = Shown::none;
    } else {
        showing = Shown::offer;
        b->setDone(false);
        const bool known = offer->saved.has_value();
        // A failure replaces the words only; the grid and the button below stay, so the save can
        // be tried again.
        if (failure) {
            title->setText(QStringLiteral("החשבון לא נשמר בכרטיס הלקוח"));
            text->setText(*failure);
        } else if (known) {
            title->setText(QStringLiteral("החשבון שונה מהשמור בכרטיס הלקוח"));
            // The name goes in after the translation, so one sentence serves as the key for all
            // clients.
            text->setText(I18n::t(QStringLiteral("בתשלום הוזן חשבון אחר מזה ששמור אצל {0}. אפשר לעדכן את הכרטיס, "
                                                 "והחשבון החדש ימולא במסמכים הבאים."))
                              .replace(QStringLiteral("{0}"), offer->clientName));
        } else {
            title->setText(QStringLiteral("לשמור את החשבון בכרטיס הלקוח?"));
            text->setText(I18n::t(QStringLiteral("אצל {0} עוד לא שמור חשבון בנק. שמירה תמלא אותו מעצמו במסמכים הבאים."))
                              .replace(QStringLiteral("{0}"), offer->clientName));
        }
        saveBtn->setTitle(known ? QStringLiteral("עדכון הכרטיס") : QStringLiteral("שמירה בכרטיס"));
        saveBtn->setBusy(saving);
        rebuildGrid(*offer);
        content->show();
        closer->show();
    }
    // The texts wrap over as many lines as they need within the card's fixed width.
    const int textWidth = NUDGE.cardWidth - NUDGE.badgeWidth - NUDGE.textLeading - NUDGE.textTrailing;
    // The text column is 460 - 64 - 18 - 18 = 360 wide, and the title gets 360 - 26 = 334. The
    // heights are set for these widths before place() measures the card.
    title->setMinimumHeight(title->heightForWidth(textWidth - NUDGE.titleClear));
    text->setMinimumHeight(text->heightForWidth(textWidth));
    setVisible(showing != Shown::none);
    if (shade)
        shade->setVisible(showing != Shown::none);
    if (showing != Shown::none) {
        place();
        raise();
    }
}

// Rebuilds the three lines from scratch, together with the plain text copy of them that diffRows()
// returns. With 12, 34, 999 saved and 12, 034, 5678 entered, only the account gets an old value:
// the lines end in "||12", "||034" and "|999|5678", each after its label.
void MAcctNudge::rebuildGrid(const EditorModel::BankOffer &offer)
{
    // takeAt() hands the item over, so both the item and its widget have to be disposed of here.
    while (QLayoutItem *item = grid->takeAt(0)) {
        Kit::dispose(item->widget());
        delete item;
    }
    rows.clear();
    struct Part
    {
        const char *label;
        // A pointer to the member lets one loop read the same part from the entered and the saved
        // account.
        QString BankAccount::*field;
    };
    const Part parts[] = {{"בנק", &BankAccount::bank}, {"סניף", &BankAccount::branch}, {"חשבון", &BankAccount::account}};
    QWidget *holder = grid->parentWidget();
    int r = 0;
    for (const Part &part : parts) {
        const QString label = QString::fromUtf8(part.label);
        const QString fresh = offer.entered.*part.field;
        QString old;
        // Compared without leading zeros, so 034 against 34 is no change. A part that was empty on
        // the client's card gives a dash, which is not empty and so is still shown as the old
        // value.
        if (offer.saved && reduced(offer.saved.value().*part.field) != reduced(fresh))
            old = partText(offer.saved.value().*part.field);
        auto *name = new MText(label, holder);
        name->setFont(NUDGE.cell);
        name->setColor(W::c().muted);
        auto *value = new QWidget(holder);
        auto *run = new QHBoxLayout(value);
        run->setContentsMargins(0, 0, 0, 0);
        run->setSpacing(0);
        if (!old.isEmpty())
            run->addWidget(new StruckValue(old, value));
        run->addWidget(new MAmount(partText(fresh), NUDGE.newSize, Type::SEMIBOLD, W::c().ink, value));
        run->addStretch(1);
        grid->addWidget(name, r, 0, Qt::AlignLeading | Qt::AlignVCenter);
        grid->addWidget(value, r, 1, Qt::AlignLeading | Qt::AlignVCenter);
        rows.append(label + u'|' + old + u'|' + partText(fresh));
        ++r;
    }
}

void MAcctNudge::save(const EditorModel::BankOffer &offer)
{
    // One save at a time, and none without a client, whose id the request needs.
    if (saving || !model->client())
        return;
    // Set before refresh(), which passes it to the button as its busy state.
    saving = true;
    failure.reset();
    refresh();
    // Each part goes through asciiDigitsOf, and the confirmation later shows this same account.
    // Leading zeros are kept.
    BankAccount sent;
    sent.bank = asciiDigitsOf(offer.entered.bank);
    sent.branch = asciiDigitsOf(offer.entered.branch);
    sent.account = asciiDigitsOf(offer.entered.account);
    // The model outlives a closed editor until the save has ended.
    const std::shared_ptr<EditorModel> m = model;
    AppStores::of(app).feature<ClientsStore>().saveBank(model->client()->id, sent,
                           [self = QPointer<MAcctNudge>(this), m, sent, name = offer.clientName](
                               bool ok, std::optional<QString> why) {
                               // After a failure the offer stays in the model, and the button is
                               // free for another try.
                               if (!ok) {
                                   if (self) {
                                       self->saving = false;
                                       self->failure = std::move(why);
                                       self->refresh();
                                   }
                                   return;
                               }
                               // Cleared before the model is told, since saveBankOffer() may
                               // signal a change that runs refresh(), which reads this flag.
                               if (self)
                                   self->saving = false;
                               // Called whether or not the card still exists: the account is
                               // stored by now, and the model has to learn of it.
                               m->saveBankOffer();
                               // Without a card there is no confirmation to wait for, so the offer
                               // is settled at once.
                               if (!self) {
                                   MAcctNudge::settle(m);
                                   return;
                               }
                               // Holds the name and account as they were at the click, so edits
                               // made during the save do not change the confirmation.
                               self->saved = Saved{name, sent};
                               self->refresh();
                               self->tasks.start([self, m] { return self->confirm(m); });
                           });
}

// The confirmation stays for 3.2 seconds. The model is taken by value, so the coroutine keeps it
// alive while it waits. The card may be destroyed meanwhile, so its members are touched only after
// the guarded pointer is checked, while settle() runs in either case.
Task<void> MAcctNudge::confirm(std::shared_ptr<EditorModel> m)
{
    QPointer<MAcctNudge> self(this);
    try {
        auto waiting = Async::sleep(NUDGE.confirmFor);
        co_await std::move(waiting);
    } catch (...) {
        // cancelled: the confirmation ends at once
    }
    if (self) {
        saved.reset();
        refresh();
    }
    settle(m);
}

// Static, so it works after the card is gone. It does nothing when there is no offer or the offer
// is already done.
void MAcctNudge::settle(const std::shared_ptr<EditorModel> &m)
{
    if (m->paymentsPart().bankOffer() && !m->paymentsPart().bankOffer()->done)
        m->dismissBankOffer(); // the model's own save failed: the offer goes in any case
}

QSize MAcctNudge::sizeHint() const
{
    const int w = NUDGE.cardWidth;
    // The width is fixed, so the height is asked for that width; wrapped texts make it grow.
    const int h = layout()->hasHeightForWidth() ? layout()->heightForWidth(w) : layout()->sizeHint().height();
    return QSize(w, h);
}

QRect MAcctNudge::cardRect() const
{
    // The whole widget is the card: the room for the shadow belongs to the shade's own rectangle.
    return rect();
}

// On a page of 1200 by 800, a card 200 high gets y = 800 - 98 - 200 = 502 and x = 1200 - 72 - 460
// = 668, or x = 72 right to left. It has to run again after a change of the page's size, the
// reading direction or the card's height.
void MAcctNudge::place()
{
    if (!host)
        return;
    const QSize size = sizeHint();
    const bool rtl = host->layoutDirection() == Qt::RightToLeft;
    // The card stands off the page's trailing edge and bottom; its shadow, in
    // a layer of its own under it, takes no clicks.
    const int x = rtl ? NUDGE.fromTrailing : host->width() - NUDGE.fromTrailing - NUDGE.cardWidth;
    const int y = host->height() - NUDGE.fromBottom - size.height();
    // Compared first, because event() calls this on layout requests that may leave the card where
    // it is.
    if (geometry() != QRect(QPoint(x, y), size))
        setGeometry(QRect(QPoint(x, y), size));
    if (shade) {
        shade->setGeometry(geometry().adjusted(-NUDGE.padSide, -NUDGE.padTop, NUDGE.padSide, NUDGE.padBottom));
        // The order matters: the shade is lifted above the page's other children, then the card
        // above the shade. The other way round the shadow would be painted over the card.
        shade->raise();
    }
    raise();
    const QRect card = cardRect();
    static_cast<Badge *>(badge)->card = QRectF(card);
    badge->update();
    // QRect's right() is left + width - 1, hence the + 1. For a card 460 wide and a control of 18,
    // x = 459 - 14 - 18 + 1 = 428, which leaves exactly 14 free at the edge.
    const int cx = rtl ? card.left() + NUDGE.closeTrailing : card.right() - NUDGE.closeTrailing - closer->width() + 1;
    closer->move(cx, card.top() + NUDGE.closeTop);
    // The control is in no layout, so it is moved by hand and lifted above the text column it
    // overlaps.
    closer->raise();
}

bool MAcctNudge::eventFilter(QObject *watched, QEvent *event)
{
    // A hidden card is skipped, since refresh() places it whenever it shows it. The event is
    // passed on, so the page still handles it itself.
    if (watched == host && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutDirectionChange)
        && isVisible())
        place();
    return QWidget::eventFilter(watched, event);
}

bool MAcctNudge::event(QEvent *event)
{
    const bool done = QWidget::event(event);
    // A text that wraps onto more lines makes the card taller: placed again.
    if (event->type() == QEvent::LayoutRequest && isVisible())
        place();
    return done;
}

void MAcctNudge::changeEvent(QEvent *event)
{
    // The body text was translated when it was set, so a new language needs it composed again; a
    // new direction needs the card placed at the other side. refresh() does both.
    if (event->type() == QEvent::LanguageChange || event->type() == QEvent::LayoutDirectionChange)
        refresh();
    QWidget::changeEvent(event);
}

void MAcctNudge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    // Fills the ground under the texts; the badge paints over its own end, clipped to the same
    // rounded outline.
    p.fillPath(Kit::rounded(QRectF(cardRect()), NUDGE.radius), W::c().card.now());
}
