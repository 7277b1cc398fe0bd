#pragma once

#include "Core/TaskScope.h"
#include "Core/ui/market/FoundAddon.h"

#include <QObject>
#include <QString>

#include <optional>

class AppModel;

// An area the search switches on (FoundAddon::add: a toast says how it went): the
// one whose switch runs, one at a time; added() tells the search that it is on.
//
//   ModelPtr<FoundAddonModel> addons(new FoundAddonModel(app));
//   connect(addons.get(), &FoundAddonModel::changed, view, &View::redraw);
//   connect(addons.get(), &FoundAddonModel::added, view, &View::go);
//   addons->add(hit);
//
// Lifetime: held through ModelPtr; the search's going cancels a switch under way,
// which then tells nothing. Main thread only.
class FoundAddonModel : public QObject
{
    Q_OBJECT

public:
    explicit FoundAddonModel(AppModel &app);
    ~FoundAddonModel() override;
    TaskScope &taskScope() { return tasks; }

    // The add-on whose switch runs; none between switches.
    const std::optional<QString> &adding() const { return adding_; }
    // Switches the area on; nothing while another switch runs.
    void add(const FoundAddon &addon);

Q_SIGNALS:
    void changed();
    void added(const QString &id);

private:
    Task<void> run(FoundAddon addon);

    AppModel &app;
    std::optional<QString> adding_;
    TaskScope tasks; // last: closed first
};
