#pragma once

#include "Core/TaskScope.h"
#include "Desktop/Components/MSheet.h"

#include <QPointer>
#include <QWidget>

class AppModel;
class MField;
class MPage;
class MRouter;
class MSelect;
class YearEndModel;

// The year-end summary of one tax year: the year chips, the partial-year notice,
// the summary and the form 6111 sections, what is still missing (each item leads
// to where it is fixed), and the downloads: the accountant package in its parts
// and the form 6111 file, with the settings sheet the file needs and the warning
// over a partial year.
class MYearEnd : public QWidget
{
    Q_OBJECT

public:
    MYearEnd(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MYearEnd() override;

    YearEndModel &model() const { return *m; }
    MSheet *settingsSheet() const { return settingsShown; }
    MSheet *partialSheet() const { return partialShown; }
    MField *branchField() const;
    MSelect *kindSelect() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();
    void syncSheets();
    QWidget *content();
    QWidget *missingCard();
    QWidget *actions();
    void openSettingsSheet(bool then);
    void openPartialSheet();

    AppModel &app;
    MRouter &router;
    ModelPtr<YearEndModel> m;
    MPage *page;
    QPointer<MSheet> settingsShown;
    QPointer<MSheet> partialShown;
    QPointer<MField> branch;
    QPointer<MSelect> kind;
};
