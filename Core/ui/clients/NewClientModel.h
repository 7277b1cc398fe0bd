#pragma once

#include "Core/TaskScope.h"
#include "Core/data/api/RegistryHit.h"
#include "Core/ui/clients/NewClientLogic.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class AppModel;

// The business-registry lookups of the new-client sheet: the names proposed while
// a company name is typed (after a short wait, the newest typing only), and the
// entry of a typed company number. Each lookup replaces the one before it; a
// failed lookup counts as no entry found (the form works without the registry).
// The sheet's writes outlive it and go through ClientsStore.
//
// Main thread only.
class NewClientModel : public QObject
{
    Q_OBJECT

public:
    // The wait after the last change of the name before it is looked up.
    static constexpr int SEARCH_WAIT_MS = 350;
    static constexpr int MAX_HITS = 7;

    explicit NewClientModel(AppModel &app);
    ~NewClientModel() override;
    // Its tasks use it after their awaits: held through ModelPtr (Core/TaskScope.h).
    TaskScope &taskScope() { return tasks; }

    // Looks the typed name up (or answers none at once when it is not searched).
    void suggest(NewClientFields form, bool focused, QString pickedName);
    // Looks the typed company number up (none at once without one).
    void lookNumber(NewClientFields form);
    // Ends both lookups.
    void cancel();

Q_SIGNALS:
    // The names to propose, at most MAX_HITS.
    void hitsFound(const QList<RegistryHit> &hits);
    // The registry's entry of the number; none when there is none.
    void numberFound(const std::optional<RegistryHit> &hit);

private:
    Task<void> suggestTask(NewClientFields form, bool focused, QString pickedName);
    Task<void> numberTask(NewClientFields form);
    Task<QList<RegistryHit>> registry(QString query);

    AppModel &app;
    TaskScope tasks;
};
