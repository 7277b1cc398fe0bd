#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/LegalCase.h"
#include "Desktop/Components/MSheet.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>

class AppModel;
class CaseModel;
class MPage;
class MRouter;
class MScreen;

// The page of one case: the client and the case's number and name, the closed
// banner, the running clock, the actions (documents, hours, the clock), the fee
// and refund figures, the drafts waiting to be issued, and the tabs: fees,
// costs, client money (a case that keeps it) and the case's details. The sheets
// and confirmations over it follow the model's sheet key and trust movements.
class MCase : public QWidget
{
    Q_OBJECT

public:
    MCase(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent = nullptr);
    ~MCase() override;

    CaseModel &model() const { return *m; }
    // The sheets shown now (null when none): the one of the sheet key, the
    // movement's, and the delete confirmation.
    MSheet *sheetShown() const { return keyed; }
    MSheet *moveShown() const { return line; }
    MSheet *deleteShown() const { return del; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();
    QWidget *content(const LegalCase &c);
    QWidget *headRow(const LegalCase &c);
    QWidget *actionRow(const LegalCase &c);
    QWidget *figures(const LegalCase &c);
    QWidget *draftLine(const CaseDoc &d);
    QWidget *tabsRow(const LegalCase &c);
    QWidget *tabBody(const LegalCase &c);

    // The tab bodies (MCaseTabs.cpp).
    QWidget *workTab(const LegalCase &c, bool edit);
    QWidget *milestones(const LegalCase &c, bool edit);
    QWidget *costsTab(const LegalCase &c, bool edit);
    QWidget *trustTab(const LegalCase &c, bool edit);
    QWidget *details(const LegalCase &c, bool edit);
    QWidget *costList(const QList<CaseCost> &costs, bool edit);
    QWidget *head(const QString &title, const QString &link = {}, std::function<void()> action = {});
    QWidget *emptyCard(const QString &text);
    QWidget *moveRow(const CaseMove &mv, bool edit);
    // The details tab (MCaseDetails.cpp).
    QWidget *detailsCards(const LegalCase &c, bool edit);
    QWidget *kv(const QString &label, const QString &value);
    QWidget *switchRow(const QString &label, bool on, bool enabled, std::function<void(bool)> set, const QString &name);
    QWidget *caseActions(const LegalCase &c);

    // The sheets (MCaseSheets.cpp).
    void syncSheets();
    MSheet *openKeyed(const LegalCase &c);
    MSheet *confirmation(const QString &title, const QString &text, const QString &confirm,
                         std::function<void()> onConfirm, std::function<void()> onClose);

    AppModel &app;
    MRouter &router;
    ModelPtr<CaseModel> m;
    MPage *page;
    QString keyedFor;
    QPointer<MSheet> keyed;
    QPointer<MSheet> line;
    QPointer<MSheet> del;
};
