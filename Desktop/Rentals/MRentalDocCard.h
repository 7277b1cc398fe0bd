#pragma once

#include "Core/TaskScope.h"
#include "Core/ui/rentals/RentDocCard.h"
#include "Desktop/Components/MSheet.h"

#include <QPointer>
#include <QString>
#include <QWidget>

#include <memory>

class AppModel;
class MRouter;

// The rent card of an issued document tied to a lease: the month it pays and
// where that month stands, the lease's open balance and next month, a link to
// the tenant's lease and, for a user who may make drafts, the move to another
// month. Takes no room for any other document. Usage:
//
//     auto *card = new MRentalDocCard(app, router, doc.id, doc.status, page);
class MRentalDocCard : public QWidget
{
    Q_OBJECT

public:
    MRentalDocCard(AppModel &app, MRouter &router, QString docId, QString status, QWidget *layer,
                   QWidget *parent = nullptr);
    ~MRentalDocCard() override;

    RentDocCardModel &model() const { return *m; }
    void setStatus(const QString &status);
    MSheet *moveSheet() const { return sheet; }
    void openMove();

protected:
    void paintEvent(QPaintEvent *) override;

private:
    void redraw();
    QWidget *body(const RentalDocCard &c);

    AppModel &app;
    MRouter &router;
    ModelPtr<RentDocCardModel> m;
    QString status;
    QPointer<QWidget> layer;
    QWidget *inner = nullptr;
    QPointer<MSheet> sheet;
};
