/*
 * Shows one draft for editing and issues it. The EditorModel holds the state: what the user types
 * is passed to it, and its signals call the show methods, which copy the model's values back into
 * the widgets. The filling flag marks such copying, so that a field filled by code is not taken
 * for typing. Issuing runs as a task that shares ownership of the model and may finish after the
 * page has gone.
 */
#include "Mac/Editor/MEditor.h"

#include "Core/ui/AppModel.h"
#include "Core/ui/editor/EditorModel.h"
#include "Mac/Components/Kit.h"
#include "Mac/Components/MBtn.h"
#include "Mac/Components/MPage.h"
#include "Mac/Components/MText.h"
#include "Mac/Components/TypeScale.h"
#include "Mac/Editor/MDateField.h"
#include "Mac/Editor/MFloatField.h"
#include "Mac/Editor/MSecCard.h"
#include "Mac/Palette.h"
#include "Mac/Shell/MRouter.h"
#include "Mac/Shell/MScreen.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

struct EditorPageStyle
{
    int cardGap = 16;
    int fieldGap = 10;
    int rowGap = 6;
    Type::Face row = Type::body;
    Type::Face totals = Type::body.at(Type::SEMIBOLD);
    Type::Face barMessage = Type::body;
};
constexpr EditorPageStyle EDITOR_PAGE;

// The amount as Decimal prints it, with no currency sign added.
QString money(const Decimal &d)
{
    return d.toString();
}

// A taken item belongs to the caller, and deleting it does not delete its widget, so the two are
// released separately. Meant for layouts that hold nothing but widgets.
void clearRows(QVBoxLayout *list)
{
    while (QLayoutItem *item = list->takeAt(0)) {
        Kit::dispose(item->widget());
        delete item;
    }
}

} // namespace

// The order matters: bind connects widgets that build creates, and start comes after bind so that
// its signals are heard. showLoad then draws whatever state the model is in by that time.
MEditor::MEditor(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent)
    : QWidget(parent), app(app), router(router), editor(std::make_shared<EditorModel>(app, screen.id()))
{
    build();
    bind();
    editor->start();
    showLoad();
}

MEditor::~MEditor()
{
    tasks.release(); // an issue under way finishes after the page, guarded
}

