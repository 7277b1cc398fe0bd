#pragma once

#include "Core/TaskScope.h"
#include "Desktop/Components/MSheet.h"

#include <QPointer>
#include <QString>
#include <QWidget>

class AppModel;
class MPage;
class MRouter;
class ZapModel;
struct ZapConnection;

// The automation page: examples of what Zapier and Make do with the business's
// data, the links to start a connection there (from the server, opened only when
// they are https addresses), the connections with who made them and their last
// action, and the details of one with "ניתוק".
class MZapAddon : public QWidget
{
    Q_OBJECT

public:
    MZapAddon(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MZapAddon() override;

    ZapModel &model() const { return *m; }
    MSheet *details() const { return sheet.data(); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();
    QWidget *content();
    QWidget *examples();
    QWidget *connections();
    QWidget *row(const ZapConnection &c);
    void syncSheet();
    MSheet *connSheet(const ZapConnection &c);

    AppModel &app;
    ModelPtr<ZapModel> m;
    MPage *page;
    QPointer<MSheet> sheet;
    QString pageShown;
    QString sheetShown;
};
