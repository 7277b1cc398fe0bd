#pragma once

#include "Core/Task.h"
#include "Core/UserDefaults.h"
#include "Core/data/I18n.h"
#include "Desktop/Components/Fade.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Style/RubikFont.h"
#include "Desktop/Style/Theme.h"
#include "tests/server/Hang.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QEnterEvent>
#include <QEvent>
#include <QFileInfo>
#include <QImage>
#include <QKeyEvent>
#include <QPalette>
#include <QSet>
#include <QTest>
#include <QWidget>

#include <memory>

// Shared set-up of the GUI tests: the bundled font, a store in memory, the
// language and the appearance, a pointer that enters and leaves, and the pictures
// written under the build folder for a person to look at.
namespace ViewkitTest {

inline void setUp()
{
    RubikFont::registerFont();
    UserDefaults::setStandard(std::make_shared<MemoryUserDefaults>());
}

// Makes a language current and lays the application out in its direction.
inline void useLang(const QString &lang)
{
    I18n::use(lang, [](const QString &code) { return I18n::bundled(code); });
    QApplication::setLayoutDirection(Theme::direction());
}

inline void useDark(bool dark)
{
    Theme::shared().setChoice(dark ? QStringLiteral("dark") : QStringLiteral("light"));
}

// Shows a window and makes it the active one, as a person's click on it would: a
// test of focus, Tab and keys starts so. False when the window is never exposed
// or never becomes active.
inline bool showActive(QWidget &window)
{
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return false;
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}

// The build folder: the nearest folder above the test program holding CMakeCache.txt.
// A host for a page or sheet to be pictured: the interface's direction, painted
// with the window background of the appearance in force.
inline void pageHost(QWidget &host)
{
    host.setLayoutDirection(QApplication::layoutDirection());
    host.setAutoFillBackground(true);
    QPalette pal = host.palette();
    pal.setColor(QPalette::Window, W::c().bg);
    host.setPalette(pal);
}

inline QString buildDir()
{
    QDir dir(QCoreApplication::applicationDirPath());
    for (int up = 0; up < 6; ++up) {
        if (QFileInfo::exists(dir.filePath(QStringLiteral("CMakeCache.txt"))))
            return dir.absolutePath();
        if (!dir.cdUp())
            break;
    }
    return QCoreApplication::applicationDirPath();
}

// <build>/shots/<area>, made if missing; one that could not be made does not
// exist, for the caller to check.
inline QDir shotsDir(const QString &area)
{
    const QDir build(buildDir());
    const QString sub = QStringLiteral("shots/") + area;
    build.mkpath(sub);
    return QDir(build.filePath(sub));
}

// Where one picture of a language and appearance goes: <dir>/<name>-<lang>-<dark|light>.png.
inline QString shotFile(const QDir &dir, const QString &name, const QString &lang, bool dark)
{
    return dir.filePath(
        QStringLiteral("%1-%2-%3.png").arg(name, lang, dark ? QStringLiteral("dark") : QStringLiteral("light")));
}

// How many colours a picture shows, sampling every third pixel either way: a
// picture with something drawn in it shows more than a handful.
inline int sampledColours(const QImage &img)
{
    QSet<QRgb> colours;
    for (int y = 0; y < img.height(); y += 3) {
        for (int x = 0; x < img.width(); x += 3)
            colours.insert(img.pixel(x, y));
    }
    return int(colours.size());
}

// Whether something a shown window holds is still in motion: a fade, or an
// animation of one of its widgets running towards its end. A spinner's endless
// turn never ends and is left out.
inline bool moving()
{
    if (Kit::Fade::anyRunning())
        return true;
    const QWidgetList tops = QApplication::topLevelWidgets();
    for (const QWidget *top : tops) {
        if (!top->isVisible())
            continue;
        const QList<QAbstractAnimation *> animations = top->findChildren<QAbstractAnimation *>();
        for (const QAbstractAnimation *a : animations)
            if (a->state() == QAbstractAnimation::Running && a->loopCount() >= 0)
                return true;
    }
    return false;
}

// Before a picture: what was set going comes to rest, as the event loop would have
// it by the time a person looks. Runs the work already queued (layouts, deferred
// calls, resumed tasks, widgets let go) until no animation of a shown window runs;
// false when one still does at the time-out.
inline bool atRest(int timeoutMs = Hang::MS)
{
    return QTest::qWaitFor(
        [] {
            Async::drain();
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return !moving();
        },
        timeoutMs);
}

// The pointer enters or leaves a widget.
inline void hover(QWidget *w, bool in)
{
    if (in) {
        const QPointF at(w->width() / 2.0, w->height() / 2.0);
        QEnterEvent enter(at, w->mapTo(w->window(), at), w->mapToGlobal(at));
        QCoreApplication::sendEvent(w, &enter);
    } else {
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(w, &leave);
    }
}

// Types text of any script, one key press per character (QTest::keyClicks takes
// ASCII only).
inline void typeText(QWidget *w, const QString &text)
{
    for (const QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(c));
        QCoreApplication::sendEvent(w, &release);
    }
}

// Whether a control is drawn as a button on what it stands on: most of its pixels
// are its own fill, not the ground around it (a title alone on the card, read as
// plain text, leaves the ground showing through).
inline bool drawnAsButton(QWidget *control)
{
    QWidget *ground = control->parentWidget();
    // Grabbed through what it stands on, so that its own transparent parts show that.
    const QImage button = ground->grab(control->geometry()).toImage();
    const QRect around = control->geometry().adjusted(-6, -6, 6, 6);
    const QRgb groundColour = ground->grab(around).toImage().pixel(2, 2);
    qsizetype same = 0;
    for (int y = 0; y < button.height(); ++y)
        for (int x = 0; x < button.width(); ++x)
            same += button.pixel(x, y) == groundColour ? 1 : 0;
    return same * 2 < qsizetype(button.width()) * button.height();
}

} // namespace ViewkitTest
