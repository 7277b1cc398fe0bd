// The editor's sheet layer: one sheet at a time, named by the page's sheet key
// (document type, client, client without a tax number, delete, preview and the
// issue summary).

#include "Desktop/Editor/MEditor.h"

#include "Core/data/ClientSearch.h"
#include "Core/data/I18n.h"
#include "Core/Text.h"
#include "Core/data/Money.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/editor/EditorModel.h"
#include "Core/ui/editor/WizardSteps.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/MAvatar.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MRowButton.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Docs/MPdfPages.h"
#include "Desktop/Editor/EditorPageStyle.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

namespace {

// The column has no parent yet. It belongs to the caller until it is handed to a sheet or put
// under another widget.
QWidget *sheetColumn(int spacing, int top, int bottom = 0)
{
    auto *w = new QWidget;
    auto *box = new QVBoxLayout(w);
    box->setContentsMargins(0, top, 0, bottom);
    box->setSpacing(spacing);
    return w;
}

// The cast is unchecked, so this is only for widgets made by sheetColumn, whose layout is a
// vertical box.
QVBoxLayout *sheetBox(QWidget *w)
{
    return static_cast<QVBoxLayout *>(w->layout());
}

// A centred column of wide buttons, for a sheet's action area.
QWidget *actionColumn(std::initializer_list<MBtn *> buttons)
{
    QWidget *w = sheetColumn(EDITOR_PAGE.sheetActionGap, 0);
    for (MBtn *b : buttons) {
        b->setWide(true);
        // Takes the button from whatever parent it was made with, if any, so callers may create
        // buttons with none.
        b->setParent(w);
        sheetBox(w)->addWidget(b);
    }
    return w;
}

// The text sits in a holder that gives it the same space above and below, which leaves the text
// widget itself without margins.
QWidget *sheetText(const QString &text, const Color &color)
{
    QWidget *holder = sheetColumn(0, EDITOR_PAGE.sheetPadTop, EDITOR_PAGE.sheetPadTop);
    auto *t = new MText(text, holder);
    t->setFont(EDITOR_PAGE.sheetText);
    t->setColor(color);
    t->setMaxLines(0);
    sheetBox(holder)->addWidget(t);
    return holder;
}

// A row that can be picked: its parts in a line, the list's hover fill behind it.
MRowButton *pickRow(int pad, std::function<void()> pick, std::initializer_list<QWidget *> parts)
{
    auto *row = new MRowButton(EDITOR_PAGE.rowRadius, W::c().hover);
    auto *label = new QWidget;
    label->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *line = new QHBoxLayout(label);
    line->setContentsMargins(pad, pad, pad, pad);
    line->setSpacing(EDITOR_PAGE.fieldGap);
    bool stretched = false;
    for (QWidget *part : parts) {
        // A null part stands for a stretch: name, null, note puts the note at the far end. A note
        // that is itself null only adds one more stretch, so a caller can pass it without testing.
        if (!part) {
            line->addStretch(1);
            stretched = true;
            continue;
        }
        line->addWidget(part, 0, Qt::AlignVCenter);
    }
    // With no stretch among the parts one is added at the end, so that they stay together at the
    // leading edge instead of spreading over the row.
    if (!stretched)
        line->addStretch(1);
    row->setLabel(label);
    row->layout()->setAlignment(label, Qt::AlignVCenter); // the whole width: the amount at the far end
    row->setAction(std::move(pick));
    return row;
}

// One line of the issue summary: the label, the value at the trailing edge, a
// divider under them.
class SumRow : public QWidget
{
public:
    // A bold row, used for the total, is told in the ink colour and the heavier weight, the others
    // in the secondary colour. The label is held to the top so that it stays level with the first
    // line of a value that wraps.
    SumRow(const QString &label, const QString &value, bool bold, bool verbatim)
    {
        auto *line = new QHBoxLayout(this);
        line->setContentsMargins(0, EDITOR_PAGE.sumRowPad, 0, EDITOR_PAGE.sumRowPad);
        line->setSpacing(EDITOR_PAGE.sumRowGap);
        const qreal weight = bold ? EDITOR_PAGE.sumBoldWeight : EDITOR_PAGE.sumRow.weight;
        const Color color = bold ? W::c().ink : W::c().sub;
        auto *l = new MText(label, this);
        l->setFont(EDITOR_PAGE.sumRow.px, weight);
        l->setColor(color);
        auto *v = new MText(value, this);
        v->setVerbatim(verbatim);
        v->setFont(EDITOR_PAGE.sumRow.px, weight);
        v->setColor(color);
        v->setMaxLines(0);
        v->setAlign(MText::Align::Trailing);
        line->addWidget(l, 0, Qt::AlignTop);
        line->addSpacing(EDITOR_PAGE.clientGap);
        line->addWidget(v, 1);
        // Named by its label as passed in, before any translation, so a row can be found by that
        // text.
        setObjectName(label);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // The divider is the last pixel line inside the row: at a height of 40 it lies at y 39,
        // within the bottom padding and so clear of the text.
        p.fillRect(QRect(0, height() - 1, width(), 1), W::c().divider.now());
    }
};

// The allocation notice of the summary: a tinted rounded box.
class NoticeBox : public QWidget
{
public:
    // The box holds a fixed heading and text. Whether it is needed is decided in summarySheet.
    NoticeBox()
    {
        auto *box = new QVBoxLayout(this);
        const int pad = EDITOR_PAGE.noticePad;
        box->setContentsMargins(pad, pad, pad, pad);
        box->setSpacing(EDITOR_PAGE.noticeGap);
        auto *head = new MText(QStringLiteral("מספר הקצאה"), this);
        head->setFont(EDITOR_PAGE.sumNoticeHead);
        head->setColor(W::c().warn);
        auto *text = new MText(QStringLiteral("אין חיבור לרשות המיסים. אפשר לבקש את המספר אחר כך, מתוך המסמך."), this);
        text->setFont(EDITOR_PAGE.sumNote);
        text->setColor(W::c().sub);
        text->setMaxLines(0);
        box->addWidget(head);
        box->addWidget(text);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        Kit::HighQuality hq(p);
        p.fillPath(Kit::rounded(QRectF(rect()), EDITOR_PAGE.noticeRadius), noticeFill().now());
    }

private:
    static Color noticeFill() { return W::c().noticeFill; }
};

// Day and month are padded to two places and the year to four, so day 7 of month 3 starts
// "07/03/". Without a date a dash is shown.
QString dayText(const std::optional<LocalDate> &d)
{
    if (!d)
        return QStringLiteral("—");
    return QStringLiteral("%1/%2/%3")
        .arg(d->dayOfMonth(), 2, 10, QLatin1Char('0'))
        .arg(d->monthValue(), 2, 10, QLatin1Char('0'))
        .arg(d->year(), 4, 10, QLatin1Char('0'));
}

// A line of the issue summary under its rows: a message in the colour it is told in.
MText *summaryMessage(const QString &text, const QString &name, const Color &color)
{
    MText *line = Kit::text(text, EDITOR_PAGE.sumNote, color, {.lines = 0});
    line->setObjectName(name);
    line->setContentsMargins(0, EDITOR_PAGE.errorTop, 0, 0);
    // How the issue went, told to a reader as it shows: the page behind the sheet,
    // whose bar says it too, is out of the reader's reach while the sheet is open.
    KitAccess::markMessage(line);
    return line;
}

} // namespace

