#pragma once

#include "Core/LocalDate.h"
#include "Core/TaskScope.h"
#include "Core/data/records/CasesPage.h"
#include "Core/data/records/LegalCase.h"
#include "Core/ui/cases/CaseSheets.h"
#include "Desktop/Components/MSheet.h"

#include <QString>

#include <functional>
#include <optional>

class AppModel;
class MBtn;

// A work sheet of the case page: its body is drawn again from the sheet's state
// whenever a choice changes it; typed texts live in the state, so nothing typed
// is lost on a redraw. The primary button follows the model's busy flag.
class MCaseWorkSheet : public MSheet
{
    Q_OBJECT

public:
    MCaseWorkSheet(const QString &title, qreal width, std::function<void()> onClose, QWidget *layer);

    MBtn *primary() const { return main; }

protected:
    void redraw();
    virtual void fill(QWidget *body) = 0;
    void setButtons(MBtn *primary, MBtn *second);

    QWidget *host;
    MBtn *main = nullptr;
};

// Splits one payment, or one demand, on a case into its fee and cost documents,
// which the server opens as drafts.
class MCaseIssueSheet : public MCaseWorkSheet
{
    Q_OBJECT

public:
    MCaseIssueSheet(AppModel &app, const LegalCase &x, std::optional<QString> mode0, std::function<void()> onClose,
                  std::function<void(const CaseReply &)> onDone, QWidget *layer);

    IssueSheetModel &model() const { return *m; }
    QString mode() const;
    void go();

protected:
    void fill(QWidget *body) override;

private:
    AppModel &app;
    ModelPtr<IssueSheetModel> m;
    std::optional<QString> mode0;
    QString picked;
    QString method = QStringLiteral("transfer");
    LocalDate date;
    QString wh;
    QString comp;
    bool report = true;
};

// Hours recorded on a case by hand.
class MCaseHoursSheet : public MCaseWorkSheet
{
    Q_OBJECT

public:
    MCaseHoursSheet(AppModel &app, const LegalCase &x, std::function<void()> onClose,
                  std::function<void(const CaseReply &)> onDone, QWidget *layer);

    HoursSheetModel &model() const { return *m; }
    void save();

protected:
    void fill(QWidget *body) override;

private:
    ModelPtr<HoursSheetModel> m;
    QString hours;
    LocalDate date;
    QString desc;
};

// A court fee or office cost added to a case, with its voucher file.
class MCaseCostSheet : public MCaseWorkSheet
{
    Q_OBJECT

public:
    MCaseCostSheet(AppModel &app, const LegalCase &x, std::function<void()> onClose,
                 std::function<void(const CaseReply &)> onDone, QWidget *layer);

    CostSheetModel &model() const { return *m; }
    bool client() const { return toClient; }
    void save();

protected:
    void fill(QWidget *body) override;

private:
    void pickKind(const QString &key);

    AppModel &app;
    ModelPtr<CostSheetModel> m;
    QString kind = QStringLiteral("court");
    bool toClient = true;
    QString desc;
    QString amount;
    LocalDate date;
    QString voucher;
};

// The client's private case page link: made, copied, sent over WhatsApp, or
// turned off.
class MCasePageSheet : public MCaseWorkSheet
{
    Q_OBJECT

public:
    MCasePageSheet(AppModel &app, const LegalCase &x, std::function<void()> onClose,
                 std::function<void(const std::optional<CaseReply> &)> onChanged, QWidget *layer);

    PageSheetModel &model() const { return *m; }
    void whatsApp();
    void copy();

protected:
    void fill(QWidget *body) override;

private:
    AppModel &app;
    ModelPtr<PageSheetModel> m;
};
