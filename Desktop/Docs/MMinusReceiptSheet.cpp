/*
 * Asks the store for a preview of cancelling a receipt, builds its content from the answer, and
 * then sends the order to issue the minus receipt. Until the preview is in, the sheet exists but
 * draws nothing and lets clicks through; sheet builds everything in one go and ends that state.
 * The preview, the send choice and the busy flag are shared between building, painting and run.
 * Widgets made in sheet are null before it, so the methods that touch them check first.
 */
#include "Desktop/Docs/MMinusReceiptSheet.h"

#include "Core/Task.h"
#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/AppStores.h"
#include "Core/ui/docs/DocScreenLogic.h"
#include "Core/ui/docs/DocsStore.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Docs/DiFootBtn.h"
#include "Desktop/Docs/DocSheetKit.h"
#include "Desktop/Docs/MReasonBox.h"
#include "Desktop/Style/Palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {
struct MinusStyle
{
    qreal width = 460;
    qreal line = 11.73;
    qreal cardText = 11.9;
    qreal cardSub = 10.625;
    qreal sendSub = 10.795;
    int lineTop = 8, explainTop = 16, cardTop = 12, questionTop = 12, questionBottom = 6, sendTop = 6;
    int cardSide = 14, cardTopBottom = 11, cardGap = 10, cardLines = 2;
    qreal cardRadius = 12;
    Color cardFill = W::c().minusCardFill;
    int boxHeight = 120;
    int sendPad = 12, sendGap = 10, sendLines = 1, sendSpacer = 8;
};
const MinusStyle MINUS;

const QString MINUS_TITLE = QStringLiteral("ביטול הקבלה");
const QString MINUS_EXPLAIN = QStringLiteral(
    "תופק קבלה במינוס על {0} שמבטלת את הקבלה הזו. שתיהן נשארות בדוחות, ויחד הן מתקזזות. אי אפשר לבטל את הביטול.");
const QString MINUS_QUESTION = QStringLiteral("למה הקבלה מתבטלת?");
const QString MINUS_PLACEHOLDER = QStringLiteral("למשל: הופקה פעמיים");
const QString MINUS_REOPENS = QStringLiteral("תחזור להיות פתוחה");
const QString MINUS_TO_PAY = QStringLiteral("{0} לתשלום");
const QString MINUS_STAYS_PAID = QStringLiteral("נשארת שולמה");
const QString MINUS_PAID_BY = QStringLiteral("ב{0}");
const QString MINUS_SEND = QStringLiteral("שליחה ללקוח");
const QString MINUS_SENT_BEFORE = QStringLiteral("לכתובות שאליהן נשלחה {0}");
const QString MINUS_ISSUE = QStringLiteral("הפקת קבלה במינוס");
const QString MINUS_EMPTY_REASON = QStringLiteral("כתבו למה הקבלה מתבטלת");

// A card behind an invoice of the preview.
class MinusInvoiceCard : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), MINUS.cardRadius), QColor(MINUS.cardFill));
    }
};

// The send row: one plain button over its whole area; what it holds lets clicks through.
class MinusSendRow : public MHandButton
{
public:
    using MHandButton::MHandButton;

protected:
    // Draws nothing of its own, so only the texts and the switch inside can be seen.
    void paintEvent(QPaintEvent *) override {}
};