// Creates the widgets with their fixed texts and handlers; values and visibility come later from
// the show methods. The status and retry button share the column with the cards, so showLoad can
// swap one for the other.
void MEditor::build()
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    page = new MPage(router, QStringLiteral("מסמך חדש"), this);
    box->addWidget(page);

    auto *column = new QWidget;
    auto *stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(EDITOR_PAGE.cardGap);

    status = new MText(QString(), column);
    status->setColor(W::c().sub);
    retry = new MBtn(QStringLiteral("ניסיון חוזר"), MBtnKind::grey, [this] { editor->load(); }, column);
    stack->addWidget(status);
    stack->addWidget(retry, 0, Qt::AlignLeading);

    cards = new QWidget(column);
    auto *cardStack = new QVBoxLayout(cards);
    cardStack->setContentsMargins(0, 0, 0, 0);
    cardStack->setSpacing(EDITOR_PAGE.cardGap);
    stack->addWidget(cards);

    // Details: the title and the client.
    details = new MSecCard(cards);
    details->setHead(sectionHead(QStringLiteral("פרטי מסמך"), std::nullopt, Icons::Calendar(),
                                 {0xFF2F7FE0, 0xFF2F7FE0}));
    clientName = new MText(QString(), details);
    clientName->setFont(EDITOR_PAGE.row);
    clientName->setColor(W::c().ink);
    title = new MFloatField(QStringLiteral("כותרת המסמך"), W::c().card, details);
    details->content()->addWidget(clientName);
    details->content()->addSpacing(EDITOR_PAGE.fieldGap);
    date = new MDateField(QStringLiteral("תאריך המסמך"), W::c().card, details);
    // A picked day goes to the model at once, while the save is scheduled with a delay, as for the
    // title.
    date->setSet([this](LocalDate day) {
        editor->setIssueDate(day);
        editor->scheduleSave(EditorModel::SAVE_DELAY_MS);
    });
    auto *dateRow = new QHBoxLayout;
    dateRow->setSpacing(EDITOR_PAGE.fieldGap);
    dateRow->addWidget(title, 3);
    dateRow->addWidget(date, 1);
    details->content()->addLayout(dateRow);
    cardStack->addWidget(details);

    // Lines, the line editor under them.
    linesCard = new MSecCard(cards);
    linesCard->setHead(sectionHead(QStringLiteral("שורות המסמך"), std::nullopt, Icons::ItemLines(),
                                   {0xFF7A4FD6, 0xFF7A4FD6}));
    auto *rows = new QWidget(linesCard);
    lineList = new QVBoxLayout(rows);
    lineList->setContentsMargins(0, 0, 0, 0);
    lineList->setSpacing(EDITOR_PAGE.rowGap);
    linesCard->content()->addWidget(rows);

    lineEditor = new QWidget(linesCard);
    auto *fields = new QHBoxLayout(lineEditor);
    fields->setContentsMargins(0, EDITOR_PAGE.fieldGap, 0, 0);
    fields->setSpacing(EDITOR_PAGE.fieldGap);
    desc = new MFloatField(QStringLiteral("תיאור"), W::c().card, lineEditor);
    qty = new MFloatField(QStringLiteral("כמות"), W::c().card, lineEditor);
    qty->setAmount(true);
    price = new MFloatField(QStringLiteral("מחיר ליחידה"), W::c().card, lineEditor);
    price->setAmount(true);
    fields->addWidget(desc, 3);
    fields->addWidget(qty, 1);
    fields->addWidget(price, 1);
    linesCard->content()->addWidget(lineEditor);
    lineError = new MText(QString(), linesCard);
    lineError->setColor(W::c().danger);
    linesCard->content()->addWidget(lineError);
    // An index equal to the number of lines opens a new one: with three lines at 0 to 2, it opens
    // 3. Opening comes before focusing because the line editor is hidden while no line is open.
    addLine = new MBtn(QStringLiteral("הוספת שורה"), MBtnKind::link, [this] {
        editor->openLine(editor->lines().size());
        desc->setFocused(true);
    }, linesCard);
    addLine->setIcon(Icons::Plus());
    linesCard->content()->addWidget(addLine, 0, Qt::AlignLeading);
    totals = new MText(QString(), linesCard);
    totals->setFont(EDITOR_PAGE.totals);
    totals->setColor(W::c().ink);
    linesCard->content()->addSpacing(EDITOR_PAGE.fieldGap);
    linesCard->content()->addWidget(totals);
    cardStack->addWidget(linesCard);

    // Ctrl+Return commits the line from any of its fields.
    auto *commit = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return), lineEditor);
    // Limits the shortcut to focus inside the line editor, so the same keys pressed elsewhere on
    // the page do not commit a line. On macOS Qt by default maps Qt::CTRL to the Command key.
    commit->setContext(Qt::WidgetWithChildrenShortcut);
    connect(commit, &QShortcut::activated, this, [this] { sendLine(true); });
    // Qt gives the keypad's Enter a key code of its own, apart from Return, hence a second
    // shortcut with the same effect.
    auto *commitEnter = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Enter), lineEditor);
    commitEnter->setContext(Qt::WidgetWithChildrenShortcut);
    connect(commitEnter, &QShortcut::activated, this, [this] { sendLine(true); });
    // Tab leads from the description to the quantity and on to the price.
    desc->setOnTab([this] { qty->setFocused(true); });
    qty->setOnTab([this] { price->setFocused(true); });

    // Payments, for the types that take them.
    payCard = new MSecCard(cards);
    payCard->setHead(sectionHead(QStringLiteral("תקבולים"), std::nullopt, Icons::Wallet(),
                                 {0xFF1E9E6A, 0xFF1E9E6A}));
    auto *payRowsBox = new QWidget(payCard);
    payList = new QVBoxLayout(payRowsBox);
    payList->setContentsMargins(0, 0, 0, 0);
    payList->setSpacing(EDITOR_PAGE.rowGap);
    payCard->content()->addWidget(payRowsBox);
    payEditor = new QWidget(payCard);
    auto *payFields = new QHBoxLayout(payEditor);
    payFields->setContentsMargins(0, EDITOR_PAGE.fieldGap, 0, 0);
    payFields->setSpacing(EDITOR_PAGE.fieldGap);
    payField = new MFloatField(QStringLiteral("סכום"), W::c().card, payEditor);
    payField->setAmount(true);
    savePay = new MBtn(QStringLiteral("שמירת תקבול"), MBtnKind::blue, [this] { editor->commitPay(); }, payEditor);
    payFields->addWidget(payField, 1);
    payFields->addWidget(savePay, 0);
    payCard->content()->addWidget(payEditor);
    payError = new MText(QString(), payCard);
    payError->setColor(W::c().danger);
    payCard->content()->addWidget(payError);
    // As with lines, the index just past the last payment opens a new one.
    addPay = new MBtn(QStringLiteral("הוספת תקבול"), MBtnKind::link,
                      [this] { editor->openPay(editor->payments().size()); }, payCard);
    addPay->setIcon(Icons::Plus());
    payCard->content()->addWidget(addPay, 0, Qt::AlignLeading);
    cardStack->addWidget(payCard);

    stack->addStretch(1);
    page->setContent(column);

    // The action bar under the scrolling page.
    auto *barBox = new QWidget;
    auto *barRow = new QHBoxLayout(barBox);
    barRow->setContentsMargins(MPage::MARGIN_SIDE, EDITOR_PAGE.fieldGap, MPage::MARGIN_SIDE, EDITOR_PAGE.fieldGap);
    bar = new MText(QString(), barBox);
    bar->setFont(EDITOR_PAGE.barMessage);
    bar->setColor(W::c().danger);
    issueBtn = new MBtn(QStringLiteral("הפקת מסמך"), MBtnKind::blue, [this] { issueNow(); }, barBox);
    barRow->addWidget(bar, 1);
    barRow->addStretch(1);
    barRow->addWidget(issueBtn, 0);
    page->setBottom(barBox);
}

