#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Item.h"
#include "Desktop/Components/MSheet.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class QHBoxLayout;
class QVBoxLayout;
QT_END_NAMESPACE

class AgorotAmount;
class MAcctNudge;
class MRentMonthField;
class AppModel;
class EditorLineRows;
class EditorTotals;
struct PayBuf;
class EditorModel;
struct EditorIssueOutcome;
class MAmount;
class MError;
class MLoading;
class MBtn;
class MChoiceChip;
class MFloatMenu;
class MSwitch;
class MTextBox;
class MField;
class MHandButton;
class MLink;
class MDateField;
class MFloatField;
class MPage;
class MRouter;
class MScreen;
class MSecCard;
class MText;

// The page on which a draft is filled in and issued: the header card (client and
// document type, each with its "change" sheet), the details card (title, date),
// the lines card with its line editor (Tab moves along the fields, Ctrl+Return
// commits the line), the totals, the payments card of the types that take
// payments, the delete link, and the action bar (total, preview, save draft,
// issue) with its sheets. One sheet is open at a time, named by sheetKey(). The
// page owns its editor model; the model saves what is typed after its own delay
// and, when the page goes, finishes what was left unsent.
class MEditor : public QWidget
{
    Q_OBJECT

public:
    MEditor(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent = nullptr);
    ~MEditor() override;

    const std::shared_ptr<EditorModel> &model() const { return editor; }

    // For tests: the parts a person works with.
    MFloatField *titleField() const { return title; }
    MDateField *dateField() const { return date; }
    // The details card's payment terms, the note of the earliest issue date and
    // the earlier-date confirmation (shown only when the document may go earlier).
    MFloatMenu *termsPicker() const { return termsMenu; }
    MText *minDateNote() const { return minNote; }
    MSwitch *earlierSwitch() const { return earlierOn; }
    QWidget *earlierChecked() const { return earlierCheck; }
    MFloatField *lineDesc() const { return desc; }
    MFloatField *lineQty() const { return qty; }
    MFloatField *linePrice() const { return price; }
    MFloatField *lineDisc() const { return disc; }
    MBtn *addLineButton() const { return addLine; }
    // The open line's "עדכון" and its second button ("ביטול" or "מחיקת השורה").
    MBtn *lineDoneButton() const { return lineDoneBtn; }
    MBtn *lineOtherButton() const { return lineOtherBtn; }
    EditorLineRows *lineTable() const { return savedLines; }
    MAcctNudge *acctNudge() const { return nudge; }
    MRentMonthField *rentMonthField() const { return rentMonth; }
    QString lineTotalText() const;
    // The catalog suggestions shown under the description, in order.
    QList<MHandButton *> suggestionButtons() const;
    // The VAT switch: "כולל מע״מ" with true, "לפני מע״מ" with false.
    MHandButton *vatButton(bool incVat) const;
    QString lineErrorText() const;
    MFloatField *payAmount() const { return payField; }
    MBtn *addPayButton() const { return addPay; }
    MBtn *commitPayButton() const { return savePay; }
    MBtn *deletePayButton() const { return deletePayBtn; }
    MFloatMenu *payMethodMenu() const { return payMethod; }
    // The open payment's fields, by their label ("מספר השיק", "בנק", "סניף", "חשבון",
    // "4 ספרות אחרונות", "תשלומים", "אסמכתא"); null for another label.
    MFloatField *payFieldNamed(const QString &label) const;
    QString receivedText() const;
    // Opens the payment at a row, as a click on it does.
    void clickPayRow(int row);
    MBtn *issueButton() const { return issueBtn; }
    MBtn *previewButton() const { return previewBtn; }
    MBtn *saveButton() const { return saveBtn; }
    MBtn *retryButton() const; // the load error's retry; null while there is none
    MLink *clientLink() const { return changeClient; }
    MLink *typeLink() const { return changeType; }
    MBtn *deleteLink() const { return deleteBtn; }
    MBtn *laterOffer() const { return offerLaterBtn; }
    MBtn *connectOffer() const { return offerConnect; }
    // The credit-note, more-options and mail cards.
    MSecCard *detailsSection() const { return details; }
    MSecCard *creditSection() const { return creditCard; }
    QWidget *creditRefBlock() const { return creditRef; }
    MFloatField *creditRefNumberField() const { return creditRefNumber; }
    const QList<MChoiceChip *> &creditChips() const { return reasonChips; }
    MFloatField *creditOtherField() const { return creditOtherText; }
    MSecCard *moreSection() const { return moreCard; }
    MHandButton *moreHead() const { return moreToggle; }
    bool moreOpen() const { return more; }
    MTextBox *notesBox() const { return notes; }
    MFloatMenu *currencyMenu() const { return currency; }
    MFloatField *rateField() const { return rate; }
    MBtn *rateOffer() const { return rateTake; }
    MSecCard *mailSection() const { return mailCard; }
    MSwitch *sendSwitch() const { return sendMail; }
    MSwitch *attachSwitch() const { return attachPdf; }
    MField *emailInput() const { return emailField; }
    MHandButton *emailAddButton() const { return emailAdd; }
    QWidget *recipientsBlock() const { return recipients; }
    // The address chips as shown, in order.
    QStringList emailChips() const;
    // Removes the chip at a position, as its close button does.
    void removeChip(int position);
    QString headerText() const;
    // The trading-name menu of the header (hidden while the business shows none).
    MFloatMenu *brandPicker() const { return brandMenu; }
    QString coveredInvoicesText() const;
    QString barTotalText() const;
    QString barText() const;
    QString statusText() const;
    QString totalsText() const;
    int lineRows() const;
    int payRows() const;

