/*
 * Draws the item list of an expense form and turns clicks and typing into changes of that form.
 * The form is reached through a get and set binding: a change reads a copy, alters it, and puts
 * the whole copy back. The section then queues a refresh, which reads the form again, updates the
 * fixed header and bar, and rebuilds the rows when a text signature of the form differs from the
 * last one built. The row editor writes through the same binding and reports with a signal, and it
 * is carried over from one rebuild to the next while its row stays in editing.
 */
#include "Desktop/Expenses/ExpItemsSection.h"

#include "Core/data/I18n.h"
#include "Core/data/Money.h"
#include "Core/ui/AppModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitIcon.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MFillBox.h"
#include "Desktop/Components/MHandButton.h"
#include "Desktop/Components/MRowLine.h"
#include "Desktop/Components/MSpinner.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Expenses/ExpControls.h"
#include "Desktop/Expenses/ExpRules.h"
#include "Desktop/Expenses/ExpSizes.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/Theme.h"
#include "Shared/Icons.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMargins>
#include <QPainter>
#include <QVBoxLayout>

namespace {

struct ExpItemsStyle
{
    qreal title = 11.73, summary = 12.155, chip = 10.88, head = 10.2, rowText = 11.39, code = 10.2;
    qreal totals = 11.05, beforeVat = 12.24, saveTitle = 13.09, saveSub = 10.71, catMsg = 11.39;
    // The list's head and its rows both take their column widths and spacing from these four
    // values, which is what keeps the amounts under their titles.
    int qtyWidth = 64, priceWidth = 112, totalWidth = 112, gap = 10;
    qreal cardRadius = 12, bodyRadius = 14, barHeight = 4, barRadius = 2;
    int editorQty = 74, editorPrice = 82, editorTotal = 82, editorCode = 230;
    Color darkBody = W::c().tintGreyWash;
    Color barTrack = W::c().expBarTrack;
    QMargins editorPad{0, 10, 0, 10};
    int editorGap = 8;     // between the editor's lines, its fields and its buttons
    int bodyGap = 14;      // between the section's head, its bar and its content
    int headGap = 12;      // between the head's texts and its chevron
    int headLineGap = 3;   // between the summary and the missing-items chip
    int chipGap = 6;       // between the chip's mark and its text
    int contentGap = 12;   // between the list, the totals, the save row and the catalog
    QMargins rowPad{0, 8, 0, 8};
    int nameLineGap = 1;   // between an item's name and its code
    int codeGap = 4;       // between the barcode mark and the code
    QMargins listPad{12, 2, 12, 2};
    QMargins listHeadPad{0, 8, 0, 4};
    QMargins actionPad{0, 9, 0, 9}; // the list's own rows: show all, reading, add
    int waitGap = 8;       // between the spinner and its text
    int addGap = 6;        // between the plus and "add an item"
    QMargins savePad{0, 2, 0, 2};
    int saveGap = 12;      // between the save row's texts and its switch
    int saveLineGap = 2;   // between the save row's title and its note
    QMargins totalsPad{14, 12, 14, 12};
    int totalsGap = 6;     // between the totals' lines
    int totalsLineGap = 10; // between a total's label and its amount
    int catalogGap = 7;    // between the catalog button and its note
    int catalogMsgGap = 6; // between the catalog message's check and its text
    int chevron = 18; // the header's chevron, a square
    qreal chipIcon = 15, codeIcon = 13, addIcon = 16, catalogMsgIcon = 15; // the marks: missing items, barcode, add, catalog message
};

// The style is built on the first call, not at program start, because its colour members read the
// palette. The colours are resolved with now() at paint time, so the one shared copy serves both
// themes.
const ExpItemsStyle &EXP_ITEMS()
{
    static const ExpItemsStyle STYLE;
    return STYLE;
}

// The reading progress: a 4-high capsule track and its fill from the leading edge.
class ExpBar : public QWidget
{
public:
    explicit ExpBar(QWidget *parent = nullptr) : QWidget(parent) { setFixedHeight(int(EXP_ITEMS().barHeight)); }
    // The filled part of the track as a fraction, where 1 is the full width. refresh() sets it
    // from the form before it asks for a repaint.
    double share = 0.06;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF all(rect());
        p.fillPath(Kit::rounded(all, EXP_ITEMS().barRadius), EXP_ITEMS().barTrack.now());
        // On a track 300 wide, a share of 0.06 gives a fill 18 wide. It is laid out from the left
        // first, and the next step moves it to the right end for a right-to-left language.
        QRectF fill(0, 0, all.width() * share, all.height());
        fill = Kit::mirrored(fill, all.width(), Kit::rtlLang());
        p.fillPath(Kit::rounded(fill, EXP_ITEMS().barRadius), W::c().blue.now());
    }
};