// The one way to open, change or close a sheet; an empty key closes it. Asking for the key that is
// already open leaves the standing sheet as it is, and only a key whose frame is gone is built
// again.
void MEditor::setSheet(std::optional<QString> key)
{
    const bool opening = key != sheet;
    sheet = std::move(key);
    if (opening || !sheetFrame)
        buildSheet();
}

// Follows the model while the issue summary is open; for the other sheets it does nothing. It
// calls summarySheet directly and not buildSheet, which would set the allocation choice again and
// start the credit default once more.
void MEditor::refreshSheet()
{
    if (sheet == u"issue" && sheetFrame) {
        // The summary follows the page's states; rebuilt without the opening steps.
        // The focus stays on the same control of the new summary, or on the sheet
        // itself while that control waits (the confirm button busy), so that a
        // second Return neither lands on another button nor issues again.
        const QPointer<MSheet> old = sheetFrame;
        QWidget *focus = QApplication::focusWidget();
        // A widget does not count as its own ancestor, so the sheet holding the focus itself is
        // tested apart.
        const bool held = old && focus && (focus == old || old->isAncestorOf(focus));
        // The name is read before the old sheet is disposed of, and it is all that is carried
        // over: the focused widget goes with its sheet, and its counterpart in the new one is
        // found by the same object name.
        const QString heldName = held ? focus->objectName() : QString();
        // Null when the document's detail is gone. Then the old sheet is still taken away and
        // nothing is shown in its place.
        sheetFrame = summarySheet();
        Kit::dispose(old);
        if (sheetFrame) {
            sheetFrame->setGeometry(rect());
            sheetFrame->show();
            sheetFrame->raise();
            // Focus that was outside the sheet is not pulled into it. A control without a name
            // cannot be matched, so then the sheet itself takes the focus.
            if (held) {
                auto *same = heldName.isEmpty() ? nullptr : sheetFrame->findChild<QWidget *>(heldName);
                if (same && same->isEnabled())
                    same->setFocus(Qt::OtherFocusReason);
                else
                    sheetFrame->setFocus(Qt::OtherFocusReason);
            }
        }
    }
}

