#pragma once

#include "Core/TaskScope.h"
#include "Shared/IconDef.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class AppModel;
class MPage;
class MReportSheet;
class MRouter;
class MRowButton;
class MScreen;
class ReportNamesBox;
struct ReportDef;

// The reports hub: the switch to the bookkeeping settings, this month's income by
// trading name, and the reports in two panels, the accounting ones (the "soon"
// rows only against a development server) and those for the authorities. The
// export and the year-end rows lead to their own pages; every other row opens its
// report sheet over the hub. The route may name a report to open at once ("export"
// never opens a sheet); closing a sheet opened by the route puts the plain hub in
// the route's place.
class MReports : public QWidget
{
    Q_OBJECT

public:
    MReports(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent = nullptr);
    ~MReports() override;

    const std::optional<QString> &open() const { return openKey; }
    // The key of the sheet shown; nothing when none is.
    std::optional<QString> sheetKey() const;
    MReportSheet *sheet() const;
    // What a click on the row of this key does.
    void openRow(const QString &key);
    // The rows as listed, by key, and their buttons.
    QStringList rowKeys() const { return keys; }
    MRowButton *rowButton(const QString &key) const;
    ReportNamesBox *namesBox() const { return names; }

    // The icon of a row's tile.
    static const IconDef &bxIcon(const QString &key);

protected:
    MReports(AppModel &app, MRouter &router, std::optional<QString> open, QWidget *parent);

private:
    QWidget *group(const QString &title, const IconDef &icon, bool accounting, const QList<ReportDef> &rows);
    QWidget *row(const ReportDef &def);
    void showSheet(const QString &key);
    void closeSheet();

    AppModel &app;
    MRouter &router;
    std::optional<QString> openKey;
    MPage *page;
    ReportNamesBox *names;
    QStringList keys;
    QList<MRowButton *> buttons;
    QPointer<MReportSheet> shown;
};

// The hub opened on the VAT report.
class MVat : public MReports
{
    Q_OBJECT

public:
    MVat(AppModel &app, MRouter &router, QWidget *parent = nullptr);
};
