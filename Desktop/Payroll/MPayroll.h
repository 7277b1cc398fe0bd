#pragma once

#include "Core/TaskScope.h"

#include <QPointer>
#include <QWidget>

#include <optional>

class AppModel;
class MPage;
class MRouter;
struct PayrollMonth;

// The payroll months page: the upload of the month's summary report (for a user
// who may edit payroll), then the recorded months, each with its head count, its
// cost and the state of its form 102. A row opens the month's sheet; an upload
// opens it already filled from the server's reading. The list is the payroll
// store's and is read again each time the page is shown.
class MPayroll : public QWidget
{
    Q_OBJECT

public:
    MPayroll(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MPayroll() override;

    // The row of a month, by its id; null when it is not shown.
    QWidget *row(const QString &id) const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();
    QWidget *content();
    QWidget *uploadCard();
    QWidget *monthsCard();
    QWidget *monthRow(const PayrollMonth &m);
    void upload();
    void open(const PayrollMonth &m);

    AppModel &app;
    MRouter &router;
    MPage *page;
    std::optional<QString> error;
    TaskScope tasks;
};
