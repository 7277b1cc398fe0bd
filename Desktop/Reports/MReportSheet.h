#pragma once

#include "Core/TaskScope.h"
#include "Core/ui/reports/ReportSheetModel.h"
#include "Desktop/Style/Color.h"
#include "Desktop/Reports/ReportWindow.h"

#include <QString>

#include <functional>

class AppModel;
class MBtn;
class MRouter;
class ReportGoBtn;
class MGreyButton;

// The sheet in which one report is produced, laid over the reports hub: its body
// (the period and the report's options, and the live figures of the VAT,
// advances, expenses and profit-and-loss reports) and its action bar (produce,
// cancel; for the detailed VAT report: to the settings, close). Every way of
// closing it (the close button, the dimmed area, Escape, the bar's buttons)
// stops a production under way and then calls onClose; a VAT lock or Drive save
// under way finishes on its own. The state and the server work are the sheet's
// model's.
class MReportSheet : public ReportWindow
{
    Q_OBJECT

public:
    MReportSheet(AppModel &app, MRouter &router, const QString &kind, std::function<void()> onClose,
                 QWidget *layer);
    ~MReportSheet() override;

    ReportSheetModel &model() const { return *m; }
    // The background of the option fields: the sheet's grey, the surface colour on
    // the white expenses sheet.
    Color fieldBg() const;
    ReportGoBtn *goButton() const { return go; }
    MGreyButton *cancelButton() const { return cancel; }
    MBtn *settingsButton() const { return toSettingsBtn; }

    void produce();
    // Stops a production and calls onClose.
    void closeSheet();
    // Closes and opens the report and bookkeeping settings.
    void toSettings();
    // The allocation warning's link: closes and opens the expenses at the month of
    // the latest invoice still lacking a valid number.
    void toExpenses();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void followRange();
    QWidget *actions();

    AppModel &app;
    MRouter &router;
    ModelPtr<ReportSheetModel> m;
    std::function<void()> onClose;
    ReportGoBtn *go = nullptr;
    MGreyButton *cancel = nullptr;
    MBtn *toSettingsBtn = nullptr;
};
