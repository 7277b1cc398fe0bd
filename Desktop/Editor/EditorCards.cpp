// The editor's credit-note, more-options and mail cards.

#include "Desktop/Editor/MEditor.h"

#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/editor/EditorLogic.h"
#include "Core/ui/editor/EditorModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MDateField.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Editor/EditorPageStyle.h"
#include "Desktop/Editor/LineIconBtn.h"
#include "Desktop/Components/MChoiceChip.h"
#include "Desktop/Components/MFloatField.h"
#include "Desktop/Components/MFloatMenu.h"
#include "Desktop/Editor/MSecCard.h"
#include "Desktop/Components/MTextBox.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icons.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace {

// The measurements and type faces of the three cards. Sizes are in pixels, fadeMs is in
// milliseconds, mutedOpacity is a fraction of full opacity and refNumberMax counts characters.
struct EditorCardsStyle
{
    int headGap = 16;
    int rowGap = 14;
    int chipGap = 8;
    int reasonTop = 18;
    int refNumberWidth = 220;
    int refDateWidth = 170;
    int otherMaxWidth = 420;
    int moreTop = 20;
    int moreGap = 16;
    int notesHeight = 90;
    int notesPad = 8;
    qreal notesRadius = 7;
    qreal notesText = 15.4;
    int currencyWidth = 130;
    int rateWidth = 130;
    int currencyGap = 12;
    qreal chevron = 20;
    int mailTop = 18;
    int mailGap = 12;
    int inputMaxWidth = 390;
    int emailChipPad = 10;
    int emailChipGap = 6;
    int emailChipHeight = 28;
    qreal emailClose = 11;
    int emailCloseRoom = 6; // the close button's box beyond its mark
    qreal mutedOpacity = 0.32;
    int fadeMs = 150;
    int refNumberMax = 30;
    Type::Face caption = Type::caption;
    Type::Face creditCaption = Type::caption.at(Type::SEMIBOLD);
    Type::Face rowText = Type::control.at(Type::REGULAR);
    Type::Face address = Type::caption;
};
// A compile-time constant, so each default above, the type faces included, has to be a constant
// expression.
constexpr EditorCardsStyle CARDS;

// Makes a row widget with a margin-free layout. The widget is returned and its layout is handed
// back through the reference, overwriting the caller's pointer; the layout belongs to the widget
// and must not be deleted separately.
QWidget *cardsRow(QHBoxLayout *&line, int spacing, QWidget *parent)
{
    auto *w = new QWidget(parent);
    line = new QHBoxLayout(w);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    return w;
}

// A clickable area that draws nothing itself (its children do), or draws an icon.
class PlainHandButton : public MHandButton
{
public:
    // The icon is kept as a pointer and not copied, so it has to outlive the button. A null icon
    // makes a button that paints nothing.
    explicit PlainHandButton(QWidget *parent, const IconDef *icon = nullptr, qreal iconSize = 0)
        : MHandButton(parent), glyph(icon), glyphSize(iconSize)
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!glyph)
            return;
        QPainter p(this);
        Kit::HighQuality hq(p);
        // Centres the mark in the button: an 11-pixel mark in a 17-pixel button starts 3 pixels
        // from each edge.
        const QRectF box((width() - glyphSize) / 2, (height() - glyphSize) / 2, glyphSize, glyphSize);
        Kit::paintIcon(p, *glyph, box, W::c().icon.now(), false);
    }

private:
    const IconDef *glyph;
    qreal glyphSize;
};

// The more-options card's head: it opens and closes the card's body, which a
// reader hears as expanded or collapsed.
class FoldToggle : public PlainHandButton
{
public:
    // Takes a function instead of a value, so the spoken state is asked for when needed and cannot
    // differ from the flag that the card itself uses.
    FoldToggle(QWidget *parent, std::function<bool()> open) : PlainHandButton(parent), open(std::move(open)) {}
    std::optional<bool> spokenExpanded() const override { return open(); }

private:
    std::function<bool()> open;
};