// The header's chevron, turned half a circle while the section is open.
class ExpChevron : public QWidget
{
public:
    explicit ExpChevron(QWidget *parent = nullptr) : QWidget(parent) { setFixedSize(EXP_ITEMS().chevron, EXP_ITEMS().chevron); }
    bool open = false;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half turn has to go round the widget's centre, which is (9, 9) for a side of 18.
        // Rotating without the two shifts would turn the icon round the top left corner and out of
        // the widget.
        if (open) {
            p.translate(width() / 2.0, height() / 2.0);
            p.rotate(180);
            p.translate(-width() / 2.0, -height() / 2.0);
        }
        Kit::paintIcon(p, Icons::Chevron(), QRectF(rect()), W::c().muted.now(), false);
    }
};

// A button that draws nothing of its own: its label is the look.
class ExpPlainBtn : public MHandButton
{
protected:
    // Child widgets get paint events of their own, so the label inside still shows.
    void paintEvent(QPaintEvent *) override {}
};

// Wraps a ready label in a clickable button. The layout makes the label a child of the button, so
// the two are deleted together. The button itself has no parent until the caller puts it in a
// layout.
MHandButton *rowButton(QWidget *label, std::function<void()> action)
{
    auto *b = new ExpPlainBtn;
    b->setAction(std::move(action));
    auto *box = new QVBoxLayout(b);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(label);
    // Mouse events pass over the label and everything in it, so a click on a text or an icon lands
    // on the button.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    return b;
}

// Wraps a text in the left-to-right isolate marks, U+2066 and U+2069. In a right-to-left line a
// minus sign would otherwise drift to the other side of its number.
QString isolate(const QString &s)
{
    return QChar(0x2066) + s + QChar(0x2069);
}

} // namespace

// ---- The item editor ----