    // The open sheet: "type", "client", "novat", "delete", "preview" or "issue";
    // none shows no sheet (so does any other key).
    const std::optional<QString> &sheetKey() const { return sheet; }
    void setSheet(std::optional<QString> key);
    MSheet *sheetView() const { return sheetFrame; }
    const std::optional<QString> &issueError() const { return issueErr; }
    bool offerLater() const { return offerLaterOn; }
    bool previewBusy() const { return previewOn; }
    const std::optional<QByteArray> &previewData() const { return preview; }

    // The issue button: the blocker in the bar, or the issue summary.
    void openSummary();
    // Marks the part of the form that stops the issue (EditorModel::IssueBlock's
    // field) and gives it the focus.
    void showBlocking(const QString &field);
    // Issues the draft and acts on the outcome: the document page on success, the
    // "novat" sheet, or the message in the bar (and in an open summary).
    void issue(bool later);
    void showPreview();
    void saveDraft();
    void deleteDraft();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void issued(const EditorIssueOutcome &outcome);
    void previewed(const std::optional<QByteArray> &bytes);
    void deleteEnded(bool deleted);
    void build();
    QWidget *buildHeader();
    void buildPayCard();
    void payEdited(PayBuf buf);
    MSecCard *buildCreditCard();
    MSecCard *buildMoreCard();
    MSecCard *buildMailCard();
    void showCredit();
    void showMore();
    void showMail();
    void addTypedEmails();
    QWidget *buildBar();
    void showHeader();
    void showBar();
    void showGone();
    void buildSheet();
    void refreshSheet();
    MSheet *typeSheet();
    MSheet *clientSheet();
    void showClientRows();
    MSheet *noVatSheet();
    MSheet *deleteSheet();
    MSheet *previewSheet();
    MSheet *summarySheet();
    void bind();
    void showLoad();
    void showDetail();
    void buildLinesCard();
    void showLines();
    void showLineEditor();
    void showPayments();
    void showTotals();
    void titleTyped(const QString &text);
    void termsPicked(const QString &key);
    QWidget *buildEarlierBlock(QWidget *parent);
    void sendLine(bool ctrlReturn);

    AppModel &app;
    MRouter &router;
    std::shared_ptr<EditorModel> editor;
    TaskScope tasks;

