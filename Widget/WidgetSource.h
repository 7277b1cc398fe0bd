#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>

#include <optional>

QT_BEGIN_NAMESPACE
class QJsonValue;
QT_END_NAMESPACE

// The widget's records and its reader of the widget data file, the program's one
// input. The application writes the file ($XDG_DATA_HOME/Pelvo/Widget/widget.json,
// widget-dev.json for a development build) and replaces it whole; the widget only
// reads it. Reading never fails: whatever is missing or of the wrong kind turns
// into a state (no file: loading, in Hebrew) or a field's empty value.
//
// Pure and thread-safe: every call reads the file anew, nothing is cached, and
// the timeline runs load() on a worker thread.

// One unpaid charge.
struct WidgetRow
{
    QString id;      // the open document, for its link
    QString name;    // the client
    double open = 0; // still open, in shekels
    QString dueDate; // yyyy-MM-dd as the server writes it
    qint64 daysLate = 0;

    bool operator==(const WidgetRow &) const = default;
};

// The figures of the business open in the application.
struct WidgetData
{
    QString businessId;
    QString month; // yyyy-MM of the income figure
    double open = 0;
    qint64 openCount = 0;
    qint64 lateCount = 0;
    double income = 0;
    QList<WidgetRow> oldest; // as the file orders them, all of them

    bool operator==(const WidgetData &) const = default;

    // The fixed figures the placeholder and the preview show.
    static const WidgetData &sample();
};

enum class WidgetState { ok, signedOut, loading };

// What the widget shows at one moment.
struct PelvoEntry
{
    QDateTime date;                  // when it was made
    std::optional<WidgetData> data;  // present exactly in state ok
    WidgetState state = WidgetState::loading;
    QString lang = QStringLiteral("he");

    bool operator==(const PelvoEntry &) const = default;
};

class WidgetSource
{
public:
    WidgetSource() = delete;

    // Files over this size are not the application's: unreadable.
    static constexpr qint64 MAX_BYTES = 1 << 20;

    // Where the application writes the file; dev names the development build's.
    static QString folder();
    static QString fileName(bool dev);
    static QString path();
    // Which of the two files the program reads (main: --dev); the release one at first.
    static void useDev(bool dev);
    static bool dev();

    // The file's top-level object; nothing when the file is missing, unreadable,
    // a link, not a regular file, too big, no JSON or no object. It never waits for
    // a writer: what was opened is what is checked and read.
    static std::optional<QJsonObject> file();
    // The top-level object of the file's bytes; nothing for other JSON or none.
    static std::optional<QJsonObject> parse(const QByteArray &bytes);
    // The file's "lang" when it is a text, unchanged; else "he".
    static QString lang();
    static PelvoEntry load();
    // The entry of one top-level object, as load() reads it (nothing: no file).
    static PelvoEntry entryOf(const std::optional<QJsonObject> &top, const QDateTime &now);

    // The sample in Hebrew, the file unread; and the sample in the file's language.
    static PelvoEntry placeholder();
    static PelvoEntry preview();

    // A figure: a JSON number (true and false as 1 and 0) or a text that is a C
    // number as a whole (no blanks, no thousands separators); 0 for anything else.
    static double num(const QJsonValue &value);
    // A count: num() cut toward zero, within 64 bits (not a number: 0).
    static qint64 whole(const QJsonValue &value);
};
