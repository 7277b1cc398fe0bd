/*
 * Keeps at most one Qt translator installed, dropping the previous one before trying the next, so
 * a failed load leaves none behind.
 */
#include "Desktop/Platform/QtTranslations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <memory>

namespace QtTranslations {

bool use(const QString &lang)
{
    // Owned here because the application keeps only a pointer to an installed translator.
    static std::unique_ptr<QTranslator> installed;
    if (installed) {
        QCoreApplication::removeTranslator(installed.get());
        installed.reset();
    }
    if (lang == u"en" || lang.isEmpty())
        return false;
    auto translator = std::make_unique<QTranslator>();
    // "ru" looks for qtbase_ru; a failed load frees the new translator on return.
    if (!translator->load(QStringLiteral("qtbase_") + lang, QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        return false;
    QCoreApplication::installTranslator(translator.get());
    installed = std::move(translator);
    return true;
}

} // namespace QtTranslations
