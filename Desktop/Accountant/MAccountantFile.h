#pragma once

#include "Core/TaskScope.h"
#include "Desktop/Components/MBtn.h"

#include <QMap>
#include <QPointer>
#include <QString>
#include <QWidget>

class AccountantStore;
class AppModel;
class AccountantFileModel;
class MPage;
class MRouter;
class MScreen;

// One client file of one month as the accountant sees it: the month's turnover,
// expenses and VAT to pay, the reports and expense documents to download, and
// while the client still owes material for the month, the request to the owner.
// The downloads and the request run in the accountant's store and end after the
// page went; their buttons spin while they run.
class MAccountantFile : public QWidget
{
    Q_OBJECT

public:
    MAccountantFile(AppModel &app, MRouter &router, const MScreen &screen, QWidget *parent = nullptr);
    ~MAccountantFile() override;

    AccountantFileModel &model() const { return *m; }
    bool reminded() const { return askedOwner; }
    // The page's buttons by their key ("vat", "pnl", "expenses", "remind").
    MBtn *button(const QString &key) const { return buttons.value(key); }

    // kind: "vat", "pnl" or "expenses".
    void download(const QString &kind);
    void remind();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();
    void refreshBusy();
    QWidget *content();

    AppModel &app;
    AccountantStore &store;
    ModelPtr<AccountantFileModel> m;
    MPage *page;
    bool askedOwner = false;
    QMap<QString, QPointer<MBtn>> buttons;
};
