#include "Core/UserDefaults.h"

#include "Core/SplitUserDefaults.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStandardPaths>

#include <algorithm>
#include <cmath>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include <unistd.h>

Q_LOGGING_CATEGORY(lcDefaults, "pelvo.defaults")

namespace {

constexpr QFileDevice::Permissions OwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions OwnerOnlyDir =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

bool isSpace(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f' || c == u'\v';
}

// A text as a flag: leading white space, a sign and zeros are skipped, then
// "Y", "T" or a digit 1 to 9 means true ("yes", "true", "1", "007").
bool flagOfText(QStringView s)
{
    qsizetype i = 0;
    while (i < s.size() && isSpace(s[i]))
        ++i;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-'))
        ++i;
    while (i < s.size() && s[i] == u'0')
        ++i;
    if (i == s.size())
        return false;
    const char16_t c = s[i].unicode();
    return c == u'Y' || c == u'y' || c == u'T' || c == u't' || (c >= u'1' && c <= u'9');
}

// A text as an integer: leading white space, an optional sign and the decimal
// digits that follow; the rest is ignored, an overflow saturates, no digits is 0.
qint64 integerOfText(QStringView s)
{
    qsizetype i = 0;
    while (i < s.size() && isSpace(s[i]))
        ++i;
    bool negative = false;
    if (i < s.size() && (s[i] == u'+' || s[i] == u'-')) {
        negative = s[i] == u'-';
        ++i;
    }
    // Accumulated as a negative number, which has room for the lowest value.
    qint64 v = 0;
    constexpr qint64 lowest = std::numeric_limits<qint64>::min();
    for (; i < s.size() && s[i] >= u'0' && s[i] <= u'9'; ++i) {
        const int digit = s[i].unicode() - u'0';
        if (v < (lowest + digit) / 10)
            return negative ? lowest : std::numeric_limits<qint64>::max();
        v = v * 10 - digit;
    }
    if (negative)
        return v;
    return v == lowest ? std::numeric_limits<qint64>::max() : -v;
}

qint64 integerOfDouble(double d)
{
    if (std::isnan(d))
        return 0;
    if (d >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (d <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(d); // toward zero
}

QStringList sortedKeys(const QHash<QString, QJsonValue> &values)
{
    QStringList keys = values.keys();
    std::sort(keys.begin(), keys.end());
    return keys;
}

// Each write goes to "<file>.writing-<16 hex digits>" beside the file and is then
// renamed over it. A run killed between the two leaves such a file, a whole copy
// of the store, which the next start removes: nothing else is ever named so.
const QString WRITING = QStringLiteral(".writing-");

QString writingPath(const QString &target)
{
    return target + WRITING + QString::number(QRandomGenerator::global()->generate64(), 16).rightJustified(16, u'0');
}

// Removes the files an interrupted write left beside target: our name, a regular
// file (not a link) and our own.
void removeLeftovers(const QString &target)
{
    const QFileInfo info(target);
    const QDir dir = info.absoluteDir();
    if (!dir.exists())
        return;
    const QRegularExpression ours(QStringLiteral("\\A") + QRegularExpression::escape(info.fileName() + WRITING)
                                  + QStringLiteral("[0-9a-f]{16}\\z"));
    const QStringList names =
        dir.entryList({info.fileName() + WRITING + u'*'}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (!ours.match(name).hasMatch())
            continue;
        const QFileInfo leftover(dir.filePath(name));
        if (leftover.isSymLink() || !leftover.isFile() || leftover.ownerId() != ::getuid())
            continue;
        if (QFile::remove(leftover.filePath()))
            qCInfo(lcDefaults) << "removed" << leftover.filePath() << "left by an interrupted write";
    }
}

// Where a write goes: a link at the path is followed, so the link stays.
QString writeTarget(const QString &path)
{
    const QFileInfo info(path);
    return info.isSymLink() ? info.symLinkTarget() : path;
}

std::mutex standardMutex;
std::shared_ptr<UserDefaults> standardStore;

} // namespace

// ---- UserDefaults

UserDefaults::~UserDefaults() = default;

std::shared_ptr<UserDefaults> UserDefaults::standard()
{
    std::lock_guard lock(standardMutex);
    if (!standardStore)
        standardStore = std::make_shared<SplitUserDefaults>(
            std::make_shared<FileUserDefaults>(), std::make_shared<FileUserDefaults>(SplitUserDefaults::standardStatePath()));
    return standardStore;
}

void UserDefaults::setStandard(std::shared_ptr<UserDefaults> store)
{
    std::lock_guard lock(standardMutex);
    standardStore = std::move(store);
}

QStringList UserDefaults::keysWithPrefix(QStringView prefix) const
{
    QStringList out;
    for (const QString &key : keys()) {
        if (key.startsWith(prefix))
            out.append(key);
    }
    return out;
}

std::optional<QString> UserDefaults::text(const QString &key) const
{
    const auto v = value(key);
    if (!v || !v->isString())
        return std::nullopt;
    return v->toString();
}

bool UserDefaults::flag(const QString &key, bool fallback) const
{
    const auto v = value(key);
    return v ? flagOf(*v) : fallback;
}

qint64 UserDefaults::integer(const QString &key, qint64 fallback) const
{
    const auto v = value(key);
    return v ? integerOf(*v) : fallback;
}

std::optional<QStringList> UserDefaults::textList(const QString &key) const
{
    const auto v = value(key);
    if (!v || !v->isArray())
        return std::nullopt;
    const QJsonArray array = v->toArray();
    QStringList out;
    out.reserve(array.size());
    for (const QJsonValue &item : array) {
        if (!item.isString())
            return std::nullopt;
        out.append(item.toString());
    }
    return out;
}

void UserDefaults::setTextList(const QString &key, const QStringList &value)
{
    setValue(key, QJsonArray::fromStringList(value));
}

bool UserDefaults::flagOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool();
    case QJsonValue::Double:
        return value.toDouble() != 0;
    case QJsonValue::String:
        return flagOfText(value.toString());
    default:
        return false;
    }
}

