#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Reminders.h"

#include <QObject>
#include <QString>

#include <optional>

class AppModel;

// The account statement of one client as its sheet shows it: the open documents
// with what is left on each and the total, read once when the sheet opens. A
// failed read leaves `error` (the server's words, else its own) and no statement.
// The sends themselves outlive the sheet: ClientsStore::sendStatement().
//
// Main thread only; setters signal only real changes.
class StatementModel : public QObject
{
    Q_OBJECT

public:
    StatementModel(AppModel &app, QString clientId);
    ~StatementModel() override;
    // Its tasks use it after their awaits: held through ModelPtr (Core/TaskScope.h).
    TaskScope &taskScope() { return tasks; }

    const std::optional<ClientStatement> &statement() const { return statement_; }
    const std::optional<QString> &error() const { return error_; }

    void load();

Q_SIGNALS:
    void statementChanged();
    void errorChanged();

private:
    Task<void> read();

    AppModel &app;
    const QString clientId;
    std::optional<ClientStatement> statement_;
    std::optional<QString> error_;
    TaskScope tasks;
};
