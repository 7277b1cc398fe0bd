#pragma once

#include "Core/ui/settings/BusinessSetup.h"

#include <QObject>

#include <memory>

class AppModel;

// The business details form's set-up of the business (BusinessSetup::run). The
// set-up runs as a task of the application model and holds the model until it
// ends: closing the form must not cut a set-up the server may already have taken,
// and a form that went hears nothing of it.
//
//   auto setup = std::make_shared<BusinessFormModel>(app);
//   connect(setup.get(), &BusinessFormModel::changed, form, &Form::refresh);
//   connect(setup.get(), &BusinessFormModel::ended, form, &Form::ended);
//   setup->submit(details);
//
// Main thread only.
class BusinessFormModel : public QObject, public std::enable_shared_from_this<BusinessFormModel>
{
    Q_OBJECT

public:
    explicit BusinessFormModel(AppModel &app);
    ~BusinessFormModel() override;

    // A set-up runs; another submit meanwhile is ignored.
    bool busy() const { return busy_; }
    void submit(BusinessSetup::Details details);

Q_SIGNALS:
    void changed();
    // How the set-up came out; never told of a cancelled one (the program quits).
    void ended(const BusinessSetup::Outcome &outcome);

private:
    static Task<void> run(std::shared_ptr<BusinessFormModel> self, BusinessSetup::Details details);

    AppModel &app;
    bool busy_ = false;
};