// The folding card's chevron: turned half a turn while the card is open.
class FoldChevron : public QWidget
{
public:
    explicit FoldChevron(QWidget *parent) : QWidget(parent)
    {
        setFixedSize(int(CARDS.chevron), int(CARDS.chevron));
        // The chevron lies on top of the toggle; without this a click on it would not reach the
        // button beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    void setOpen(bool open)
    {
        turned = open;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        if (turned) {
            // Rotation turns about the origin, so the origin is moved to the centre and back
            // again. For a 20-pixel chevron that is the point 10, 10; without the moves the icon
            // would land outside the widget.
            p.translate(width() / 2.0, height() / 2.0);
            p.rotate(180);
            p.translate(-width() / 2.0, -height() / 2.0);
        }
        Kit::paintIcon(p, Icons::Chevron(), QRectF(rect()), W::c().icon.now(), false);
    }

private:
    bool turned = false;
};

// The notes box's frame: a rounded outline in the border colour.
class NotesFrame : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::strokeRounded(p, QRectF(rect()), CARDS.notesRadius, 1, W::c().stroke.now(), true);
    }
};

// One recipient: the address and its remove button in a grey capsule.
class EmailChip : public QWidget
{
public:
    EmailChip(const QString &address, std::function<void()> remove, QWidget *parent) : QWidget(parent)
    {
        // The object name is where emailChips() reads the address back from, so it must stay
        // exactly the address in the list; otherwise showMail() would see a difference and rebuild
        // the chips each time.
        setObjectName(address);
        setFixedHeight(CARDS.emailChipHeight);
        auto *line = new QHBoxLayout(this);
        line->setContentsMargins(CARDS.emailChipPad, 0, CARDS.emailChipPad, 0);
        line->setSpacing(CARDS.emailChipGap);
        auto *text = Kit::text(address, CARDS.address, W::c().ink, {.parent = this});
        text->setVerbatim(true);
        closer = new PlainHandButton(this, &Icons::Close(), CARDS.emailClose);
        // The clickable square is larger than the mark: 11 plus 6 gives 17 pixels a side.
        const int side = int(CARDS.emailClose) + CARDS.emailCloseRoom;
        closer->setFixedSize(side, side);
        closer->setAction(std::move(remove));
        Kit::speak(closer, QStringLiteral("הסרה"));
        closer->setAccessibleDescription(address); // every chip's button says "remove"
        line->addWidget(text);
        line->addWidget(closer);
    }
    MHandButton *closer;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        // A radius of half the height gives round ends: 14 pixels for a chip 28 high.
        p.fillPath(Kit::rounded(QRectF(rect()), height() / 2.0), W::c().soft.now());
    }
};

} // namespace

// ---- Credit-note card ----

