#pragma once

#include "Core/data/records/Intake.h"
#include "Core/ui/expenses/ReceiptBatchLogic.h"
#include "Desktop/Components/TypeScale.h"
#include "Desktop/Style/Palette.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <memory>

class AppModel;
class ExpAskSheet;
class ExpPickMenu;
class MExpenseSheet;
class MPage;
class MRouter;
class QTimer;
class QVBoxLayout;
class ReceivedModel;

// The page of received papers (mail, WhatsApp, uploads) waiting for review: one
// block per received message with a card of its papers; each row a pick tick, a
// thumbnail, the supplier, a state chip, the date or page count and the amount.
// A click opens a paper in the expense editor; "אשר הכול" saves the ready ones; a
// long press (or a click on the tick) starts picking, after which the floating
// menu deletes, approves or joins the picked papers (delete and join after a
// confirmation). Its state and writes are ReceivedModel's; it draws them anew on
// every change.
//
//   auto *page = new MReceived(app, router);
struct MReceivedStyle
{
    int gap = 18;
    int inset = 20;
    int tickInset = 6;
    int emptyTop = 50;
    int pickRoom = 96;
    int headGap = 8;
    int headIcon = 14;
    int cardTop = 8;
    qreal cardRadius = 26;
    int rowHeight = 64;
    int rowGap = 12;
    int nameGap = 3;
    int chipGap = 6;
    int amountGap = 1;
    qreal amountSize = 15;
    qreal dimmed = 0.4;
    int longPressMs = 500;
    int longPressSlop = 10;
    Type::Face head = Type::body.at(Type::SEMIBOLD);
    Type::Face when = Type::body;
    Type::Face name = Type::body.at(Type::MEDIUM);
    Type::Face small = Type::footnote;
    Color listCard = W::c().tableBg;
    Color picked = W::c().receivedPicked;
};
const MReceivedStyle &M_RECEIVED();

class MReceived : public QWidget
{
    Q_OBJECT

public:
    MReceived(AppModel &app, MRouter &router, QWidget *parent = nullptr);
    ~MReceived() override;

    ReceivedModel &model() const { return *state; }
    // What is on show, for tests.
    ExpPickMenu *pickMenu() const { return menu; }
    ExpAskSheet *askSheet() const;
    MExpenseSheet *editor() const;
    QWidget *rowOf(const QString &itemId) const { return rows.value(itemId); }

    // The header's ways in: the intake mailbox and the WhatsApp box sheets.
    QWidget *intakeSheetShown() const { return intakeSheet; }
    void openMailbox();
    void openWhatsApp();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void schedule();
    void render();
    QWidget *content();
    QWidget *group(const MailGroup &g, const QHash<QString, DocState> &states);
    QWidget *row(const MailItem &item, const QHash<QString, DocState> &states);
    void follow();
    void placeMenu();

    AppModel &app;
    std::shared_ptr<ReceivedModel> state;
    MPage *page;
    ExpPickMenu *menu = nullptr;
    QPointer<ExpAskSheet> ask;
    QPointer<MExpenseSheet> sheet;
    QPointer<QWidget> intakeSheet;
    QString sheetFor; // the item id the editor shows
    QString askedFor; // the question the confirmation shows
    QHash<QString, QPointer<QWidget>> rows;
    bool scheduled = false;
};
