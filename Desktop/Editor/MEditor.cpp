/*
 * Builds the page for editing one draft document and keeps it in step with an EditorModel. The
 * widgets are created by build; bind then ties the model's signals to the show methods, which read
 * the model and fill the widgets again. Input goes the other way: a field's handler writes to the
 * model and schedules a save, and the model's signals lead back to the show methods. Because of
 * that loop, some handlers compare values or check a flag before they write. Some signals end the
 * page by moving the router to another screen, after which no member may be touched.
 */
#include "Desktop/Editor/MEditor.h"

#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/docs/DocStatus.h"
#include "Core/ui/editor/EditorLogic.h"
#include "Core/ui/editor/EditorModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitLang.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MCard.h"
#include "Desktop/Components/MDateField.h"
#include "Desktop/Components/MError.h"
#include "Desktop/Components/MLink.h"
#include "Desktop/Components/MLoading.h"
#include "Desktop/Components/MPage.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MSwitch.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Components/TypeScale.h"
#include "Desktop/Clients/MAcctNudge.h"
#include "Desktop/Rentals/MRentMonthField.h"
#include "Desktop/Style/RubikFont.h"
#include "Desktop/Editor/Wizard/MSteps.h"
#include "Desktop/Components/MFloatMenu.h"
#include "Desktop/Components/MFloatField.h"
#include "Desktop/Editor/EditorPageStyle.h"
#include "Desktop/Editor/EditorTotals.h"
#include "Desktop/Editor/MSecCard.h"
#include "Desktop/Icons/MIcon.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"
#include "Shared/Icons.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

// Empties a layout for refilling. Taking index 0 moves the next item up, so the loop ends when
// takeAt returns null. The widget and its layout item are separate objects: deleting the item
// alone would leave the widget on the page.
void clearEditorRows(QVBoxLayout *list)
{
    while (QLayoutItem *item = list->takeAt(0)) {
        Kit::dispose(item->widget());
        delete item;
    }
}

MEditor::MEditor(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent)
    : QWidget(parent), app(app), router(router), editor(std::make_shared<EditorModel>(app, screen.id()))
{
    // The order matters: the signal handlers use widgets that build creates, and start comes after
    // bind so that a change it announces reaches the page. The last showLoad sets the first state
    // even if no signal came.
    build();
    bind();
    editor->start();
    showLoad();
}

MEditor::~MEditor()
{
    tasks.release(); // a next number or a client change under way finishes after the page, guarded
    if (sheetFrame)
        Kit::dispose(sheetFrame);
}

