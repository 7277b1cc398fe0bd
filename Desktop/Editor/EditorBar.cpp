// The editor's action bar (the draft's total, preview, save draft, issue, with
// the last issuing error and its offers above them) and the page actions behind
// it and behind the sheets: openSummary, issue, showPreview, saveDraft and
// deleteDraft.

#include "Desktop/Editor/MEditor.h"

#include "Core/data/Money.h"
#include "Core/ui/AppModel.h"
#include "Core/ui/business/BusinessStore.h"
#include "Core/ui/editor/EditorModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Components/KitAccess.h"
#include "Desktop/Components/MAmount.h"
#include "Desktop/Components/MBtn.h"
#include "Desktop/Components/MField.h"
#include "Desktop/Components/MLink.h"
#include "Desktop/Components/MSheet.h"
#include "Desktop/Components/MText.h"
#include "Desktop/Editor/EditorPageStyle.h"
#include "Desktop/Components/MDateField.h"
#include "Desktop/Components/MFloatField.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Screens/MScreen.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

// The bar's ground: the card surface, a hairline along its top edge.
class EditorBarFrame : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    // Both colours are read while painting rather than stored, so each repaint uses the palette's
    // current values. The hairline is filled after the card, since the card covers the whole
    // rectangle and would hide it.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), W::c().card.now());
        p.fillRect(QRect(0, 0, width(), 1), W::c().hairline.now());
    }
};

// The label and the amount of the bar's total line, by the type's lines and key.
std::pair<QString, Decimal> barTotal(const Doc &doc, const std::optional<DocType> &type)
{
    // Checked first, so a type without lines shows what was paid whatever the type key says. With
    // no type known yet, the choice falls to the key: a null type and the key "quote" give the
    // plain total label with doc.total.
    if (type && !type->hasLines)
        return {QStringLiteral("סה״כ התקבל"), doc.paidTotal};
    if (doc.type == u"credit_invoice")
        return {QStringLiteral("סה״כ לזיכוי"), doc.total};
    if (doc.type == u"quote" || doc.type == u"delivery_note")
        return {QStringLiteral("סה״כ"), doc.total};
    // Every other key with lines ends here, unknown keys included, as an amount to be paid.
    return {QStringLiteral("סה״כ לתשלום"), doc.total};
}

} // namespace

// Creates the widgets once, with empty texts; showBar() fills them and decides what is visible.
// The frame is made without a parent and returned, so the caller has to place it in the page.
QWidget *MEditor::buildBar()
{
    barBox = new EditorBarFrame;
    auto *outer = new QHBoxLayout(barBox);
    outer->setContentsMargins(EDITOR_PAGE.barPadH, EDITOR_PAGE.barPadV, EDITOR_PAGE.barPadH, EDITOR_PAGE.barPadV);
    barBox->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *inner = new QWidget(barBox);
    inner->setMaximumWidth(EDITOR_PAGE.barMaxWidth);
    inner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // The two zero stretches take only the width that the inner column leaves once it has reached
    // its maximum, which keeps the column centred on a wide page. On a narrow page the column
    // takes the whole width.
    outer->addStretch(0);
    outer->addWidget(inner, 1);
    outer->addStretch(0);
    auto *col = new QVBoxLayout(inner);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(EDITOR_PAGE.barGap);

    bar = new MText(QString(), inner);
    bar->setFont(EDITOR_PAGE.barMessage);
    bar->setColor(W::c().danger);
    bar->setMaxLines(0);
    // What stops the issue, or how it failed: told to a reader as it shows, while
    // the keyboard goes to the part of the form to mend.
    KitAccess::markMessage(bar);
    col->addWidget(bar);

    offers = new QWidget(inner);
    auto *offerRow = new QHBoxLayout(offers);
    offerRow->setContentsMargins(0, 0, 0, 0);
    offerRow->setSpacing(EDITOR_PAGE.offerGap);
    // The same path as the normal issue, except that issue(true) first sets the allocation number
    // to be asked for later.
    offerLaterBtn = new MBtn(QStringLiteral("להפיק בלי מספר הקצאה, ולבקש אותו אחר כך"), MBtnKind::link,
                             [this] { issue(true); }, offers);
    offerConnect = new MBtn(QStringLiteral("חיבור לרשות המיסים עכשיו"), MBtnKind::link,
                            [this] { router.go(MScreen(MScreen::Kind::itaconnect)); }, offers);
    offerRow->addWidget(offerLaterBtn);
    offerRow->addWidget(offerConnect);
    offerRow->addStretch(1);
    col->addWidget(offers);

    saveErrorText = new MText(QString(), inner);
    saveErrorText->setFont(EDITOR_PAGE.saveError);
    saveErrorText->setColor(W::c().danger);
    saveErrorText->setMaxLines(0);
    KitAccess::markMessage(saveErrorText);
    col->addWidget(saveErrorText);

    auto *row = new QHBoxLayout;
    row->setSpacing(EDITOR_PAGE.buttonGap);
    auto *total = new QHBoxLayout;
    total->setSpacing(EDITOR_PAGE.totalGap);
    totalLabel = new MText(QString(), inner);
    totalLabel->setFont(EDITOR_PAGE.totalLabel);
    totalLabel->setColor(W::c().sub);
    totalAmount = new MAmount(QString(), EDITOR_PAGE.totalAmount, EDITOR_PAGE.totalWeight, W::c().ink, inner);
    total->addWidget(totalLabel, 0, Qt::AlignVCenter);
    total->addWidget(totalAmount, 0, Qt::AlignVCenter);
    row->addLayout(total);
    row->addStretch(1);
    previewBtn = new MBtn(QStringLiteral("תצוגה מקדימה"), MBtnKind::grey, [this] { showPreview(); }, inner);
    saveBtn = new MBtn(QStringLiteral("שמירת טיוטה"), MBtnKind::grey, [this] { saveDraft(); }, inner);
    issueBtn = new MBtn(QStringLiteral("הפקת מסמך"), MBtnKind::blue, [this] { openSummary(); }, inner);
    for (MBtn *b : {previewBtn, saveBtn, issueBtn}) {
        b->setTall(true);
        row->addWidget(b);
    }
    col->addLayout(row);
    return barBox;
}

