#pragma once

#include "Core/TaskScope.h"

#include <QPointer>
#include <QWidget>

class AppModel;
class MPage;
class MSheet;
class MRouter;
class RegisterModel;
struct TrustBook;
struct TrustCheck;

// The office's register of client money: the trust account card, the month's
// reconciliation with the bank, the money held per case (a row opens its case on
// the client-money tab), every movement newest first, and the accountant's CSV.
class MCaseTrust : public QWidget
{
    Q_OBJECT

public:
    MCaseTrust(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MCaseTrust() override;

    RegisterModel &model() const { return *m; }
    // The trust account sheet while it is open.
    MSheet *accountShown() const;
    void openAccount();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();
    QWidget *content(const TrustBook &b);
    QWidget *accountCard(const TrustBook &b);
    QWidget *checkCard(const TrustCheck &c);
    QWidget *byCase(const TrustBook &b);
    QWidget *movements(const TrustBook &b);
    // Puts what changes while typing into the card drawn (no rebuild).
    void syncCheck();

    AppModel &app;
    MRouter &router;
    ModelPtr<RegisterModel> m;
    MPage *page;
    QWidget *checkBody = nullptr;
    QString drawnFor;
    QPointer<MSheet> accountSheet;
};
