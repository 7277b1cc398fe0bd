#pragma once

// What the sign-in screen tests share: the view kit's set-up (bundled font,
// language, appearance), a demo server with an application model over real
// sockets, a window that holds the screen under test, and typing and clicking
// through the real widgets.

#include "core/ui/AppModelTestSupport.h"
#include "desktop/ViewkitTest.h"

#include "Desktop/Components/MField.h"
#include "Desktop/Style/Palette.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <stdexcept>

namespace SignInTest {

// The window a screen is shown in: the page background, the language's direction.
class Window : public QWidget
{
public:
    Window()
    {
        auto *box = new QVBoxLayout(this);
        box->setContentsMargins(0, 0, 0, 0);
        setLayoutDirection(Theme::direction());
        resize(720, 760);
    }
    void hold(QWidget *screen) { layout()->addWidget(screen); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(W::c().bg));
    }
};

inline void setUp(const QString &lang = QStringLiteral("he"))
{
    ViewkitTest::setUp();
    ViewkitTest::useLang(lang);
    ViewkitTest::useDark(false);
}

// A store over the demo server, its session resolved to signed out.
inline bool startSignedOut(ModelTest::Fixture &f)
{
    if (!f.startDemo())
        return false;
    AppModel &app = f.make();
    return ModelTest::until([&] { return app.phase() == Phase::signedOut; });
}

// Replaces what a field holds by typing (select all, then the keys).
inline void retype(MField *field, const QString &text)
{
    QLineEdit *edit = field->edit();
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    ViewkitTest::typeText(edit, text);
}

inline void pressReturn(QWidget *w)
{
    QTest::keyClick(w, Qt::Key_Return);
}

// Clicks as a user does: once the button is shown and takes clicks. A button still
// on its way in (a step's change on a slow machine) would let the click pass unseen,
// and the test would then fail far from where it went wrong.
inline void click(QAbstractButton *button)
{
    if (!ModelTest::until([button] { return button->isVisible() && button->isEnabled(); }))
        throw std::runtime_error("the button never came up to be clicked: " + button->text().toStdString());
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

// Clicks at once, in whatever state the button is: for a click that must do nothing.
inline void clickNow(QAbstractButton *button)
{
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

// Follows a browser sign-in page one step, as the browser would: the address it
// sends the browser on to (the program's link), read over a real socket.
inline QUrl followPage(const QUrl &page)
{
    QNetworkAccessManager nam;
    QNetworkRequest request(page);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply *reply = nam.get(request);
    if (!ModelTest::until([reply] { return reply->isFinished(); }))
        throw std::runtime_error("no answer from the sign-in page"); // a hang, never an empty link
    const QUrl link(QString::fromUtf8(reply->rawHeader("Location")));
    reply->deleteLater();
    return link;
}

} // namespace SignInTest