// Takes away the standing sheet and makes the one that the key names. A key not listed here makes
// none. The steps that belong to opening the issue summary are taken here, so that a refresh does
// not repeat them.
void MEditor::buildSheet()
{
    if (sheetFrame)
        Kit::dispose(sheetFrame);
    sheetFrame = nullptr;
    // Both point into the sheet just disposed of. They are cleared before a new one is made, since
    // showClientRows and the focus step below take a non-null pointer to mean that the client
    // sheet is open.
    clientSearch = nullptr;
    clientRows = nullptr;
    if (!sheet)
        return;
    MSheet *made = nullptr;
    if (*sheet == u"type")
        made = typeSheet();
    else if (*sheet == u"client")
        made = clientSheet();
    else if (*sheet == u"novat")
        made = noVatSheet();
    else if (*sheet == u"delete")
        made = deleteSheet();
    else if (*sheet == u"preview")
        made = previewSheet();
    else if (*sheet == u"issue") {
        // Opening: whether the number is asked for later, and the credit switch's default.
        if (const auto &d = editor->detail()) {
            const auto type = editor->type();
            const auto &catalog = BusinessStore::of(app).catalog();
            // The threshold is compared with the subtotal, before VAT, times the document's
            // currency rate: 2000 at a rate of 3.5 is compared as 7000. An amount equal to the
            // threshold does not need a number. summarySheet works out the same and must stay in
            // step.
            const Decimal amount = d->doc.subtotal * d->doc.rare().currencyRate;
            const bool needs = type && type->needsAllocation && catalog && catalog->threshold
                               && *catalog->threshold < amount;
            const bool connected = catalog && catalog->itaConnected;
            // Written on every opening, false as well as true, so that a choice left from an
            // earlier opening does not carry over.
            editor->numberingPart().setAllocLater(needs && !connected);
        }
        made = summarySheet();
    }
    sheetFrame = made;
    if (made) {
        // The sheet covers the whole page and is raised, since the page's other children could lie
        // above it.
        made->setGeometry(rect());
        made->show();
        made->raise();
        // Set only for the client sheet, and after the sheet is shown, so that typing goes
        // straight into the search.
        if (clientSearch)
            clientSearch->edit()->setFocus();
    }
    // Started once the summary is up: a credit note for several invoices sets its
    // default before the task's first wait, and the summary it rebuilds must be the
    // one shown.
    if (*sheet == u"issue" && made) {
        if (const auto &d = editor->detail(); d && d->doc.type == u"credit_invoice" && d->doc.rare().basedOnId) {
            // The task holds its own share of the model, so the model lives until the task is
            // done, whatever becomes of the page.
            const std::shared_ptr<EditorModel> model = editor;
            tasks.start("creditDefault", [model] { return model->cancelOriginalDefault(); });
        }
    }
}

