#pragma once

#include "Core/Clock.h"
#include "Core/Task.h"
#include "Core/TaskScope.h"
#include "Core/data/api/SupportWa.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class AppModel;

// The human support chat over WhatsApp, one per process: whether its sheet is
// open, the last answer of the support endpoint (kept ten minutes for the same
// language, user and business), and a re-read of the signed-in user, at most every
// five minutes, while the server still keeps the user's support flag off. Main
// thread only. Anything that offers the chat sets open after testing the user's
// supportWhatsApp flag; the window's support layer shows the sheet.
class SupportChat : public QObject
{
    Q_OBJECT

public:
    static constexpr Clock::Duration CACHE_FOR = std::chrono::seconds(600);
    static constexpr Clock::Duration RECHECK_AFTER = std::chrono::seconds(300);

    static SupportChat &shared();

    bool open() const { return isOpen; }
    // Signals only when the value changes.
    void setOpen(bool open);

    // The support answer for the current language, user and business: the cached
    // one when it is younger than ten minutes, else the server's (stored whatever
    // its `available`). Fails with the server's error, the cache left as it was.
    Task<SupportWa> load(AppModel &app);
    // load() for the sheet that shows it, in the chat's own scope (cancelled when the
    // sheet goes): `shown` gets the answer, or the words of a failure the server
    // answered (through userMessage()); nothing at all for another failure.
    using Shown = std::function<void(const std::optional<SupportWa> &answer, const std::optional<QString> &failure)>;
    void load(AppModel &app, QObject *sheet, Shown shown);
    // On activation: asks the server for the user again when the phase is ready,
    // the user's flag is still off and five minutes have passed since the last ask;
    // a fresh user goes into the model, a failure is dropped.
    void recheck(AppModel &app);
    // An account change: closes the sheet and drops the cached answer (the time of
    // the last user check stays).
    void forget();

    // For tests: the cached answer and whether a user check is running.
    const std::optional<SupportWa> &cached() const { return box; }
    bool checking() const { return meCheck.has_value() && !meCheck->isDone(); }

Q_SIGNALS:
    void openChanged();

private:
    SupportChat() = default;
    static QString keyOf(const AppModel &app);

    bool isOpen = false;
    std::optional<SupportWa> box;
    QString key;
    std::optional<Clock::Duration> at;
    std::optional<Clock::Duration> checked;
    std::optional<Task<void>> meCheck;
    TaskScope tasks; // last: closed first
};

// The support number as the sheet shows it: "Pelvo: " and the number kept left to
// right by an isolate; a right-to-left mark first when rtl.
QString supportNumberLine(const QString &number, bool rtl);