// Creates the page's parts in the order they stand on screen. Texts that depend on the document
// start empty and are filled by the show methods once it has loaded.
void MEditor::build()
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    page = new MPage(router, MScreen(MScreen::Kind::editor).title(), this);
    page->setShowNew(true);
    page->setBack(false);
    page->setTop(new MSteps(router, 3)); // the new-document steps, this page the last
    box->addWidget(page);

    auto *column = new QWidget;
    auto *stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(EDITOR_PAGE.cardGap);

    // While the draft loads, the spinner; when loading failed, the error box with its retry.
    spinner = new MLoading(column);
    stack->addWidget(spinner);
    // Stays in the column as a fixed place for the error box, which showLoad makes and disposes of
    // as errors come and go.
    errorHolder = new QWidget(column);
    auto *errorBox = new QVBoxLayout(errorHolder);
    errorBox->setContentsMargins(0, 0, 0, 0);
    stack->addWidget(errorHolder);

    cards = new QWidget(column);
    auto *cardStack = new QVBoxLayout(cards);
    cardStack->setContentsMargins(0, 0, 0, 0);
    cardStack->setSpacing(EDITOR_PAGE.cardGap);
    stack->addWidget(cards);
    cardStack->addWidget(buildHeader());

    // Details: the title and the client.
    details = new MSecCard(cards);
    details->setHead(sectionHead(QStringLiteral("פרטי מסמך"), std::nullopt, Icons::Calendar(),
                                 W::c().secDetails));
    clientName = new MText(QString(), details);
    clientName->setFont(EDITOR_PAGE.row);
    clientName->setColor(W::c().ink);
    title = new MFloatField(QStringLiteral("כותרת המסמך"), W::c().card, details);
    details->content()->addWidget(clientName);
    details->content()->addSpacing(EDITOR_PAGE.fieldGap);
    date = new MDateField(QStringLiteral("תאריך המסמך"), W::c().card, details);
    date->setSet([this](LocalDate day) {
        editor->numberingPart().setIssueDate(day);
        editor->scheduleSave(EditorModel::SAVE_DELAY_MS);
        editor->saveScratch(true);
    });
    // The issue button takes no focus: what is typed counts while it is typed.
    date->setTyping([this](const std::optional<QString> &typed) {
        // Half-typed text need not change the issue date, so the date is compared before and
        // after, and a save is scheduled only when it has moved.
        const std::optional<LocalDate> before = editor->numberingPart().issueDate();
        editor->numberingPart().setDateTyping(typed);
        if (editor->numberingPart().issueDate() != before) {
            editor->scheduleSave(EditorModel::SAVE_DELAY_MS);
            editor->saveScratch(true);
        }
    });
    // The payment terms, for the types with lines that have terms at all.
    termsMenu = new MFloatMenu(QStringLiteral("תנאי תשלום"), W::c().card, details);
    termsMenu->setFixedWidth(EDITOR_PAGE.termsWidth);
    termsMenu->setPick([this](const QString &key) { termsPicked(key); });
    auto *dateRow = new QHBoxLayout;
    dateRow->setSpacing(EDITOR_PAGE.fieldGap);
    dateRow->addWidget(title, 3);
    dateRow->addWidget(date, 1, Qt::AlignBottom);
    dateRow->addWidget(termsMenu, 0, Qt::AlignBottom);
    details->content()->addLayout(dateRow);
    // Why the date cannot go earlier: the books' lock, the credited invoice or the
    // last document of the type.
    minNoteBox = new QWidget(details);
    auto *noteBox = new QVBoxLayout(minNoteBox);
    noteBox->setContentsMargins(0, EDITOR_PAGE.minNoteTop, 0, 0);
    minNote = new MText(QString(), minNoteBox);
    minNote->setVerbatim(true); // translated and completed here
    minNote->setFont(EDITOR_PAGE.minNote);
    minNote->setColor(W::c().muted);
    minNote->setMaxLines(0);
    noteBox->addWidget(minNote);
    details->content()->addWidget(minNoteBox);
    details->content()->addWidget(buildEarlierBlock(details));
    cardStack->addWidget(details);
    cardStack->addWidget(buildCreditCard());

    // A receipt that pays several invoices names them.
    coveredCard = new MSecCard(cards);
    coveredCard->setHead(sectionHead(QStringLiteral("על החשבוניות"), std::nullopt, Icons::Receipt(),
                                     W::c().secCovered));
    coveredText = new MText(QString(), coveredCard);
    coveredText->setVerbatim(true);
    coveredText->setFont(Type::callout);
    coveredText->setColor(W::c().ink);
    coveredText->setMaxLines(0);
    coveredCard->content()->addSpacing(EDITOR_PAGE.headerRowGap);
    coveredCard->content()->addWidget(coveredText);
    cardStack->addWidget(coveredCard);

    // Lines, the line editor among them, the totals under them.
    buildLinesCard();
    cardStack->addWidget(linesCard);

    // Payments, for the types that take them.
    buildPayCard();
    cardStack->addWidget(payCard);
    cardStack->addWidget(buildMoreCard());
    cardStack->addWidget(buildMailCard());

    // The button deletes nothing itself: it opens the sheet of that name, and deleteEnded is
    // called when the model reports the end of a deletion.
    deleteBtn = new MBtn(QStringLiteral("מחיקת הטיוטה"), MBtnKind::ghost,
                         [this] { setSheet(QStringLiteral("delete")); }, cards);
    cardStack->addWidget(deleteBtn, 0, Qt::AlignLeading);

    stack->addStretch(1);
    page->setContent(column);
    page->setBottom(buildBar());
    // The bank-account offer floats over the page, at its bottom trailing corner.
    nudge = new MAcctNudge(editor, app, this);
}