// Lists the catalog's types in the catalog's order. Without a catalog the list is empty and the
// sheet still opens.
MSheet *MEditor::typeSheet()
{
    auto *s = new MSheet(QStringLiteral("סוג המסמך"), EDITOR_PAGE.sheetWidth, [this] { setSheet(std::nullopt); }, this);
    QWidget *list = sheetColumn(EDITOR_PAGE.listGap, EDITOR_PAGE.rowPad);
    const auto &catalog = BusinessStore::of(app).catalog();
    const auto &business = BusinessStore::of(app).business();
    const bool patur = business && business->entityType == u"osek_patur";
    const std::optional<QString> current =
        editor->detail() ? std::optional<QString>(editor->detail()->doc.type) : std::nullopt;
    for (const DocType &t : catalog ? catalog->types : QList<DocType>()) {
        // A credit note is not offered as a type to change to. For a business of the kind
        // "osek_patur" the types in PATUR_NO_TYPES are left out as well.
        if (t.key == u"credit_invoice" || (patur && PATUR_NO_TYPES().contains(t.key)))
            continue;
        auto *name = new MText(t.name);
        name->setFont(EDITOR_PAGE.typeName);
        name->setColor(W::c().ink);
        MText *note = nullptr;
        // With no detail there is no current type, the comparison is false and no row gets the
        // note.
        if (current == t.key) {
            note = new MText(QStringLiteral("הסוג הנוכחי"));
            note->setFont(EDITOR_PAGE.currentNote);
            note->setColor(W::c().muted);
        }
        // The type is copied into the row's action, which therefore does not depend on the
        // catalog's list staying as it was.
        auto *row = pickRow(EDITOR_PAGE.rowPad, [this, t] {
            // The current type is read again at the click, as it can have changed since the sheet
            // was built. Picking the same type only closes the sheet.
            const bool same = editor->detail() && editor->detail()->doc.type == t.key;
            if (!same) {
                const std::shared_ptr<EditorModel> model = editor;
                tasks.start([model, t] { return model->changeType(t); });
            }
            setSheet(std::nullopt);
        }, {name, nullptr, note});
        row->setObjectName(t.key);
        row->setParent(list);
        sheetBox(list)->addWidget(row);
    }
    s->addContent(list);
    return s;
}

// The search text lives in clientQuery, outside the sheet, so the field opens with whatever that
// holds, and the rows are filtered by it from the start.
MSheet *MEditor::clientSheet()
{
    auto *s = new MSheet(QStringLiteral("בחירת לקוח"), EDITOR_PAGE.sheetWidth, [this] { setSheet(std::nullopt); }, this);
    QWidget *col = sheetColumn(EDITOR_PAGE.clientGap, EDITOR_PAGE.sheetPadTop);
    clientSearch = new MField(std::nullopt, QStringLiteral("חיפוש לקוח"), col);
    // The text is set before the signal is connected, so it does not fill the list; the call
    // further down does that once, when clientRows exists.
    clientSearch->setText(clientQuery);
    sheetBox(col)->addWidget(clientSearch);
    auto *rows = new QWidget(col);
    clientRows = new QVBoxLayout(rows);
    clientRows->setContentsMargins(0, 0, 0, 0);
    clientRows->setSpacing(0);
    sheetBox(col)->addWidget(rows);
    connect(clientSearch, &MField::textChanged, this, [this](const QString &text) {
        clientQuery = text;
        showClientRows();
    });
    showClientRows();
    s->addContent(col);
    return s;
}

// Rebuilds the rows from the model's clients and the search text. It does nothing while the client
// sheet is closed, so it may be called whenever the clients change.
void MEditor::showClientRows()
{
    if (!clientRows)
        return;
    clearEditorRows(clientRows);
    const QList<Client> shown = visibleClients(editor->clients(), clientQuery);
    // At most clientLimit rows are made, however many clients match. The others come into view as
    // the search is narrowed.
    for (qsizetype i = 0; i < shown.size() && i < EDITOR_PAGE.clientLimit; ++i) {
        // A copy, since the row's action needs the client after this list is gone.
        const Client c = shown[i];
        auto *name = new MText(c.name);
        name->setVerbatim(true);
        name->setFont(EDITOR_PAGE.sheetText);
        name->setColor(W::c().ink);
        auto *row = pickRow(EDITOR_PAGE.clientRowPad, [this, c] {
            const std::shared_ptr<EditorModel> model = editor;
            tasks.start([model, c] { return model->changeClient(c); });
            setSheet(std::nullopt);
        }, {new MAvatar(c.name, c.number, EDITOR_PAGE.avatarSize), name});
        // The row is named by the client's id, which tells apart two clients of the same name.
        row->setObjectName(c.id);
        clientRows->addWidget(row);
    }
}