ExpItemEditor::ExpItemEditor(ExpFormBinding f, qint64 i, QWidget *parent) : QWidget(parent), f(std::move(f)), i(i)
{
    // Builds the five fields in ExpItemField order, since the loop index is cast to that enum for
    // both reading and writing. The first four share a line and the code field has a line of its
    // own.
    const ExpItemsStyle &st = EXP_ITEMS();
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(st.editorPad);
    col->setSpacing(st.editorGap);
    auto *top = new QHBoxLayout;
    top->setSpacing(st.editorGap);
    // The width of 0 for the description is not applied: that field takes the free space of the
    // line. The three number fields have a fixed width, and the code field has only an upper
    // limit.
    const struct
    {
        const char16_t *label;
        bool ltr, amount;
        int width;
    } FIELDS[5] = {{u"תיאור", false, false, 0},
                   {u"כמות", true, true, st.editorQty},
                   {u"מחיר קנייה", true, true, st.editorPrice},
                   {u"סה״כ", true, true, st.editorTotal},
                   {u"ברקוד או מק״ט", true, false, st.editorCode}};
    for (int k = 0; k < 5; ++k) {
        auto *field = new MField(QString::fromUtf16(FIELDS[k].label), QString(), this);
        field->setLtr(FIELDS[k].ltr);
        field->setAmount(FIELDS[k].amount);
        if (k > 0 && k < 4)
            field->setFixedWidth(FIELDS[k].width);
        else if (k == 4)
            field->setMaximumWidth(FIELDS[k].width);
        fields[k] = field;
        // A typed text goes into a fresh copy of the form, then back through the binding, and only
        // then into sync(), which reads the form anew. This lets the other fields show what the
        // write did to them. The signal comes last, so the section finds the form already changed.
        connect(field, &MField::textChanged, this, [this, k](const QString &value) {
            // sync() fills the fields with setText, and those texts must not be written back as if
            // the user had typed them.
            if (syncing)
                return;
            // The constructor's parameters have the same names as the members, and f has already
            // been moved from, so the handlers go through this to reach the members.
            ExpenseFormState form = this->f.get();
            expItemWrite(form, this->i, ExpItemField(k), value);
            this->f.set(form);
            sync();
            Q_EMIT wrote();
        });
        if (k < 4)
            top->addWidget(field, k == 0 ? 1 : 0, Qt::AlignTop);
    }
    col->addLayout(top);
    col->addWidget(fields[4], 0, Qt::AlignLeading);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(st.editorGap);
    // Both buttons change the form and emit the signal without touching the editor itself. The
    // section takes the editor away later, from its queued refresh, when the row is no longer the
    // edited one.
    done = new ExpSoftBtn(QStringLiteral("סיום"), [this] {
        ExpenseFormState form = this->f.get();
        expItemsDone(form);
        this->f.set(form);
        Q_EMIT wrote();
    });
    done->setSmall(true);
    auto *del = new MBtn(QStringLiteral("מחיקה"), MBtnKind::danger, [this] {
        ExpenseFormState form = this->f.get();
        expItemDelete(form, this->i);
        this->f.set(form);
        Q_EMIT wrote();
    });
    del->setSmall(true);
    remove = del;
    buttons->addWidget(done);
    buttons->addWidget(del);
    buttons->addStretch();
    col->addLayout(buttons);
    sync();
}

void ExpItemEditor::sync()
{
    const ExpenseFormState form = f.get();
    // A new row has an index equal to the number of items, so it has nothing to read yet and its
    // fields are blank. With 3 items, index 3 is the new row; after its first write there are 4
    // items and the same index is a real one.
    const bool exists = i >= 0 && i < form.items.size();
    // The flag covers all five setText calls, because each of them can trigger the text handler.
    syncing = true;
    for (int k = 0; k < 5; ++k)
        fields[k]->setText(exists ? expItemText(form.items[i], ExpItemField(k)) : QString());
    syncing = false;
}

// ---- The section ----

ExpItemsSection::ExpItemsSection(AppModel &app, ExpFormBinding f, QWidget *parent)
    : QWidget(parent), app(app), f(std::move(f))
{
    // Creates the parts that live as long as the section: title, header, bar and an empty content
    // box. The rows, totals and buttons are left to rebuild(), which the closing refresh() reaches
    // because the stored signature is still empty.
    const ExpItemsStyle &st = EXP_ITEMS();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(ExpSizes::sectionTitleGap);
    auto *title = Kit::text(QStringLiteral("פריטים"), {st.title, 600}, W::c().muted, {.parent = this});
    title->setContentsMargins(ExpSizes::sectionTitleInset, 0, 0, 0);
    outer->addWidget(title);

    bodyBox = new QWidget(this);
    auto *body = new QVBoxLayout(bodyBox);
    body->setSpacing(st.bodyGap);
    outer->addWidget(bodyBox);

    // Header: summary and chip, chevron.
    auto *headLabel = new QWidget;
    auto *headRow = new QHBoxLayout(headLabel);
    headRow->setContentsMargins(0, 0, 0, 0);
    headRow->setSpacing(st.headGap);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(st.headLineGap);
    summary = Kit::text(QString(), {st.summary, 400}, W::c().sub, {.verbatim = true, .parent = headLabel});
    texts->addWidget(summary);
    missRow = new QWidget(headLabel);
    auto *chip = new QHBoxLayout(missRow);
    chip->setContentsMargins(0, 0, 0, 0);
    chip->setSpacing(st.chipGap);
    chip->addWidget(new MIcon(Icons::Warn(), st.chipIcon, W::c().warn, false, missRow));
    miss = Kit::text(QString(), {st.chip, 400}, W::c().warn, {.verbatim = true, .parent = missRow});
    chip->addWidget(miss, 1);
    texts->addWidget(missRow);
    headRow->addLayout(texts, 1);
    chevron = new ExpChevron(headLabel);
    headRow->addWidget(chevron);
    // Whether the section is open is kept in the form, not in the widget. The header works in a
    // section that is not editable too, so the items can still be looked at.
    head = rowButton(headLabel, [this] { write([](ExpenseFormState &form) { form.invOpen = !form.invOpen; }); });
    body->addWidget(head);

    bar = new ExpBar(bodyBox);
    body->addWidget(bar);

    content = new QWidget(bodyBox);
    contentBox = new QVBoxLayout(content);
    contentBox->setContentsMargins(0, 0, 0, 0);
    contentBox->setSpacing(st.contentGap);
    body->addWidget(content);
    outer->addStretch(1); // spare height goes below the section, never between its parts
    refresh();
}