    MPage *page = nullptr;
    MLoading *spinner = nullptr;
    QWidget *errorHolder = nullptr;
    MError *loadErrorBox = nullptr;
    QWidget *cards = nullptr;
    MSecCard *details = nullptr;
    MFloatField *title = nullptr;
    MDateField *date = nullptr;
    MFloatMenu *termsMenu = nullptr;
    QWidget *minNoteBox = nullptr;
    MText *minNote = nullptr;
    QWidget *earlierBlock = nullptr;
    MSwitch *earlierOn = nullptr;
    QWidget *earlierCheck = nullptr;
    MText *clientName = nullptr;
    MSecCard *linesCard = nullptr;
    EditorLineRows *savedLines = nullptr;
    QWidget *lineEditor = nullptr;
    MFloatField *desc = nullptr;
    MFloatField *qty = nullptr;
    MFloatField *price = nullptr;
    MFloatField *disc = nullptr;
    AgorotAmount *lineTotal = nullptr;
    MHandButton *vatBefore = nullptr;
    MHandButton *vatWith = nullptr;
    QWidget *suggestBox = nullptr;
    QVBoxLayout *suggestList = nullptr;
    QList<Item> suggested;
    MText *lineError = nullptr;
    MBtn *lineDoneBtn = nullptr;
    MBtn *lineOtherBtn = nullptr;
    int linesStarred = -1; // the head drawn: 1 with the star, 0 without, -1 none yet
    MBtn *addLine = nullptr;
    MAcctNudge *nudge = nullptr;
    MRentMonthField *rentMonth = nullptr;
    EditorTotals *totals = nullptr;
    MSecCard *payCard = nullptr;
    QVBoxLayout *payList = nullptr;
    QWidget *payEditor = nullptr;
    MFloatMenu *payMethod = nullptr;
    MDateField *payDate = nullptr;
    MFloatField *payField = nullptr;
    MFloatField *payCheque = nullptr;
    MFloatField *payBank = nullptr;
    MFloatField *payBranch = nullptr;
    MFloatField *payAccount = nullptr;
    MFloatField *payLast4 = nullptr;
    MFloatField *payInstallments = nullptr;
    MFloatField *payReference = nullptr;
    MText *payError = nullptr;
    MBtn *addPay = nullptr;
    MBtn *savePay = nullptr;
    MBtn *deletePayBtn = nullptr;
    QWidget *receivedRow = nullptr;
    MText *receivedAmount = nullptr;
    MText *bar = nullptr;
    MBtn *issueBtn = nullptr;
    MBtn *previewBtn = nullptr;
    MBtn *saveBtn = nullptr;
    MBtn *offerLaterBtn = nullptr;
    MBtn *offerConnect = nullptr;
    QWidget *offers = nullptr;
    MText *saveErrorText = nullptr;
    MText *totalLabel = nullptr;
    MAmount *totalAmount = nullptr;
    QWidget *barBox = nullptr;

    MSecCard *creditCard = nullptr;
    QWidget *creditRef = nullptr;
    MFloatField *creditRefNumber = nullptr;
    MDateField *creditRefDate = nullptr;
    QList<MChoiceChip *> reasonChips;
    MFloatField *creditOtherText = nullptr;
    MSecCard *moreCard = nullptr;
    MHandButton *moreToggle = nullptr;
    QWidget *moreChevron = nullptr;
    QWidget *moreBody = nullptr;
    MTextBox *notes = nullptr;
    MFloatMenu *currency = nullptr;
    MFloatField *rate = nullptr;
    MBtn *rateTake = nullptr;
    MText *rateNote = nullptr;
    bool more = false;
    MSecCard *mailCard = nullptr;
    MSwitch *sendMail = nullptr;
    QWidget *recipients = nullptr;
    QWidget *chipRow = nullptr;
    QHBoxLayout *chipBox = nullptr;
    MField *emailField = nullptr;
    MHandButton *emailAdd = nullptr;
    MSwitch *attachPdf = nullptr;

    QWidget *header = nullptr;
    QWidget *brandRow = nullptr;
    MFloatMenu *brandMenu = nullptr;
    MSecCard *coveredCard = nullptr;
    MText *coveredText = nullptr;
    MText *headerClient = nullptr;
    MText *headerType = nullptr;
    MLink *changeClient = nullptr;
    MLink *changeType = nullptr;
    MBtn *deleteBtn = nullptr;

    // The page's view states the sheets and the bar share.
    std::optional<QString> sheet;
    std::optional<QString> issueErr;
    bool issueErrBlocks = false; // issueErr is what stopped the issue here, not the server's refusal
    bool offerLaterOn = false;
    QString noVatText;
    std::optional<QByteArray> preview;
    bool previewOn = false;
    QString clientQuery;
    QString numberedType; // the type key the next number was asked for
    QPointer<MSheet> sheetFrame;
    MField *clientSearch = nullptr;
    QVBoxLayout *clientRows = nullptr;
    bool filling = false; // the fields are being set from the model, not typed
};
