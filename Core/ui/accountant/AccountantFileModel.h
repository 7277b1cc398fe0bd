#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Accountant.h"

#include <QObject>
#include <QString>

#include <optional>

class AppModel;

// One client file of one month as its page shows it: read when the page shows
// and again on every change of the accountant's data, the figures of the last
// read staying on screen until the next answer. A failed read shows its words in
// place of the file; an answer without a file says it was not found.
class AccountantFileModel : public QObject
{
    Q_OBJECT

public:
    // month: "%04d-%02d"; empty for last month in Israel.
    AccountantFileModel(AppModel &app, QString id, QString month);

    TaskScope &taskScope() { return tasks; }

    const QString &id() const { return id_; }
    // The month in effect.
    const QString &month() const { return ym; }
    // The month's name without its year (the month itself when it does not read).
    QString monthName() const;
    const std::optional<AccountantFile> &file() const { return file_; }
    const std::optional<QString> &err() const { return err_; }

    void load();

Q_SIGNALS:
    void changed();

private:
    Task<void> read();

    AppModel &app;
    QString id_;
    QString ym;
    std::optional<AccountantFile> file_;
    std::optional<QString> err_;
    TaskScope tasks;
};