// The signature is never empty, so clearing the stored one forces a rebuild even when the value is
// the same as before. Rows, switch and buttons take their enabled state while they are being
// built.
void ExpItemsSection::setEditable(bool value)
{
    editable = value;
    built.clear();
    refresh();
}

// The one path for the section's own changes. The change works on a copy, and nothing is visible
// to the binding's owner until set() gets the whole form.
void ExpItemsSection::write(const std::function<void(ExpenseFormState &)> &change)
{
    ExpenseFormState form = f.get();
    change(form);
    f.set(form);
    later();
}

void ExpItemsSection::later()
{
    // Never rebuilt inside the handler of a control that the rebuild replaces.
    if (pending)
        return;
    // Several writes before the event loop runs again share one refresh. As the refresh reads the
    // form when it runs, it shows the result of the last of them.
    pending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the refresh, so that a change made during it can queue another pass
            // and is not dropped.
            pending = false;
            refresh();
        },
        Qt::QueuedConnection);
}

void ExpItemsSection::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The body is a direct child of the section, so its geometry is already in the coordinates
    // this painter uses.
    const QRectF box = QRectF(bodyBox->geometry());
    if (Theme::shared().dark())
        p.fillPath(Kit::rounded(box, EXP_ITEMS().bodyRadius), EXP_ITEMS().darkBody.now());
    else
        p.fillRect(QRectF(box.left(), box.top(), box.width(), 1), W::c().divider.now());
}

QString ExpItemsSection::signature(const ExpenseFormState &form) const
{
    // What the rows, the totals and the buttons show, except the edited row's own
    // texts: the editor keeps those while the user types.
    QStringList parts;
    // Every value that decides what rebuild() creates has to be in this list. One left out could
    // change in the form while the old rows stay on screen.
    parts << QString::number(form.items.size()) << (form.editItem ? QString::number(*form.editItem) : QString("-"))
          << QString::number(form.allItems) << QString::number(editable) << QString::number(form.invOpen)
          << QString::number(expReading(form)) << QString::number(form.readPending) << QString::number(form.adding)
          << QString::number(form.saveItems) << QString::number(form.catBusy) << form.catMsg
          << expItemsWaitText(form.unread) << form.total << form.vat << QString::number(form.noVat)
          << form.details.discount << QString::number(app.me().has_value());
    // Typing a description in the edited row leaves the signature as it was, so no rebuild
    // follows. Typing a total changes it, and the rebuild then reuses the open editor.
    for (qint64 k = 0; k < form.items.size(); ++k) {
        if (form.editItem && *form.editItem == k)
            parts << form.items[k].total; // the totals block follows the edited row's total
        else
            parts << form.items[k].description << form.items[k].quantity << form.items[k].unitPrice
                  << form.items[k].total << form.items[k].code;
    }
    // The separator is a control character, so neighbouring values cannot run together: "1" and
    // "23" would otherwise give the same text as "12" and "3".
    return parts.join(QChar(0x1F));
}