// The page is the context of these connections, so they end with it even when a running issue
// keeps the model alive longer. The lambdas read the model again when called and do not rely on
// values carried by the signals.
void MEditor::bind()
{
    EditorModel *m = editor.get();
    connect(m, &EditorModel::loadErrorChanged, this, [this] { showLoad(); });
    connect(m, &EditorModel::detailChanged, this, [this] {
        showLoad();
        showDetail();
    });
    connect(m, &EditorModel::clientChanged, this, [this] { showDetail(); });
    connect(m, &EditorModel::titleChanged, this, [this] { showDetail(); });
    connect(m, &EditorModel::issueDateChanged, this, [this] { showDetail(); });
    connect(m, &EditorModel::earlierDateChanged, this, [this] { showDetail(); });
    connect(m, &EditorModel::linesChanged, this, [this] { showLines(); });
    connect(m, &EditorModel::editLineChanged, this, [this] { showLineEditor(); });
    connect(m, &EditorModel::lineBufChanged, this, [this] { showLineEditor(); });
    connect(m, &EditorModel::lineErrorChanged, this, [this] { showLineEditor(); });
    connect(m, &EditorModel::paymentsChanged, this, [this] { showPayments(); });
    connect(m, &EditorModel::editPayChanged, this, [this] { showPayments(); });
    connect(m, &EditorModel::payBufChanged, this, [this] { showPayments(); });
    connect(m, &EditorModel::payErrorChanged, this, [this] { showPayments(); });
    connect(m, &EditorModel::issuingChanged, this, [this] { issueBtn->setBusy(editor->issuing()); });

    connect(title, &MFloatField::textChanged, this, [this](const QString &text) { titleTyped(text); });
    // One handler serves the three fields, since lineTyped reads them together.
    for (MFloatField *f : {desc, qty, price})
        connect(f, &MFloatField::textChanged, this, [this] { lineTyped(); });
    connect(payField, &MFloatField::textChanged, this, [this](const QString &text) {
        // Text written by showPayments also raises textChanged; without this test it would be sent
        // back to the model as an edit.
        if (!filling)
            editor->editPayAmount(text);
    });
}

