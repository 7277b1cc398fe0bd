#pragma once

// What the settings tests share: a signed-in application model over the demo
// server, a window holding the settings page, and small finders and waits.

#include "Core/Task.h"
#include "Core/data/I18n.h"
#include "Core/ui/AppModel.h"
#include "Desktop/Style/RubikFont.h"
#include "Desktop/Settings/MAppSettings.h"
#include "Desktop/Screens/MRouter.h"
#include "Desktop/Style/Theme.h"
#include "core/ui/AppModelTestSupport.h"
#include "desktop/ViewkitTest.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>

namespace SettingsTest {

using ModelTest::until;
using ModelTest::settle;

// The shared set-up, with the bundled font as the application's own.
inline void setUp()
{
    ViewkitTest::setUp();
    QApplication::setFont(RubikFont::ctFont(13, 400));
}

using ViewkitTest::useLang;

// A signed-in model over the demo server.
struct Session
{
    ModelTest::Fixture f;
    AppModel *m = nullptr;

    bool start()
    {
        if (!f.startDemo())
            return false;
        m = &f.make();
        try {
            Async::waitFor(m->demoLogin());
        } catch (...) {
            return false;
        }
        return until([&] { return m->phase() == Phase::ready && m->me().has_value(); });
    }
};

// A window with the settings page in it, shown.
struct PageWindow
{
    MRouter router;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    MAppSettings *page = nullptr;

    explicit PageWindow(AppModel &m)
    {
        MAppSettings::setMenuBarHook([] {});
        window->resize(1100, 1400);
        auto *box = new QVBoxLayout(window.get());
        box->setContentsMargins(0, 0, 0, 0);
        page = new MAppSettings(m, router, window.get());
        box->addWidget(page);
        window->show();
    }
    ~PageWindow() { window.reset(); }

    bool loaded()
    {
        return until([&] { return page->devices().has_value() && !page->loading(); });
    }
};

// A window holding one page of the given type, made with the model and a
// router, shown at the given size.
template<class Page>
struct PageHost
{
    MRouter router;
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    Page *page = nullptr;

    PageHost(AppModel &m, QSize size)
    {
        window->resize(size);
        auto *box = new QVBoxLayout(window.get());
        box->setContentsMargins(0, 0, 0, 0);
        page = new Page(m, router, window.get());
        box->addWidget(page);
        window->show();
    }
};

// Types as a person would: the field's text and its edit signal.
inline void typeLine(QLineEdit *e, const QString &text)
{
    e->setText(text);
    Q_EMIT e->textEdited(text);
}

// A left click in the middle of the widget.
inline void clickCentre(QWidget *w)
{
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
}

// Puts back the Hebrew light look the next test case starts from.
inline void restoreLook()
{
    useLang(QStringLiteral("he"));
    Theme::shared().setChoice(QStringLiteral("light"));
}

template<class T>
T *find(QWidget *root)
{
    return root->findChild<T *>();
}

// The widget rendered at ratio 1 into an image.
inline QImage grab(QWidget *w)
{
    QImage image(w->size(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(1);
    image.fill(Qt::transparent);
    QPainter p(&image);
    w->render(&p);
    return image;
}

// Whether any pixel differs from the first one.
inline bool drawn(const QImage &image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 3)
        for (int x = 0; x < image.width(); x += 3)
            if (image.pixel(x, y) != first)
                return true;
    return false;
}

} // namespace SettingsTest