// Can be called at any time and as often as needed. The header and the bar are updated on each
// call, while the rows are replaced only on a new signature.
void ExpItemsSection::refresh()
{
    const ExpenseFormState form = f.get();
    const bool reading = expReading(form);
    const QString sum = expItemsSummary(form);
    summary->setText(sum);
    summary->setVisible(!sum.isEmpty());
    summary->setColor(reading || form.adding ? W::c().accent : W::c().sub);
    const QString chip = expItemsMiss(form);
    miss->setText(chip);
    missRow->setVisible(!chip.isEmpty());
    // The header file knows the chevron and the bar as plain widgets, because their classes are
    // local to this file. The casts hold since the constructor is the one place that sets these
    // pointers.
    static_cast<ExpChevron *>(chevron)->open = form.invOpen;
    chevron->update();
    static_cast<ExpBar *>(bar)->share = expItemsBarShare(form);
    bar->setVisible(reading || form.adding);
    bar->update();
    // A closed section hides its content but still keeps it built, so opening it shows rows that
    // match the form.
    content->setVisible(form.invOpen);
    // The new signature is stored before the rebuild. When it is unchanged, the editor still gets
    // a sync, because the texts of the edited row are not in the signature.
    const QString now = signature(form);
    if (now != built) {
        built = now;
        rebuild(form);
    } else if (edit) {
        edit->sync();
    }
    const bool dark = Theme::shared().dark();
    // The margins depend on the theme, so they are set on each refresh and not once in the
    // constructor.
    bodyBox->layout()->setContentsMargins(dark ? ExpSizes::sectionCardDark : ExpSizes::sectionCardLight);
    update();
}

QWidget *ExpItemsSection::makeRow(const ExpenseItem &item, qint64 index)
{
    const ExpItemsStyle &st = EXP_ITEMS();
    auto *label = new QWidget;
    auto *row = new QHBoxLayout(label);
    row->setContentsMargins(st.rowPad);
    row->setSpacing(st.gap);
    auto *names = new QVBoxLayout;
    names->setSpacing(st.nameLineGap);
    names->addWidget(Kit::text(item.description, {st.rowText, 500}, W::c().ink, {.verbatim = true, .parent = label}));
    if (!item.code.isEmpty()) {
        auto *code = new QWidget(label);
        // The barcode mark stays to the left of the code in a right-to-left window too.
        code->setLayoutDirection(Qt::LeftToRight);
        auto *codeRow = new QHBoxLayout(code);
        codeRow->setContentsMargins(0, 0, 0, 0);
        codeRow->setSpacing(st.codeGap);
        codeRow->addWidget(new MIcon(Icons::Barcode(), st.codeIcon, W::c().muted, false, code));
        codeRow->addWidget(Kit::text(item.code, {st.code, 400}, W::c().muted, {.verbatim = true, .parent = code}));
        code->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        code->setObjectName(QStringLiteral("itemCode"));
        // It starts under the name, at the row's leading edge: a line of the row's
        // direction holds it before a stretch (an item aligned in a layout is
        // placed by its own direction, which here is left to right).
        auto *codeLine = new QHBoxLayout;
        codeLine->setContentsMargins(0, 0, 0, 0);
        codeLine->addWidget(code);
        codeLine->addStretch(1);
        names->addLayout(codeLine);
    }
    row->addLayout(names, 1);
    // The texts are references into the item, which is fine as the array is used up before this
    // method returns.
    const struct
    {
        const QString &text;
        int width;
        qreal weight;
    } AMOUNTS[3] = {{item.quantity, st.qtyWidth, 400}, {item.unitPrice, st.priceWidth, 400}, {item.total, st.totalWidth, 600}};
    for (const auto &a : AMOUNTS) {
        // The isolate marks keep signs and separators in place within the number, while the
        // trailing alignment sets the column's edge.
        auto *t = Kit::text(QChar(0x2066) + a.text + QChar(0x2069), {st.rowText, a.weight}, W::c().ink, {.verbatim = true, .parent = label});
        t->setAlign(MText::Align::Trailing);
        t->setFixedWidth(a.width);
        row->addWidget(t);
    }
    // The handler keeps the index and not the item, since the item belongs to a copy of the form
    // that is gone by the time of a click. The index stays valid because a change in the number of
    // items rebuilds the rows.
    auto *b = rowButton(label, [this, index] {
        if (editable)
            write([index](ExpenseFormState &form) { form.editItem = index; });
    });
    b->setEnabled(editable);
    rows.append(b);
    return b;
}