QWidget *MEditor::buildHeader()
{
    auto *card = new MCard(EDITOR_PAGE.headerPad, cards);
    auto *rows = new QVBoxLayout;
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(EDITOR_PAGE.headerRowGap);
    // The value and link pointers come in by reference: the helper sets the class's members, and
    // showHeader fills the values later.
    auto headRow = [&](const QString &label, MText *&value, MLink *&link, const char *key, const QString &what) {
        auto *row = new QHBoxLayout;
        row->setSpacing(EDITOR_PAGE.fieldGap);
        auto *caption = new MText(label, card);
        caption->setFont(EDITOR_PAGE.headerLabel);
        caption->setColor(W::c().ink);
        value = new MText(QString(), card);
        value->setVerbatim(true);
        value->setFont(EDITOR_PAGE.headerValue);
        value->setColor(W::c().ink);
        link = new MLink(QStringLiteral("שינוי"), EDITOR_PAGE.headerLink, card);
        Kit::describe(link, what); // both rows' links say "change": each tells what it changes
        const QString sheetName = QString::fromLatin1(key);
        link->setAction([this, sheetName] { setSheet(sheetName); });
        row->addWidget(caption);
        row->addWidget(value);
        row->addWidget(link);
        row->addStretch(1);
        rows->addLayout(row);
    };
    headRow(QStringLiteral("לקוח:"), headerClient, changeClient, "client", QStringLiteral("לקוח"));
    headRow(QStringLiteral("מסמך:"), headerType, changeType, "type", QStringLiteral("מסמך"));
    // The rent month of a tenant's document; hidden for other clients.
    rentMonth = new MRentMonthField(editor, app, card);
    rows->addWidget(rentMonth);

    // Issuing in the name of one of the business's trading names.
    brandRow = new QWidget(card);
    auto *brandLine = new QHBoxLayout(brandRow);
    brandLine->setContentsMargins(0, 0, 0, 0);
    brandLine->setSpacing(EDITOR_PAGE.fieldGap);
    auto *brandCaption = new MText(QStringLiteral("הפקה בשם:"), brandRow);
    brandCaption->setFont(EDITOR_PAGE.brandCaption);
    brandCaption->setColor(W::c().ink);
    brandMenu = new MFloatMenu(QStringLiteral("שם מסחרי"), W::c().card, brandRow);
    brandMenu->setPick([this](const QString &key) {
        // A dash is the key of the business's own name, as showHeader offers it, and is stored as
        // an empty brand id.
        editor->setBrandId(key == u"-" ? QString() : key);
        editor->setBrandTouched(true);
        editor->scheduleSave(EditorModel::SAVE_DELAY_MS);
    });
    brandLine->addWidget(brandCaption);
    brandLine->addWidget(brandMenu);
    brandLine->addStretch(1);
    rows->addWidget(brandRow);
    auto *holder = new QWidget;
    holder->setLayout(rows);
    card->addWidget(holder);
    header = card;
    return card;
}