// Offers two ways on for a client without a tax number: go to the client's page to add it, or
// issue without one.
MSheet *MEditor::noVatSheet()
{
    auto *s = new MSheet(QStringLiteral("ללקוח אין מספר עוסק"), EDITOR_PAGE.sheetWidth,
                         [this] { setSheet(std::nullopt); }, this);
    auto *add = new MBtn(QStringLiteral("הוספת מספר עוסק"), MBtnKind::blue, [this] {
        setSheet(std::nullopt);
        const auto &d = editor->detail();
        // With no client on the document there is no page to go to, and the button only closes the
        // sheet.
        if (d && d->doc.clientId)
            router.go(MScreen::client(*d->doc.clientId));
    });
    auto *without = new MBtn(QStringLiteral("הלקוח אינו עוסק מורשה, להפיק בלי מספר"), MBtnKind::grey, [this] {
        setSheet(std::nullopt);
        // The choice is recorded in the model before the issue starts, so that the issue runs with
        // it already set.
        editor->numberingPart().setNoAllocation(true);
        issue(false);
    });
    add->setObjectName(QStringLiteral("addTaxId"));
    without->setObjectName(QStringLiteral("issueWithout"));
    s->setActions(actionColumn({add, without}));
    s->addContent(sheetText(noVatText, W::c().sub));
    return s;
}

MSheet *MEditor::deleteSheet()
{
    auto *s = new MSheet(QStringLiteral("מחיקת הטיוטה"), EDITOR_PAGE.sheetWidth, [this] { setSheet(std::nullopt); }, this);
    // Only starts the deletion and does not close the sheet itself, unlike the cancel button.
    auto *remove = new MBtn(QStringLiteral("מחיקה"), MBtnKind::danger, [this] { deleteDraft(); });
    auto *cancel = new MBtn(QStringLiteral("ביטול"), MBtnKind::grey, [this] { setSheet(std::nullopt); });
    remove->setObjectName(QStringLiteral("confirmDelete"));
    cancel->setObjectName(QStringLiteral("cancelDelete"));
    s->setActions(actionColumn({remove, cancel}));
    s->addContent(sheetText(QStringLiteral("הטיוטה תימחק, ואי אפשר יהיה לשחזר אותה."), W::c().ink));
    return s;
}

MSheet *MEditor::previewSheet()
{
    auto *s = new MSheet(QStringLiteral("תצוגה מקדימה"), EDITOR_PAGE.previewWidth, [this] { setSheet(std::nullopt); },
                         this);
    // Without preview data the sheet has its title and no pages. setSheet does not rebuild a
    // standing sheet for the same key, so the data has to be in place before the sheet is opened.
    if (preview) {
        QWidget *col = sheetColumn(0, EDITOR_PAGE.sheetPadTop);
        auto *pages = new MPdfPages(col);
        pages->setData(*preview);
        sheetBox(col)->addWidget(pages);
        s->addContent(col);
    }
    return s;
}

