#pragma once

// What the widget's tests share: a data folder of their own and the file in it.

#include "WidgetSource.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <memory>

Q_DECLARE_METATYPE(WidgetState)
Q_DECLARE_METATYPE(WidgetData)
Q_DECLARE_METATYPE(PelvoEntry)

namespace WidgetTest {

// Points XDG_DATA_HOME at a new empty folder for as long as it lives.
class DataHome
{
public:
    DataHome() { qputenv("XDG_DATA_HOME", dir.path().toUtf8()); }
    bool valid() const { return dir.isValid(); }
    QString path() const { return dir.path(); }

private:
    QTemporaryDir dir;
};

// Replaces the widget data file as the application does: whole, by a rename.
inline bool put(const QByteArray &bytes)
{
    if (!QDir().mkpath(WidgetSource::folder()))
        return false;
    QSaveFile file(WidgetSource::path());
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

inline void removeFile()
{
    QFile::remove(WidgetSource::path());
}

} // namespace WidgetTest
