#pragma once

#include "Core/Json.h"

#include <QByteArray>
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