// Three states: loading shows the status text; a failed load shows the error and the retry button;
// a loaded draft shows the cards. Once a draft is there, a load error is no longer displayed.
// Issuing is disabled until then.
void MEditor::showLoad()
{
    const bool loaded = editor->detail().has_value();
    const auto &error = editor->loadError();
    status->setText(error ? *error : QStringLiteral("טוען את הטיוטה…"));
    status->setVisible(!loaded);
    retry->setVisible(!loaded && error.has_value());
    cards->setVisible(loaded);
    issueBtn->setDisabled(!loaded);
    // The cards may have missed changes while hidden, so they are filled in full here.
    if (loaded) {
        showDetail();
        showLines();
        showPayments();
    }
}

// Does nothing before a draft is loaded, as signals for the title or client could arrive earlier.
void MEditor::showDetail()
{
    if (!editor->detail())
        return;
    const Doc &doc = editor->detail()->doc;
    page->setTitle(doc.typeName.isEmpty() ? QStringLiteral("מסמך חדש") : doc.typeName);
    // The client chosen in the model comes first; the name stored on the document is used when
    // there is none.
    const QString name = editor->client() ? editor->client()->name : doc.clientName;
    clientName->setText(name.isEmpty() ? QStringLiteral("לא נבחר לקוח") : name);
    // Rewriting a field while someone types in it could move the cursor, so the text is set only
    // when it differs. Typing comes back here through titleChanged with the same text and leaves
    // the field alone.
    if (title->text() != editor->title()) {
        filling = true;
        title->setText(editor->title());
        filling = false;
    }
    date->setDate(editor->issueDate());
    // The earliest day and whether the date may be changed are the model's decisions; this only
    // passes them on to the field.
    date->setMin(editor->pickMin());
    date->setEnabled(editor->canPickDate());
    showTotals();
}

// Rebuilds the rows from scratch on each change of the lines. A line of 2 units at 50 with a net
// of 100 ends in "2 × 50  =  100", and the net is left out while the line has none.
void MEditor::showLines()
{
    clearRows(lineList);
    for (const Line &line : editor->lines()) {
        const QString text = line.description + QStringLiteral("  ·  ") + line.quantity.toString() +
                             QStringLiteral(" × ") + money(line.unitPrice) +
                             (line.net ? QStringLiteral("  =  ") + money(*line.net) : QString());
        auto *row = new MText(text);
        row->setFont(EDITOR_PAGE.row);
        row->setColor(W::c().ink);
        lineList->addWidget(row);
    }
    const auto type = editor->type();
    // While the type is unknown the lines card stays visible; the payments card in showPayments
    // takes the opposite default.
    linesCard->setVisible(!type || type->hasLines);
    showLineEditor();
    showTotals();
}

// A negative editLine means no line is open; then the fields are hidden and the button for adding
// a line takes their place.
void MEditor::showLineEditor()
{
    const bool open = editor->editLine() >= 0;
    lineEditor->setVisible(open);
    addLine->setVisible(!open);
    const LineBuf &buf = editor->lineBuf();
    // Held up across all three fields: otherwise filling the first would make lineTyped write the
    // old texts of the other two over the model's buffer.
    filling = true;
    if (desc->text() != buf.desc)
        desc->setText(buf.desc);
    if (qty->text() != buf.qty)
        qty->setText(buf.qty);
    if (price->text() != buf.price)
        price->setText(buf.price);
    filling = false;
    const auto &error = editor->lineError();
    lineError->setText(error.value_or(QString()));
    lineError->setVisible(error.has_value());
}