MSecCard *MEditor::buildCreditCard()
{
    // Builds the whole card once, whatever the document's type; showCredit() decides whether it is
    // visible and fills it from the model.
    creditCard = new MSecCard(cards);
    creditCard->setHead(sectionHead(QStringLiteral("סיבת הזיכוי"), std::nullopt, Icons::DiCredit(),
                                    W::c().secCredit));
    // The number and date of the credited invoice sit in a block of their own, so that
    // showCredit() can hide them together with their heading and margin.
    creditRef = new QWidget(creditCard);
    auto *refBox = new QVBoxLayout(creditRef);
    refBox->setContentsMargins(0, CARDS.headGap, 0, 0);
    refBox->setSpacing(CARDS.rowGap);
    refBox->addWidget(Kit::text(QStringLiteral("מזכה את"), CARDS.creditCaption, W::c().green, {.parent = creditRef}));
    QHBoxLayout *refLine = nullptr;
    QWidget *refRow = cardsRow(refLine, CARDS.headGap, creditRef);
    creditRefNumber = new MFloatField(QStringLiteral("מספר החשבונית"), W::c().card, refRow);
    creditRefNumber->setFixedWidth(CARDS.refNumberWidth);
    creditRefDate = new MDateField(QStringLiteral("תאריך החשבונית"), W::c().card, refRow);
    creditRefDate->setFixedWidth(CARDS.refDateWidth);
    refLine->addWidget(creditRefNumber);
    refLine->addWidget(creditRefDate);
    refLine->addStretch(1);
    refBox->addWidget(refRow);
    creditCard->content()->addWidget(creditRef);

    connect(creditRefNumber, &MFloatField::textChanged, this, [this](const QString &text) {
        // filling is true while code sets a field's text, so that such a change is not taken for
        // typing and saved again.
        if (filling)
            return;
        // Limits the number to 30 characters. If 34 are pasted, the first 30 are written back
        // under filling, so the nested textChanged returns at once and this outer call passes the
        // cut text to the model.
        const QString cut = text.left(CARDS.refNumberMax);
        if (cut != text) {
            filling = true;
            creditRefNumber->setText(cut);
            filling = false;
        }
        editor->creditPart().setCreditRefNumber(cut);
        // The model gets the value at once, while the save is scheduled with a delay instead of
        // running at every keystroke.
        editor->scheduleSave(EditorModel::SAVE_DELAY_MS);
    });
    creditRefDate->setSet([this](LocalDate day) {
        editor->creditPart().setCreditRefDate(day);
        editor->scheduleSave(EditorModel::SAVE_DELAY_MS);
    });

    QHBoxLayout *chipLine = nullptr;
    QWidget *chipsRow = cardsRow(chipLine, CARDS.chipGap, creditCard);
    chipLine->setContentsMargins(0, CARDS.reasonTop, 0, 0);
    // The chips are appended in the order of CREDIT_REASONS(), because showCredit() matches chip
    // and reason by position.
    for (const QString &reason : CREDIT_REASONS()) {
        MChoiceChip *c = chip(reason, false, [this, reason] {
            // Free text is switched off before the listed reason is set, as showCredit() lights no
            // listed chip while it is on.
            editor->creditPart().setCreditOther(false);
            editor->creditPart().setCreditReason(reason);
            editor->scheduleSave(EditorModel::SAVE_DELAY_MS);
        }, chipsRow);
        reasonChips.append(c);
        chipLine->addWidget(c);
    }
    MChoiceChip *other = chip(QStringLiteral("אחר"), false, [this] { editor->creditPart().pickCreditReason(std::nullopt); }, chipsRow);
    // Has to be appended after the listed reasons: showCredit() takes the last chip for this one.
    reasonChips.append(other);
    chipLine->addWidget(other);
    chipLine->addStretch(1);
    creditCard->content()->addWidget(chipsRow);

    creditOtherText = new MFloatField(QStringLiteral("הסיבה, במילים שלך"), W::c().card, creditCard);
    creditOtherText->setMaximumWidth(CARDS.otherMaxWidth);
    // The holder carries the top margin. showCredit() hides it through the field's parentWidget(),
    // so that no empty gap stays when the field is not in use; putting another widget between them
    // would break that.
    auto *otherHolder = new QWidget(creditCard);
    auto *otherBox = new QVBoxLayout(otherHolder);
    otherBox->setContentsMargins(0, CARDS.reasonTop, 0, 0);
    otherBox->addWidget(creditOtherText);
    otherHolder->setObjectName(QStringLiteral("creditOtherHolder"));
    creditCard->content()->addWidget(otherHolder);
    connect(creditOtherText, &MFloatField::textChanged, this, [this](const QString &text) {
        if (filling)
            return;
        // The typed reason goes into the same model value as a listed one; creditOther() tells the
        // two apart.
        editor->creditPart().setCreditReason(text);
        editor->scheduleSave(EditorModel::SAVE_DELAY_MS);
    });

    EditorModel *m = editor.get();
    // The list holds member pointers of one type, so a signal added here has to have the same
    // signature as the others.
    for (auto signal : {&EditorCreditPart::creditReasonChanged, &EditorCreditPart::creditOtherChanged,
                        &EditorCreditPart::creditRefNumberChanged, &EditorCreditPart::creditRefDateChanged,
                        &EditorCreditPart::creditManualChanged})
        connect(&m->creditPart(), signal, this, [this] { showCredit(); });
    return creditCard;
}

