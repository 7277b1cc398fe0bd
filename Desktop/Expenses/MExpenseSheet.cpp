/*
 * Shows one expense for recording or editing, with ExpenseSheetModel holding the form and doing
 * the saving, reading and uploading. The widgets are built once; an edit goes through write() into
 * the model, whose changed signal leads to sync(), which copies the form back into the widgets.
 * The syncing flag stops that copy from being written again as an edit. The item sections write
 * the whole form through a binding, and sectionWriting puts the following sync() off to the next
 * turn. The note boxes, the footer and the catalog are likewise derived from the form by sync().
 */
#include "Desktop/Expenses/MExpenseSheet.h"

#include "Core/Text.h"
#include "Core/data/DateTexts.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/expenses/ExpenseSheetLogic.h"
#include "Core/ui/expenses/ExpenseSheetModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MDateField.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MSelect.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/TypeScale.h"
#include "Desktop/Expenses/ExpCatalogSheet.h"
#include "Desktop/Expenses/ExpControls.h"
#include "Desktop/Expenses/ExpItemsSection.h"
#include "Desktop/Expenses/ExpMoreSection.h"
#include "Desktop/Expenses/ExpNote.h"
#include "Desktop/Expenses/ExpRules.h"
#include "Desktop/Expenses/ExpSizes.h"
#include "Desktop/Platform/UploadFile.h"
#include "Desktop/Expenses/Intake/FileIntake.h"
#include "Desktop/Platform/ImageDecode.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Platform/FilePanels.h"
#include "Desktop/Style/RubikFont.h"

#include <QFileInfo>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollArea>
#include <QUrl>
#include <QVBoxLayout>

namespace {

struct ExpenseSheetStyle
{
    qreal width = 520;
    int rowGap = 12;
    int switchGap = 10;
    int switchLineGap = 2; // between a switch's title and the line under it
    int noteButtonGap = 8; // between a note's buttons
    int sectionAbove = 6;
    int buttonsGap = 9;
    int footerPad = 18;
    int dateWidth = 160;
    QSize photo{42, 54};
    qreal photoRadius = 4;
    qreal photoText = 11.22;
    qreal countText = 11.05;
    qreal switchTitle = 12.665;
    qreal switchSub = 11.73;
    qreal errorText = 12.155;
    Color fieldBg = W::c().card;
    Color error = W::c().danger;
    Color muted = W::c().sub;
};

const ExpenseSheetStyle &EXP_SHEET()
{
    static const ExpenseSheetStyle STYLE;
    return STYLE;
}

// The note about a file that gave nothing, which offers to try another.
const QString NOT_READ = QStringLiteral("לא הצלחנו לקרוא את הקובץ");

// The phone photo, filling its box and clipped to soft corners.
class PhotoThumb : public QWidget
{
public:
    PhotoThumb(QImage image, QWidget *parent) : QWidget(parent), image(std::move(image))
    {
        // The size is fixed before there is a picture, so the row does not jump when the decoded
        // image arrives.
        setFixedSize(EXP_SHEET().photo);
    }