// Runs on signals that can come before the document or the business has loaded, so each part has a
// value to fall back on.
void MEditor::showHeader()
{
    if (!headerClient)
        return;
    const auto &business = BusinessStore::of(app).business();
    const QList<BrandName> shown = business ? business->shownNames() : QList<BrandName>();
    brandRow->setVisible(!shown.isEmpty());
    if (business && !shown.isEmpty()) {
        // A trade name of blanks alone counts as none, and the legal name stands in for it.
        const QString own = business->tradeName.trimmed().isEmpty() ? business->legalName : business->tradeName;
        QList<MFloatMenu::Option> options{{QStringLiteral("-"), own}};
        // Starts as the business's own name and stays so when the brand id matches none of the
        // names shown.
        QString current = own;
        for (const BrandName &n : shown) {
            options.append({n.id, n.name});
            if (n.id == editor->brandId())
                current = n.name;
        }
        brandMenu->setOptions(options);
        brandMenu->setText(current);
    }
    const auto &client = editor->client();
    if (client) {
        // A client's name is data and is shown as it is; the placeholder below goes through
        // translation, so the setting is switched both ways.
        headerClient->setVerbatim(true);
        headerClient->setText(client->name);
    } else {
        headerClient->setVerbatim(false);
        headerClient->setText(QStringLiteral("עוד לא נבחר"));
    }
    // A document made from another one gets no rent month: no client is given.
    const auto &loaded = editor->detail();
    QString rentClient;
    // The client chosen in the editor comes before the one stored in the document; with neither,
    // or before the document has loaded, the field gets an empty id.
    if (loaded && !loaded->doc.rare().basedOnId)
        rentClient = client ? client->id : loaded->doc.clientId.value_or(QString());
    rentMonth->setClientId(rentClient);
    const auto type = editor->type();
    QString typeText = QStringLiteral("—");
    QString title = QStringLiteral("מסמך חדש");
    // With a number, the row and the page title read type | 104; without one, the type alone. An
    // unknown type gives a dash in the row and the new-document wording in the title.
    if (type) {
        typeText = I18n::t(type->name);
        if (editor->numberingPart().nextNumber())
            typeText += QStringLiteral(" | ") + *editor->numberingPart().nextNumber();
        title = typeText;
    }
    headerType->setText(typeText);
    page->setTitle(title);
}

// Asks the card rather than the document, so the answer is empty whenever showLoad has hidden the
// card, though the text widget may still hold joined names.
QString MEditor::coveredInvoicesText() const
{
    return coveredCard->isVisibleTo(this) ? coveredText->text() : QString();
}

QString MEditor::headerText() const
{
    return headerClient->text() + u'\n' + headerType->text();
}