void MEditor::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Resizes can arrive before buildBar() has run or while no sheet is open, hence the two null
    // checks.
    if (barBox)
        barBox->setMinimumWidth(width()); // the bar spans the page; the frame centres what it is given
    if (sheetFrame)
        sheetFrame->setGeometry(rect());
}

// Copies the model's and the page's state into the bar. It computes everything afresh, so it can
// be called after any change; code that changes issueErr, offerLaterOn or previewOn has to call it
// for the change to be seen.
void MEditor::showBar()
{
    if (!barBox)
        return;
    const auto &detail = editor->detail();
    // Without a loaded document the bar is hidden, but the rest is still updated so that it is
    // right when the bar appears.
    barBox->setVisible(detail.has_value());
    if (detail) {
        const auto [label, amount] = barTotal(detail->doc, editor->type());
        totalLabel->setText(label);
        totalAmount->setText(money(amount, detail->doc.currency));
    }
    // What stopped the issue goes once it no longer holds (the open payment closed,
    // the date put right): the bar does not go on asking for what was done.
    if (issueErrBlocks && issueErr) {
        // Only a message that came from issueBlock() is rechecked. If "no date" was shown and the
        // date is now filled, the block is gone or has another text, and the message is dropped; a
        // new block is not shown until the next try. A failure reported by issued() has
        // issueErrBlocks false and stays until the next try.
        const auto block = editor->issueBlock();
        if (!block || block->text != *issueErr) {
            issueErr.reset();
            issueErrBlocks = false;
        }
    }
    // An issue whose answer was lost says so while the document is read again.
    const std::optional<QString> &checking = editor->issueChecking();
    // The checking text wins over an error and is drawn in the quieter colour, because the result
    // is not known yet.
    bar->setText(checking ? *checking : issueErr.value_or(QString()));
    bar->setColor(checking ? W::c().sub : W::c().danger);
    bar->setVisible(checking || issueErr);
    // Both conditions are needed: offerLaterOn is set by a failed issue, and the offers make sense
    // only beside its error.
    offers->setVisible(issueErr.has_value() && offerLaterOn);
    const auto &catalog = BusinessStore::of(app).catalog();
    // A catalog that has not loaded counts as not connected, so the link is shown in that case
    // too.
    offerConnect->setVisible(!catalog || !catalog->itaConnected);
    const auto &saveError = editor->saveError();
    saveErrorText->setText(saveError.value_or(QString()));
    saveErrorText->setVisible(saveError.has_value());
    previewBtn->setBusy(previewOn);
    saveBtn->setBusy(editor->saving());
    issueBtn->setBusy(editor->issuing());
    issueBtn->setTitle(editor->issuing() ? QStringLiteral("מפיקים…") : QStringLiteral("הפקת מסמך"));
}

QString MEditor::barText() const
{
    // isVisibleTo() asks whether the message would show if the editor itself were shown, so the
    // answer does not depend on the page being on screen.
    return bar->isVisibleTo(this) ? bar->text() : QString();
}

QString MEditor::barTotalText() const
{
    return totalLabel->text() + u' ' + totalAmount->text();
}

// The first step of issuing: it checks the draft and opens the summary sheet, but issues nothing.
// The state of the previous try is cleared first, so an old error or offer cannot stay beside the
// new result.
void MEditor::openSummary()
{
    issueErr.reset();
    issueErrBlocks = false;
    offerLaterOn = false;
    if (auto block = editor->issueBlock()) {
        // The text and the flag are set together before showBar(), which compares the text with
        // the current block and would drop it if they did not match.
        issueErr = block->text;
        issueErrBlocks = true;
        showBar();
        refreshSheet();
        showBlocking(block->field);
        return;
    }
    showBar();
    setSheet(QStringLiteral("issue"));
}

