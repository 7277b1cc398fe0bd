#pragma once

#include "Core/LocalDate.h"
#include "Core/Task.h"
#include "Core/data/records/Catalog.h"
#include "Core/data/records/Client.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AppModel;

// The models of the new-document wizard: the client step's list and the type
// step, which resolves the chosen client and creates the draft the editor opens.

// Clients in Hebrew name order; clients whose names compare equal keep their order.
// Any thread.
QList<Client> byName(const QList<Client> &clients);

// A list at least this long is put in order in the thread pool: 10,000 names
// take the main thread for longer than a frame.
constexpr qsizetype BY_NAME_AT_ONCE = 500;

// byName(), in the thread pool for a long list, at once for a short one.
Task<QList<Client>> byNameOffLoop(QList<Client> clients);

// The body that creates a draft of `type` for the client (none: "clientId" empty).
JObj wizardBody(const DocType &type, const QString &clientId, const std::optional<Client> &client,
                const LocalDate &today);

// All clients in name order, with the last load's error. Owned by its screen; the
// list starts from the recent answers when they hold it. Main thread only.
class ClientsModel : public QObject
{
    Q_OBJECT

public:
    explicit ClientsModel(AppModel &app, QObject *parent = nullptr);
    // A list of thousands takes milliseconds to free: the model's share of it
    // goes to the pool.
    ~ClientsModel() override;

    const std::optional<QList<Client>> &clients() const { return clients_; }
    void setClients(std::optional<QList<Client>> value);
    const std::optional<QString> &error() const { return error_; }
    void setError(std::optional<QString> value);

    // Reads the list again in a task of its own; the previous list stays until then.
    void load();

Q_SIGNALS:
    void clientsChanged();
    void errorChanged();

private:
    Task<void> loadTask();

    AppModel &app;
    std::optional<QList<Client>> clients_;
    std::optional<QString> error_;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};

// The type step: the chosen client ("none" for none) and the creation of the draft.
class WizTypeModel : public QObject
{
    Q_OBJECT

public:
    WizTypeModel(AppModel &app, QString clientId, QObject *parent = nullptr);
    ~WizTypeModel() override;

    const QString &clientId() const { return clientId_; }
    const std::optional<Client> &client() const { return client_; }
    void setClient(std::optional<Client> value);
    const std::optional<QString> &error() const { return error_; }
    void setError(std::optional<QString> value);
    bool busy() const { return busy_; }
    void setBusy(bool value);

    // Resolves the client from the fresh list, else from the server alone.
    void load();
    // Creates a draft of the type; onCreated gets the new draft's id. Ignored while busy.
    void create(DocType type, std::function<void(QString)> onCreated);

Q_SIGNALS:
    void clientChanged();
    void errorChanged();
    void busyChanged();

private:
    Task<void> knownTask();
    Task<void> loadTask();
    Task<void> createTask(DocType type, std::function<void(QString)> onCreated);

    AppModel &app;
    const QString clientId_;
    std::optional<Client> client_;
    std::optional<QString> error_;
    bool busy_ = false;
    bool read_ = false; // load() has read the fresh list
    Task<void> job;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);
};
