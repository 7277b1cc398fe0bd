#pragma once

#include "Core/Task.h"
#include "Core/TaskScope.h"
#include "Core/data/api/TaxSection.h"
#include "Core/data/records/Expense.h"

#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class AppModel;

// The expense classes page's model: the classes the server lists (a failed read
// keeps a list already read and gives its message in `error`), the tax sections
// that name their codes (a failure leaves them as they were: the labels fall
// back to the bare numbers) and the adding of a class by name. Main thread only.
class ClassesModel : public QObject
{
    Q_OBJECT

public:
    explicit ClassesModel(AppModel &app, QObject *parent = nullptr);
    ~ClassesModel() override;
    // Its tasks use it after their awaits: held through ModelPtr (Core/TaskScope.h).
    TaskScope &taskScope() { return tasks; }

    const std::optional<QList<ExpenseCategory>> &classes() const { return list; }
    const std::optional<QString> &error() const { return failure; }
    const QList<TaxSection> &sections() const { return taxSections; }

    // Starts a read of the classes.
    void load();
    // Takes the sections from a recent answer (no request) and reads them again.
    void loadSections();
    // Adds a class with the name and nothing else set; onAdded follows a success, a
    // refusal is toasted.
    void add(const QString &name, std::function<void()> onAdded);

Q_SIGNALS:
    // The classes or the error changed.
    void classesChanged();
    void sectionsChanged();

private:
    Task<void> loadTask();
    Task<void> sectionsTask();
    Task<void> addTask(QString name, std::function<void()> onAdded);

    AppModel &app;
    std::optional<QList<ExpenseCategory>> list;
    std::optional<QString> failure;
    QList<TaxSection> taxSections;
    TaskScope tasks;
};
