#pragma once

#include "Core/TaskScope.h"
#include "Core/data/records/Integrations.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class AppModel;

// One outside AI chat app of the connect guide: its steps, the step under which
// the connect address is offered, a notice, a link to the app's own page under
// one step, and screenshots of some steps (base name and caption by step index).
struct AiApp
{
    struct Link
    {
        int at;
        QString url;
    };
    struct Pic
    {
        QString name;
        QString what;
    };
    QString name;
    QStringList steps;
    int addr = 0;
    std::optional<QString> note;
    std::optional<Link> link;
    QMap<int, Pic> pics;
};

namespace AiTexts {

// The four apps of the guide, in the order of its buttons.
const QList<AiApp> &apps();
// The app a guide tab shows: the tab held within the table.
const AiApp &appAt(int tab);
// The letters of an app's mark and which of the known apps it is ("claude",
// "chatgpt", "gemini", "grok", or "" for any other).
struct Mark
{
    QString letters;
    QString brand;
};
Mark mark(const QString &app);
// A screenshot's file name under "/site/": base, "-dark" or "-light", ".webp".
QString picFile(const QString &base, bool dark);
// A row's second line: the user's name (when there is one) and the last use,
// joined by " · ".
QString rowLine(const AIConnection &c);
// The example requests, translated, between the language's quotation marks.
QStringList examples();

} // namespace AiTexts

// The AI connections page: the connections as last read (kept while a later read
// runs or fails), the words of a failed first read, the connection whose details
// are open, the connect guide with its app tab, the one busy flag of
// disconnecting and the details' error line. Switching a connection's issue right
// shows at once; a refusal is told and the list read again. The guide's
// screenshots are fetched one at a time and handed to the page to decode; a file
// the server does not have is never asked for again while the page lives.
class AIConnectModel : public QObject
{
    Q_OBJECT

public:
    // Decodes a screenshot's bytes into the page's picture of that file; answers
    // whether the bytes were a picture.
    using Decode = std::function<Task<bool>(QString file, QByteArray bytes)>;

    explicit AIConnectModel(AppModel &app);

    TaskScope &taskScope() { return tasks; }
    const std::optional<AIConnections> &state() const { return st; }
    const std::optional<QString> &err() const { return err_; }
    const std::optional<QString> &opened() const { return opened_; }
    // The open connection and whether its issue right may be switched here.
    const AIConnection *openConnection() const;
    bool canSwitch(const AIConnection &c) const;
    bool connecting() const { return connecting_; }
    int tab() const { return tab_; }
    bool busy() const { return busy_; }
    const std::optional<QString> &sheetErr() const { return sheetErr_; }
    const QSet<QString> &pics() const { return pics_; }
    const QSet<QString> &noPics() const { return noPics_; }
    QString connectUrl() const { return st ? st->url : QString(); }

    void load();
    void open(const QString &id);
    void close();
    void setConnecting(bool on);
    // The guide's app and the appearance its screenshots are fetched for.
    void setTab(int tab);
    void setDark(bool dark);
    void setDecode(Decode decode) { decoder = std::move(decode); }
    void setIssue(const AIConnection &c, bool on);
    void disconnectFrom(const AIConnection &c);

Q_SIGNALS:
    void changed();

private:
    Task<void> read();
    Task<void> issuing(QString id, bool on);
    Task<void> disconnecting(QString id);
    void loadPics();
    Task<void> fetching(AiApp app, bool dark);

    AppModel &app;
    std::optional<AIConnections> st;
    std::optional<QString> err_;
    std::optional<QString> opened_;
    bool connecting_ = false;
    int tab_ = 0;
    bool dark_ = false;
    bool busy_ = false;
    std::optional<QString> sheetErr_;
    QSet<QString> pics_;
    QSet<QString> noPics_;
    Decode decoder;
    TaskScope tasks;
};