    void setImage(const QImage &value)
    {
        image = value;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        QPainterPath clip;
        clip.addRoundedRect(QRectF(rect()), EXP_SHEET().photoRadius, EXP_SHEET().photoRadius);
        p.setClipPath(clip);
        const QSizeF box = size();
        // Scaled until both sides cover the box, then centred, so the surplus falls outside the
        // clip. A 300 by 400 picture in the 42 by 54 box becomes 42 by 56 and starts at y = -1,
        // losing one unit at the top and one at the bottom. An empty image draws nothing.
        const QSizeF scaled = QSizeF(image.size()).scaled(box, Qt::KeepAspectRatioByExpanding);
        const QRectF target((box.width() - scaled.width()) / 2, (box.height() - scaled.height()) / 2, scaled.width(),
                            scaled.height());
        p.drawImage(target, image);
    }

private:
    QImage image;
};

// A switch with its title (and an optional line under it).
QWidget *switchRow(MSwitch *sw, const QString &title, const std::optional<QString> &sub)
{
    const ExpenseSheetStyle &st = EXP_SHEET();
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(st.switchGap);
    // Held at the top so the switch stays beside the title when the line under it wraps.
    h->addWidget(sw, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(st.switchLineGap);
    texts->addWidget(Kit::text(title, {st.switchTitle, Type::REGULAR}, W::c().ink));
    if (sub) {
        auto *line = Kit::text(*sub, {st.switchSub, Type::REGULAR}, st.muted);
        line->setMaxLines(0);
        texts->addWidget(line);
    }
    h->addLayout(texts, 1);
    return row;
}

} // namespace

// Returned as a reference to one shared object: a replaced hook applies to every sheet from then
// on.
MExpenseSheet::Hooks &MExpenseSheet::hooks()
{
    static Hooks h = defaultHooks();
    return h;
}

MExpenseSheet::Hooks MExpenseSheet::defaultHooks()
{
    // The first hook, pickPage, is null by default, which makes addPage() open the file panel. The
    // load hook blocks and throws on a refused file, so pagePicked() calls it only inside the job
    // it gives the model.
    return Hooks{nullptr,
                 [](const QUrl &url) {
                     const UploadFile::Prepared p = FileIntake::load(url.toLocalFile());
                     return std::make_pair(p.data, p.converted);
                 },
                 [](const QByteArray &bytes) { return UploadFile::shrink(bytes); }};
}

// The model is made from p, so p has to be declared before m in the class: members are initialised
// in the order of declaration, not in the order written here.
MExpenseSheet::MExpenseSheet(AppModel &app, Params params, QWidget *layer)
    : QObject(layer), app(app), p(std::move(params)), m(new ExpenseSheetModel(app, ExpenseSheetModel::Start(p), this))
{
    // The frame belongs to the layer, not to this object, so the destructor has to dispose of it.
    frame = new MSheet(title(), EXP_SHEET().width,
                       [this] {
                           if (p.onClose)
                               p.onClose();
                       },
                       layer);
    build();
    connect(m, &ExpenseSheetModel::changed, this, [this] {
        // A section writes the whole form and redraws itself; the rest of the
        // sheet follows on the next turn, so a press never loses its button.
        if (sectionWriting) {
            // Several section writes in one turn share a single queued sync(). The flag is cleared
            // before sync() runs, so a write made during it can queue the next one. Because this
            // object is the context, the queued call is dropped if the sheet is destroyed first.
            if (!syncQueued) {
                syncQueued = true;
                QMetaObject::invokeMethod(this, [this] {
                    syncQueued = false;
                    sync();
                }, Qt::QueuedConnection);
            }
            return;
        }
        sync();
    });
    connect(m, &ExpenseSheetModel::done, this, [this] {
        if (p.onSaved)
            p.onSaved();
    });
    // The delete button depends on the user's permissions, so the sheet is brought up to date when
    // they may have changed.
    connect(&app, &AppModel::meChanged, this, [this] { sync(); });
    // Filled before it is shown, so empty fields are never seen first.
    sync();
    frame->show();
    frame->raise();
}

MExpenseSheet::~MExpenseSheet()
{
    // The catalog's parent is the layer that also holds the frame, so neither this object nor the
    // frame would delete it.
    if (catalog)
        delete catalog.data();
    if (frame)
        Kit::dispose(frame);
}

bool MExpenseSheet::editable() const
{
    return m->editable();
}

const ExpenseFormState &MExpenseSheet::form() const
{
    return m->form();
}

bool MExpenseSheet::busy() const
{
    return m->busy();
}

const std::optional<QString> &MExpenseSheet::error() const
{
    return m->error();
}

const std::optional<ReceiptNote> &MExpenseSheet::note() const
{
    return m->note();
}

const std::optional<ReceiptSrc> &MExpenseSheet::src() const
{
    return m->src();
}

const QList<ExpenseCategory> &MExpenseSheet::cats() const
{
    return m->cats();
}

bool MExpenseSheet::appeared() const
{
    return m->appeared();
}

bool MExpenseSheet::reading() const
{
    return m->reading();
}

QString MExpenseSheet::title() const
{
    return p.expense ? QStringLiteral("עריכת הוצאה") : QStringLiteral("הוצאה חדשה");
}

// Finds a field by its exact name, or returns null for an unknown one. The table holds pointers to
// members, not widgets, so one static table serves every sheet and the lookup gives the widget
// this sheet has now.
MField *MExpenseSheet::field(const QString &name) const
{
    static const QHash<QString, MField *MExpenseSheet::*> FIELDS = {
        {QStringLiteral("reference"), &MExpenseSheet::reference}, {QStringLiteral("supplier"), &MExpenseSheet::supplier},
        {QStringLiteral("taxId"), &MExpenseSheet::taxId},         {QStringLiteral("desc"), &MExpenseSheet::desc},
        {QStringLiteral("total"), &MExpenseSheet::total},         {QStringLiteral("vat"), &MExpenseSheet::vat},
        {QStringLiteral("deductible"), &MExpenseSheet::deductible},
        {QStringLiteral("allocation"), &MExpenseSheet::allocation}};
    const auto it = FIELDS.find(name);
    return it == FIELDS.end() ? nullptr : this->*(it.value());
}

// ---- The form ----

void MExpenseSheet::build()
{
    const ExpenseSheetStyle &st = EXP_SHEET();

    if (p.count) {
        // The title is measured in its own font, and expCountWidth() derives from that the width
        // given to the count beside it.
        QFont titleFont = RubikFont::ctFont(Type::title.px, Type::title.weight);
        const qreal titleWidth = QFontMetricsF(titleFont).horizontalAdvance(I18n::t(title()));
        countText = Kit::text(*p.count, {st.countText, Type::REGULAR}, st.muted);
        countText->setVerbatim(true);
        countText->setMaxLines(1);
        countText->setAlign(MText::Align::Trailing);
        countText->setFixedWidth(int(expCountWidth(titleWidth)));
        frame->setTitleExtra(countText);
    }

    auto *body = new QWidget;
    column = new QVBoxLayout(body);
    column->setContentsMargins(0, ExpSizes::sheetTop, 0, 0);
    column->setSpacing(st.rowGap);

    // 1. The phone photo.
    if (p.photo) {
        photoBox = new QWidget;
        auto *h = new QHBoxLayout(photoBox);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(st.rowGap);
        auto *thumb = new PhotoThumb(QImage(), photoBox);
        h->addWidget(thumb);
        h->addWidget(Kit::text(QStringLiteral("התמונה מהאייפון"), {st.photoText, Type::REGULAR}, st.muted));
        h->addStretch(1);
        column->addWidget(photoBox);
        // Decoded in the pool, small: the row goes when the bytes are no picture.
        const QPointer<QWidget> box(photoBox);
        const QPointer<PhotoThumb> shown(thumb);
        // Three times the box, 126 by 162, is what the decoder is asked for. The task below takes
        // copies and guarded pointers and nothing of the sheet itself, so the sheet may close
        // while it runs.
        const QSize fit = st.photo * 3;
        Async::spawn([box, shown, bytes = *p.photo, fit]() -> Task<void> {
            auto decoding = ImageDecode::decodeInPool(bytes, fit);
            const QImage image = co_await std::move(decoding);
            // Both widgets may have been destroyed during the wait, so they are tested before
            // either is used.
            if (!shown || !box)
                co_return;
            if (image.isNull())
                box->hide();
            else
                shown->setImage(image);
        });
    }
    // 2. Where a new expense from the bank comes from.
    if (!p.expense && p.tx) {
        ReceiptNote n;
        n.tone = Tone::info;
        bankNote = new ExpNote(n);
        bankNote->composeText([tx = *p.tx] { return expBankNote(tx); });
        column->addWidget(bankNote);
    }
    // 3–4. The duplicate and the reading note, made again when they change.
    boxSlot = new QWidget;
    boxColumn = new QVBoxLayout(boxSlot);
    boxColumn->setContentsMargins(0, 0, 0, 0);
    boxColumn->setSpacing(st.rowGap);
    // Hidden while it holds no box: a visible empty widget would still cost the column one row
    // gap.
    boxSlot->hide();
    column->addWidget(boxSlot);

    // 5. Date and reference.
    auto *dateRow = new QHBoxLayout;
    dateRow->setSpacing(st.rowGap);
    date = new MDateField(QStringLiteral("תאריך"), st.fieldBg);
    date->setFixedWidth(st.dateWidth);
    // The form keeps the date as text; sync() turns it back into a date with parseIso().
    date->setSet([this](LocalDate d) { write([d](ExpenseFormState &s) { s.date = d.toString(); }); });
    dateRow->addWidget(date, 0, Qt::AlignTop);
    reference = new MField(QStringLiteral("אסמכתא"));
    reference->setLtr(true);
    dateRow->addWidget(reference, 1);
    column->addLayout(dateRow);

    supplier = new MField(QStringLiteral("ספק"));
    taxId = new MField(QStringLiteral("מספר עוסק של הספק"));
    taxId->setLtr(true);
    desc = new MField(QStringLiteral("תיאור"));
    column->addWidget(supplier);
    column->addWidget(taxId);
    column->addWidget(desc);

    // Made without options; sync() fills them in from the model's categories.
    category = new MSelect(QStringLiteral("סיווג"), {});
    column->addWidget(category);
    connect(category, &MSelect::valueChanged, this, [this](const QString &v) {
        // sync() sets this value too, and without the test its own change would be written back to
        // the model as if the user had made it. The other fields and switches below are guarded in
        // the same way.
        if (!syncing)
            write([v](ExpenseFormState &s) { s.categoryId = v; });
    });

    auto *amounts = new QHBoxLayout;
    amounts->setSpacing(st.rowGap);
    total = new MField(QStringLiteral("סה״כ כולל מע״מ"));
    vat = new MField(QStringLiteral("מע״מ"));
    deductible = new MField(QStringLiteral("מע״מ לניכוי"));
    // The loop variable m is a field and hides the model of the same name inside the loop. The
    // same holds for the loop that connects the texts below and the one in sync().
    for (MField *m : {total, vat, deductible}) {
        m->setLtr(true);
        m->setAmount(true);
        amounts->addWidget(m, 1);
    }
    column->addLayout(amounts);

    // Pairs each field with the form member its typing goes to. A new text field needs an entry
    // here and another in the list in sync(), which carries the value the other way. The
    // allocation number is made further down and is connected there.
    const std::pair<MField *, QString ExpenseFormState::*> texts[] = {
        {reference, &ExpenseFormState::reference}, {supplier, &ExpenseFormState::supplier},
        {taxId, &ExpenseFormState::taxId},         {desc, &ExpenseFormState::desc},
        {total, &ExpenseFormState::total},         {vat, &ExpenseFormState::vat},
        {deductible, &ExpenseFormState::deductible}};
    for (const auto &[m, member] : texts)
        connect(m, &MField::textChanged, this, [this, member = member](const QString &v) {
            if (!syncing)
                write([member, v](ExpenseFormState &s) { s.*member = v; });
        });

    credit = new MSwitch(false);
    column->addWidget(switchRow(credit, QStringLiteral("חשבונית זיכוי"),
                                QStringLiteral("החזר מהספק: מקטין את ההוצאות ואת המע״מ")));
    connect(credit, &MSwitch::onChanged, this, [this](bool on) {
        if (syncing)
            return;
        // The switch and the document kind move together. Switching on sets the kind to credit;
        // switching off sets tax_invoice only when the kind is credit, so any other kind is left
        // as it is.
        write([on](ExpenseFormState &s) {
            s.credit = on;
            if (on)
                s.docKind = QStringLiteral("credit");
            else if (s.docKind == u"credit")
                s.docKind = QStringLiteral("tax_invoice");
        });
    });
    noVat = new MSwitch(false);
    column->addWidget(switchRow(noVat, QStringLiteral("בלי מע״מ"), std::nullopt));
    connect(noVat, &MSwitch::onChanged, this, [this](bool on) {
        if (!syncing)
            write([on](ExpenseFormState &s) { s.noVat = on; });
    });
    asset = new MSwitch(false);
    column->addWidget(switchRow(asset, QStringLiteral("רכוש קבוע"), std::nullopt));
    connect(asset, &MSwitch::onChanged, this, [this](bool on) {
        if (!syncing)
            write([on](ExpenseFormState &s) { s.isAsset = on; });
    });

    allocation = new MField(QStringLiteral("מספר הקצאה"));
    allocation->setLtr(true);
    column->addWidget(allocation);
    connect(allocation, &MField::textChanged, this, [this](const QString &v) {
        if (!syncing)
            write([v](ExpenseFormState &s) { s.allocation = v; });
    });

    // 15. The read invoice's items and details. The sections write the whole form
    // and redraw themselves; the rest of the sheet follows on the next turn.
    sections = new QWidget;
    auto *sectionBox = new QVBoxLayout(sections);
    sectionBox->setContentsMargins(0, 0, 0, 0);
    sectionBox->setSpacing(0);
    const QPointer<MExpenseSheet> self(this);
    // The binding may be called after the sheet is gone: reading then gives an empty form and
    // writing does nothing.
    const ExpFormBinding binding{[self] { return self ? self->m->form() : ExpenseFormState(); },
                                 [self](const ExpenseFormState &v) {
                                     if (!self)
                                         return;
                                     // Raised only while setForm() runs, so a changed signal sent
                                     // from inside it takes the queued path in the constructor and
                                     // the section keeps the button being pressed.
                                     self->sectionWriting = true;
                                     self->m->setForm(v);
                                     self->sectionWriting = false;
                                 }};
    items = new ExpItemsSection(app, binding);
    // Opening the catalog is a change of the form like any other: sync() sees catOpen and
    // syncCatalog() makes the sheet.
    items->onCatalog = [this] { write([](ExpenseFormState &s) { s.catOpen = true; }); };
    more = new ExpMoreSection(binding);
    sectionBox->addSpacing(st.sectionAbove);
    sectionBox->addWidget(items);
    sectionBox->addSpacing(st.sectionAbove);
    sectionBox->addWidget(more);
    column->addWidget(sections);

    errorText = Kit::text(QString(), {st.errorText, Type::REGULAR}, st.error);
    errorText->setMaxLines(0);
    errorText->hide();
    KitAccess::markMessage(errorText); // told to a reader as it shows
    column->addWidget(errorText);
    frame->addContent(body);

    // The footer: its buttons are made once and shown by the rules.
    footer = new QWidget;
    // 520 less 18 on either side gives 484.
    footer->setMinimumWidth(int(st.width) - 2 * st.footerPad); // full width inside the sheet's footer padding
    auto *buttons = new QVBoxLayout(footer);
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(st.buttonsGap);
    saveBtn = new MBtn(QStringLiteral("שמירה"), MBtnKind::blue, [this] { save(); });
    saveBtn->setWide(true);
    buttons->addWidget(saveBtn);
    // For a new expense deleteBtn stays null, which syncFooter() tests for.
    if (p.expense) {
        deleteBtn = new MBtn(QStringLiteral("מחיקת ההוצאה"), MBtnKind::danger, [this] { deleteExpense(); });
        deleteBtn->setWide(true);
        buttons->addWidget(deleteBtn);
    }
    if (p.item) {
        removeBtn = new MBtn(QStringLiteral("הסרה מהרשימה"), MBtnKind::ghost, [this] { removeItem(); });
        removeBtn->setWide(true);
        buttons->addWidget(removeBtn);
    }
}

void MExpenseSheet::setForm(const ExpenseFormState &value)
{
    m->setForm(value);
}

void MExpenseSheet::write(const std::function<void(ExpenseFormState &)> &change)
{
    m->write(change);
}

// Brings every widget in line with the model's form. It may run at any time and repeatedly:
// fields, options, boxes, footer and catalog are each replaced only where something differs, so an
// unchanged form disturbs nothing the user is working in.
void MExpenseSheet::sync()
{
    if (!frame)
        return;
    const ExpenseFormState &f = m->form();
    const std::optional<QString> &err = m->error();
    // Up while the fields, the select and the switches are set, so the signals they send are not
    // taken for edits.
    syncing = true;
    date->setDate(parseIso(f.date));
    const std::pair<MField *, QString> texts[] = {{reference, f.reference}, {supplier, f.supplier},
                                                  {taxId, f.taxId},         {desc, f.desc},
                                                  {total, f.total},         {vat, f.vat},
                                                  {deductible, f.deductible}, {allocation, f.allocation}};
    // The field being typed in is left alone: typing 12 has already stored 12 in the form, the
    // texts match, and the caret is not moved. Only values changed elsewhere are set.
    for (const auto &[m, text] : texts)
        if (m->text() != text)
            m->setText(text);
    // The first option has an empty id and stands for no choice, which is what an empty categoryId
    // selects.
    QList<MSelect::Option> options{{QString(), QStringLiteral("בחירה")}};
    for (const ExpenseCategory &c : m->cats())
        options.append({c.id, c.name});
    // Options come before the value, so a category that has just been loaded is there to be
    // selected. An unchanged list is not set again.
    if (category->options() != options)
        category->setOptions(options);
    category->setValue(f.categoryId);
    credit->setOn(f.credit);
    noVat->setOn(f.noVat);
    asset->setOn(f.isAsset);
    syncing = false;

    const bool canEdit = editable();
    sections->setVisible(f.invOn);
    items->setEditable(canEdit);
    more->setEditable(canEdit);
    // The sections are refreshed only while they are shown; turning invOn on changes the form and
    // so leads back here.
    if (f.invOn) {
        items->refresh();
        more->refresh();
    }
    const QString errorShown = err ? I18n::t(*err) : QString();
    // Has to be worked out before the line is changed below. An error is new when the line was
    // hidden or said something else, so later syncs with the same error do not keep scrolling the
    // sheet, while one that was cleared and came back scrolls again.
    const bool errorNew = err && (errorText->isHidden() || errorText->text() != errorShown);
    errorText->setText(errorShown);
    errorText->setVisible(err.has_value());
    if (errorNew && frame) {
        // The line lies at the foot of the scrolled content: a failed save, its answer
        // lost or refused, is brought into view once the sheet is laid out again,
        // rather than seeming to have done nothing.
        QMetaObject::invokeMethod(
            frame,
            [sheet = frame, line = QPointer<MText>(errorText)] {
                // By the time the queued call runs, the sheet may be gone or the error cleared, so
                // all of it is tested again.
                if (sheet && line && line->isVisible())
                    sheet->scroll()->ensureWidgetVisible(line);
            },
            Qt::QueuedConnection);
    }
    syncBoxes();
    syncFooter();
    syncCatalog();
    // Sent last, so whoever listens finds the widgets, boxes and footer already in step with the
    // form.
    Q_EMIT changed();
}

void MExpenseSheet::syncBoxes()
{
    const ExpenseFormState &f = m->form();
    const std::optional<ReceiptNote> &noteNow = m->note();
    const std::optional<ReceiptSrc> &source = m->src();
    // A note whose title and text are both blank is treated as no note.
    const bool noteShown = noteNow && !(isBlank(noteNow->title) && isBlank(noteNow->text));
    // The boxes are made again only when what they show changes, so a click on
    // one of their buttons never removes the button under it.
    const QString noteKey = noteShown ? QStringLiteral("%1|%2|%3|%4|%5")
                                            .arg(editable())
                                            .arg(source ? source->upload : QString())
                                            .arg(source && source->cut ? 1 : 0)
                                            .arg(p.expense ? 1 : 0)
                                            .arg(p.item ? 1 : 0)
                                      : QString();
    if (f.dupOf != shownDup || (noteShown ? noteNow : std::nullopt) != shownNote || noteKey != shownNoteKey) {
        shownDup = f.dupOf;
        shownNote = noteShown ? noteNow : std::nullopt;
        shownNoteKey = noteKey;
        for (ExpNote *box : {dupNote, readNote})
            if (box)
                Kit::dispose(box);
        // Cleared before the new boxes are made, because one or both may not be made again and the
        // code below tests these pointers.
        dupNote = nullptr;
        readNote = nullptr;
        if (f.dupOf) {
            dupNote = makeDupBox(*f.dupOf);
            boxColumn->addWidget(dupNote);
        }
        if (noteShown) {
            readNote = makeNoteBox(*noteNow);
            boxColumn->addWidget(readNote);
        }
        boxSlot->setVisible(dupNote || readNote);
    }
    // The link is the one for adding a page only under these conditions. A note with anyway has a
    // different link, which must not turn busy while a page is being added.
    if (readNote && readNote->link() && noteNow && noteNow->addPage && !noteNow->anyway)
        readNote->setLinkBusy(f.adding);
    if (dupNote) {
        // The button is found by its title, so this text has to stay the same as the one in
        // makeDupBox(); otherwise it would no longer show that a save is running.
        const QList<ExpNoteBtn *> btns = dupNote->findChildren<ExpNoteBtn *>();
        for (ExpNoteBtn *b : btns)
            if (b->title() == u"שמירה בכל זאת")
                b->setBusy(m->busy());
    }
}

void MExpenseSheet::syncFooter()
{
    const ExpenseFormState &f = m->form();
    // In this case no footer button would be left: saving is hidden by the duplicate, deleting
    // needs an existing expense and removing needs a list item. The whole footer is taken out, and
    // saving is offered in the duplicate box instead.
    const bool none = !p.expense && f.dupOf && !p.item;
    if (none) {
        if (frame->hasActions())
            frame->setActions(nullptr);
        // Detached rather than deleted, so the same buttons can be put back once the duplicate is
        // cleared.
        footer->setParent(nullptr);
    } else if (!frame->hasActions()) {
        frame->setActions(footer, saveBtn);
    }
    // An existing expense keeps its save button even beside a duplicate. A list item with a
    // duplicate keeps the footer but shows only the button that removes it.
    saveBtn->setVisible(p.expense || !f.dupOf);
    saveBtn->setBusy(m->busy());
    // Hidden as well while no user is known.
    if (deleteBtn)
        deleteBtn->setVisible(app.me() && app.me()->permissions.contains(QStringLiteral("expenses.edit")));
}

// Makes the catalog sheet follow catOpen: it is made once when the flag goes up, with the items
// the form has at that moment, and taken away when the flag goes down.
void MExpenseSheet::syncCatalog()
{
    const ExpenseFormState &f = m->form();
    if (f.catOpen && !catalog) {
        // The catalog lives under the layer and not under this object, so its callbacks check that
        // the expense sheet still exists.
        const QPointer<MExpenseSheet> self(this);
        catalog = new ExpCatalogSheet(
            app, f.items,
            [self](int pct, QString round, std::optional<Decimal> rate) {
                if (self)
                    self->toCatalog(pct, round, rate);
            },
            [self] {
                // Closing only lowers the flag. The sync() that follows reaches the branch below,
                // which deletes the catalog on a later turn because this call may still be running
                // inside it.
                if (self)
                    self->write([](ExpenseFormState &s) { s.catOpen = false; });
            },
            frame->parentWidget());
    } else if (!f.catOpen && catalog) {
        catalog->deleteLater();
        catalog = nullptr;
    }
}

// ---- Duplicates and notes ----

ExpNote *MExpenseSheet::makeDupBox(const DupRef &d)
{
    ReceiptNote n;
    n.tone = Tone::warn;
    n.title = QStringLiteral("החשבונית הזאת כבר רשומה");
    n.text = expDupLine(d);
    auto *box = new ExpNote(n);
    box->setVerbatimText(true);
    if (p.onOpenDup)
        box->setLink(I18n::t(QStringLiteral("פתיחה")), [this, d] { openDup(d); });
    auto *row = new QWidget;
    auto *h = new QHBoxLayout(row);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(EXP_SHEET().noteButtonGap);
    auto *anyway = new ExpNoteBtn(QStringLiteral("שמירה בכל זאת"), [this] { save(); });
    anyway->setBlue(true);
    // The box can be made again during a save, so the new button starts in the state the old one
    // would have had.
    anyway->setBusy(m->busy());
    h->addWidget(anyway, 0, Qt::AlignVCenter);
    h->addWidget(new ExpNoteBtn(QStringLiteral("בטל העלאה"),
                                [this] {
                                    if (p.onClose)
                                        p.onClose();
                                }),
                 0, Qt::AlignVCenter);
    h->addStretch(1);
    box->setButtons(row);
    return box;
}

// The first case that fits decides what the note offers: recording the read anyway, trying another
// file, or adding the missing page. A note carrying both anyway and addPage therefore shows only
// the link for recording anyway.
ExpNote *MExpenseSheet::makeNoteBox(const ReceiptNote &n)
{
    auto *box = new ExpNote(n);
    const auto cancel = [this] {
        if (p.onClose)
            p.onClose();
    };
    if (n.anyway) {
        // Copied into the click handler, which then does not depend on the note the model holds by
        // the time of the click.
        const ReceiptRead read = *n.anyway;
        box->setLink(I18n::t(QStringLiteral("לרשום בכל זאת")), [this, read] { applyAnyway(read); });
        // The case is recognised by the note's exact title, so the text of NOT_READ has to match
        // the one the note is given. It is offered only for a new expense outside the list, and
        // only when the caller can retry.
        box->setButtons(new ExpNoteBtn(QStringLiteral("בטל העלאה"), cancel));
    } else if (!p.expense && !p.item && n.title == NOT_READ && p.onRetry) {
        auto *row = new QWidget;
        auto *h = new QHBoxLayout(row);
        h->setContentsMargins(0, 0, 0, 0);
        h->setSpacing(EXP_SHEET().noteButtonGap);
        auto *again = new ExpNoteBtn(QStringLiteral("נסה שוב"), [this] {
            if (p.onRetry)
                p.onRetry();
        });
        again->setBlue(true);
        h->addWidget(again, 0, Qt::AlignVCenter);
        h->addWidget(new ExpNoteBtn(QStringLiteral("בטל העלאה"), cancel), 0, Qt::AlignVCenter);
        h->addStretch(1);
        // A page can be joined only to an upload that has an id and is not cut. These values are
        // part of the note key in syncBoxes(), so the link appears or goes when they change.
        box->setButtons(row);
    } else if (n.addPage && m->src() && !m->src()->upload.isEmpty() && !m->src()->cut && editable()) {
        box->setLink(I18n::t(QStringLiteral("הוספת העמוד החסר")), [this] { addPage(); });
        box->setLinkBusy(m->form().adding);
    }
    return box;
}

void MExpenseSheet::applyAnyway(const ReceiptRead &read)
{
    m->applyAnyway(read);
}

void MExpenseSheet::openDup(const DupRef &d)
{
    m->openDup(d, p.onOpenDup);
}

// ---- The catalog ----

void MExpenseSheet::toCatalog(int pct, const QString &round, std::optional<Decimal> rate)
{
    // The items are worked out from the form as it is now, not from the list the catalog was
    // opened with.
    m->toCatalog(expCatalogItems(m->form(), pct, round, rate));
}

// ---- Saving, deleting, removing ----

void MExpenseSheet::save()
{
    m->save();
}

void MExpenseSheet::deleteExpense()
{
    m->deleteExpense();
}

void MExpenseSheet::removeItem()
{
    m->removeItem();
}

// ---- Reading on ----

void MExpenseSheet::readMoreLoop(const QString &upload)
{
    m->readMoreLoop(upload);
}

void MExpenseSheet::addPage()
{
    // Asked again at the press, as the model may have changed since the link was drawn.
    if (!m->canAddPage())
        return;
    // A set hook answers at once and takes the place of the file panel, whose answer comes later
    // through the callback.
    if (hooks().pickPage) {
        pagePicked(hooks().pickPage());
        return;
    }
    FilePanels::pick(this,
                   {QStringLiteral("*.pdf"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"), QStringLiteral("*.png"),
                    QStringLiteral("*.heic"), QStringLiteral("*.heif"), QStringLiteral("*.tif"),
                    QStringLiteral("*.tiff"), QStringLiteral("*.gif"), QStringLiteral("*.bmp"),
                    QStringLiteral("*.webp")},
                   false, [this](const QList<QUrl> &picked) {
                       // A cancelled panel gives an empty list, passed on as no file, which
                       // pagePicked() ignores. From a longer list only the first file is used.
                       pagePicked(picked.isEmpty() ? std::nullopt : std::optional<QUrl>(picked.first()));
                   });
}

void MExpenseSheet::pagePicked(const std::optional<QUrl> &url)
{
    const Hooks &h = hooks();
    if (!url || url->isEmpty() || !h.load)
        return;
    // Read, converted and made smaller in the pool, never on the window's
    // thread; the model sends it.
    const QUrl picked = *url;
    // The job takes its own copy of the hooks and the address, so it touches neither this sheet
    // nor the shared hooks from the pool. A refusal thrown by load() leaves the job as an
    // exception.
    m->addPage([h, picked] {
        auto [bytes, converted] = h.load(picked);
        // When shrink() returns nothing, the bytes go on as they were loaded.
        if (h.shrink)
            if (const std::optional<QByteArray> smaller = h.shrink(bytes))
                bytes = *smaller;
        // The name comes from the picked file, while the converted flag tells expPageName()
        // whether the bytes are still in that file's own format.
        return std::pair{bytes, expPageName(QFileInfo(picked.toLocalFile()).fileName(), converted)};
    });
}

void MExpenseSheet::pageAdded(qint64 pages, const QString &where, qint64 shift, const QList<ExpenseItem> &added,
                              const ReceiptRead &doc, const std::optional<MissingPage> &missing)
{
    m->pageAdded(pages, where, shift, added, doc, missing);
}
