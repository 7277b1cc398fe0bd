// The editor's payments card: one row per payment, the inline editor of the one
// payment open (method, date, amount and the fields its method asks for), the
// add button, and for the types without lines the total received.

#include "Desktop/Editor/MEditor.h"

#include "Core/data/DateTexts.h"
#include "Core/data/Money.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/docs/DocScreenLogic.h"
#include "Core/ui/editor/EditorLogic.h"
#include "Core/ui/editor/EditorModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/AgorotAmount.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MDateField.h"
#include "Desktop/Components/MRowButton.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Editor/EditorPageStyle.h"
#include "Desktop/Editor/EditorPanel.h"
#include "Desktop/Components/MFloatField.h"
#include "Desktop/Components/MFloatMenu.h"
#include "Desktop/Editor/MSecCard.h"
#include "Desktop/Style/Palette.h"
#include "Shared/Icons.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The measures and faces of the card. The field widths are set as fixed widths, so a field does
// not grow with its text, and the stretch closing each line of fields takes up what is left.
struct PayCardStyle
{
    int listTop = 16;
    int editorPadV = 8;
    int rowPadV = 14;
    int rowPadH = 16;
    qreal rowRadius = 8;
    int addTop = 18;
    int addIndent = 16;
    int receivedTop = 26;
    int receivedMaxWidth = 420;
    int fieldGap = 12;
    int editorGap = 14;
    int buttonGap = 28;
    int buttonTop = 8;
    int padTop = 30;
    int padSide = 20;
    int padBottom = 18;
    int stretch = 24;
    int methodWidth = 170;
    int dateWidth = 150;
    int amountWidth = 120;
    int chequeWidth = 120;
    int bankWidth = 70;
    int branchWidth = 80;
    int accountWidth = 130;
    int last4Width = 130;
    int installmentsWidth = 90;
    int referenceWidth = 200;
    qreal amountSize = 16.5;
    qreal amountWeight = Type::SEMIBOLD;
    Type::Face label = Type::body;
    Type::Face error = Type::caption;
    Type::Face received = Type::headline;
};
constexpr PayCardStyle PAY;

// Only the numeric characters of a text (digits of any script and the like).
QString numericOnly(const QString &text)
{
    // Goes by UTF-16 unit and keeps the order: "12-345" becomes "12345", and a text without
    // numbers becomes empty.
    QString kept;
    for (const QChar c : text) {
        if (c.isNumber())
            kept.append(c);
    }
    return kept;
}

