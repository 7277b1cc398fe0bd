#include "WidgetSource.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonValue>
#include <QScopeGuard>

#include <algorithm>
#include <cerrno>
#include <atomic>
#include <cctype>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>

#include <fcntl.h>
#include <locale.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::atomic<bool> devFile{false};

QString text(const QJsonObject &o, const char *key)
{
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : QString();
}

// strtod in the C locale whatever the desktop's: Qt programs take the user's
// LC_NUMERIC, where the decimal separator may be a comma.
double cNumber(const QByteArray &bytes, bool *ok)
{
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    *ok = false;
    // strtod skips leading blanks itself; a figure with any is no figure.
    if (bytes.isEmpty() || std::isspace(static_cast<unsigned char>(bytes.front())) || !c)
        return 0;
    char *end = nullptr;
    const double value = strtod_l(bytes.constData(), &end, c);
    *ok = end == bytes.constData() + bytes.size();
    return *ok ? value : 0;
}

WidgetRow rowOf(const QJsonObject &o)
{
    WidgetRow row;
    row.id = text(o, "id");
    row.name = text(o, "name");
    row.open = WidgetSource::num(o.value(QLatin1String("open")));
    row.dueDate = text(o, "dueDate");
    row.daysLate = WidgetSource::whole(o.value(QLatin1String("daysLate")));
    return row;
}

WidgetData dataOf(const QJsonObject &o)
{
    WidgetData data;
    data.businessId = text(o, "businessId");
    data.month = text(o, "month");
    data.open = WidgetSource::num(o.value(QLatin1String("open")));
    data.openCount = WidgetSource::whole(o.value(QLatin1String("openCount")));
    data.lateCount = WidgetSource::whole(o.value(QLatin1String("lateCount")));
    data.income = WidgetSource::num(o.value(QLatin1String("income")));
    const QJsonValue oldest = o.value(QLatin1String("oldest"));
    if (oldest.isArray()) {
        const QJsonArray rows = oldest.toArray();
        // One stray element makes the whole list suspect: no rows at all.
        const bool allObjects = std::all_of(rows.begin(), rows.end(), [](const QJsonValue &v) { return v.isObject(); });
        if (allObjects)
            for (const QJsonValue &v : rows)
                data.oldest.append(rowOf(v.toObject()));
    }
    return data;
}

} // namespace

const WidgetData &WidgetData::sample()
{
    static const WidgetData made = [] {
        WidgetData d;
        d.open = 65654; // a round figure, not the rows' sum
        d.openCount = 2;
        d.lateCount = 1;
        d.income = 12400;
        d.oldest = {WidgetRow{QString(), QStringLiteral("ייעוץ עמית לוי"), 60000, QString(), 13},
                    WidgetRow{QString(), QStringLiteral("סטודיו תכלת"), 4484, QStringLiteral("2026-11-24"), 0}};
        return d;
    }();
    return made;
}

QString WidgetSource::folder()
{
    QString base = qEnvironmentVariable("XDG_DATA_HOME");
    if (base.isEmpty() || !QDir::isAbsolutePath(base))
        base = QDir::homePath() + QStringLiteral("/.local/share");
    return base + QStringLiteral("/Pelvo/Widget");
}

QString WidgetSource::fileName(bool dev)
{
    return dev ? QStringLiteral("widget-dev.json") : QStringLiteral("widget.json");
}

QString WidgetSource::path()
{
    return folder() + u'/' + fileName(dev());
}

void WidgetSource::useDev(bool dev)
{
    devFile.store(dev);
}

bool WidgetSource::dev()
{
    return devFile.load();
}

std::optional<QJsonObject> WidgetSource::file()
{
    // Opened first, never through a link and without waiting for a writer, then
    // asked what it is: a regular file within the limit only. A FIFO or a device
    // put there, even in place of the file between a look and the open, would
    // block the reader or never end.
    const int fd = ::open(QFile::encodeName(path()).constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY);
    if (fd < 0)
        return std::nullopt;
    const auto closing = qScopeGuard([fd] { ::close(fd); });
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > MAX_BYTES)
        return std::nullopt;
    // Never more than a byte past the limit, however the file grows meanwhile.
    QByteArray bytes;
    for (;;) {
        const qsizetype at = bytes.size();
        const qint64 room = MAX_BYTES + 1 - at;
        if (room <= 0)
            break;
        bytes.resize(at + qsizetype(std::min<qint64>(room, 64 * 1024)));
        const ssize_t got = ::read(fd, bytes.data() + at, size_t(bytes.size() - at));
        if (got < 0 && errno == EINTR) {
            bytes.resize(at);
            continue;
        }
        if (got < 0)
            return std::nullopt;
        bytes.resize(at + qsizetype(got));
        if (got == 0)
            break;
    }
    if (bytes.size() > MAX_BYTES)
        return std::nullopt;
    return parse(bytes);
}

std::optional<QJsonObject> WidgetSource::parse(const QByteArray &bytes)
{
    const QJsonDocument doc = QJsonDocument::fromJson(bytes);
    if (!doc.isObject())
        return std::nullopt;
    return doc.object();
}

QString WidgetSource::lang()
{
    const std::optional<QJsonObject> top = file();
    const QJsonValue v = top ? top->value(QLatin1String("lang")) : QJsonValue();
    return v.isString() ? v.toString() : QStringLiteral("he");
}

PelvoEntry WidgetSource::entryOf(const std::optional<QJsonObject> &top, const QDateTime &now)
{
    PelvoEntry entry;
    entry.date = now;
    if (!top)
        return entry;
    const QJsonValue lang = top->value(QLatin1String("lang"));
    if (lang.isString())
        entry.lang = lang.toString();
    // Signed out wins over figures a file might still carry.
    const QJsonValue out = top->value(QLatin1String("signedOut"));
    if (out.isBool() && out.toBool()) {
        entry.state = WidgetState::signedOut;
        return entry;
    }
    const QJsonValue data = top->value(QLatin1String("data"));
    if (data.isObject()) {
        entry.data = dataOf(data.toObject());
        entry.state = WidgetState::ok;
    }
    return entry;
}

PelvoEntry WidgetSource::load()
{
    return entryOf(file(), QDateTime::currentDateTime());
}

PelvoEntry WidgetSource::placeholder()
{
    return PelvoEntry{QDateTime::currentDateTime(), WidgetData::sample(), WidgetState::ok, QStringLiteral("he")};
}

PelvoEntry WidgetSource::preview()
{
    return PelvoEntry{QDateTime::currentDateTime(), WidgetData::sample(), WidgetState::ok, lang()};
}

double WidgetSource::num(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Double:
        return value.toDouble();
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    case QJsonValue::String: {
        bool ok = false;
        const double v = cNumber(value.toString().toUtf8(), &ok);
        return ok ? v : 0;
    }
    default:
        return 0;
    }
}

qint64 WidgetSource::whole(const QJsonValue &value)
{
    const double v = std::trunc(num(value));
    if (std::isnan(v))
        return 0;
    // 2^63 is the first double beyond the range; everything below it converts.
    constexpr double LIMIT = 9223372036854775808.0;
    if (v >= LIMIT)
        return std::numeric_limits<qint64>::max();
    if (v < -LIMIT)
        return std::numeric_limits<qint64>::min();
    return qint64(v);
}