// Checks the draft again even though openSummary() did, because the draft may have changed since
// and the offer link comes here without the summary. The answer is handled in issued().
void MEditor::issue(bool later)
{
    issueErr.reset();
    issueErrBlocks = false;
    offerLaterOn = false;
    if (auto block = editor->issueBlock()) {
        issueErr = block->text;
        issueErrBlocks = true;
        showBar();
        // The sheet's frame covers the whole page, so it is closed before the focus goes to a
        // field beneath it.
        setSheet(std::nullopt);
        showBlocking(block->field);
        return;
    }
    // Has to be set before runIssue() starts. A call with later false leaves the setting as it is
    // and does not turn it off.
    if (later)
        editor->numberingPart().setAllocLater(true);
    showBar();
    refreshSheet();
    editor->runIssue();
}

void MEditor::showBlocking(const QString &field)
{
    // The part of the form that stops the issue: marked where it can be, brought
    // into view and given the focus.
    QWidget *target = nullptr;
    if (field == u"date") {
        date->setBad(true);
        target = date;
    } else if (field == u"client") {
        target = changeClient;
    } else if (field == u"lines") {
        target = addLine;
    } else if (field == u"line") {
        target = desc;
    } else if (field == u"payments") {
        target = addPay;
    } else if (field == u"pay") {
        target = payField;
    } else if (field == u"email") {
        target = emailField;
    } else if (field == u"rate") {
        target = rate;
    }
    // An unknown field name leaves the target null, and a target in a hidden part of the form
    // cannot take the focus. In both cases the bar's message alone gives the reason.
    if (!target || !target->isVisibleTo(this))
        return;
    // Climbs through every ancestor up to the editor, so that nested scroll areas each bring the
    // target into view.
    for (QWidget *w = target->parentWidget(); w && w != this; w = w->parentWidget())
        if (auto *scroller = qobject_cast<QScrollArea *>(w))
            scroller->ensureWidgetVisible(target);
    target->setFocus(Qt::OtherFocusReason);
}

// Takes the result of runIssue(). A failure keeps the open sheet, so the user can read the error
// and try again; the other results close the summary first.
void MEditor::issued(const EditorIssueOutcome &outcome)
{
    using Kind = EditorModel::IssueOutcome::Kind;
    if (outcome.kind == Kind::Failed) {
        // issueErrBlocks was cleared by issue() and stays false here, so showBar() does not
        // mistake this text for an outdated block.
        issueErr = outcome.text;
        offerLaterOn = outcome.offerLater;
        showBar();
        refreshSheet();
        return;
    }
    if (sheet == u"issue")
        setSheet(std::nullopt);
    switch (outcome.kind) {
    case Kind::NoVat:
        // Stored before the sheet opens, so that the text is there for it.
        noVatText = outcome.text;
        setSheet(QStringLiteral("novat"));
        break;
    case Kind::Issued:
    case Kind::IssuedAllocationOpen: {
        // The app reference and the id are taken while the page still exists; after replace() no
        // member may be read, so the toast goes through the local reference.
        AppModel &a = app;
        const QString id = editor->docId();
        router.replace(MScreen::doc(id)); // this page goes: nothing of it after
        a.toast(outcome.text);
        break;
    }
    // A checked practice issue needs nothing beyond closing the summary. Failed has already
    // returned above and is listed to complete the switch.
    case Kind::PracticeChecked:
    case Kind::Failed:
        break;
    }
}

void MEditor::showPreview()
{
    // previewOn marks a preview under way: it blocks a second request and keeps the button busy
    // until previewed() clears it. A path that ends a preview without calling previewed() would
    // leave the button blocked.
    if (previewOn)
        return;
    previewOn = true;
    showBar();
    editor->runPreview();
}

void MEditor::previewed(const std::optional<QByteArray> &bytes)
{
    previewOn = false;
    // No bytes means there is nothing to show: the button is released, no sheet opens and the
    // bytes of an earlier preview are kept.
    if (bytes) {
        preview = bytes;
        setSheet(QStringLiteral("preview"));
    }
    showBar();
}

void MEditor::saveDraft()
{
    // The editor itself holds the saving state, so a press during a save is ignored. An error
    // comes back through saveError(), which showBar() displays.
    if (editor->saving())
        return;
    editor->runSave();
}

// Only starts the deletion; the sheet and the page stay until deleteEnded() brings the result.
void MEditor::deleteDraft()
{
    editor->runDelete();
}

void MEditor::deleteEnded(bool deleted)
{
    if (!deleted)
        return; // a refusal leaves the confirmation open
    setSheet(std::nullopt);
    router.go(MScreen(MScreen::Kind::drafts));
}
