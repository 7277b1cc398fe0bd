#pragma once

#include <QtGlobal>

#include <cstddef>
#include <cstdint>

// What every fuzz target shares: Qt's warnings about the bad input the target
// is fed (a damaged file set aside, say) would drown libFuzzer's own output.
namespace FuzzSupport {

inline void quietQt()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
}

} // namespace FuzzSupport
