#pragma once

#include "Core/data/DeviceTrust.h"
#include "Core/data/api/AccountRecords.h"
#include "Desktop/CodeBoxes/MCodeBoxes.h"
#include "Desktop/Security/MAcctDialog.h"
#include "Desktop/Security/MGoogleLinkDialog.h"

#include <QList>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class AppModel;
class MBtn;
class MCodeBoxes;
class MDialogCurrent;
class MDialogErr;
class MDialogWarn;
class MField;
class MGoogleLinkDialog;
class MIcon;
class MPhoneWay;
class MSpinner;
class MText;

// The one dialog that changes the sign-in e-mail address, or adds, changes or
// removes the phone that receives sign-in codes. A new address or number takes
// effect once the six-digit code sent to it is typed back (checked as soon as the
// sixth digit is in); removing the phone takes a confirmation. Sends and removal
// run through the guarded retry; the dialog stays in its step when they fail.
// After a confirmed e-mail change that ended the Google link, the Google re-link
// dialog takes its place.
class MAcctEditDialog : public MAcctDialog
{
    Q_OBJECT

public:
    enum class Kind { email, phone };

    MAcctEditDialog(AppModel &app, Kind kind, SmsStatus sms, std::function<void()> onClose,
                    std::function<void()> onChanged, QWidget *layer);
    ~MAcctEditDialog() override;

    // The dialog's operations.
    void send();
    void typed(const QString &next);
    void remove();
    void back();
    void toRemove();
    void cancelRemove();
    void chooseWay(const QString &way);

    // What it shows, for the page and tests.
    QString step() const { return stage; }
    QString value() const { return val; }
    QString sentTo() const { return sent; }
    QString via() const { return way; }
    QString shownVia() const;
    bool called() const { return byCall; }
    bool noSms() const { return smsRefused; }
    bool byWa() const { return byWhatsapp; }
    QString code() const { return digits; }
    MCodeState codeState() const { return state; }
    std::optional<QString> codeNote() const { return note; }
    std::optional<QString> error() const { return err; }
    bool busy() const { return isBusy; }
    std::optional<GoogleUnlinked> unlinked() const { return unlink; }
    bool landlineMode() const;
    // The Google warning of the e-mail step, translated; nothing when none.
    std::optional<QString> googleWarning() const;

    MField *field() const { return input; }
    MCodeBoxes *codeBoxes() const { return boxes; }
    QList<MPhoneWay *> wayRows() const { return ways; }
    MBtn *firstButton() const { return first; }
    MBtn *secondButton() const { return second; }
    MGoogleLinkDialog *relink() const { return relinkDialog; }
    QString currentValue() const;

private:
    void build();
    void refresh();
    // A failed call: its message shown (none for a declined prompt), no longer busy.
    void failed(const std::optional<QString> &message);
    QString titleNow() const;
    QString subNow() const;

    AppModel &app;
    Kind kind;
    SmsStatus sms;
    std::function<void()> onClose;
    std::function<void()> onChanged;
    QPointer<QWidget> layerView;

    QString stage = QStringLiteral("value");
    QString val;
    QString sent;
    QString way = QStringLiteral("sms");
    bool byCall = false;
    bool smsRefused = false;
    bool byWhatsapp = false;
    QString digits;
    QString asked;
    MCodeState state = MCodeState::idle;
    std::optional<QString> note;
    std::optional<QString> err;
    bool isBusy = false;
    std::optional<GoogleUnlinked> unlink;
    bool writing = false;

    // The widgets of the step shown (rebuilt when the step changes).
    QString builtStage;
    MField *input = nullptr;
    MDialogWarn *warn = nullptr;
    QList<MPhoneWay *> ways;
    MDialogErr *errLine = nullptr;
    MCodeBoxes *boxes = nullptr;
    MText *codeLabel = nullptr;
    MSpinner *checking = nullptr;
    MIcon *good = nullptr;
    MIcon *bad = nullptr;
    MText *noteLine = nullptr;
    MBtn *first = nullptr;
    MBtn *second = nullptr;
    QPointer<MGoogleLinkDialog> relinkDialog;
};
