#pragma once

#include "Core/data/records/Doc.h"
#include "Core/data/records/MinusPreview.h"
#include "Desktop/Components/MSheet.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

class AppModel;
class DiFootBtn;
class MHandButton;
class MReasonBox;
class MSwitch;
class MText;

// The sheet that cancels an issued receipt by a minus receipt. It first asks the
// server what the minus receipt would do and shows nothing (no scrim, no panel,
// no clicks taken) until the answer is in: a refusal or a failed check is a toast
// and onClose. Then: the receipt and its amount, what happens to each invoice the
// receipt paid, the reason, and, when the client has addresses, whether to send
// the minus receipt. The red button issues it through the step-up prompts; on
// success a toast, then onClose and onDone
// with the minus receipt. That call is not the sheet's (see MVoidReceiptSheet);
// the preview is, and ends with it. It shows itself over `layer`.
class MMinusReceiptSheet : public MSheet
{
    Q_OBJECT

public:
    MMinusReceiptSheet(AppModel &app, Doc doc, std::function<void()> onClose, std::function<void(Doc)> onDone,
                       QWidget *layer);
    ~MMinusReceiptSheet() override;

    const Doc &doc() const { return receipt; }
    const std::optional<MinusPreview> &preview() const { return pv; }
    QString reason() const;
    bool send() const { return sendOn; }
    void setSend(bool send);
    bool busy() const { return isBusy; }
    // The red button's action, with the preview shown.
    void run(const MinusPreview &preview);

    // "<type name> | <number>" of the sheet: the translated type name, and the
    // number text when there is one.
    static QString no(const QString &typeName, const QString &number);

    // Present once the preview is shown.
    MReasonBox *reasonBox() const { return why; }
    MHandButton *sendRow() const { return sendButton; }
    MSwitch *sendSwitch() const { return toggle; }
    DiFootBtn *runButton() const { return red; }
    DiFootBtn *backButton() const { return back; }
    // The texts of the invoice cards, in order: the label, the state, the sub-line.
    QList<QStringList> cardTexts() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void load();
    void sheet(const MinusPreview &preview);
    void setBusy(bool busy);
    QString label() const; // the receipt's own label

    AppModel &app;
    Doc receipt;
    std::function<void()> onClose;
    std::function<void(Doc)> onDone;
    std::optional<MinusPreview> pv;
    bool sendOn = false;
    bool isBusy = false;
    QList<QStringList> cards;
    MReasonBox *why = nullptr;
    MHandButton *sendButton = nullptr;
    MSwitch *toggle = nullptr;
    DiFootBtn *red = nullptr;
    DiFootBtn *back = nullptr;
};
