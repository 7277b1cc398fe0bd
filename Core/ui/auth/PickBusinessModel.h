#pragma once

#include "Core/TaskScope.h"

#include <QObject>
#include <QString>

#include <optional>

class AppModel;

// The business picker's choice: the business being made the session's while its
// step runs (SignInSteps::pickBusiness: a refusal is toasted, a success enters the
// business and so replaces the picker).
//
//   ModelPtr<PickBusinessModel> m(new PickBusinessModel(app));
//   connect(m.get(), &PickBusinessModel::changed, view, &View::render);
//   m->pick(id);
//
// Lifetime: held through ModelPtr; the picker's going cancels a step under way, which
// then shows nothing.
class PickBusinessModel : public QObject
{
    Q_OBJECT

public:
    explicit PickBusinessModel(AppModel &app);
    ~PickBusinessModel() override;

    TaskScope &taskScope() { return tasks; }

    // The business whose step runs; none between steps.
    const std::optional<QString> &picking() const { return picking_; }
    // Makes the business the session's; a newer pick replaces one under way.
    void pick(const QString &id);

Q_SIGNALS:
    void changed();

private:
    Task<void> run(QString id);

    AppModel &app;
    std::optional<QString> picking_;
    TaskScope tasks; // last: closed first
};