void ExpItemsSection::rebuild(const ExpenseFormState &form)
{
    const ExpItemsStyle &st = EXP_ITEMS();
    // The editor of the same row survives the rebuild, focus and all.
    QPointer<ExpItemEditor> kept;
    // The focus is remembered only if it is inside the editor. A focus elsewhere in the window
    // must not be pulled here by a rebuild.
    QWidget *focused = nullptr;
    if (edit && form.editItem && *form.editItem == edit->index()) {
        kept = edit;
        focused = QApplication::focusWidget();
        if (focused && !kept->isAncestorOf(focused))
            focused = nullptr;
        // The editor is a child of the old card and would be deleted with it, so it is taken out
        // before the layout is cleared.
        kept->setParent(nullptr);
    }
    Kit::clearLayout(contentBox);
    // This list holds plain pointers and must not outlive the old rows. The members below are
    // reset as well, so that the accessors return null for a part this pass does not create.
    rows.clear();
    edit = nullptr;
    saveItems = nullptr;
    catalog = nullptr;
    add = nullptr;
    showAll = nullptr;
    wait = nullptr;
    totals = nullptr;
    const qint64 n = form.items.size();
    // Places the editor in the new card, either the kept one or a fresh one. The signal is
    // connected only for a fresh one, as a kept editor still has its connection.
    const auto editorAt = [&](qint64 k, QWidget *parent) {
        if (kept) {
            edit = kept;
            edit->setParent(parent);
        } else {
            edit = new ExpItemEditor(f, k, parent);
            connect(edit, &ExpItemEditor::wrote, this, &ExpItemsSection::later);
        }
        // Changing a widget's parent hides it, so a kept editor has to be shown again.
        edit->show();
        return edit.data();
    };

    auto *card = new MFillBox(W::c().card, st.cardRadius);
    auto *list = new QVBoxLayout(card);
    list->setContentsMargins(st.listPad);
    list->setSpacing(0);
    if (n > 0) {
        auto *headRow = new QWidget(card);
        auto *h = new QHBoxLayout(headRow);
        h->setContentsMargins(st.listHeadPad);
        h->setSpacing(st.gap);
        h->addWidget(Kit::text(QStringLiteral("פריט"), {st.head, 600}, W::c().muted, {.parent = headRow}), 1);
        const std::pair<const char16_t *, int> COLS[3] = {
            {u"כמות", st.qtyWidth}, {u"מחיר ליחידה", st.priceWidth}, {u"סה״כ", st.totalWidth}};
        for (const auto &[text, width] : COLS) {
            auto *t = Kit::text(QString::fromUtf16(text), {st.head, 600}, W::c().muted, {.parent = headRow});
            t->setAlign(MText::Align::Trailing);
            t->setFixedWidth(width);
            h->addWidget(t);
        }
        list->addWidget(headRow);
    }
    // The row in editing gets the editor in its place and the others get a button. Each is
    // preceded by a line, which also parts the first row from the column titles.
    const qint64 listed = expItemsListed(form);
    for (qint64 k = 0; k < listed; ++k) {
        list->addWidget(new MRowLine(card));
        if (form.editItem && *form.editItem == k) {
            list->addWidget(editorAt(k, card));
        } else {
            list->addWidget(makeRow(form.items[k], k));
        }
    }
    // An edited index equal to the count means a row that is not in the form yet, so the loop
    // above cannot reach it. Once typing has appended it, the same editor is placed by the loop.
    if (form.editItem && *form.editItem == n) {
        if (n > 0)
            list->addWidget(new MRowLine(card));
        list->addWidget(editorAt(n, card));
    }
    // The short list holds five rows, so the button appears from the sixth item on. With 7 items
    // it offers all 7, and with 5 there is nothing more to show.
    if (n >= 6 && !form.allItems) {
        list->addWidget(new MRowLine(card));
        auto *t = Kit::text(I18n::plural(n, QStringLiteral("הצגת הפריט"), QStringLiteral("הצגת כל {0} הפריטים")), {st.rowText, 500}, W::c().accent, {.verbatim = true});
        t->setAlign(MText::Align::Center);
        t->setContentsMargins(st.actionPad);
        showAll = rowButton(t, [this] { write([](ExpenseFormState &form) { form.allItems = true; }); });
        list->addWidget(showAll);
    }
    if (expReading(form) || form.readPending) {
        list->addWidget(new MRowLine(card));
        wait = new QWidget(card);
        auto *w = new QHBoxLayout(wait);
        w->setContentsMargins(st.actionPad);
        w->setSpacing(st.waitGap);
        w->addWidget(new MSpinner(MSpinner::Size::Mini, wait));
        w->addWidget(Kit::text(expItemsWaitText(form.unread), {st.chip, 400}, W::c().muted, {.verbatim = true, .parent = wait}), 1);
        list->addWidget(wait);
    }
    // There is one new row at a time: while its editor is open, the button that opens it is left
    // out. An editor on an existing row does not hide the button.
    if (editable && !(form.editItem && *form.editItem == n)) {
        if (n > 0)
            list->addWidget(new MRowLine(card));
        auto *label = new QWidget;
        auto *a = new QHBoxLayout(label);
        a->setContentsMargins(st.actionPad);
        a->setSpacing(st.addGap);
        a->addWidget(new MIcon(Icons::Plus(), st.addIcon, W::c().accent, false, label));
        a->addWidget(Kit::text(QStringLiteral("הוספת פריט"), {st.rowText, 500}, W::c().accent, {.parent = label}), 1);
        // The count is kept by value and is the index of the next item. It cannot go stale,
        // because a change in the count rebuilds this button.
        add = rowButton(label, [this, n] {
            write([n](ExpenseFormState &form) {
                form.editItem = n;
                // The appended row comes last, so a list still cut to five would leave out the row
                // being typed when there are more items than that.
                form.allItems = true;
                form.itemsTouched = true;
            });
        });
        list->addWidget(add);
    }
    contentBox->addWidget(card);
    if (n > 0) {
        totals = makeTotals(form);
        contentBox->addWidget(totals);
    }

    // The save-items row.
    auto *save = new QWidget;
    auto *s = new QHBoxLayout(save);
    s->setContentsMargins(st.savePad);
    s->setSpacing(st.saveGap);
    auto *saveTexts = new QVBoxLayout;
    saveTexts->setSpacing(st.saveLineGap);
    saveTexts->addWidget(Kit::text(QStringLiteral("שמירת הפריטים עם ההוצאה"), {st.saveTitle, 400}, W::c().ink, {.parent = save}));
    saveTexts->addWidget(Kit::text(QStringLiteral("אפשר לראות אותם בהוצאה אחר כך"), {st.saveSub, 400}, W::c().muted, {.parent = save}));
    s->addLayout(saveTexts, 1);
    // The switch gets its value before the signal is connected, so building it does not write to
    // the form.
    saveItems = new MSwitch(form.saveItems, save);
    saveItems->setEnabled(editable);
    connect(saveItems, &MSwitch::onChanged, this,
            [this](bool on) { write([on](ExpenseFormState &form) { form.saveItems = on; }); });
    s->addWidget(saveItems);
    contentBox->addWidget(save);

    // The catalog button needs a known user with the permission to draft documents, and at least
    // one item to add.
    if (app.me() && app.me()->permissions.contains(QStringLiteral("documents.draft")) && n > 0)
        contentBox->addWidget(makeCatalog(form));
    // The focus was lost when the editor was taken out of its card. It is given back last, when
    // the editor is in the new card, and to the same field.
    if (kept && focused)
        focused->setFocus();
}

