/*
 * Builds the folding card with a read invoice's further details. The form behind the binding holds
 * the values: every edit reads it afresh, changes one detail and writes it back, while refresh
 * carries the form's texts, due date and document line into the widgets. Whether the card is open
 * is also kept in the form; when that differs from what was last built, rebuild deletes the
 * content and, for an open card, makes it anew. While the card is closed, the field map is empty
 * and the pointers to the other inputs are null.
 */
#include "Desktop/Expenses/ExpMoreSection.h"

#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/MDateField.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Expenses/ExpRules.h"
#include "Desktop/Expenses/ExpSizes.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/Theme.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

struct ExpMoreStyle
{
    qreal title = 11.73, summary = 10.88, sub = 10.54, doc = 11.22, radius = 14, chevron = 18;
    int gap = 12, cardGap = 14, paidWidth = 230;
    int headGap = 12;     // between the head's summary and its chevron
    int subHeadAbove = 4; // above the supplier's and the document's headings, apart from the fields
    Color darkCard = W::c().darkCard;
};

// Made at the first call, so W::c() is not asked for the colour during static initialisation.
const ExpMoreStyle &EXP_MORE()
{
    static const ExpMoreStyle STYLE;
    return STYLE;
}

class ExpMoreChevron : public QWidget
{
public:
    explicit ExpMoreChevron(QWidget *parent) : QWidget(parent) { setFixedSize(int(EXP_MORE().chevron), int(EXP_MORE().chevron)); }
    // Set by refresh, which must also call update(), since changing the flag repaints nothing.
    bool open = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (open) {
            // Turns the icon about its centre: the origin moves to the middle, the drawing turns,
            // and the origin moves back. At size 18 the point (9, 6) lands on (9, 12).
            p.translate(width() / 2.0, height() / 2.0);
            p.rotate(180);
            p.translate(-width() / 2.0, -height() / 2.0);
        }
        Kit::paintIcon(p, Icons::Chevron(), QRectF(rect()), W::c().muted.now(), false);
    }
};

// The empty paintEvent leaves out the button's own drawing; the summary and the chevron inside are
// child widgets and still paint themselves.
class ExpMoreHead : public MHandButton
{
protected:
    void paintEvent(QPaintEvent *) override {}
};

// Maps a field's key to the member it edits, so one piece of code can read and write all four
// texts. Any key not tested here ends at supplierEmail, so a new field needs its own case before
// it is given to textField.
QString ExpenseDetails::*detailOf(const QString &key)
{
    if (key == u"paymentTerms")
        return &ExpenseDetails::paymentTerms;
    if (key == u"supplierAddress")
        return &ExpenseDetails::supplierAddress;
    if (key == u"supplierPhone")
        return &ExpenseDetails::supplierPhone;
    return &ExpenseDetails::supplierEmail;
}

MText *subHeading(const QString &text, QWidget *parent)
{
    return Kit::text(text, {EXP_MORE().sub, 600}, W::c().muted, {.parent = parent});
}

} // namespace

ExpMoreSection::ExpMoreSection(ExpFormBinding binding, QWidget *parent) : QWidget(parent), f(std::move(binding))
{
    const ExpMoreStyle &st = EXP_MORE();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(ExpSizes::sectionTitleGap);
    // The translation key has the window's name in front of the heading, so in Hebrew the bare
    // words are given instead of the key.
    auto *title = new MText(I18n::lang() == u"he" ? QStringLiteral("פרטים נוספים")
                                                  : I18n::t(QStringLiteral("חלון ההוצאה: פרטים נוספים")),
                            this);
    title->setVerbatim(true);
    title->setFont(st.title, 600);
    title->setColor(W::c().muted);
    title->setContentsMargins(ExpSizes::sectionTitleInset, 0, 0, 0);
    outer->addWidget(title);
    card = new QWidget(this);
    cardBox = new QVBoxLayout(card);
    cardBox->setSpacing(st.cardGap);
    head = new ExpMoreHead;
    auto *row = new QHBoxLayout(head);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(st.headGap);
    summary = new MText(QString(), head);
    summary->setVerbatim(true);
    summary->setFont(st.summary, 400);
    summary->setColor(W::c().muted);
    summary->setMaxLines(2);
    // Clicks on the summary, and on the chevron below, pass through to the head, so the whole row
    // works as one button.
    summary->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(summary, 1);
    chevron = new ExpMoreChevron(head);
    chevron->setAttribute(Qt::WA_TransparentForMouseEvents);
    row->addWidget(chevron);
    head->setAction([this] {
        ExpenseFormState form = f.get();
        form.invMoreOpen = !form.invMoreOpen;
        f.set(form);
        // Queued, so the content is deleted or built only after the click has been handled; with
        // `this` as the receiver, the call is dropped if the section is destroyed first.
        QMetaObject::invokeMethod(this, [this] { refresh(); }, Qt::QueuedConnection);
    });
    cardBox->addWidget(head);
    outer->addWidget(card);
    outer->addStretch(1);
    refresh();
}