// Builds the whole summary from the model's present state and the page's own issue state, for
// buildSheet and refreshSheet alike. It changes nothing in the model while building, which is what
// lets it be run again at any change. Without a detail it returns null, so both callers test the
// result.
MSheet *MEditor::summarySheet()
{
    const auto &detail = editor->detail();
    if (!detail)
        return nullptr;
    const Doc &doc = detail->doc;
    const auto type = editor->type();
    const auto &catalog = BusinessStore::of(app).catalog();
    const Decimal amount = doc.subtotal * doc.rare().currencyRate;
    const bool above = catalog && catalog->threshold && *catalog->threshold < amount;
    const bool needsNumber = type && type->needsAllocation && above;
    const bool connected = catalog && catalog->itaConnected;
    // Sending needs both the switch and at least some recipient text. The switch alone, with blank
    // recipients, is told as not sending.
    const bool willSend = editor->mailPart().sendEmail() && !isBlank(editor->mailPart().emailRecipients());

    const QString title = I18n::t(QStringLiteral("הפקת")) + u' ' + (type ? I18n::t(type->name) : doc.typeName);
    auto *s = new MSheet(title, EDITOR_PAGE.summaryWidth, [this] { setSheet(std::nullopt); }, this);

    // Once issuing without the number for now is on offer, the same button carries that offer and
    // passes true to issue. Its object name is the same in both forms, so the focus finds it after
    // a refresh.
    auto *confirm = offerLaterOn
                        ? new MBtn(QStringLiteral("להפיק עכשיו, מספר הקצאה אחר כך"), MBtnKind::blue, [this] { issue(true); })
                        : new MBtn(QStringLiteral("הפקה"), MBtnKind::blue, [this] { issue(false); });
    confirm->setBusy(editor->issuing());
    confirm->setObjectName(QStringLiteral("confirmIssue"));
    auto *back = new MBtn(QStringLiteral("חזרה לעריכה"), MBtnKind::grey, [this] { setSheet(std::nullopt); });
    back->setObjectName(QStringLiteral("backToEditing"));
    s->setActions(actionColumn({confirm, back}), confirm);

    QWidget *col = sheetColumn(0, EDITOR_PAGE.confirmTop);
    QVBoxLayout *rows = sheetBox(col);
    // Captures the local variables by reference, so it is for use inside this method only. Values
    // are verbatim unless told otherwise; words in them are passed through I18n::t by the caller.
    auto row = [&](const QString &label, const QString &value, bool bold = false, bool verbatim = true) {
        rows->addWidget(new SumRow(label, value, bold, verbatim));
    };
    const QString cur = doc.currency;
    const EditorNumberingPart &numbering = editor->numberingPart();
    // The row is left out until a first number is known. The next number is shown if there is one,
    // else the first number itself.
    if (numbering.firstNumber()) {
        row(QStringLiteral("מספר"),
            numbering.nextNumber().value_or(QString::number(numbering.firstNumber()->number)));
    }
    {
        QString name;
        bool verbatim = true;
        // The chosen client comes first, then a name written on the document, and if both are
        // missing the row says that none is chosen. The tax number is added only for a chosen
        // client that has one.
        if (editor->client())
            name = editor->client()->name;
        else if (!isBlank(doc.clientName))
            name = doc.clientName;
        else {
            name = I18n::t(QStringLiteral("עוד לא נבחר"));
        }
        if (editor->client() && !isBlank(editor->client()->taxId))
            name += QStringLiteral(" · ") + WizardSteps::taxIdText(*editor->client());
        row(QStringLiteral("לקוח"), name, false, verbatim);
    }
    row(QStringLiteral("תאריך"), dayText(numbering.issueDate()));
    if (!isBlank(editor->title()))
        row(QStringLiteral("כותרת"), editor->title());
    // A document without lines has no such row. With three lines it reads 3, a dot, and the
    // subtotal before VAT.
    if (!editor->linesPart().lines().isEmpty()) {
        row(QStringLiteral("פריטים"), QString::number(editor->linesPart().lines().size()) + QStringLiteral(" · ")
                                          + I18n::t(QStringLiteral("לפני מע״מ")) + u' ' + money(doc.subtotal, cur));
    }
    // A tax document shows its VAT even when it is zero. Any other type shows it only when there
    // is some.
    if ((type && type->isTaxDoc) || !doc.vatTotal.isZero())
        row(QStringLiteral("מע״מ"), money(doc.vatTotal, cur));
    if (!editor->paymentsPart().payments().isEmpty()) {
        // Hebrew takes the bare word. Other languages look up a key with a prefix, which must not
        // show in the Hebrew text.
        const QString label =
            I18n::lang() == u"he" ? QStringLiteral("תשלומים") : I18n::t(QStringLiteral("כותרת: תשלומים"));
        row(label, QString::number(editor->paymentsPart().payments().size()) + QStringLiteral(" · ")
                       + money(doc.paidTotal, cur));
    }
    {
        // A receipt (a type without lines) totals what it received, as the bar does.
        const bool received = type && !type->hasLines;
        // The tests go from the strongest: a type without lines is told as received whatever its
        // key, then a credit note, then a quote or delivery note, where nothing is due yet. What
        // remains is a sum to pay.
        QString label = QStringLiteral("סה״כ לתשלום");
        if (received)
            label = QStringLiteral("סה״כ התקבל");
        else if (doc.type == u"credit_invoice")
            label = QStringLiteral("סה״כ לזיכוי");
        else if (doc.type == u"quote" || doc.type == u"delivery_note")
            label = QStringLiteral("סה״כ");
        // The amount follows the same test as the label, so the paid total never stands under a
        // label for a sum due.
        const Decimal shown = received ? doc.paidTotal : doc.total;
        row(label, money(shown, cur), true);
    }
    // Above the threshold a credit note gets a row saying that no number is required, so that its
    // absence is not left unexplained.
    if (doc.type == u"credit_invoice" && above)
        row(QStringLiteral("מספר הקצאה"), I18n::t(QStringLiteral("לא נדרש בחשבונית זיכוי")));
    {
        QString value = I18n::t(QStringLiteral("לא יישלח"));
        if (willSend) {
            QString to = editor->mailPart().emailRecipients();
            // A word joiner after each hyphen keeps a long recipient text from breaking there. It
            // changes this shown copy only, not the recipients in the model.
            to.replace(u'-', QStringLiteral("-\u2060"));
            value = I18n::t(QStringLiteral("במייל אל")) + u' ' + to;
        }
        row(QStringLiteral("שליחה ללקוח"), value);
    }
    // Shown when issuing with the number to follow is on offer, or when a number is needed and
    // there is no connection to get it through.
    if (offerLaterOn || (needsNumber && !connected)) {
        // The notice paints its whole rectangle, so the space above it has to come from a holder
        // around it.
        auto *holder = new QWidget;
        auto *hb = new QVBoxLayout(holder);
        hb->setContentsMargins(0, EDITOR_PAGE.noticeTop, 0, 0);
        auto *notice = new NoticeBox;
        notice->setObjectName(QStringLiteral("allocationNotice"));
        hb->addWidget(notice);
        rows->addWidget(holder);
    }
    // The same condition as the one that starts the credit default in buildSheet: the switch is
    // shown where that default applies.
    if (doc.type == u"credit_invoice" && doc.rare().basedOnId) {
        auto *line = new QWidget;
        line->setObjectName(QStringLiteral("creditSwitchRow"));
        auto *hb = new QHBoxLayout(line);
        hb->setContentsMargins(0, EDITOR_PAGE.switchTop, 0, 0);
        hb->setSpacing(EDITOR_PAGE.fieldGap);
        auto *sw = new MSwitch(editor->cancelOriginal(), line);
        const std::shared_ptr<EditorModel> model = editor;
        // The switch writes straight to the model, from which the next rebuild reads its position,
        // so a refresh does not lose the choice.
        connect(sw, &MSwitch::onChanged, this, [model](bool on) { model->setCancelOriginal(on); });
        auto *texts = new QVBoxLayout;
        texts->setSpacing(EDITOR_PAGE.switchLines);
        // Below two credited documents, none listed included, the label speaks of the one original
        // document. From two on it takes the plural with the count, so 3 is put in place of {0}.
        const qsizetype n = doc.rare().creditOf.size();
        auto *label = new MText(n < 2 ? I18n::t(QStringLiteral("לסגור את המסמך המקורי"))
                                      : I18n::plural(n, QStringLiteral("לסגור את החשבונית המקורית"),
                                                     QStringLiteral("לסגור את {0} החשבוניות המקוריות")),
                                line);
        label->setVerbatim(true);
        label->setFont(EDITOR_PAGE.sheetText);
        label->setColor(W::c().ink);
        auto *hint = new MText(QStringLiteral("לזיכוי מלא. בזיכוי חלקי, להשאיר כבוי."), line);
        hint->setFont(EDITOR_PAGE.sumNote);
        hint->setColor(W::c().sub);
        texts->addWidget(label);
        texts->addWidget(hint);
        hb->addWidget(sw, 0, Qt::AlignTop);
        hb->addLayout(texts, 1);
        rows->addWidget(line);
    }
    // The issue's answer lost, the outcome is not known while it is read again; else
    // what stopped the issue.
    if (const std::optional<QString> &checking = editor->issueChecking())
        rows->addWidget(summaryMessage(*checking, QStringLiteral("summaryChecking"), W::c().sub));
    else if (issueErr)
        rows->addWidget(summaryMessage(*issueErr, QStringLiteral("summaryError"), W::c().danger));
    // The warning that an issued document cannot be changed stands last, under any message about
    // how the issue went.
    auto *warn = new MText(QStringLiteral("שימו לב, מסמך שהופק לא ניתן לשינוי."));
    warn->setFont(EDITOR_PAGE.sumNote);
    warn->setColor(W::c().muted);
    warn->setMaxLines(0);
    warn->setContentsMargins(0, EDITOR_PAGE.warnTop, 0, 0);
    rows->addWidget(warn);
    s->addContent(col);
    return s;
}