// Each connection has the page as its context object, so Qt drops it when the page is destroyed,
// even if the model lives on in a running task. Slots of one signal run in the order they were
// connected: for detailChanged the page is redrawn before the next number is asked for.
void MEditor::bind()
{
    EditorModel *m = editor.get();
    connect(m, &EditorModel::loadErrorChanged, this, [this] { showLoad(); });
    connect(m, &EditorModel::issueEnded, this, &MEditor::issued);
    connect(m, &EditorModel::previewEnded, this, &MEditor::previewed);
    connect(m, &EditorModel::userSaveEnded, this, [this](bool saved) {
        if (saved)
            router.go(MScreen(MScreen::Kind::drafts));
    });
    connect(m, &EditorModel::userDeleteEnded, this, &MEditor::deleteEnded);
    connect(m, &EditorModel::detailChanged, this, [this] {
        showLoad();
        showDetail();
    });
    connect(m, &EditorModel::clientChanged, this, [this] { showDetail(); });
    connect(m, &EditorModel::titleChanged, this, [this] { showDetail(); });
    connect(&m->numberingPart(), &EditorNumberingPart::issueDateChanged, this, [this] { showDetail(); });
    connect(&m->numberingPart(), &EditorNumberingPart::earlierDateChanged, this, [this] { showDetail(); });
    connect(m, &EditorModel::termsChanged, this, [this] { showDetail(); });
    connect(&m->linesPart(), &EditorLinesPart::linesChanged, this, [this] { showLines(); });
    connect(&m->linesPart(), &EditorLinesPart::editLineChanged, this, [this] { showLineEditor(); });
    connect(&m->linesPart(), &EditorLinesPart::lineBufChanged, this, [this] { showLineEditor(); });
    connect(&m->linesPart(), &EditorLinesPart::lineErrorChanged, this, [this] { showLineEditor(); });
    connect(&m->paymentsPart(), &EditorPaymentsPart::paymentsChanged, this, [this] { showPayments(); });
    connect(&m->paymentsPart(), &EditorPaymentsPart::editPayChanged, this, [this] { showPayments(); });
    connect(&m->paymentsPart(), &EditorPaymentsPart::payBufChanged, this, [this] { showPayments(); });
    connect(&m->paymentsPart(), &EditorPaymentsPart::payErrorChanged, this, [this] { showPayments(); });
    connect(m, &EditorModel::issuingChanged, this, [this] {
        showBar();
        refreshSheet();
    });
    connect(m, &EditorModel::issueCheckingChanged, this, [this] {
        showBar();
        refreshSheet();
    });
    connect(m, &EditorModel::savingChanged, this, [this] { showBar(); });
    connect(m, &EditorModel::saveErrorChanged, this, [this] { showBar(); });
    connect(m, &EditorModel::cancelOriginalChanged, this, [this] { refreshSheet(); });
    connect(&m->numberingPart(), &EditorNumberingPart::nextNumberChanged, this, [this] { showHeader(); });
    connect(m, &EditorModel::brandIdChanged, this, [this] { showHeader(); });
    connect(&m->totalsPart(), &EditorTotalsPart::rateInfoChanged, this, [this] { showTotals(); });
    connect(&BusinessStore::of(app), &BusinessStore::businessChanged, this, [this] {
        showHeader();
        showLines();
    });
    connect(m, &EditorModel::clientsChanged, this, [this] { showClientRows(); });
    connect(m, &EditorModel::goneChanged, this, [this] { showGone(); });
    connect(m, &EditorModel::notDraftChanged, this, [this] {
        if (editor->notDraft())
            router.replace(MScreen::doc(editor->docId())); // this page goes: nothing of it after
    });
    // The next number follows the document's type.
    connect(m, &EditorModel::detailChanged, this, [this] {
        // Several changes of detail can carry the same type, so the last type asked for is
        // remembered. Going from quote to quote asks nothing; from quote to receipt asks again.
        // When the detail goes away the key becomes empty, and the next document asks anew even if
        // its type is the same.
        const auto &d = editor->detail();
        const QString key = d ? d->doc.type : QString();
        if (key == numberedType)
            return;
        numberedType = key;
        if (d) {
            // The task holds its own share of the model, because the destructor releases running
            // tasks and they may finish after the page.
            const std::shared_ptr<EditorModel> model = editor;
            tasks.start("nextNumber", [model, key] { return model->loadNextNumber(key); });
        }
    });

    connect(title, &MFloatField::textChanged, this, [this](const QString &text) { titleTyped(text); });
}

// Chooses between the spinner, the error box and the cards, and fills the cards once a document is
// there. It runs on changes of the detail and of the load error, so repeated calls must be
// harmless.
void MEditor::showLoad()
{
    const bool loaded = editor->detail().has_value();
    const auto &error = editor->loadError();
    spinner->setVisible(!loaded && !error && !editor->gone());
    // An error counts only while there is no document: once one has loaded, a later failure does
    // not cover it.
    const QString shownError = error && !loaded ? *error : QString();
    // Compared with the text on display, so the box is made anew only when the message differs and
    // the retry button otherwise stays the same widget.
    if (shownError != (loadErrorBox ? loadErrorBox->messageText()->text() : QString())) {
        if (loadErrorBox)
            Kit::dispose(loadErrorBox);
        // Cleared at once, since the visibility below, retryButton and statusText all take a null
        // pointer to mean no error.
        loadErrorBox = nullptr;
        if (!shownError.isEmpty()) {
            loadErrorBox = new MError(shownError, [this] { editor->load(); }, errorHolder);
            errorHolder->layout()->addWidget(loadErrorBox);
        }
    }
    errorHolder->setVisible(loadErrorBox != nullptr);
    cards->setVisible(loaded);
    showBar();
    if (loaded) {
        const Doc &doc = editor->detail()->doc;
        QStringList covered;
        for (const CreditOf &c : doc.receiptOf)
            covered.append(I18n::t(c.typeName) + QStringLiteral(" | ") + c.number);
        // The card appears from two invoices on; a receipt for a single one does not show it.
        coveredCard->setVisible(doc.type == u"receipt" && doc.receiptOf.size() >= 2);
        coveredText->setText(covered.join(QStringLiteral("  ·  ")));
        showCredit();
        showMore();
        showMail();
        showDetail();
        showLines();
        showPayments();
    }
}