qint64 UserDefaults::integerOf(const QJsonValue &value)
{
    switch (value.type()) {
    case QJsonValue::Bool:
        return value.toBool() ? 1 : 0;
    case QJsonValue::Double: {
        // Whole numbers come back exactly, beyond 2^53 too; others are cut
        // toward zero.
        const qint64 exact = value.toInteger(0);
        return exact != 0 ? exact : integerOfDouble(value.toDouble());
    }
    case QJsonValue::String:
        return integerOfText(value.toString());
    default:
        return 0;
    }
}

// ---- MemoryUserDefaults

std::optional<QJsonValue> MemoryUserDefaults::value(const QString &key) const
{
    std::lock_guard lock(mutex);
    const auto it = values.constFind(key);
    if (it == values.cend())
        return std::nullopt;
    return *it;
}

void MemoryUserDefaults::setValue(const QString &key, const QJsonValue &value)
{
    std::lock_guard lock(mutex);
    if (value.isNull() || value.isUndefined())
        values.remove(key);
    else
        values.insert(key, value);
}

void MemoryUserDefaults::remove(const QString &key)
{
    std::lock_guard lock(mutex);
    values.remove(key);
}

QStringList MemoryUserDefaults::keys() const
{
    std::lock_guard lock(mutex);
    return sortedKeys(values);
}

// ---- FileUserDefaults

QString FileUserDefaults::standardPath()
{
    // The generic location honours $XDG_CONFIG_HOME and does not depend on the
    // application and organisation names each program (and test) sets.
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Pelvo/defaults.json");
}

FileUserDefaults::FileUserDefaults(const QString &path, std::chrono::milliseconds writeDelay)
    : filePath(path), delay(writeDelay)
{
    // One store per file in one program per user: a file of that name is no
    // write in progress but the leftover of a run that ended in one.
    removeLeftovers(writeTarget(filePath));
    load();
    if (writable)
        writer = std::thread([this] { writerLoop(); });
}

FileUserDefaults::~FileUserDefaults()
{
    {
        std::lock_guard lock(mutex);
        stopping = true;
    }
    wake.notify_all();
    if (writer.joinable())
        writer.join();
    flush();
}

std::shared_ptr<UserDefaults> FileUserDefaults::snapshot(const QString &path)
{
    QHash<QString, QJsonValue> values;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
        const QJsonObject object = doc.object();
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!it.value().isNull() && !it.value().isUndefined())
                values.insert(it.key(), it.value());
        }
    }
    return std::make_shared<MemoryUserDefaults>(values);
}

