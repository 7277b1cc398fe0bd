#pragma once

#include "Core/TaskScope.h"
#include "Core/ui/reports/ReportNamesModel.h"

#include <QWidget>

class AppModel;
class ReportRebuilt;

// The hub's box of this month's income by trading name: a row per name with its
// amount and a bar in proportion to the largest, the total and a reminder that
// the VAT report covers all the names together. Nothing shows for a business
// without trading names, for a user who may not see VAT figures, or while no
// figures have come.
class ReportNamesBox : public QWidget
{
    Q_OBJECT

public:
    explicit ReportNamesBox(AppModel &app, QWidget *parent = nullptr);
    ~ReportNamesBox() override;

    ReportNamesModel &model() const { return *m; }
    // The box is drawn (not only the empty place of it).
    bool drawn() const;

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *make();

    ModelPtr<ReportNamesModel> m;
    ReportRebuilt *holder;
};