// Brings the card in line with the model after each of the credit part's signals. It writes to
// fields that report their own changes, so it works under the filling flag.
void MEditor::showCredit()
{
    const EditorCreditPart &credit = editor->creditPart();
    const auto &d = editor->detail();
    const bool shown = d && d->doc.type == u"credit_invoice";
    creditCard->setVisible(shown);
    // Without a loaded document the card is already hidden by now, and the lines below would read
    // through an empty value.
    if (!d)
        return;
    // A credit note based on an existing document does not ask for the invoice's number and date;
    // they are typed only when there is no such document and the credit is manual.
    creditRef->setVisible(!d->doc.rare().basedOnId && credit.creditManual());
    filling = true;
    // Typing also leads back here through the model's signal. Setting the text only when it
    // differs leaves the field alone while the user types in it.
    if (creditRefNumber->text() != credit.creditRefNumber())
        creditRefNumber->setText(credit.creditRefNumber());
    creditRefDate->setDate(credit.creditRefDate());
    const bool other = credit.creditOther();
    const QStringList &reasons = CREDIT_REASONS();
    // With free text chosen no listed chip lights up, even if the typed words equal one of the
    // reasons.
    for (qsizetype i = 0; i < reasons.size(); ++i)
        reasonChips[i]->setOn(!other && credit.creditReason() == reasons[i]);
    reasonChips.last()->setOn(other);
    creditOtherText->parentWidget()->setVisible(other);
    if (creditOtherText->text() != credit.creditReason())
        creditOtherText->setText(credit.creditReason());
    // Must be reached on every path after filling was set; a return in between would leave later
    // typing ignored.
    filling = false;
}

// ---- More-options card ----

MSecCard *MEditor::buildMoreCard()
{
    // The head is a button that folds the card, and the body holds the notes, the currency and the
    // rate. The more flag is the single record of the fold: the toggle's action flips it,
    // showMore() applies it and the reader's state is taken from it.
    moreCard = new MSecCard(cards);
    moreToggle = new FoldToggle(moreCard, [this] { return more; });
    auto *headLine = new QHBoxLayout(moreToggle);
    headLine->setContentsMargins(0, 0, 0, 0);
    headLine->setSpacing(CARDS.currencyGap);
    QWidget *head = sectionHead(QStringLiteral("אפשרויות נוספות"), QStringLiteral("הערות, תזכורות ותשלום אונליין"),
                                Icons::Sliders(), W::c().secMore, moreToggle);
    // The icon and titles let the mouse through, so that a click anywhere on the head reaches the
    // toggle.
    head->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *chevron = new FoldChevron(moreToggle);
    // Kept under a base type, as the class is local to this file. showMore() casts it back without
    // a check, so it must stay a FoldChevron.
    moreChevron = chevron;
    headLine->addWidget(head);
    headLine->addStretch(1);
    headLine->addWidget(chevron);
    moreToggle->setAction([this] {
        // The flag and the body change before the announcement, so that the reader is told the new
        // state and not the old one.
        more = !more;
        showMore();
        KitAccess::announceExpanded(moreToggle);
    });
    moreCard->setHead(moreToggle);

    moreBody = new QWidget(moreCard);
    auto *body = new QVBoxLayout(moreBody);
    body->setContentsMargins(0, CARDS.moreTop, 0, 0);
    body->setSpacing(CARDS.moreGap);
    body->addWidget(Kit::text(QStringLiteral("הערות במסמך"), CARDS.caption, W::c().sub, {.parent = moreBody}));
    auto *frame = new NotesFrame(moreBody);
    frame->setFixedHeight(CARDS.notesHeight);
    auto *frameBox = new QVBoxLayout(frame);
    frameBox->setContentsMargins(CARDS.notesPad, CARDS.notesPad, CARDS.notesPad, CARDS.notesPad);
    notes = new MTextBox(editor->notes(), CARDS.notesText, frame);
    Kit::speak(notes, QStringLiteral("הערות במסמך"));
    frameBox->addWidget(notes);
    body->addWidget(frame);
    connect(notes, &MTextBox::textChanged, this, [this](const QString &text) {
        // Each edit of the notes goes to the model, to the delayed save and to the scratch copy.
        editor->setNotes(text);
        editor->scheduleSave(EditorModel::SAVE_DELAY_MS);
        editor->saveScratch(false);
    });

    QHBoxLayout *line = nullptr;
    QWidget *currencyRow = cardsRow(line, CARDS.currencyGap, moreBody);
    currency = new MFloatMenu(QStringLiteral("מטבע"), W::c().card, currencyRow);
    currency->setFixedWidth(CARDS.currencyWidth);
    // Each pair is a code and its label. The code is what pickCurrency() receives, and showMore()
    // compares it with "ILS" to tell the shekel from the others.
    currency->setOptions({{QStringLiteral("ILS"), QStringLiteral("₪ ILS")},
                          {QStringLiteral("USD"), QStringLiteral("$ USD")},
                          {QStringLiteral("EUR"), QStringLiteral("€ EUR")},
                          {QStringLiteral("GBP"), QStringLiteral("£ GBP")}});
    currency->setPick([this](const QString &code) { editor->totalsPart().pickCurrency(code); });
    // A currency other than the shekel carries its rate, typed or taken over
    // from the representative rate; the rate lookup itself never writes it.
    rate = new MFloatField(QStringLiteral("שער המרה"), W::c().card, currencyRow);
    rate->setAmount(true);
    rate->setLtr(true);
    rate->setFixedWidth(CARDS.rateWidth);
    connect(rate, &MFloatField::textChanged, this, [this](const QString &text) {
        if (filling)
            return;
        editor->totalsPart().setRate(text);
        editor->scheduleSave(EditorModel::SAVE_DELAY_MS);
    });
    rateTake = new MBtn(QString(), MBtnKind::link, [this] {
        // Looked up at the click and not when the button was shown, because the rate information
        // may have changed or gone in between.
        const auto &info = editor->totalsPart().rateInfo();
        if (!info || info->rate.isEmpty())
            return;
        // The rate is written to the model and not to the field; the rateChanged signal then leads
        // to showMore(), which fills the field and hides the offer.
        editor->totalsPart().setRate(info->rate);
        editor->scheduleSave(EditorModel::SAVE_DELAY_MS);
    }, currencyRow);
    rateNote = Kit::text(QString(), CARDS.caption, W::c().sub, {.parent = currencyRow});
    rateNote->setVerbatim(true);
    line->addWidget(currency);
    line->addWidget(rate);
    line->addWidget(rateTake);
    line->addWidget(rateNote);
    line->addStretch(1);
    body->addWidget(currencyRow);
    moreCard->content()->addWidget(moreBody);

    EditorModel *m = editor.get();
    connect(m, &EditorModel::notesChanged, this, [this] { showMore(); });
    for (auto signal : {&EditorTotalsPart::currencyChanged, &EditorTotalsPart::rateChanged,
                        &EditorTotalsPart::rateInfoChanged})
        connect(&m->totalsPart(), signal, this, [this] { showMore(); });
    return moreCard;
}

