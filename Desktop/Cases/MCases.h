#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/LegalCase.h"

#include <QList>
#include <QPointer>
#include <QWidget>

class AppModel;
class CasesModel;
struct CaseSuggest;
class MCard;
class MDeskTable;
template<class Row>
struct DeskCol;
template<class T>
struct DeskShared;
struct LegalCase;
using CaseLine = DeskShared<LegalCase>;
class MPage;
class MRouter;
class QFont;
struct CasesPage;

// The lawyer's list of cases: the bar (the open, closed or all filter, the trust
// register, a new case), the running clock, then the four figures over the cases
// table (painted, so thousands of cases draw their first frame at once), the cases suggested from the business's documents, the empty card, the
// error, or the spinner. A row opens its case; the clock button of an hourly or
// retainer case starts or stops the clock.
class MCases : public QWidget
{
    Q_OBJECT

public:
    MCases(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MCases() override;

    CasesModel &model() const { return *m; }
    // The cases table on show (painted: it draws only the rows in view), or none.
    MDeskTable *casesTable() const;

    // The faces the page draws in beside a list's (TextWarmUp): the figures' and
    // the table's amounts.
    static QList<QFont> faces();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();
    QWidget *content();
    QWidget *bar();
    QWidget *main();
    QWidget *figs(const CasesPage &page);
    QWidget *table();
    QList<DeskCol<CaseLine>> columns();
    bool clockable(const LegalCase &c) const;
    bool clockRunning(const QString &caseId) const;
    QWidget *suggestCard();
    QWidget *emptyCard();

    AppModel &app;
    MRouter &router;
    ModelPtr<CasesModel> m;
    MPage *page;
    QPointer<MDeskTable> shownTable;
};
