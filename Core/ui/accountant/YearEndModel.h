#pragma once

#include "Core/TaskScope.h"
#include "Core/data/YearEndData.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AppModel;

// The year-end summary page's state: the year asked for (0: the server's own
// choice), the year loaded or the words of the last failed load, the settings
// sheet (shown while `settings` is set; its value says whether the form 6111
// download follows the save) and the partial-year warning (shown for the year
// it holds). The files themselves come down through the accountant's store, so a
// download ends after the page went; one at a time for the page.
class YearEndModel : public QObject
{
    Q_OBJECT

public:
    explicit YearEndModel(AppModel &app);

    TaskScope &taskScope() { return tasks; }

    qint64 year() const { return asked; }
    const std::optional<YearEndData> &data() const { return data_; }
    const std::optional<QString> &err() const { return err_; }
    const std::optional<bool> &settings() const { return settings_; }
    const std::optional<YearEndData> &partial() const { return partial_; }
    // The key of the download under way ("pack1", "pack2", …, "6111"); empty when none.
    QString busy() const;

    void load();
    // Another year: the loaded one goes until it comes.
    void pickYear(qint64 year);

    // Offers the bytes for saving under a name, and answers later whether they were
    // saved (false: not saved); cancelled when the asker behind it went.
    using SaveFile = std::function<Task<bool>(QByteArray bytes, QString name)>;
    // A part of the accountant package; nothing while another download runs.
    void package(qint64 part, SaveFile save);
    // The form 6111 button: the download, the warning, the sheet or the problems.
    void form6111(SaveFile save);
    // The warning's "download all the same".
    void downloadPartial(SaveFile save);
    void closePartial();
    // The settings line's change button (save only).
    void openSettings();
    void closeSettings();
    // Checks and saves the settings: a refusal is a toast and nothing is sent.
    // Once saved the sheet closes, the year is read again, and when the sheet was
    // opened for the form 6111 file that download goes on.
    void saveSettings(const QString &branch, const QString &kind, SaveFile save);
    bool saving() const { return isSaving; }

Q_SIGNALS:
    void changed();

private:
    Task<void> read();
    Task<void> saveTask(QString branch, qint64 kind, bool then, qint64 year, SaveFile save);
    void file6111(qint64 year, SaveFile save);

    AppModel &app;
    qint64 asked = 0;
    std::optional<YearEndData> data_;
    std::optional<QString> err_;
    std::optional<bool> settings_;
    std::optional<YearEndData> partial_;
    bool isSaving = false;
    TaskScope tasks;
};