// Return or Enter in a field of the open payment commits it, as "עדכון" does: once
// per press (a held key repeats nothing), and the key goes no further, so that it
// never reaches what the page does with a Return of its own.
class ReturnCommits : public QObject
{
public:
    // The parent owns the filter. It is the panel the fields sit in, so the filter lasts as long
    // as they do.
    ReturnCommits(std::function<void()> commit, QObject *parent) : QObject(parent), run(std::move(commit)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            auto *key = static_cast<QKeyEvent *>(event);
            const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
            // Enter on the keypad carries the keypad modifier, so that one is masked out. With
            // Shift, Ctrl or Alt held the key is not taken and goes on to the field.
            if (enter && (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
                key->accept();
                // A repeated press is swallowed too, it only does not run the commit; let through,
                // it would reach the page.
                if (!key->isAutoRepeat())
                    run();
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> run;
};

// The label doubles as the object name, which is what payFieldNamed searches by. Changing a label
// changes the name the field is found under.
MFloatField *payTextField(const QString &label, int width, QWidget *parent)
{
    auto *f = new MFloatField(label, editorFieldGrey(), parent);
    f->setFixedWidth(width);
    f->setObjectName(label);
    return f;
}

} // namespace

// Builds the card's widgets once, with no payment in them; showPayments fills them and decides
// what is seen. The handlers keep no payment state of their own: each passes its change to the
// model's payments part, which holds the list, the open index and the buffer being typed.
void MEditor::buildPayCard()
{
    payCard = new MSecCard(cards);
    payCard->setHead(sectionHead(QStringLiteral("תשלומים *"), std::nullopt, Icons::Wallet(),
                                 W::c().secPay));
    auto *rowsBox = new QWidget(payCard);
    payList = new QVBoxLayout(rowsBox);
    payList->setContentsMargins(0, PAY.listTop, 0, 0);
    payList->setSpacing(0);
    payCard->content()->addWidget(rowsBox);

    // The editor of the open payment, moved into the list where it belongs.
    payEditor = new EditorPanel(rowsBox);
    auto *col = new QVBoxLayout(payEditor);
    col->setContentsMargins(PAY.padSide, PAY.padTop, PAY.padSide, PAY.padBottom);
    col->setSpacing(PAY.editorGap);

    auto *first = new QHBoxLayout;
    first->setSpacing(PAY.fieldGap);
    payMethod = new MFloatMenu(QStringLiteral("אמצעי תשלום"), editorFieldGrey(), payEditor);
    payMethod->setFixedWidth(PAY.methodWidth);
    payMethod->setPick([this](const QString &key) { editor->paymentsPart().pickPayMethod(key); });
    payDate = new MDateField(QStringLiteral("תאריך"), editorFieldGrey(), payEditor);
    payDate->setFixedWidth(PAY.dateWidth);
    // The buffer keeps the date as ISO text, padded with zeros: month 3, day 7 ends in "03-07".
    // showPayments reads it back with parseIso, so the two formats have to agree. The buffer is
    // copied, changed in this one part and handed back whole.
    payDate->setSet([this](LocalDate day) {
        PayBuf buf = editor->paymentsPart().payBuf();
        buf.date = QString::asprintf("%04d-%02d-%02d", int(day.year()), int(day.monthValue()), int(day.dayOfMonth()));
        payEdited(std::move(buf));
    });
    payField = payTextField(QStringLiteral("סכום"), PAY.amountWidth, payEditor);
    payField->setAmount(true);
    first->addWidget(payMethod, 0, Qt::AlignBottom);
    first->addWidget(payDate, 0, Qt::AlignBottom);
    first->addWidget(payField, 0, Qt::AlignBottom);
    first->addStretch(1);
    col->addLayout(first);

    // The fields of every method are made here together. showPayments then shows those that the
    // picked method asks for.
    auto *second = new QHBoxLayout;
    second->setSpacing(PAY.fieldGap);
    payCheque = payTextField(QStringLiteral("מספר השיק"), PAY.chequeWidth, payEditor);
    payBank = payTextField(QStringLiteral("בנק"), PAY.bankWidth, payEditor);
    payBranch = payTextField(QStringLiteral("סניף"), PAY.branchWidth, payEditor);
    payAccount = payTextField(QStringLiteral("חשבון"), PAY.accountWidth, payEditor);
    payLast4 = payTextField(QStringLiteral("4 ספרות אחרונות"), PAY.last4Width, payEditor);
    payInstallments = payTextField(QStringLiteral("תשלומים"), PAY.installmentsWidth, payEditor);
    payReference = payTextField(QStringLiteral("אסמכתא"), PAY.referenceWidth, payEditor);
    for (MFloatField *f : {payCheque, payBank, payBranch, payAccount, payLast4, payInstallments, payReference})
        second->addWidget(f, 0, Qt::AlignBottom);
    second->addStretch(1);
    col->addLayout(second);

    payError = new MText(QString(), payEditor);
    payError->setFont(PAY.error);
    payError->setColor(W::c().danger);
    payError->setMaxLines(0);
    KitAccess::markMessage(payError); // told to a reader as it shows, under the fields
    col->addWidget(payError);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(0, PAY.buttonTop, 0, 0);
    buttons->setSpacing(PAY.buttonGap);
    savePay = new MBtn(QStringLiteral("עדכון"), MBtnKind::plain, [this] { editor->paymentsPart().commitPay(); }, payEditor);
    deletePayBtn = new MBtn(QStringLiteral("מחיקת התשלום"), MBtnKind::plain, [this] { editor->paymentsPart().deletePay(); }, payEditor);
    buttons->addWidget(savePay);
    buttons->addWidget(deletePayBtn);
    buttons->addStretch(1);
    col->addLayout(buttons);
    // Hidden and in no layout until showPayments puts it in the list at the open payment's place.
    payEditor->hide();

    // Typing: each field changes its one part of the buffer.
    connect(payField, &MFloatField::textChanged, this, [this](const QString &text) {
        if (!filling)
            editor->paymentsPart().editPayAmount(text);
    });
    // Ties a field to one member of the buffer. The text is first reduced to numeric characters if
    // asked, then cut to the given length, where 0 means no limit. For the last four digits
    // "12a345" becomes "12345" and then "1234".
    auto bind = [this](MFloatField *f, QString PayBuf::*part, bool digits, int most) {
        connect(f, &MFloatField::textChanged, this, [this, f, part, digits, most](const QString &text) {
            if (filling)
                return;
            QString kept = digits ? numericOnly(text) : text;
            if (most > 0)
                kept = kept.left(most);
            // The reduced text is written back so that the field shows what the buffer holds. The
            // flag is up meanwhile, or the write would come back into this handler as if it were
            // typed.
            if (kept != text) {
                filling = true;
                f->setText(kept);
                filling = false;
            }
            // Starts from the model's current buffer, not from the other fields, so the parts that
            // the method hides keep their values.
            PayBuf buf = editor->paymentsPart().payBuf();
            buf.*part = kept;
            payEdited(std::move(buf));
        });
    };
    // The cheque number and the reference may hold letters and signs, so they pass as typed. The
    // bank, branch and account keep numeric characters only.
    bind(payCheque, &PayBuf::cheque, false, 0);
    bind(payBank, &PayBuf::bank, true, 0);
    bind(payBranch, &PayBuf::branch, true, 0);
    bind(payAccount, &PayBuf::account, true, 0);
    bind(payLast4, &PayBuf::last4, true, 4);
    bind(payInstallments, &PayBuf::installments, true, 0);
    bind(payReference, &PayBuf::reference, false, 0);
    // One filter object serves the amount and the fields of the second line. It is installed on
    // the inner edit, since the key events go to the widget that has the focus.
    auto *commits = new ReturnCommits([this] { editor->paymentsPart().commitPay(); }, payEditor);
    for (MFloatField *f : {payField, payCheque, payBank, payBranch, payAccount, payLast4, payInstallments, payReference})
        f->edit()->installEventFilter(commits);

    // The index one past the last payment stands for a new one: with two payments it opens index
    // 2, and showPayments then sets the editor after the last row. The size is read at the click,
    // not when the button is made.
    addPay = new MBtn(QStringLiteral("+ הוספת תשלום"), MBtnKind::link,
                      [this] { editor->paymentsPart().openPay(editor->paymentsPart().payments().size()); }, payCard);
    auto *addHolder = new QWidget(payCard);
    auto *addBox = new QHBoxLayout(addHolder);
    addBox->setContentsMargins(PAY.addIndent, PAY.addTop, PAY.addIndent, 0);
    addBox->addWidget(addPay);
    addBox->addStretch(1);
    payCard->content()->addWidget(addHolder);

    receivedRow = new QWidget(payCard);
    auto *receivedBox = new QHBoxLayout(receivedRow);
    receivedBox->setContentsMargins(0, PAY.receivedTop, 0, 0);
    auto *receivedLabel = new MText(QStringLiteral("סה״כ התקבל"), receivedRow);
    receivedLabel->setFont(PAY.received);
    receivedLabel->setColor(W::c().ink);
    receivedAmount = new MText(QString(), receivedRow);
    receivedAmount->setVerbatim(true);
    receivedAmount->setFont(PAY.received);
    receivedAmount->setColor(W::c().ink);
    auto *inner = new QWidget(receivedRow);
    // The stretch before this box and the box itself have equal factors, so the total takes the
    // far half of the card until it reaches its widest, 420.
    inner->setMaximumWidth(PAY.receivedMaxWidth);
    auto *innerBox = new QHBoxLayout(inner);
    innerBox->setContentsMargins(0, 0, 0, 0);
    innerBox->addWidget(receivedLabel);
    innerBox->addStretch(1);
    innerBox->addWidget(receivedAmount);
    receivedBox->addStretch(1);
    receivedBox->addWidget(inner, 1);
    payCard->content()->addWidget(receivedRow);
}

// The way of the date and the second line's fields into the model. The amount goes through
// editPayAmount and the method through pickPayMethod instead.
void MEditor::payEdited(PayBuf buf)
{
    editor->paymentsPart().editPayBuf(std::move(buf));
}

// Brings the whole card in line with the model: the rows, the place of the editor, its fields, the
// error and the total. It can be called after any change, as it makes the rows anew and keeps
// nothing from the last call except the one editor panel, which it moves.
void MEditor::showPayments()
{
    const auto type = editor->type();
    // Without a known type the card is hidden, as it is for a type that takes no payments.
    payCard->setVisible(type && type->hasPayments);
    const auto &detail = editor->detail();
    const QString cur = detail ? detail->doc.currency : QStringLiteral("ILS");

    // The list: rows, with the editor in place of the open one or after the last.
    payList->removeWidget(payEditor);
    clearEditorRows(payList);
    const QList<Payment> &pays = editor->paymentsPart().payments();
    const qint64 open = editor->paymentsPart().editPay();
    for (qsizetype i = 0; i < pays.size(); ++i) {
        // The open payment has no row, the editor stands in its place. With three payments and
        // index 1 open the list reads row 0, editor, row 2. A negative index means that none is
        // open.
        if (i == open) {
            payList->addWidget(payEditor);
            continue;
        }
        const Payment &p = pays[i];
        auto *row = new MRowButton(PAY.rowRadius, W::c().hover);
        // payRows and clickPayRow tell the payment rows from the editor and the divider lines by
        // this name.
        row->setObjectName(QStringLiteral("payRow"));
        auto *label = new QWidget;
        label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        auto *line = new QHBoxLayout(label);
        line->setContentsMargins(PAY.rowPadH, PAY.rowPadV, PAY.rowPadH, PAY.rowPadV);
        auto *name = new MText(payLabel(p, true), label);
        name->setFont(PAY.label);
        name->setColor(W::c().ink);
        auto *amount = new AgorotAmount(money(p.amount.value_or(Decimal()), cur), PAY.amountSize, PAY.amountWeight,
                                        label);
        line->addWidget(name);
        line->addStretch(1);
        line->addWidget(amount);
        row->setLabel(label);
        row->layout()->setAlignment(label, Qt::AlignVCenter); // the whole width: the amount at the far end
        // The row remembers its index, not the payment, so it is right only for the list it was
        // built from. That is why the rows are rebuilt here whenever the card is shown again.
        row->setAction([this, i] { editor->paymentsPart().openPay(i); });
        payList->addWidget(row);
        payList->addWidget(new MRowLine);
    }
    if (open >= pays.size())
        payList->addWidget(payEditor);
    // A payment closed from the keyboard (committed, deleted) leaves the focus on
    // the add button, where Tab and Return go on, rather than wherever hiding the
    // editor would drop it.
    const bool closingFocused = open < 0 && payEditor->isVisible() && payEditor->isAncestorOf(QApplication::focusWidget());
    // The holder is hidden with its button while a payment is open. On closing it has to be shown
    // before the focus is set below, as a hidden button cannot take it.
    addPay->parentWidget()->setVisible(open < 0);
    payEditor->setVisible(open >= 0);
    if (closingFocused)
        addPay->setFocus(Qt::OtherFocusReason);

    const PayBuf &buf = editor->paymentsPart().payBuf();
    const QList<PayMethod> methods = BusinessStore::of(app).catalog() ? BusinessStore::of(app).catalog()->methods : QList<PayMethod>();
    QList<MFloatMenu::Option> options;
    // The key itself is shown when the catalog is not loaded or does not know the method. Once a
    // name has replaced it, later entries with the same key are passed over.
    QString methodText = buf.method;
    for (const PayMethod &m : methods) {
        options.append({m.key, m.name});
        if (m.key == buf.method && methodText == buf.method)
            methodText = m.name;
    }
    payMethod->setOptions(options);
    payMethod->setText(methodText);
    // The fields are filled under this flag. Without it each write would look like typing and send
    // the buffer back to the model in the middle of being shown.
    filling = true;
    payDate->setDate(parseIso(buf.date));
    // A field that already has the text is left alone, so the one being typed in is not written
    // over with its own content.
    auto sync = [](MFloatField *f, const QString &text) {
        if (f->text() != text)
            f->setText(text);
    };
    sync(payField, buf.amount);
    sync(payCheque, buf.cheque);
    sync(payBank, buf.bank);
    sync(payBranch, buf.branch);
    sync(payAccount, buf.account);
    sync(payLast4, buf.last4);
    sync(payInstallments, buf.installments);
    sync(payReference, buf.reference);
    filling = false;
    const QString &m = buf.method;
    const bool cheque = m == u"cheque";
    // A cheque asks for its number and the bank details, a transfer for the bank details alone, a
    // card for the last digits and the instalments. Cash asks for nothing, and any other method,
    // an unpicked one included, for a reference.
    const bool bankOnly = m == u"transfer";
    const bool card = m == u"card" || m == u"credit_card";
    const bool cash = m == u"cash";
    payCheque->setVisible(cheque);
    for (MFloatField *f : {payBank, payBranch, payAccount})
        f->setVisible(cheque || bankOnly);
    payLast4->setVisible(card);
    payInstallments->setVisible(card);
    payReference->setVisible(!cheque && !bankOnly && !card && !cash);

    const auto &error = editor->paymentsPart().payError();
    payError->setText(error.value_or(QString()));
    payError->setVisible(error.has_value());

    // Only types without lines show the total received.
    receivedRow->setVisible(type && !type->hasLines);
    if (detail)
        receivedAmount->setText(money(detail->doc.paidTotal, cur));
    showBar(); // a closed payment may settle what stopped the issue
}

// Finds a field of the second line by its label. The amount field is not searched, and an unknown
// label gives null, so the caller has to test the result.
MFloatField *MEditor::payFieldNamed(const QString &label) const
{
    for (MFloatField *f : {payCheque, payBank, payBranch, payAccount, payLast4, payInstallments, payReference}) {
        if (f->objectName() == label)
            return f;
    }
    return nullptr;
}

QString MEditor::receivedText() const
{
    // Asks whether the row would show if this page did, so the answer holds while the page itself
    // is not on screen. A hidden row gives an empty text.
    return receivedRow->isVisibleTo(this) ? receivedAmount->text() : QString();
}

// Counts the closed payments only: with three payments and one of them open the result is 2.
int MEditor::payRows() const
{
    int n = 0;
    for (int i = 0; i < payList->count(); ++i) {
        if (auto *w = payList->itemAt(i)->widget(); w && w->objectName() == u"payRow")
            ++n;
    }
    return n;
}

// The number counts the closed rows from the top, as payRows does, and is not the payment's index.
// With payment 1 of three open, row 1 is payment 2. A number outside the rows clicks nothing.
void MEditor::clickPayRow(int row)
{
    int n = 0;
    for (int i = 0; i < payList->count(); ++i) {
        if (auto *w = qobject_cast<MRowButton *>(payList->itemAt(i)->widget()); w && w->objectName() == u"payRow") {
            if (n++ == row) {
                // The loop ends right after the click, which opens a payment, and showPayments
                // rebuilds the very layout that is walked here.
                w->click();
                return;
            }
        }
    }
}