QWidget *ExpItemsSection::makeTotals(const ExpenseFormState &form)
{
    const ExpItemsStyle &st = EXP_ITEMS();
    // The sums come from the form, and the block has no update path of its own. It follows the
    // typing because the edited row's total is part of the signature.
    const ExpItemTotals t = expItemTotals(form);
    auto *card = new MFillBox(W::c().card, st.cardRadius);
    auto *col = new QVBoxLayout(card);
    col->setContentsMargins(st.totalsPad);
    col->setSpacing(st.totalsGap);
    const auto line = [&](const QString &label, const QString &value, const Color &labelInk, const Color &valueInk,
                          qreal px, qreal weight) {
        auto *row = new QHBoxLayout;
        row->setSpacing(st.totalsLineGap);
        row->addWidget(Kit::text(label, {px, weight}, labelInk, {.parent = card}), 1);
        row->addWidget(Kit::text(value, {px, weight}, valueInk, {.verbatim = true, .parent = card}));
        col->addLayout(row);
    };
    // A mismatch puts the items' sum in the warning colour, both label and amount.
    const Color sumInk = t.mismatch ? W::c().warn : W::c().sub;
    line(QStringLiteral("סה״כ הפריטים"), money(t.itemsSum, u"ILS"), sumInk, sumInk, st.totals, 400);
    // The minus is the sign U+2212 placed before the formatted amount, and the two are isolated
    // together so that it stays in front of the number.
    if (t.discountUsed)
        line(QStringLiteral("הנחה"), isolate(QChar(0x2212) + money(t.discount, u"ILS")), W::c().sub, W::c().ink,
             st.totals, 400);
    // The line for missing items is shown for a gap above zero; a zero or negative gap adds no
    // line.
    if (t.gap.signum() > 0)
        line(QStringLiteral("פריטים חסרים"), money(t.gap, u"ILS"), W::c().warn, W::c().warn, st.totals, 400);
    line(QStringLiteral("סה״כ לפני מע״מ"), money(t.beforeVat, u"ILS"), W::c().ink, W::c().ink, st.beforeVat, 600);
    return card;
}

