#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/CasesPage.h"
#include "Core/data/records/LegalCase.h"
#include "Desktop/Components/MSheet.h"

#include <QString>

#include <functional>

class AppModel;
class SettleModel;

// The compensation settlement of a percent case: the server's figures line by
// line (compensation, fee, VAT, costs refunded, the client's share), the signed
// agreement it needs, and the button that records the settlement, after which
// the server opens the drafts and the report. Once recorded it shows the last
// settlement with its date and report. In every phase the share still to pay
// over goes to onTransfer, which opens the withdrawal prefilled.
//
//   auto *sheet = new MCaseSettleSheet(app, lcase, [this] { closeSheet(); }, this);
//   sheet->onTransfer = [this](const QString &amount) { openWithdrawal(amount); };
//
// It never closes itself: onClose, onTransfer, onReport and onDone tell the
// host, and reach it only while it lives.
class MCaseSettleSheet : public MSheet
{
    Q_OBJECT

public:
    MCaseSettleSheet(AppModel &app, const LegalCase &x, std::function<void()> onClose, QWidget *layer);
    ~MCaseSettleSheet() override;

    SettleModel &model() const { return *m; }
    const LegalCase &lcase() const;
    std::function<void(const CaseReply &)> onCase;
    std::function<void(const QString &amount)> onTransfer;
    std::function<void(const QString &fileId)> onReport;
    std::function<void(const CaseReply &)> onDone;

    // Picks the agreement through the open panel and uploads it.
    void attach();

private:
    void redraw();
    QWidget *lines() const;
    QWidget *agreementBlock();
    QWidget *actions();
    QString shape() const;
    std::function<void(const CaseReply &)> guarded(std::function<void(const CaseReply &)> fn) const;

    AppModel &app;
    ModelPtr<SettleModel> m;
    QWidget *body = nullptr;
    QString drawn;
};