// Applies the fold and fills the body from the model. It runs for the toggle and for the model's
// signals about notes, currency and rate.
void MEditor::showMore()
{
    const EditorTotalsPart &totalsPart = editor->totalsPart();
    static_cast<FoldChevron *>(moreChevron)->setOpen(more);
    moreBody->setVisible(more);
    // A folded body is not kept up to date. Opening it calls this method again, which fills the
    // fields then.
    if (!more)
        return;
    notes->setText(editor->notes());
    currency->setText(totalsPart.currency());
    // The shekel needs no conversion, so the rate, its offer and its error are shown for other
    // currencies only.
    const bool foreign = totalsPart.currency() != u"ILS";
    rate->setVisible(foreign);
    filling = true;
    if (rate->text() != totalsPart.rate())
        rate->setText(totalsPart.rate());
    filling = false;
    const auto &info = totalsPart.rateInfo();
    // Offered only while taking it would change something: with USD, an official rate of 3.70 and
    // a typed 3.65 the link shows, and once 3.70 is taken it goes. The two are compared as text
    // and not as numbers.
    const bool offer = foreign && info && !info->rate.isEmpty() && info->rate != totalsPart.rate();
    rateTake->setVisible(offer);
    if (offer)
        rateTake->setTitle(I18n::t(QStringLiteral("לקחת את השער היציג {0}")).replace(QStringLiteral("{0}"), info->rate));
    rateNote->setVisible(foreign && info && info->error);
    if (info && info->error)
        rateNote->setText(*info->error);
}

// ---- Mail card ----