// The value is remembered because there may be no content yet; rebuild applies it when the card
// opens. Only the content is disabled, so a read-only card can still be opened and closed.
void ExpMoreSection::setEditable(bool value)
{
    editable = value;
    if (content)
        content->setEnabled(editable);
}

MField *ExpMoreSection::field(const QString &key) const
{
    // Gives null for an unknown key, and for every key while the card is closed.
    return fields.value(key);
}

void ExpMoreSection::refresh()
{
    const ExpenseFormState form = f.get();
    QStringList parts;
    // A kind that is not in the table is left out, and the summary then starts with the fixed
    // words.
    if (expKind().contains(form.docKind))
        parts << I18n::t(expKind().value(form.docKind));
    parts << I18n::t(QStringLiteral("תשלום, כתובת וטלפון של הספק"));
    summary->setText(parts.join(QStringLiteral(" · ")));
    static_cast<ExpMoreChevron *>(chevron)->open = form.invMoreOpen;
    chevron->update();
    const bool dark = Theme::shared().dark();
    cardBox->setContentsMargins(dark ? ExpSizes::sectionCardDark : ExpSizes::sectionCardLight);
    // Widgets are made again only at the first call or when the card opens or closes. Otherwise
    // the existing ones get the form's values, so a field being edited is not destroyed by a
    // refresh.
    if (!built || builtOpen != form.invMoreOpen)
        rebuild(form);
    else if (content) {
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            it.value()->setText(form.details.*detailOf(it.key()));
        due->setDate(parseIso(form.details.dueDate));
        // The line exists only if there was something to tell when the content was built.
        if (doc)
            doc->setText(expDocLine(form));
    }
    update();
}

