#pragma once

#include "Core/TaskScope.h"
#include "Core/ui/market/Market.h"

#include <QObject>

class AppModel;

// The catalogue page's own state: the four connected flags it reads itself (AI
// apps, the accountant, an active API key, the Drive backup), each kept from its
// last read and set false by a read that fails. load() starts the store and
// automation loaders of the application model, then reads the flags the user's
// rights allow one after another; a change on the server under those resources
// loads again.
class MarketModel : public QObject
{
    Q_OBJECT

public:
    explicit MarketModel(AppModel &app);

    TaskScope &taskScope() { return tasks; }
    const Market::Flags &flags() const { return flags_; }
    void load();

Q_SIGNALS:
    void changed();

private:
    Task<void> read();
    void setFlag(bool Market::Flags::*flag, bool on);

    AppModel &app;
    Market::Flags flags_;
    TaskScope tasks;
};