void FileUserDefaults::load()
{
    QFile file(filePath);
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly)) {
        // Not ours to replace: whatever is in there stays, and this run keeps
        // its changes in memory.
        qCWarning(lcDefaults) << "cannot read" << filePath << file.errorString() << "- changes will not be saved";
        writable = false;
        return;
    }
    const QByteArray bytes = file.readAll();
    const bool readFailed = file.error() != QFileDevice::NoError;
    file.close();

    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (!readFailed && error.error == QJsonParseError::NoError && doc.isObject()) {
        const QJsonObject object = doc.object();
        values.reserve(object.size());
        for (auto it = object.begin(); it != object.end(); ++it) {
            if (!it.value().isNull() && !it.value().isUndefined())
                values.insert(it.key(), it.value());
        }
        return;
    }

    // Damaged: keep it aside for whoever wants to look, start empty.
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString aside = filePath + QStringLiteral(".damaged-") + stamp;
    for (int n = 2; QFileInfo::exists(aside); ++n)
        aside = filePath + QStringLiteral(".damaged-") + stamp + u'-' + QString::number(n);
    if (QFile::rename(filePath, aside)) {
        setAsidePath = aside;
        qCWarning(lcDefaults) << "damaged" << filePath << "moved to" << aside << "- starting empty";
    } else {
        qCWarning(lcDefaults) << "damaged" << filePath << "cannot be moved aside - changes will not be saved";
        writable = false;
    }
}

std::optional<QJsonValue> FileUserDefaults::value(const QString &key) const
{
    std::lock_guard lock(mutex);
    const auto it = values.constFind(key);
    if (it == values.cend())
        return std::nullopt;
    return *it;
}

void FileUserDefaults::setValue(const QString &key, const QJsonValue &value)
{
    if (value.isNull() || value.isUndefined()) {
        remove(key);
        return;
    }
    {
        std::lock_guard lock(mutex);
        const auto it = values.find(key);
        if (it != values.end() && *it == value)
            return;
        values.insert(key, value);
        dirty = true;
    }
    wake.notify_all();
}

void FileUserDefaults::remove(const QString &key)
{
    {
        std::lock_guard lock(mutex);
        if (!values.remove(key))
            return;
        dirty = true;
    }
    wake.notify_all();
}

QStringList FileUserDefaults::keys() const
{
    std::lock_guard lock(mutex);
    return sortedKeys(values);
}

bool FileUserDefaults::flush()
{
    return writeNow();
}

void FileUserDefaults::writerLoop()
{
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [this] { return stopping || dirty; });
        if (stopping)
            return; // the destructor writes what is left
        // Let a burst of changes settle into one write.
        if (wake.wait_for(lock, delay, [this] { return stopping; }))
            return;
        lock.unlock();
        writeNow();
        lock.lock();
    }
}

bool FileUserDefaults::writeNow()
{
    if (!writable)
        return false;
    std::lock_guard writing(writeMutex);
    QJsonObject object;
    {
        std::lock_guard lock(mutex);
        if (!dirty && !lastWriteFailed)
            return true;
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            object.insert(it.key(), it.value());
        dirty = false;
    }

    const QFileInfo info(filePath);
    const QString dirPath = info.absolutePath();
    if (!QFileInfo::exists(dirPath)) {
        // Our own folder: created for the owner only.
        QDir().mkpath(dirPath);
        QFile::setPermissions(dirPath, OwnerOnlyDir);
    }

    // Written whole beside the file, then renamed over it: a reader (or a run
    // killed half-way) sees the old contents or the new, never a part.
    const QString target = writeTarget(filePath);
    const QString temporary = writingPath(target);
    QFile file(temporary);
    QString problem;
    // Created owner-only, so the contents are never readable by others.
    bool ok = file.open(QIODevice::WriteOnly | QIODevice::NewOnly, OwnerOnlyFile);
    if (ok) {
        const QByteArray bytes = QJsonDocument(object).toJson(QJsonDocument::Indented);
        ok = file.write(bytes) == bytes.size() && file.flush() && ::fsync(file.handle()) == 0;
        file.close();
        if (!ok)
            problem = file.errorString();
        if (ok && std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(target).constData()) != 0) {
            problem = QString::fromLocal8Bit(std::strerror(errno));
            ok = false;
        }
        if (!ok)
            QFile::remove(temporary);
    } else {
        problem = file.errorString();
    }
    if (!ok) {
        qCWarning(lcDefaults) << "cannot write" << filePath << problem;
        // Every write is of the whole store, so the next change (or flush)
        // tries again with everything; no retry loop meanwhile.
        std::lock_guard lock(mutex);
        lastWriteFailed = true;
        return false;
    }
    std::lock_guard lock(mutex);
    lastWriteFailed = false;
    return true;
}
