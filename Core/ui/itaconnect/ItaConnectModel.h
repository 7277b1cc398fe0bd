#pragma once

#include "Core/LocalDate.h"
#include "Core/TaskScope.h"
#include "Core/data/records/Accountant.h"

#include <QObject>
#include <QString>

#include <optional>

class AppModel;

// The tax-authority page's state: the consent as last read (a failed read before
// any keeps its words in loadError; a later one keeps the consent shown), the
// date of the last successful check made here, the consent page to show (the
// overlay is open while it is set) and whether the return page said no.
//
// start() asks the server for the consent page (through the step-up prompts),
// pageFinished() watches for the server's return page, check() and disconnect()
// are the other two actions. `busy` keeps a second action of any of the three
// from starting; the actions run to their end after the page went (their toasts
// still show) and the page's reads go with it.
//
// Main thread only; setters signal only real changes.
class ItaConnectModel : public QObject
{
    Q_OBJECT

public:
    explicit ItaConnectModel(AppModel &app);
    ~ItaConnectModel() override;
    TaskScope &taskScope() { return tasks; }

    const std::optional<Consent> &consent() const { return consent_; }
    const std::optional<QString> &loadError() const { return loadError_; }
    const std::optional<LocalDate> &checked() const { return checked_; }
    const std::optional<QString> &url() const { return url_; }
    bool failed() const { return failed_; }
    bool busy() const { return busy_; }
    // "load", "fail", "na", "ok", "soon", "expired" or "none" (ItaConnectLogic).
    QString kind() const;
    bool canConnect() const;    // a consent read, the installation registered, "ita.connect"
    bool hasItaRight() const;   // "ita.connect"

    // Reads the consent again (the application-wide copy too), then the catalog.
    void load();
    void start();
    void check();
    // Call after the user confirmed.
    void disconnectIta();
    // Each page the consent overlay finished: only the server's return page counts.
    void pageFinished(const std::optional<QString> &address, const std::optional<QString> &ita);
    // The overlay's button: closes it and reads the consent again.
    void closeOverlay();
    // The consent page to show (the overlay opens while it is set); start() sets
    // it from the server's answer.
    void setUrl(std::optional<QString> address);

Q_SIGNALS:
    void changed();

private:
    Task<void> read();
    void setBusy(bool on);
    void setFailed(bool on);

    AppModel &app;
    std::optional<Consent> consent_;
    std::optional<QString> loadError_;
    std::optional<LocalDate> checked_;
    std::optional<QString> url_;
    bool failed_ = false;
    bool busy_ = false;
    TaskScope tasks;
};