QWidget *ExpItemsSection::makeCatalog(const ExpenseFormState &form)
{
    const ExpItemsStyle &st = EXP_ITEMS();
    auto *area = new QWidget;
    auto *col = new QVBoxLayout(area);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(st.catalogGap);
    const qint64 n = form.items.size();
    const QString title = form.catBusy ? I18n::t(QStringLiteral("מוסיף לקטלוג…"))
                                       : I18n::plural(n, QStringLiteral("הוספת הפריט לקטלוג"), QStringLiteral("הוספת {0} הפריטים לקטלוג"));
    // The callback is looked up at the click, so the owner can set it after the section is built.
    // Calling an empty std::function would throw, hence the test.
    catalog = new ExpSoftBtn(title, [this] {
        if (onCatalog)
            onCatalog();
    });
    catalog->setIcon(Icons::Box());
    catalog->setBusy(form.catBusy);
    catalog->setWide(true);
    // The button waits until reading and adding are over, so the catalog is not given a list that
    // is still growing. Each of these states is in the signature, so a change in one builds the
    // button anew.
    catalog->setDisabled(!editable || expReading(form) || form.readPending || form.adding);
    col->addWidget(catalog);
    // The message about a finished add takes the place of the hint; the two are not shown
    // together. The stretches on both sides keep the check and its text in the middle.
    if (!form.catMsg.isEmpty()) {
        auto *msg = new QWidget(area);
        auto *m = new QHBoxLayout(msg);
        m->setContentsMargins(0, 0, 0, 0);
        m->setSpacing(st.catalogMsgGap);
        m->addStretch();
        m->addWidget(new MIcon(Icons::Check(), st.catalogMsgIcon, W::c().ok, false, msg));
        m->addWidget(Kit::text(form.catMsg, {st.catMsg, 400}, W::c().ok, {.verbatim = true, .parent = msg}));
        m->addStretch();
        col->addWidget(msg);
    } else {
        auto *hint = Kit::text(QStringLiteral("הפריטים נכנסים לקטלוג עם הקוד ומחיר הקנייה"), {st.saveSub, 400}, W::c().muted, {.parent = area});
        hint->setMaxLines(0);
        hint->setAlign(MText::Align::Center);
        col->addWidget(hint);
    }
    return area;
}
