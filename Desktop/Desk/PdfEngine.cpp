#include "Desktop/Desk/PdfEngine.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLibrary>
#include <QString>
#include <QStringList>

#include <dlfcn.h>

namespace {

// Where the module lies: beside the library (or program) holding this code, else
// beside the program.
QStringList places()
{
    QStringList dirs;
    Dl_info info{};
    if (dladdr(reinterpret_cast<void *>(&PdfEngine::get), &info) && info.dli_fname)
        dirs.append(QFileInfo(QString::fromLocal8Bit(info.dli_fname)).absolutePath());
    if (QCoreApplication::instance())
        dirs.append(QCoreApplication::applicationDirPath());
    return dirs;
}

PdfEngine *load()
{
    for (const QString &dir : places()) {
        QLibrary lib(dir + QStringLiteral("/libpelvo-pdf"));
        if (!lib.load())
            continue;
        // Stays loaded for the life of the process: the engine lives in it.
        using Make = PdfEngine *(*)();
        if (const auto make = reinterpret_cast<Make>(lib.resolve("pelvoPdfEngine")))
            return make();
    }
    qWarning("the PDF module (libpelvo-pdf) could not be loaded: PDF files do not show");
    return nullptr;
}

} // namespace

PdfEngine *PdfEngine::get()
{
    static PdfEngine *const engine = load();
    return engine;
}
