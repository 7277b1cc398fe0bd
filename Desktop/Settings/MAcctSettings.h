#pragma once

#include "Core/TaskScope.h"

#include <QPointer>
#include <QWidget>

class AcctSettingsModel;
class AppModel;
class MBtn;
class MFloatField;
class MPage;
class MRouter;

// The bookkeeping settings page: the reports/settings tabs, then, once the
// settings are read, four cards (the automatic income report, extra addresses,
// the tax-authority data with the reminders and the period lock, the CSV
// encoding), the error line and the save button. Without "settings.business"
// the cards take no input and neither save nor unlock is offered.
class MAcctSettings : public QWidget
{
    Q_OBJECT

public:
    MAcctSettings(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MAcctSettings() override;

    AcctSettingsModel &model() const { return *m; }
    MPage *pageFrame() const { return page; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();
    QWidget *content();
    QWidget *incomeCard();
    QWidget *emailsCard();
    QWidget *taxCard();
    QWidget *encodingCard();
    MFloatField *textField(const QString &label, const QString &text, std::function<void(const QString &)> set);
    void unlock();

    AppModel &app;
    MRouter &router;
    ModelPtr<AcctSettingsModel> m;
    MPage *page;
};