// Many signals lead here, some of them caused by the user's own typing, so it must not disturb a
// field in use. Without a loaded document there is nothing to read and it returns.
void MEditor::showDetail()
{
    if (!editor->detail())
        return;
    const Doc &doc = editor->detail()->doc;
    showHeader();
    const QString name = editor->client() ? editor->client()->name : doc.clientName;
    clientName->setText(name.isEmpty() ? QStringLiteral("לא נבחר לקוח") : name);
    // While the user types, the field already holds the model's title and is left alone, which
    // keeps the cursor in place. When the title changed elsewhere, filling tells titleTyped that
    // the new text is not typing, so that no save is scheduled for it.
    if (title->text() != editor->title()) {
        filling = true;
        title->setText(editor->title());
        filling = false;
    }
    date->setDate(editor->numberingPart().issueDate());
    if (!editor->dateBlocker())
        date->setBad(false); // the date no longer stops the issue: its mark goes
    date->setMin(editor->pickMin());
    date->setEnabled(editor->canPickDate());

    const std::optional<DocType> type = editor->type();
    // Terms need a known type that has lines and is not on the list of types without terms;
    // otherwise the menu is hidden and its options are left as they were.
    const bool withTerms = type && type->hasLines && !NO_TERMS_TYPES().contains(doc.type);
    termsMenu->setVisible(withTerms);
    if (withTerms) {
        QList<MFloatMenu::Option> options;
        QString shown;
        // The days double as the option's key: 30 becomes the text 30, which termsPicked turns
        // back into a number. If no option matches the current terms, the menu's text is empty.
        for (const auto &[days, text] : editorTerms(editor->terms())) {
            options.append({QString::number(days), text});
            if (days == editor->terms())
                shown = text;
        }
        termsMenu->setOptions(options);
        termsMenu->setText(shown);
        // As wide as its longest choice needs in the language in force, never narrower.
        termsMenu->setFixedWidth(std::max(EDITOR_PAGE.termsWidth, termsMenu->fittingWidth()));
    }
    const std::optional<QString> note = editor->minIssueText();
    minNoteBox->setVisible(note.has_value());
    if (note) {
        // Made again in a new language: the note is a template filled in here.
        const QString typeName = type ? type->name : QString();
        // Both values are captured by copy, as the function may run again later. The note's
        // general words for the type give way to the type's translated name; with no type they are
        // replaced by themselves and the note stays as it was.
        minNote->compose([source = *note, typeName] {
            const QString named =
                typeName.isEmpty() ? QStringLiteral("מסוג זה") : QStringLiteral("מסוג ") + I18n::t(typeName);
            return I18n::t(source).replace(QStringLiteral("מסוג זה"), named);
        });
    }
    // The confirmation shows only while the document may go earlier, even when left on.
    earlierBlock->setVisible(editor->detail()->canIssueEarlier);
    // Putting the switch in line with the model may fire onChanged; the handler in
    // buildEarlierBlock finds the values equal and stops there.
    earlierOn->setOn(editor->numberingPart().earlierDate());
    earlierCheck->setVisible(editor->numberingPart().earlierDate());
    showTotals();
}

