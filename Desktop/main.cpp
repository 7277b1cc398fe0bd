#include "Core/StartMark.h"
#include "Core/UserDefaults.h"
#include "Core/data/I18n.h"
#include "Desktop/App/AppStyle.h"
#include "Desktop/App/PelvoDesktopApp.h"
#include "Desktop/Components/MConfirm.h"
#include "Desktop/Platform/SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QThreadPool>

namespace {
// The user's language, read from the defaults without touching the running
// program's file.
void decideLanguage()
{
    const std::optional<QString> lang = FileUserDefaults::snapshot()->text(QStringLiteral("lang"));
    I18n::decide(lang, I18n::deviceLanguages());
}

// This launch cannot go on (the running program did not take all of its items, or
// its folder is not safe): say so, and end with 1 once the notice is dismissed.
int told(QApplication &qapp, const QString &text)
{
    qWarning("%s", qPrintable(text));
    MConfirm::tell(text, [] { QCoreApplication::exit(1); });
    qapp.exec();
    return 1;
}

int tell(QApplication &qapp, const QString &source)
{
    decideLanguage();
    return told(qapp, I18n::t(source));
}
} // namespace

int main(int argc, char *argv[])
{
    QApplication qapp(argc, argv);
    StartMark::install(); // PELVO_FIRST_PAINT: the milliseconds to the first frame
    QApplication::setStyle(new AppStyle);
    QApplication::setApplicationName(QStringLiteral("Pelvo"));
    QApplication::setOrganizationName(QStringLiteral("Pelvo"));
    QGuiApplication::setDesktopFileName(QStringLiteral("pelvo"));

    const PelvoDesktopApp::Launch launch = PelvoDesktopApp::launchOf(qapp.arguments().mid(1), QDir::currentPath());
    // One program per user: a later launch hands its links and files over and ends.
    SingleInstance instance;
    switch (instance.claim(launch.items)) {
    case SingleInstance::Role::handed:
        if (instance.leftOut() == 0)
            return 0;
        return tell(qapp, QStringLiteral("חלק מהקבצים או מהקישורים לא הועברו ל-Pelvo הפתוחה כי הם ארוכים מדי."));
    case SingleInstance::Role::busy:
        return tell(qapp, QStringLiteral("Pelvo כבר פתוחה אבל לא עונה כרגע. נסו שוב בעוד רגע."));
    case SingleInstance::Role::unsafe:
        decideLanguage();
        return told(qapp, SingleInstance::unsafeText(SingleInstance::defaultFolder()));
    case SingleInstance::Role::primary:
    case SingleInstance::Role::alone:
        break;
    }

    int code = 0;
    {
        PelvoDesktopApp pelvo(launch);
        QObject::connect(&instance, &SingleInstance::received, &pelvo, &PelvoDesktopApp::handOver);
        QObject::connect(&pelvo, &PelvoDesktopApp::leaving, &instance, &SingleInstance::stopListening);
        pelvo.finishLaunching();
        code = qapp.exec();
    }
    // Work still in the pool (a report's PDF being drawn, say) lays out text: it ends
    // while the application's fonts are there. The application itself waits for the
    // pool only once they are gone, and Qt aborts on the way out.
    QThreadPool::globalInstance()->waitForDone();
    return code;
}
