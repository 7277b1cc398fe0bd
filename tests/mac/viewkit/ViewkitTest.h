#pragma once

#include "Core/UserDefaults.h"
#include "Core/data/I18n.h"
#include "Mac/RubikFont.h"
#include "Mac/Theme.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEnterEvent>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include <memory>

// Shared set-up of the view-kit tests: the bundled font, a store in memory, the
// language and the appearance, and a pointer that enters and leaves.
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

} // namespace ViewkitTest
