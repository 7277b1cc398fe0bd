#pragma once

#include "Core/LocalDate.h"
#include "Core/TaskScope.h"

#include <QObject>
#include <QString>

#include <optional>

class AppModel;

// The business settings page: the everyday details as the user edits them
// (copied from the open business once per showing), the save, whether the user
// may leave the business, the inactive businesses' reactivation, and the
// licensed-dealer dialog's date, save and error.
//
// The legal name, type and number are never sent from here. A save sends the
// trimmed fields (the activity only when it changed; the address's country as
// stored) through the step-up prompts, reads the business again and says so;
// like the dialog's save, it runs to its end after the page went.
//
// Main thread only; setters signal only real changes.
class BusinessSettingsModel : public QObject
{
    Q_OBJECT

public:
    explicit BusinessSettingsModel(AppModel &app);
    ~BusinessSettingsModel() override;
    TaskScope &taskScope() { return tasks; }

    struct Fields
    {
        QString trade;
        QString nameEn;
        QString street;
        QString city;
        QString zip;
        QString phone;
        QString email;
        QString activity;
    };
    const Fields &fields() const { return f; }
    // An edit of a field (the activity cut to its length); no redraw.
    void edit(const std::function<void(Fields &)> &change);
    bool loaded() const { return loaded_; }
    // Copies the open business into the fields (nothing without one).
    void fill();
    bool canEdit() const;
    bool isOwner() const;

    bool busy() const { return busy_; }
    void save();
    // Why the last save failed, for the page to show by its button until the next
    // save: the server's refusal as it sent it, a declined prompt, or that the
    // details may have been recorded (an answer lost, until the business read again
    // tells: kept, the line goes; not kept, it says so). A toast alone passes while
    // the user is still looking at the fields.
    const std::optional<QString> &saveError() const { return saveError_; }

    // Re-reads the inactive businesses and decides the leave button.
    void start();
    bool canLeave() const { return canLeave_; }
    const QString &sheetBusy() const { return sheetBusy_; }
    // Reactivates an inactive business; `closeSheet` runs when the sheet should go.
    void activate(const QString &id, std::function<void()> closeSheet);

    // The licensed-dealer dialog.
    void openLicensed();
    const std::optional<LocalDate> &licDate() const { return licDate_; }
    void setLicDate(const LocalDate &date);
    bool licBusy() const { return licBusy_; }
    const QString &licError() const { return licError_; }
    // `close` runs after a successful save.
    void saveLicensed(std::function<void()> close);

Q_SIGNALS:
    void changed();
    // fill() replaced the fields.
    void filled();

private:
    Task<void> decideLeave();
    void setBusy(bool on);

    AppModel &app;
    Fields f;
    bool loaded_ = false;
    bool busy_ = false;
    std::optional<QString> saveError_;
    bool canLeave_ = false;
    QString sheetBusy_;
    std::optional<LocalDate> licDate_;
    bool licBusy_ = false;
    QString licError_;
    TaskScope tasks;
};