// Makes the switch for a date before the last document, with a confirmation under it. Flipping the
// switch writes to the model alone; the confirmation appears when earlierDateChanged leads back to
// showDetail.
QWidget *MEditor::buildEarlierBlock(QWidget *parent)
{
    earlierBlock = new QWidget(parent);
    auto *block = new QVBoxLayout(earlierBlock);
    block->setContentsMargins(0, EDITOR_PAGE.earlierTop, 0, 0);
    block->setSpacing(EDITOR_PAGE.earlierCheckTop);
    auto *row = new QHBoxLayout;
    row->setSpacing(EDITOR_PAGE.earlierGap);
    auto *ask = new MText(QStringLiteral("תאריך מוקדם מהמסמך האחרון"), earlierBlock);
    ask->setFont(EDITOR_PAGE.earlierText);
    ask->setColor(W::c().ink);
    earlierOn = new MSwitch(false, earlierBlock);
    connect(earlierOn, &MSwitch::onChanged, this, [this](bool on) {
        if (on != editor->numberingPart().earlierDate())
            editor->setEarlierDate(on);
    });
    row->addWidget(ask);
    row->addWidget(earlierOn);
    row->addStretch(1);
    block->addLayout(row);
    earlierCheck = new QWidget(earlierBlock);
    auto *check = new QHBoxLayout(earlierCheck);
    check->setContentsMargins(0, 0, 0, 0);
    check->setSpacing(EDITOR_PAGE.earlierCheckGap);
    check->addWidget(new MIcon(Icons::Check(), EDITOR_PAGE.earlierCheckIcon, W::c().check, false, earlierCheck));
    auto *done = new MText(QStringLiteral("אימתתי את הפעולה עם רואה החשבון שלי"), earlierCheck);
    done->setFont(EDITOR_PAGE.earlierDone);
    done->setColor(W::c().ink);
    check->addWidget(done);
    check->addStretch(1);
    block->addWidget(earlierCheck);
    return earlierBlock;
}

// A key that is not a number gives terms of 0. The model's terms are written only when they
// differ, but the save is scheduled even when the same choice is picked again.
void MEditor::termsPicked(const QString &key)
{
    bool ok = false;
    const qint64 days = key.toLongLong(&ok);
    const qint64 terms = ok ? days : 0;
    if (terms != editor->terms())
        editor->setTerms(terms);
    editor->scheduleSave(EditorModel::SAVE_DELAY_MS);
    editor->saveScratch(false);
}

void MEditor::showTotals()
{
    if (!editor->detail())
        return;
    const Doc &doc = editor->detail()->doc;
    std::optional<EditorTotals::Rate> rate;
    if (const auto &info = editor->totalsPart().rateInfo())
        rate = EditorTotals::Rate{info->rate, info->date, info->error};
    // Until the business has loaded the dealer counts as not exempt, so the amount before VAT is
    // shown.
    const auto &business = BusinessStore::of(app).business();
    totals->show(doc, editor->type(), rate, business && business->entityType == u"osek_patur");
    showBar();
}

void MEditor::showGone()
{
    if (!editor->gone())
        return;
    // The member app must not be read once replace has let the page go; this local reference stays
    // valid, as the object it refers to does not belong to the page.
    AppModel &a = app;
    router.replace(MScreen(MScreen::Kind::drafts)); // this page goes: nothing of it after
    a.toast(QStringLiteral("הטיוטה כבר לא קיימת"));
}

void MEditor::titleTyped(const QString &text)
{
    // Text put in by showDetail arrives here as well; passing it on would schedule a save of what
    // the model already holds.
    if (filling)
        return;
    editor->setTitle(text);
    editor->scheduleSave(EditorModel::SAVE_DELAY_MS);
}

// Null while there is no error box, so the caller has to check. The button goes with its box when
// the message changes.
MBtn *MEditor::retryButton() const
{
    return loadErrorBox ? loadErrorBox->retryButton() : nullptr;
}

// Reads the error on display, so it is empty once loading succeeds: showLoad then disposes of the
// box.
QString MEditor::statusText() const
{
    return loadErrorBox && loadErrorBox->isVisibleTo(this) ? loadErrorBox->messageText()->text() : QString();
}

QString MEditor::totalsText() const
{
    return totals->text();
}