MSecCard *MEditor::buildMailCard()
{
    // A switch on top, and below it one block with the addresses, the input and the attachment
    // switch. The block is a single widget, so that showMail() can disable it and the fade can dim
    // it as a whole.
    mailCard = new MSecCard(cards);
    mailCard->setHead(sectionHead(QStringLiteral("שליחה במייל"), QStringLiteral("ניתן למלא עד 5 כתובות"), Icons::Mail(),
                                  W::c().secMail));
    QHBoxLayout *sendLine = nullptr;
    QWidget *sendRow = cardsRow(sendLine, CARDS.rowGap, mailCard);
    sendLine->setContentsMargins(0, CARDS.mailTop, 0, 0);
    sendMail = new MSwitch(editor->mailPart().sendEmail(), sendRow);
    sendLine->addWidget(Kit::text(QStringLiteral("שליחת המסמך ללקוח"), CARDS.rowText, W::c().ink, {.parent = sendRow}));
    sendLine->addWidget(sendMail);
    sendLine->addStretch(1);
    mailCard->content()->addWidget(sendRow);
    connect(sendMail, &MSwitch::onChanged, this, [this](bool on) {
        // Skips changes made by showMail() and those that already match the model, so that only a
        // real change of the switch is stored.
        if (filling || on == editor->mailPart().sendEmail())
            return;
        editor->mailPart().setSendEmail(on);
        editor->saveScratch(true);
    });

    recipients = new QWidget(mailCard);
    auto *block = new QVBoxLayout(recipients);
    block->setContentsMargins(0, CARDS.rowGap, 0, 0);
    block->setSpacing(CARDS.mailGap);
    block->addWidget(Kit::text(QStringLiteral("המסמך יישלח לכתובות"), CARDS.caption, W::c().sub, {.parent = recipients}));
    // Here the row's layout goes into the member chipBox, which showMail() and emailChips() use
    // later to rebuild and read the chips.
    chipRow = cardsRow(chipBox, CARDS.chipGap, recipients);
    block->addWidget(chipRow);

    QHBoxLayout *inputLine = nullptr;
    QWidget *inputRow = cardsRow(inputLine, CARDS.mailGap, recipients);
    emailField = new MField(std::nullopt, QStringLiteral("הכניסו כתובת מייל"), inputRow);
    emailField->setLtr(true);
    emailField->setMaximumWidth(CARDS.inputMaxWidth);
    // Submitting the field and pressing the plus button take the same path.
    emailField->setSubmit([this] { addTypedEmails(); });
    connect(emailField, &MField::textChanged, this, [this](const QString &text) {
        if (!filling)
            editor->mailPart().setEmailTyped(text);
    });
    emailAdd = new LineIconBtn(Icons::Plus(), QStringLiteral("הוספה"), false, [this] { addTypedEmails(); }, inputRow);
    inputLine->addWidget(emailField, 1);
    inputLine->addWidget(emailAdd);
    inputLine->addStretch(0);
    block->addWidget(inputRow);

    QHBoxLayout *attachLine = nullptr;
    QWidget *attachRow = cardsRow(attachLine, CARDS.rowGap, recipients);
    auto *attachText = Kit::text(QStringLiteral("צירוף קובץ PDF למייל"), CARDS.rowText, W::c().ink, {.parent = attachRow});
    auto *attachNote = Kit::text(QString(), CARDS.rowText, W::c().sub, {.parent = attachRow});
    // Given as a function and not as a finished string, so the translation is looked up when the
    // text is composed; the brackets stay outside the translated phrase.
    attachNote->compose([]() -> QString { return QStringLiteral(" (") + I18n::t(QStringLiteral("בלי מעקב אחר פתיחה")) + u')'; });
    attachPdf = new MSwitch(editor->mailPart().attachPdf(), attachRow);
    auto *texts = new QHBoxLayout;
    texts->setSpacing(0);
    texts->addWidget(attachText);
    texts->addWidget(attachNote);
    attachLine->addLayout(texts);
    attachLine->addWidget(attachPdf);
    attachLine->addStretch(1);
    block->addWidget(attachRow);
    connect(attachPdf, &MSwitch::onChanged, this, [this](bool on) {
        if (filling || on == editor->mailPart().attachPdf())
            return;
        editor->mailPart().setAttachPdf(on);
        editor->saveScratch(true);
    });
    mailCard->content()->addWidget(recipients);
    auto *fade = new QGraphicsOpacityEffect(recipients);
    fade->setOpacity(1);
    // The widget owns the effect from here on. showMail() and the fade fetch it back with an
    // unchecked cast, so no other kind of effect may be put in its place.
    recipients->setGraphicsEffect(fade);

    EditorModel *m = editor.get();
    for (auto signal : {&EditorMailPart::sendEmailChanged, &EditorMailPart::emailToChanged,
                        &EditorMailPart::emailTypedChanged, &EditorMailPart::attachPdfChanged})
        connect(&m->mailPart(), signal, this, [this] { showMail(); });
    // A second connection to the same signal, for the fade alone. Receivers run in the order of
    // connection, so showMail() has already enabled or disabled the block when the fade begins.
    connect(&m->mailPart(), &EditorMailPart::sendEmailChanged, this, [this] {
        auto *effect = static_cast<QGraphicsOpacityEffect *>(recipients->graphicsEffect());
        auto *ease = new QPropertyAnimation(effect, "opacity", effect);
        ease->setDuration(CARDS.fadeMs);
        ease->setEasingCurve(QEasingCurve::OutCubic);
        // No start value is set, so the animation begins at the current opacity: switching back
        // halfway goes on from there without a jump. It deletes itself when it ends.
        ease->setEndValue(editor->mailPart().sendEmail() ? 1.0 : CARDS.mutedOpacity);
        ease->start(QAbstractAnimation::DeleteWhenStopped);
    });
    return mailCard;
}

