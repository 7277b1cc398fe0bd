#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/CaseOffer.h"
#include "Core/data/records/CasesPage.h"
#include "Core/data/records/LegalCase.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AppModel;

// The lawyer's list of cases as its page shows it: the page held by the
// application drawn at once, then read again whenever the page shows, the
// lawyers' data changes on the server by a write that is not the cases store's,
// or an action of the page fails. The store's writes (the page's own actions,
// the case form's save, the case page's actions) put their answers into the
// store's page, which the list follows. A failed first read shows its words; a failed
// later read leaves the page as it was. A page without cases reads the cases
// suggested from the business's fee documents, for a user who may draft.
class CasesModel : public QObject
{
    Q_OBJECT

public:
    explicit CasesModel(AppModel &app);

    TaskScope &taskScope() { return tasks; }

    const std::optional<CasesPage> &page() const { return page_; }
    const std::optional<QString> &error() const { return error_; }
    const QString &filter() const { return filter_; }
    void setFilter(const QString &value);
    const std::optional<QList<CaseSuggest>> &suggestions() const { return suggestions_; }
    bool showAllSuggest() const { return showAll; }
    void showAllSuggestions();
    // Actions ended so far (each raises it).
    int tick() const { return tick_; }

    // The user may create and change cases ("documents.draft").
    bool canDraft() const;
    // The cases the filter keeps, in the server's order.
    QList<LegalCase> shown() const;

    void load();
    // Runs the job as the cases store's write, its answer applied to the store's
    // page; a failure shows the server's words (or the page's own) as a toast,
    // and the page is read again.
    void act(std::function<Task<void>()> job);
    // The row's clock button and the timer bar's stop.
    void toggle(const LegalCase &c);
    void stopTimer();
    // What the row, the new-case button and a suggestion hand to the next screen.
    void opening(const LegalCase &c);
    void startingNew();
    void startingFrom(const CaseSuggest &s);

Q_SIGNALS:
    void changed();

private:
    Task<void> read();
    void readSuggestions();

    AppModel &app;
    std::optional<CasesPage> page_;
    std::optional<QString> error_;
    QString filter_ = QStringLiteral("open");
    int tick_ = 0;
    std::optional<QList<CaseSuggest>> suggestions_;
    bool showAll = false;
    std::optional<bool> emptyKey;
    TaskScope tasks;
};

// The roots of the server's lawyers' data: a change under any of them reads the
// lawyers' pages again.
QStringList lawyersRoots();
