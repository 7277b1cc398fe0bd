#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/CasesPage.h"
#include "Core/data/records/LegalCase.h"
#include "Core/ui/cases/CaseRules.h"
#include "Desktop/Components/MSheet.h"

#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

class AppModel;
class TrustLineModel;
class TrustModel;

// The sheet of one client-money movement of a case: a deposit, a withdrawal (to
// a third party, back to the client, a court fee or expense) or an offset of the
// fees against the deposit once the signed fee agreement is on file. The checks
// run on the primary button; the answer goes to onDone, a re-read case after an
// upload to onCase. The callbacks reach the opener only while it lives.
class MCaseTrustSheet : public MSheet
{
    Q_OBJECT

public:
    MCaseTrustSheet(AppModel &app, const LegalCase &x, bool deposit, QString kind0, std::optional<CasePrefill> prefill,
                  std::function<void()> onClose, QWidget *layer);
    ~MCaseTrustSheet() override;

    TrustModel &model() const { return *m; }
    bool deposit;
    QString kind0;
    std::optional<CasePrefill> prefill;
    std::function<void(const CaseReply &)> onCase;
    std::function<void(const CaseReply &)> onDone;

    // Picks the agreement through the open panel and uploads it.
    void attach();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void redraw();
    QWidget *chooser();
    QWidget *balance();
    QWidget *movement();
    QWidget *offset();
    void offsetTexts();
    QString shape() const;
    // The callback, kept only while the opener lives.
    std::function<void(const CaseReply &)> guarded(std::function<void(const CaseReply &)> fn) const;

    AppModel &app;
    ModelPtr<TrustModel> m;
    QWidget *body = nullptr;
    QString drawn;
    bool prefilled = false;
};

// The sheet of one recorded movement: what it was, its notes, the cancellation
// by a counter entry with its reason, the document it came from and the deposit
// confirmation. It never closes itself: onClose, onDoc and onDone tell the host.
class MCaseTrustLineSheet : public MSheet
{
    Q_OBJECT

public:
    MCaseTrustLineSheet(AppModel &app, const LegalCase &x, CaseMove m, std::function<void()> onClose, QWidget *layer);
    ~MCaseTrustLineSheet() override;

    TrustLineModel &model() const { return *lm; }
    CaseMove m;
    std::function<void(const QString &docId)> onDoc;
    std::function<void(const CaseReply &)> onDone;

private:
    void sync();

    ModelPtr<TrustLineModel> lm;
};
