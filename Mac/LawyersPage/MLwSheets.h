#pragma once

#include "Core/data/models/CasesPage.h"
#include "Core/data/models/LegalCase.h"
#include "Core/ui/cases/CaseRules.h"
#include "Mac/Components/MSheet.h"

#include <QString>

#include <functional>
#include <optional>

// The sheets the case page opens over itself. Their forms come with the case-work
// and client-money screens; until then each stands in under its name: its title,
// a line saying the form is on its way, and what its opener gave it, with the
// answers it will give kept as callbacks.
class MLwStandIn : public MSheet
{
    Q_OBJECT

public:
    MLwStandIn(const QString &title, const LegalCase &x, std::function<void()> onClose, QWidget *layer);

    const LegalCase &lcase() const { return x; }

private:
    LegalCase x;
};

class MLwSettleSheet : public MLwStandIn
{
    Q_OBJECT

public:
    MLwSettleSheet(const LegalCase &x, std::function<void()> onClose, QWidget *layer);
    std::function<void(const CaseReply &)> onCase;
    std::function<void(const QString &amount)> onTransfer;
    std::function<void(const QString &fileId)> onReport;
    std::function<void(const CaseReply &)> onDone;
};
