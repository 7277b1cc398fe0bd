#include "Desktop/Platform/HeapTrim.h"

#include "Core/data/NetBusy.h"

#include <QTimer>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace HeapTrim {

namespace {
// Long enough for the reads a page starts one after another to count as one burst.
constexpr int QuietMs = 1000;
} // namespace

void install(QObject *owner)
{
#if defined(__GLIBC__)
    auto *quiet = new QTimer(owner);
    quiet->setSingleShot(true);
    quiet->setInterval(QuietMs);
    QObject::connect(quiet, &QTimer::timeout, quiet, [] { malloc_trim(0); });
    QObject::connect(&NetBusy::shared(), &NetBusy::countChanged, quiet, [quiet](qint64 count) {
        if (count == 0)
            quiet->start();
        else
            quiet->stop();
    });
#else
    (void)owner;
#endif
}

} // namespace HeapTrim
