#pragma once

#include "Core/TaskScope.h"

#include <QString>
#include <QWidget>

#include <memory>

QT_BEGIN_NAMESPACE
class QVBoxLayout;
QT_END_NAMESPACE

class AppModel;
class EditorModel;
class MBtn;
class MDateField;
class MFloatField;
class MPage;
class MRouter;
class MScreen;
class MSecCard;
class MText;

// The page on which a draft is filled in and issued: the details card (title,
// client), the lines card with its line editor (Tab moves along the fields,
// Ctrl+Return commits the line), the totals, the payments card of the types that
// take payments, and the action bar that issues the draft. The page owns its
// editor model; the model saves what is typed after its own delay and, when the
// page goes, finishes what was left unsent.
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
    MFloatField *lineDesc() const { return desc; }
    MFloatField *lineQty() const { return qty; }
    MFloatField *linePrice() const { return price; }
    MBtn *addLineButton() const { return addLine; }
    MFloatField *payAmount() const { return payField; }
    MBtn *addPayButton() const { return addPay; }
    MBtn *commitPayButton() const { return savePay; }
    MBtn *issueButton() const { return issueBtn; }
    MBtn *retryButton() const { return retry; }
    QString barText() const;
    QString statusText() const;
    QString totalsText() const;
    int lineRows() const;
    int payRows() const;

    // Issues the draft and shows the outcome: the document page on success, the
    // message in the action bar otherwise.
    void issueNow();

private:
    Task<void> issueTask();
    void build();
    void bind();
    void showLoad();
    void showDetail();
    void showLines();
    void showLineEditor();
    void showPayments();
    void showTotals();
    void titleTyped(const QString &text);
    void lineTyped();
    void sendLine(bool ctrlReturn);

    AppModel &app;
    MRouter &router;
    std::shared_ptr<EditorModel> editor;
    TaskScope tasks;

    MPage *page = nullptr;
    MText *status = nullptr;
    MBtn *retry = nullptr;
    QWidget *cards = nullptr;
    MSecCard *details = nullptr;
    MFloatField *title = nullptr;
    MDateField *date = nullptr;
    MText *clientName = nullptr;
    MSecCard *linesCard = nullptr;
    QVBoxLayout *lineList = nullptr;
    QWidget *lineEditor = nullptr;
    MFloatField *desc = nullptr;
    MFloatField *qty = nullptr;
    MFloatField *price = nullptr;
    MText *lineError = nullptr;
    MBtn *addLine = nullptr;
    MText *totals = nullptr;
    MSecCard *payCard = nullptr;
    QVBoxLayout *payList = nullptr;
    QWidget *payEditor = nullptr;
    MFloatField *payField = nullptr;
    MText *payError = nullptr;
    MBtn *addPay = nullptr;
    MBtn *savePay = nullptr;
    MText *bar = nullptr;
    MBtn *issueBtn = nullptr;
    bool filling = false; // the fields are being set from the model, not typed
};