void ExpMoreSection::rebuild(const ExpenseFormState &form)
{
    const ExpMoreStyle &st = EXP_MORE();
    built = true;
    builtOpen = form.invMoreOpen;
    // Deleting the content takes all the inputs with it and removes it from the card's layout, so
    // the map and the pointers are cleared at once, before the early return for a closed card.
    delete content;
    content = nullptr;
    fields.clear();
    paid = nullptr;
    due = nullptr;
    doc = nullptr;
    if (!form.invMoreOpen)
        return;
    content = new QWidget(card);
    auto *col = new QVBoxLayout(content);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(st.gap);
    const auto textField = [&](const char16_t *label, const QString &key, bool ltr, int limit) {
        auto *field = new MField(QString::fromUtf16(label), QString(), content);
        field->setLtr(ltr);
        field->setText(form.details.*detailOf(key));
        fields.insert(key, field);
        // The handler outlives this call, so it captures copies of the key and the limit, not
        // references to rebuild's locals. It also reads the form at the time of the edit; writing
        // back the `form` passed to rebuild would undo changes made since.
        connect(field, &MField::textChanged, this, [this, key, limit, field](const QString &value) {
            const QString cut = cutGraphemes(value, limit);
            ExpenseFormState now = f.get();
            // A text equal to the form's is not written again, so refresh putting a text within
            // the limit into its field causes no write.
            if (now.details.*detailOf(key) == cut)
                return;
            now.details.*detailOf(key) = cut;
            f.set(now);
            // Comes after the form is written: if this raises textChanged again, the handler finds
            // the form equal and stops there.
            if (cut != value)
                field->setText(cut);
        });
        return field;
    };
    col->addWidget(subHeading(QStringLiteral("תשלום"), content));
    auto *payRow = new QHBoxLayout;
    payRow->setSpacing(st.gap);
    payRow->addWidget(textField(u"תנאי תשלום", QStringLiteral("paymentTerms"), false, 40), 1, Qt::AlignBottom);
    due = new MDateField(QStringLiteral("לתשלום עד"), Theme::shared().dark() ? st.darkCard : W::c().card, content);
    due->setDate(parseIso(form.details.dueDate));
    due->setSet([this](LocalDate day) {
        ExpenseFormState now = f.get();
        // Zero-padded year, month and day, the form parseIso reads back: month 3 is written as 03.
        // The casts match the %lld that a variadic call cannot check.
        now.details.dueDate = QString::asprintf("%04lld-%02lld-%02lld", static_cast<long long>(day.year()),
                                                static_cast<long long>(day.monthValue()),
                                                static_cast<long long>(day.dayOfMonth()));
        f.set(now);
    });
    payRow->addWidget(due, 1, Qt::AlignBottom);
    col->addLayout(payRow);
    // A payment method already set keeps the menu on screen for other kinds of document too, so it
    // can still be seen and changed.
    if (form.docKind == u"receipt" || form.docKind == u"invoice_receipt" || !form.details.paidBy.isEmpty()) {
        QList<MSelect::Option> options;
        for (const auto &[key, label] : expPaid())
            options.append({key, label});
        paid = new MSelect(QStringLiteral("אמצעי תשלום"), options, content);
        paid->setValue(form.details.paidBy);
        paid->setMaximumWidth(st.paidWidth);
        connect(paid, &MSelect::valueChanged, this, [this](const QString &key) {
            ExpenseFormState now = f.get();
            now.details.paidBy = key;
            f.set(now);
        });
        col->addWidget(paid, 0, Qt::AlignLeading);
    }
    auto *supplier = subHeading(QStringLiteral("הספק"), content);
    supplier->setContentsMargins(0, st.subHeadAbove, 0, 0);
    col->addWidget(supplier);
    col->addWidget(textField(u"כתובת", QStringLiteral("supplierAddress"), false, 120));
    auto *contact = new QHBoxLayout;
    contact->setSpacing(st.gap);
    contact->addWidget(textField(u"טלפון", QStringLiteral("supplierPhone"), true, 30), 1, Qt::AlignBottom);
    contact->addWidget(textField(u"אימייל", QStringLiteral("supplierEmail"), true, 120), 1, Qt::AlignBottom);
    col->addLayout(contact);
    const QString line = expDocLine(form);
    // With no line to tell, the heading is left out as well and `doc` stays null.
    if (!line.isEmpty()) {
        auto *docHead = subHeading(QStringLiteral("המסמך"), content);
        docHead->setContentsMargins(0, st.subHeadAbove, 0, 0);
        col->addWidget(docHead);
        doc = new MText(line, content);
        doc->setVerbatim(true);
        doc->setFont(st.doc, 400);
        doc->setColor(W::c().sub);
        col->addWidget(doc);
    }
    // Carries over a setEditable call made while the card was closed.
    content->setEnabled(editable);
    cardBox->addWidget(content);
}

void ExpMoreSection::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The section paints the card's background itself. The card is its direct child, so the
    // geometry is already in this widget's coordinates. In dark it is a filled rounded box, in
    // light just a line one pixel high along the top.
    const QRectF box(card->geometry());
    if (Theme::shared().dark())
        p.fillPath(Kit::rounded(box, EXP_MORE().radius), EXP_MORE().darkCard.now());
    else
        p.fillRect(QRectF(box.left(), box.top(), box.width(), 1), W::c().divider.now());
}
