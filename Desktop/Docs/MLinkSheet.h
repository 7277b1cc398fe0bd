#pragma once

#include "Core/data/records/LinkPlan.h"
#include "Desktop/Components/MSheet.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class AppModel;
class LiftBtn;
class MSpinner;
class QVBoxLayout;

// The sheet that links a client's invoices with its receipts by the server's
// plan. It asks for the plan of the picked ids (a trial run) as it opens and
// shows it as it comes: the client, the groups of documents with what each still
// has open, the groups' totals, the sentence saying what the linking does (a
// warning or a check), how many picks take no part. Its first button (also
// Return) carries out exactly that plan by its token. When the server says the
// plan no longer holds ("link_changed") the sheet asks for a fresh plan once and
// shows it with the server's words under it; when that fails too, the words go
// to a toast over the old plan. On success a toast, then onDone and onClose. The
// plan's load is the sheet's; the confirmation is not (see MVoidReceiptSheet).
// It shows itself over `layer`.
class MLinkSheet : public MSheet
{
    Q_OBJECT

public:
    MLinkSheet(AppModel &app, QStringList ids, std::function<void()> onClose, std::function<void()> onDone,
               QWidget *layer);
    ~MLinkSheet() override;

    const QStringList &ids() const { return picked; }
    const std::optional<LinkPlan> &plan() const { return shown; }
    const QString &note() const { return remark; }
    bool busy() const { return isBusy; }
    // Carries out the plan (the one shown).
    void link(const LinkPlan &plan);

    // The footer's buttons: the confirming one is null while no plan is shown.
    LiftBtn *confirmButton() const { return confirm; }
    LiftBtn *cancelButton() const { return cancel; }
    MSpinner *spinner() const { return wait; }
    // The texts of the body as shown now, top to bottom (for tests and people).
    QStringList texts() const;
    // The number of row separators drawn.
    int separatorCount() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void load();
    void content(const LinkPlan &plan);
    QWidget *outcome(const LinkPlan &plan);
    void setPlan(const LinkPlan &plan);
    void setBusy(bool busy);

    AppModel &app;
    QStringList picked;
    std::function<void()> onClose;
    std::function<void()> onDone;
    std::optional<LinkPlan> shown;
    QString remark;
    bool isBusy = false;
    QVBoxLayout *column;
    QWidget *body = nullptr;
    MSpinner *wait;
    QWidget *waitBox;
    QWidget *footer;
    LiftBtn *confirm = nullptr;
    LiftBtn *cancel;
};