// Without this a click on the switch would go to the switch and not to the row, whose action is
// what changes the send choice.
void minusPassClicks(QWidget *w)
{
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace

MMinusReceiptSheet::MMinusReceiptSheet(AppModel &model, Doc doc, std::function<void()> close,
                                       std::function<void(Doc)> done, QWidget *layer)
    : MSheet(MINUS_TITLE, MINUS.width, close, layer), app(model), receipt(std::move(doc)), onClose(std::move(close)),
      onDone(std::move(done))
{
    // Nothing shows, and nothing is in the way, until the preview is in.
    panel()->hide();
    // Goes together with the hidden panel and the check in paintEvent; the end of sheet undoes
    // them all.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    show();
    raise();
    load();
}

MMinusReceiptSheet::~MMinusReceiptSheet() = default;

// Used for the receipt and for the invoices alike, so that both read the same: a translated type
// name, then " | " and the number, or the name alone when the number is empty.
QString MMinusReceiptSheet::no(const QString &typeName, const QString &number)
{
    const QString name = I18n::t(typeName);
    return number.isEmpty() ? name : name + u" | " + number;
}

// Made anew at each call, because the type name is translated and the texts that use it are
// composed again after a change of language.
QString MMinusReceiptSheet::label() const
{
    return no(receipt.typeName, DraftText::numberText(receipt));
}

// Empty until the box exists, which run treats like a reason not given.
QString MMinusReceiptSheet::reason() const
{
    return why ? why->text() : QString();
}

// The flag is what counts and the switch only shows it. A choice made before the preview is in is
// kept, as the switch is built from the flag; with no address there is no switch at all.
void MMinusReceiptSheet::setSend(bool send)
{
    sendOn = send;
    if (toggle)
        toggle->setOn(send);
}

QList<QStringList> MMinusReceiptSheet::cardTexts() const
{
    return cards;
}

// The base's own drawing is held back too, until there is a preview.
void MMinusReceiptSheet::paintEvent(QPaintEvent *event)
{
    if (pv)
        MSheet::paintEvent(event);
}

void MMinusReceiptSheet::load()
{
    AppStores::of(app).feature<DocsStore>().minusPreview(receipt.id, this, [this](const std::optional<MinusPreview> &got) {
        if (!got) {
            // The store told why there is nothing to cancel this way.
            if (onClose)
                onClose();
            // Nothing of the sheet is touched after onClose, since the owner may have ended it
            // there.
            return;
        }
        // Kept before the content is built: painting and the red button both read the stored
        // preview.
        pv = got;
        sheet(*got);
    });
}

void MMinusReceiptSheet::sheet(const MinusPreview &preview)
{
    QVBoxLayout *column = nullptr;
    QWidget *content = DocSheetKit::body(MINUS.width, &column);

    // The amount is shown without a sign, since the explanation already says that the new receipt
    // is a minus one.
    const QString amount = money(receipt.paidTotal.abs(), receipt.currency);
    // Words put together of translated pieces follow a change of the language.
    MText *head = DocSheetKit::text(QString(), MINUS.line, Type::REGULAR, W::c().muted, 1);
    head->compose([this, amount]() -> QString { return label() + u" · " + amount; });
    DocSheetKit::addBelow(column, head, MINUS.lineTop);
    MText *explain = DocSheetKit::text(QString(), MINUS.line, Type::REGULAR, W::c().muted, 0);
    explain->compose([amount] { return I18n::t(MINUS_EXPLAIN, {amount}); });
    DocSheetKit::addBelow(column, explain, MINUS.explainTop);

    cards.clear();
    for (const MinusPreview::Invoice &inv : preview.invoices) {
        auto *card = new MinusInvoiceCard;
        auto *row = new QHBoxLayout(card);
        row->setContentsMargins(MINUS.cardSide, MINUS.cardTopBottom, MINUS.cardSide, MINUS.cardTopBottom);
        row->setSpacing(MINUS.cardGap);
        const QString name = no(inv.typeName, inv.number);
        row->addWidget(DocSheetKit::text(name, MINUS.cardText, Type::REGULAR, W::c().ink, 1, true), 1,
                       Qt::AlignVCenter);
        auto *side = new QWidget;
        auto *sideBox = new QVBoxLayout(side);
        sideBox->setContentsMargins(0, 0, 0, 0);
        sideBox->setSpacing(MINUS.cardLines);
        QString state;
        QString sub;
        // An invoice left with 300 open is shown as open again, with 300 to pay. One left with 0
        // stays paid and names what pays it, several joined by commas; with no such names the
        // second line is left out.
        if (inv.openAfter.signum() > 0) {
            state = MINUS_REOPENS;
            sub = I18n::t(MINUS_TO_PAY, {money(inv.openAfter, inv.currency)});
            sideBox->addWidget(DocSheetKit::text(state, MINUS.cardText, Type::SEMIBOLD, W::c().warn), 0, Qt::AlignTrailing);
        } else {
            state = MINUS_STAYS_PAID;
            if (!inv.paidBy.isEmpty())
                sub = I18n::t(MINUS_PAID_BY, {inv.paidBy.join(QStringLiteral(", "))});
            sideBox->addWidget(DocSheetKit::text(state, MINUS.cardText, Type::SEMIBOLD, W::c().ok), 0, Qt::AlignTrailing);
        }
        if (!sub.isEmpty())
            sideBox->addWidget(DocSheetKit::text(sub, MINUS.cardSub, Type::REGULAR, W::c().muted, 1, true), 0,
                               Qt::AlignTrailing);
        row->addWidget(side, 0, Qt::AlignVCenter);
        // The state is kept as its Hebrew source text, while the name and the second line have
        // already been through I18n::t. The last entry is empty when no second line is drawn.
        cards.append({name, state, sub});
        DocSheetKit::addBelow(column, card, MINUS.cardTop);
    }

    DocSheetKit::addBelow(column, DocSheetKit::text(MINUS_QUESTION, MINUS.cardText, Type::REGULAR, W::c().muted),
                          MINUS.questionTop);
    column->addSpacing(MINUS.questionBottom);
    why = new MReasonBox(MINUS_PLACEHOLDER, MINUS.boxHeight);
    column->addWidget(why);

    // With no address the row is left out, and the button and the switch stay null.
    if (!preview.sendTo.isEmpty()) {
        sendButton = new MinusSendRow;
        Kit::speak(sendButton, MINUS_SEND);
        auto *row = new QHBoxLayout(sendButton);
        row->setContentsMargins(0, MINUS.sendPad, 0, MINUS.sendPad);
        row->setSpacing(MINUS.sendGap);
        auto *texts = new QWidget;
        auto *textsBox = new QVBoxLayout(texts);
        textsBox->setContentsMargins(0, 0, 0, 0);
        textsBox->setSpacing(MINUS.sendLines);
        textsBox->addWidget(DocSheetKit::text(MINUS_SEND, MINUS.cardText, Type::SEMIBOLD, W::c().ink));
        MText *where = DocSheetKit::text(QString(), MINUS.sendSub, Type::REGULAR, W::c().muted, 1);
        where->compose([this, sentBefore = preview.sentBefore, to = preview.sendTo] {
            // A receipt sent before is named and the addresses are not listed; otherwise the
            // addresses are shown. The lambda holds copies, because the words may be composed
            // again long after the preview passed in has gone.
            return sentBefore ? I18n::t(MINUS_SENT_BEFORE, {label()}) : to.join(QStringLiteral(", "));
        });
        textsBox->addWidget(where);
        minusPassClicks(texts);
        row->addWidget(texts, 1);
        row->addSpacing(MINUS.sendSpacer);
        toggle = new MSwitch(sendOn);
        minusPassClicks(toggle);
        // The row itself is the control, so the keyboard should not stop at the switch as well.
        toggle->setFocusPolicy(Qt::NoFocus);
        row->addWidget(toggle, 0, Qt::AlignVCenter);
        // Goes through setSend so that the flag and the switch change together.
        sendButton->setAction([this] { setSend(!sendOn); });
        DocSheetKit::addBelow(column, sendButton, MINUS.sendTop);
    }
    addContent(content);

    red = new DiFootBtn(MINUS_ISSUE, DiFootBtn::Kind::red, false, false, [this] {
        // The stored preview is used because the parameter is a reference that need not live until
        // the click.
        if (pv)
            run(*pv);
    });
    back = new DiFootBtn(QStringLiteral("חזרה"), DiFootBtn::Kind::grey, false, false, [this] {
        if (onClose)
            onClose();
    });
    setActions(DocSheetKit::footColumn({red, back}, MINUS.width));

    // Done only when the content and the buttons are in place, so no half-built sheet is seen or
    // clicked. The update makes paintEvent run again now that there is a preview.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    panel()->show();
    update();
}

// Going back is barred while the call runs, and the red button shows that it is running.
void MMinusReceiptSheet::setBusy(bool busy)
{
    isBusy = busy;
    if (red)
        red->setBusy(busy);
    if (back)
        back->setDisabled(busy);
}

void MMinusReceiptSheet::run(const MinusPreview &preview)
{
    if (isBusy)
        return;
    // A reason of blanks counts as none. This is checked before the sheet turns busy, so after the
    // toast the user can go on typing and try again.
    const QString trimmed = reason().trimmed();
    if (trimmed.isEmpty()) {
        app.toast(MINUS_EMPTY_REASON);
        return;
    }
    setBusy(true);
    // With no address the minus receipt is never sent, whatever the switch shows.
    const bool sending = sendOn && !preview.sendTo.isEmpty();
    // The call is the store's: it ends, tells and reports even when the sheet has
    // gone; the owner hears of it only while the layer it was shown over lives.
    QPointer<MMinusReceiptSheet> self(this);
    QPointer<QWidget> host(parentWidget());
    // Copied out of the sheet because closing may end it before `done` is called.
    std::function<void()> close = onClose;
    std::function<void(Doc)> done = onDone;
    AppStores::of(app).feature<DocsStore>().minusReceipt(
        receipt.id, trimmed, sending,
        [host, close, done](Doc minus) {
            // The sheet closes first and only then does the owner get the new receipt, so what the
            // owner opens for it does not come up under this sheet. The layer is checked before
            // each call, as the first may end it.
            if (host && close)
                close();
            if (host && done)
                done(minus);
        },
        [self] {
            // A sheet that still stands gets its buttons back, with the typed reason and the send
            // choice as they were.
            if (self)
                self->setBusy(false);
        });
}
