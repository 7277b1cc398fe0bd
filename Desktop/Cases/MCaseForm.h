#pragma once

#include "Core/TaskScope.h"

#include <QPointer>
#include <QString>
#include <QUuid>
#include <QWidget>

#include <functional>

class AppModel;
class CaseFormModel;
class MCard;
class MPage;
class MRouter;
class MScreen;
struct CaseInput;
struct MilestoneInput;

// The case form: the case's card (name, field, number, court, the opposing party
// and the conflict warning), the client, the fee terms of the chosen kind, the
// documents and client-money switches, the error line and "שמירה". A saved case
// takes the form's place in its tab while the form is still on top there.
class MCaseForm : public QWidget
{
    Q_OBJECT

public:
    MCaseForm(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent = nullptr);
    ~MCaseForm() override;

    CaseFormModel &model() const { return *m; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();
    void build();
    void sync();
    // Copies the form, changes the copy, hands it back.
    void edit(const std::function<void(CaseInput &)> &change);

    QWidget *caseCard();
    QWidget *clientCard();
    // "+ לקוח חדש": the new-client sheet over the form; the client saved is chosen.
    void openNewClient();
    // "שמירה": past a conflict warning only once the question is answered yes.
    void save();
    QWidget *feeCard();
    QWidget *docsCard();
    QWidget *conflictBox();
    QWidget *feeFields();
    QWidget *hourlyOne();
    QWidget *hourlyRates();
    QWidget *retainer();
    QWidget *milestones();
    QWidget *percent();
    QWidget *milestoneRow(qsizetype position, const MilestoneInput &step);
    QWidget *unitSelect();
    QString feeShape() const;

    AppModel &app;
    MRouter &router;
    ModelPtr<CaseFormModel> m;
    QUuid tab;
    MPage *page;
    QWidget *body = nullptr;
    MCard *caseBox = nullptr;
    QWidget *conflicts = nullptr;
    MCard *feeBox = nullptr;
    QWidget *fees = nullptr;
    QString feeDrawn;
    QString conflictsDrawn;
    bool drawnForm = false;
    QPointer<QWidget> newClient;
};
