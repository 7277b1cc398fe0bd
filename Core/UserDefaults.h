#pragma once

#include <QHash>
#include <QJsonValue>
#include <QString>
#include <QStringList>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// The program's small typed preferences store: texts, flags, integers, lists of
// texts and, for the few keys that hold structured data, any JSON value. Keys
// are free text (":" and "/" are ordinary characters in them). A stored false
// or 0 is a value like any other: contains() is true for it.
//
// Typed reads follow one rule. A text or list read of a value of another type
// gives nothing. A flag or integer read gives the fallback only when the key is
// absent; a stored value of another type is converted (a number is true when not
// zero, "yes"/"true"/"1" are true, "42" reads as 42), and what does not convert
// gives false or 0, not the fallback.
//
// Every operation is safe to call from any thread.
class UserDefaults
{
public:
    virtual ~UserDefaults();

    // The one store of this process: the settings at FileUserDefaults::standardPath()
    // and the state beside them at SplitUserDefaults::standardStatePath(), made on
    // first use unless setStandard() installed another before (tests do).
    static std::shared_ptr<UserDefaults> standard();
    static void setStandard(std::shared_ptr<UserDefaults> store);

    // The stored value, nothing when the key is absent.
    virtual std::optional<QJsonValue> value(const QString &key) const = 0;
    // Stores a value; a JSON null or undefined removes the key instead.
    virtual void setValue(const QString &key, const QJsonValue &value) = 0;
    virtual void remove(const QString &key) = 0;
    // Every key, in ascending order.
    virtual QStringList keys() const = 0;

    bool contains(const QString &key) const { return value(key).has_value(); }
    QStringList keysWithPrefix(QStringView prefix) const;

    std::optional<QString> text(const QString &key) const;
    bool flag(const QString &key, bool fallback = false) const;
    qint64 integer(const QString &key, qint64 fallback = 0) const;
    // Nothing unless the value is an array of texts only.
    std::optional<QStringList> textList(const QString &key) const;

    void setText(const QString &key, const QString &value) { setValue(key, QJsonValue(value)); }
    void setFlag(const QString &key, bool value) { setValue(key, QJsonValue(value)); }
    void setInteger(const QString &key, qint64 value) { setValue(key, QJsonValue(value)); }
    void setTextList(const QString &key, const QStringList &value);

    // The conversions of flag() and integer() for a stored value.
    static bool flagOf(const QJsonValue &value);
    static qint64 integerOf(const QJsonValue &value);

protected:
    UserDefaults() = default;
    UserDefaults(const UserDefaults &) = delete;
    UserDefaults &operator=(const UserDefaults &) = delete;
};

// A store that lives in memory only: tests, and the fallback when a file
// cannot be used.
class MemoryUserDefaults : public UserDefaults
{
public:
    MemoryUserDefaults() = default;
    explicit MemoryUserDefaults(const QHash<QString, QJsonValue> &initial) : values(initial) {}

    std::optional<QJsonValue> value(const QString &key) const override;
    void setValue(const QString &key, const QJsonValue &value) override;
    void remove(const QString &key) override;
    QStringList keys() const override;

private:
    mutable std::mutex mutex;
    QHash<QString, QJsonValue> values;
};

// The store on disk: one JSON object in one file, read once at construction and
// kept in memory. Changes are written by a background thread shortly after they
// are made (a burst of changes makes one write), atomically through a temporary
// file and a rename, readable by the owner only. flush() and the destructor
// write what is pending at once.
//
// A write goes to a temporary file beside the file (its name, ".writing-" and 16
// hex digits), then replaces the file; such files left by a run killed during a
// write are removed when the store is made.
//
// A file that cannot be read as a JSON object is renamed aside (".damaged-" and
// the time) and the store starts empty, so nothing is lost and the program
// still starts. A file that exists but cannot be opened is left alone and the
// store keeps its changes in memory only.
//
// One instance per file: two instances over the same file would overwrite each
// other's changes.
class FileUserDefaults : public UserDefaults
{
public:
    // $XDG_CONFIG_HOME/Pelvo/defaults.json (~/.config/Pelvo/defaults.json).
    static QString standardPath();

    explicit FileUserDefaults(const QString &path = standardPath(),
                              std::chrono::milliseconds writeDelay = std::chrono::milliseconds(200));

    // The values of a file as they are, in memory, with nothing on disk touched:
    // for a process that must leave the file to the program that owns it (a
    // launch that found the program running). Empty when it cannot be read.
    static std::shared_ptr<UserDefaults> snapshot(const QString &path = standardPath());
    ~FileUserDefaults() override;

    std::optional<QJsonValue> value(const QString &key) const override;
    void setValue(const QString &key, const QJsonValue &value) override;
    void remove(const QString &key) override;
    QStringList keys() const override;

    // Writes pending changes now; false when the write failed (or the store
    // is in memory only).
    bool flush();

    QString path() const { return filePath; }
    // Where a damaged file was put aside at construction, empty when none was.
    QString damagedCopy() const { return setAsidePath; }
    // False when the file could not be opened and changes stay in memory.
    bool persists() const { return writable; }

private:
    void load();
    void markDirty();
    bool writeNow();
    void writerLoop();

    const QString filePath;
    const std::chrono::milliseconds delay;
    QString setAsidePath;
    bool writable = true;

    mutable std::mutex mutex; // values, dirty, lastWriteFailed, stopping
    QHash<QString, QJsonValue> values;
    bool dirty = false;
    bool lastWriteFailed = false;
    bool stopping = false;
    std::condition_variable wake;

    std::mutex writeMutex; // one write at a time, in the order of the snapshots
    std::thread writer;
};
