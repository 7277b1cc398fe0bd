#pragma once

#include "Core/Json.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QtGlobal>

#include <cstddef>
#include <cstdint>
#include <optional>

// What every fuzz target shares: Qt's warnings about the bad input the target
// is fed (a damaged file set aside, say) would drown libFuzzer's own output.
namespace FuzzSupport {

inline void quietQt()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
}

// The application object the image format plugins need, made once and never
// destroyed: at exit Qt's own globals (the plugin loaders) may go before a static
// that holds it, and its destructor would then touch what is gone.
inline void startApplication(int *argc, char ***argv)
{
    static QCoreApplication *const app = new QCoreApplication(*argc, *argv);
    Q_UNUSED(app);
}

inline QByteArray bytesOf(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// The root object of the input read as a server's JSON answer; nothing when the
// parser refuses it or its root is no object.
inline std::optional<JObj> rootObject(const uint8_t *data, size_t size)
{
    try {
        return JsonParser::parse(bytesOf(data, size)).asObj();
    } catch (const JsonParseException &) {
        return std::nullopt;
    }
}

} // namespace FuzzSupport
