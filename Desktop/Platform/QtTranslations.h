#pragma once

#include <QString>

// Qt's own texts (the file dialogs, the calendar, the standard buttons) in the
// interface language: the translations of Qt that Debian ships
// (qt6-translations-l10n) for Hebrew, Arabic and Russian, loaded from Qt's
// translations folder and replacing the ones of the language before. English is
// Qt's own language: nothing is loaded for it. Main thread only.
//
//     QtTranslations::use(I18n::lang()); // at start-up and on every language change
namespace QtTranslations {

// Installs Qt's translations for the language; false when there are none for it
// (English, or the package is missing), in which case Qt speaks English.
bool use(const QString &lang);

} // namespace QtTranslations