// Refreshes the whole card, rows, amount field and error, because four different signals lead
// here.
void MEditor::showPayments()
{
    const auto type = editor->type();
    // Hidden while the type is unknown, and for types without payments.
    payCard->setVisible(type && type->hasPayments);
    clearRows(payList);
    for (const Payment &p : editor->payments()) {
        // The method's key stands in when it has no name; a payment without an amount leaves that
        // place blank.
        const QString name = p.methodName.isEmpty() ? p.methodKey : p.methodName;
        auto *row = new MText(name + QStringLiteral("  ·  ") + (p.amount ? money(*p.amount) : QString()));
        row->setFont(EDITOR_PAGE.row);
        row->setColor(W::c().ink);
        payList->addWidget(row);
    }
    const bool open = editor->editPay() >= 0;
    payEditor->setVisible(open);
    addPay->setVisible(!open);
    // The same guard as for the title: written only when different, and marked as filling.
    if (payField->text() != editor->payBuf().amount) {
        filling = true;
        payField->setText(editor->payBuf().amount);
        filling = false;
    }
    const auto &error = editor->payError();
    payError->setText(error.value_or(QString()));
    payError->setVisible(error.has_value());
}

// The sums are taken from the loaded document and not computed from the rows, so they change when
// the model's document does, not with each key typed into a line.
void MEditor::showTotals()
{
    if (!editor->detail())
        return;
    const Doc &doc = editor->detail()->doc;
    totals->setText(QStringLiteral("לפני מע״מ %1   מע״מ %2   סה״כ %3")
                        .arg(money(doc.subtotal), money(doc.vatTotal), money(doc.total)));
}

// The model takes the text at once, but the save is put off by SAVE_DELAY_MS. Text set by
// showDetail is ignored, or loading a draft would itself schedule a save.
void MEditor::titleTyped(const QString &text)
{
    if (filling)
        return;
    editor->setTitle(text);
    editor->scheduleSave(EditorModel::SAVE_DELAY_MS);
}

void MEditor::lineTyped()
{
    // With no line open there is no buffer to edit, so the text of hidden fields is not passed on.
    if (filling || editor->editLine() < 0)
        return;
    // Starts from the model's buffer and changes three members, so whatever else LineBuf carries
    // is kept.
    LineBuf buf = editor->lineBuf();
    buf.desc = desc->text();
    buf.qty = qty->text();
    buf.price = price->text();
    editor->editLineBuf(std::move(buf));
}

// Does nothing without an open line. The argument is not used.
void MEditor::sendLine(bool)
{
    if (editor->editLine() < 0)
        return;
    editor->commitLine();
    // The model tells whether the commit closed the line. If it did, focus moves to the add
    // button, so the next line can be started from the keyboard; if not, it stays in the fields.
    if (editor->editLine() < 0)
        addLine->setFocus();
}

void MEditor::issueNow()
{
    // The message of an earlier failed attempt is removed before the new one starts.
    bar->setText(QString());
    tasks.start([this] { return issueTask(); });
}

// Everything after the co_await may run when the page no longer exists, so self is tested before
// any member, app and router included, is used.
Task<void> MEditor::issueTask()
{
    const QPointer<MEditor> self(this);
    const std::shared_ptr<EditorModel> model = editor; // the model outlives a page that goes
    auto issuing = model->issue();
    const EditorModel::IssueOutcome outcome = co_await std::move(issuing);
    if (!self)
        co_return;
    switch (outcome.kind) {
    case EditorModel::IssueOutcome::Kind::Issued:
    case EditorModel::IssueOutcome::Kind::IssuedAllocationOpen:
        // Both issued outcomes end alike: the toast is shown first, then the page is replaced by
        // the document's own.
        app.toast(outcome.text);
        router.replace(MScreen::doc(model->docId())); // this page goes: nothing of it after
        co_return;
    case EditorModel::IssueOutcome::Kind::Failed:
    case EditorModel::IssueOutcome::Kind::NoVat:
        // The page stays open with the reason in the bar, so the draft can be corrected and issued
        // again.
        bar->setText(outcome.text);
        co_return;
    }
}

QString MEditor::barText() const
{
    return bar->text();
}

QString MEditor::statusText() const
{
    // isVisibleTo asks whether the text would show if the page did, so the answer is right even
    // before the window is on screen. A loaded draft hides the text and gives an empty string.
    return status->isVisibleTo(this) ? status->text() : QString();
}

QString MEditor::totalsText() const
{
    return totals->text();
}

// The layout holds one item per line, since showLines adds nothing else to it.
int MEditor::lineRows() const
{
    return lineList->count();
}

// Likewise one item per payment, as showPayments fills this layout.
int MEditor::payRows() const
{
    return payList->count();
}