// Brings the switches, the typed text and the chips in line with the model. It runs for every
// signal of the mail part connected above, including each typed letter, so it touches the text and
// the chips only when they differ.
void MEditor::showMail()
{
    const EditorMailPart &mail = editor->mailPart();
    filling = true;
    sendMail->setOn(mail.sendEmail());
    attachPdf->setOn(mail.attachPdf());
    if (emailField->text() != mail.emailTyped())
        emailField->setText(mail.emailTyped());
    filling = false;
    const bool on = mail.sendEmail();
    recipients->setEnabled(on);
    // The opacity otherwise changes only when the switch does. A draft that opens with mail
    // already off gets no such change, so the block is dimmed here at once, from 1 to 0.32.
    if (auto *effect = static_cast<QGraphicsOpacityEffect *>(recipients->graphicsEffect()); effect && !on
        && effect->opacity() >= 1.0 && !recipients->isVisible())
        effect->setOpacity(CARDS.mutedOpacity); // not shown yet: no easing
    const QStringList list = mailSplit(mail.emailTo());
    // The chips are rebuilt only when the addresses or their order changed; typing in the field or
    // flipping a switch leaves them in place.
    if (list != emailChips()) {
        // takeAt() hands the layout item over, so it is deleted here, while its widget is a
        // separate object and goes through Kit::dispose(). This can run from a chip's own remove
        // button, while that button's action is still on the stack.
        while (QLayoutItem *item = chipBox->takeAt(0)) {
            Kit::dispose(item->widget());
            delete item;
        }
        for (int i = 0; i < list.size(); ++i)
            chipBox->addWidget(new EmailChip(list[i], [this, i] { removeChip(i); }, chipRow));
        chipBox->addStretch(1);
    }
    // An empty row would still take up the block's spacing, so it is hidden.
    chipRow->setVisible(!list.isEmpty());
}

// Reads the addresses back from the chips' object names, in display order, for showMail() to
// compare with the model's list. The stretch at the end has no widget and is skipped.
QStringList MEditor::emailChips() const
{
    QStringList shown;
    for (int i = 0; i < chipBox->count(); ++i) {
        if (QWidget *w = chipBox->itemAt(i)->widget())
            shown.append(w->objectName());
    }
    return shown;
}

// The position counts from zero in the model's address list. The chip itself is not touched here;
// it goes when showMail() rebuilds the row for the changed list.
void MEditor::removeChip(int position)
{
    editor->mailPart().removeEmail(position);
}

// Adds what is typed to the recipients. On success the typed text is cleared in the model, and
// showMail() then empties the field; on refusal the text stays for the user to correct and a toast
// says that the address is not valid.
void MEditor::addTypedEmails()
{
    if (editor->mailPart().addEmails(editor->mailPart().emailTyped(), false)) {
        editor->mailPart().setEmailTyped(QString());
        return;
    }
    app.toast(QStringLiteral("כתובת המייל אינה תקינה"));
}
