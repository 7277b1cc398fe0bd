#pragma once

#include "Core/TaskScope.h"
#include "Core/data/models/LegalCase.h"

#include <QWidget>

class AppModel;
class CasesModel;
struct CaseSuggest;
class MCard;
class MPage;
class MRouter;
struct CasesPage;

// The lawyer's list of cases: the bar (the open, closed or all filter, the trust
// register, a new case), the running clock, then the four figures over the cases
// table, the cases suggested from the business's documents, the empty card, the
// error, or the spinner. A row opens its case; the clock button of an hourly or
// retainer case starts or stops the clock.
class MCases : public QWidget
{
    Q_OBJECT

public:
    MCases(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MCases() override;

    // Rows made at once; the others follow in batches.
    static constexpr qsizetype FIRST_ROWS = 16;
    static constexpr qsizetype LATER_ROWS = 200;

    CasesModel &model() const { return *m; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();
    QWidget *content();
    QWidget *bar();
    QWidget *main();
    QWidget *figs(const CasesPage &page);
    QWidget *table();
    QWidget *row(const LegalCase &c);
    void appendRows(MCard *card, const QList<LegalCase> &rows, qsizetype from);
    QWidget *suggestCard();
    QWidget *emptyCard();

    AppModel &app;
    MRouter &router;
    ModelPtr<CasesModel> m;
    MPage *page;
};
