#pragma once

#include "Core/LocalDate.h"
#include "Core/TaskScope.h"
#include "Core/data/records/Integrations.h"

#include <QObject>
#include <QString>

#include <optional>

class AppModel;

namespace ZapTexts {

// The text of a connection's last action: "עוד לא עשה כלום" without one; a text
// whose part after its last " | " holds no space keeps that part as sent after
// the translated rest; "לקוח חדש: …" keeps the name as sent, isolated; "טיוטה: …"
// translates both parts; anything else is translated whole.
QString action(const std::optional<QString> &lastAction);
// "M" for a platform whose name starts with "make" (any case), else "Z".
QString markLetter(const QString &app);
// A row's second line: "חיבר:", a space, then the user (isolated) and the date
// connected.
QString who(const ZapConnection &c);
// A row's third line: the last action and, when it has a time, when it was.
QString lastLine(const ZapConnection &c, const LocalDate &today);

} // namespace ZapTexts

// The automation page: the connections as last read (kept while a later read
// runs or fails), the words of a failed first read, a copy of the connection whose
// details are open (kept as it was when clicked, even when a later read drops it),
// and the busy flag of disconnecting. A disconnect that ends well closes the
// details and reads both the page's list and the application's copy again.
class ZapModel : public QObject
{
    Q_OBJECT

public:
    explicit ZapModel(AppModel &app);

    TaskScope &taskScope() { return tasks; }
    const std::optional<ZapConnections> &state() const { return st; }
    const std::optional<QString> &err() const { return err_; }
    const std::optional<ZapConnection> &opened() const { return open_; }
    bool busy() const { return busy_; }

    void load();
    void open(const ZapConnection &c);
    void close();
    void disconnectFrom(const ZapConnection &c);

Q_SIGNALS:
    void changed();

private:
    Task<void> read();
    Task<void> disconnecting(QString id);

    AppModel &app;
    std::optional<ZapConnections> st;
    std::optional<QString> err_;
    std::optional<ZapConnection> open_;
    bool busy_ = false;
    TaskScope tasks;
};
