#pragma once

#include "Core/data/api/PayrollRecords.h"
#include "Core/ui/FeatureStore.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The payroll state the payroll page and the expenses page share: the month
// being entered, the stored month that is open, the business's months once
// loaded. Main thread only. edit signals on every write (an editing state has no
// equality); month and list signal only when the value really changes.
//
//     AppStores::of(app).feature<PayrollStore>().startEdit(PayrollUpload::of(answer, "summary"));
class PayrollStore : public FeatureStore
{
    Q_OBJECT

public:
    explicit PayrollStore(AppModel &app);

    const std::optional<PayrollEdit> &edit() const { return edit_; }
    void setEdit(std::optional<PayrollEdit> value);
    const std::optional<PayrollMonth> &month() const { return month_; }
    void setMonth(std::optional<PayrollMonth> value);
    const std::optional<QList<PayrollMonth>> &list() const { return list_; }
    void setList(std::optional<QList<PayrollMonth>> value);
    // Kept for the payroll page; the store does nothing with it.
    const QString &pick() const { return pick_; }
    void setPick(QString value);

    // Turns the reading of an uploaded summary report into a fresh editing state
    // with all eleven amount keys, and closes any open month.
    void startEdit(const PayrollUpload &u);

    // Forgets the month being entered, the open month and the list; the pick stays.
    void forget() override;

    // ---- the payroll pages' server work (PayrollWork.cpp) ----
    // Each write runs here, not in a page: one started on a page that is then left
    // still ends, still writes the store and still tells the user. Every write that
    // changes a saved month empties the list, so the months page reads it again.

    // Reads the months into list; a failure while no list is held yet is handed to
    // failed (the user's words).
    void loadList(std::function<void(QString)> failed);
    // Reads a saved month into month, unless an edit is open or the month is "".
    // gone: the server has no such month; failed: any other failure, in words.
    void loadMonth(QString month, std::function<void()> gone, std::function<void(QString)> failed);

    // Sends a summary report (bytes and name as prepared), starts an edit from the
    // server's reading and tells the user what was read; done gets the month read
    // ("" for none). Nothing on failure: the user was told.
    void uploadSummary(QByteArray bytes, QString name, std::function<void(QString month)> done = {});
    // Sends payslips: to the edit of key editKey (attached by its save), or when
    // editKey is "" to the saved month savedMonth at once.
    void uploadPayslips(QByteArray bytes, QString name, QString editKey, QString savedMonth);

    // The edit's changes: a typed amount (its missing mark goes), the month, the
    // form-102 reminder; each but the reminder asks for the delayed check.
    void setAmount(const QString &key, const QString &text);
    void setEditMonth(const QString &month);
    void flipRemind();
    // Opens an edit of the saved month; the month stays, with its files.
    void editSaved();
    // Drops a new upload from the edit.
    void dropUpload(const QString &fileId);

    // The server's check of the typed amounts, 450 ms after the last change on the
    // program's clock, only when every amount has a valid form; an answer for an
    // edit since replaced is dropped.
    void checkSoon();

    // Marks form 102 paid or unpaid, or switches its reminder, on the saved month.
    void set102(std::optional<bool> paid, std::optional<bool> remind);

    // A save the server refused until the user confirms: its words, the button it
    // proposes ("" for none), and the flags a confirmed repeat sends.
    struct Refused
    {
        QString message;
        QString button;
        bool replace = false;
        bool otherBusiness = false;
    };
    // Checks the edit (the refusal's toast and marks) and saves it; refused runs
    // for "month_exists" and "other_business".
    void save(bool replace, bool otherBusiness, std::function<void(Refused)> refused);
    bool saving() const { return saving_; }

    // Deletes the saved month; done after it is gone (the page goes back).
    void deleteMonth(QString month, std::function<void()> done);
    // A file's bytes; done only with bytes (a missing file or a failure is told).
    void download(QString fileId, std::function<void(QByteArray)> done);
    // Removes a saved file of the month (read again when the answer has none).
    void removeSaved(QString fileId, QString month);

Q_SIGNALS:
    void editChanged();
    void monthChanged();
    void listChanged();
    void pickChanged();
    void savingChanged();

private:
    std::optional<PayrollEdit> edit_;
    std::optional<PayrollMonth> month_;
    std::optional<QList<PayrollMonth>> list_;
    QString pick_ = QStringLiteral("summary");
    bool saving_ = false;
    // A file whose attach to a saved month lost its answer: the same bytes sent to
    // that month again attach that upload again under the attach's key, so the
    // month never holds the file twice; until an attach of it is answered.
    struct LostAttach
    {
        QString month;
        QByteArray digest;
        PayrollFile file;
    };
    std::optional<LostAttach> lostAttach_;

    void clearList();
    Task<void> uploadTask(QByteArray bytes, QString name, QString kind, QString editKey, QString savedMonth,
                          std::function<void(QString)> done);
    Task<void> checkTask();
    Task<void> saveTask(PayrollEdit edit, bool replace, bool otherBusiness, std::function<void(Refused)> refused);
    // The month read again after a write whose answer was lost: the month, none when
    // the server has no such month (404), nothing when the read failed too.
    Task<std::optional<std::optional<PayrollMonth>>> readBack(QString month);
    // A month recorded: shown, the form closed, the list to read again, said so.
    void saved(PayrollMonth m);
};
