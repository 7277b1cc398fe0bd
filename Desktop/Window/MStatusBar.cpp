/*
 * Paints the status strip straight from the router and the app model, keeping no copy of the text.
 * A change of status or of active tab only asks for a repaint, and paintEvent then reads the
 * current values. The "dev" mark is laid out first, because the status text gets the width it
 * leaves.
 */
#include "Desktop/Window/MStatusBar.h"

#include "Core/ui/AppModel.h"
#include "Desktop/Components/Kit.h"
#include "Desktop/Icons/MLogo.h"
#include "Desktop/Style/Palette.h"
#include "Desktop/Screens/MRouter.h"

#include <QCoreApplication>
#include <QPainter>

namespace {
struct StatusBarStyle
{
    qreal pad = 12; // at each end
    qreal devGap = 14; // after the "dev" mark
    qreal line = 1; // along the top
    Type::Face dev = Type::deskMini.at(Type::SEMIBOLD);
    Type::Face text = Type::deskSmall;
    Color fill = W::c().deskBar;
    Color lineColor = W::c().deskLine;
    Color ink = W::c().muted;
};
const StatusBarStyle STATUSBAR;

// Empty means that noDev() reads the real launch arguments; an empty list that is set still
// replaces them.
std::optional<QStringList> &testArguments()
{
    static std::optional<QStringList> args;
    return args;
}
} // namespace

MStatusBar::MStatusBar(AppModel &model, MRouter &r, QWidget *parent) : QWidget(parent), app(model), router(r)
{
    setFixedHeight(HEIGHT);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(&router, &MRouter::statusChanged, this, qOverload<>(&QWidget::update));
    connect(&router, &MRouter::activeChanged, this, qOverload<>(&QWidget::update));
}

QString MStatusBar::statusText() const
{
    // A tab without an entry gives an empty string, which paintEvent takes as nothing to draw.
    return router.status().value(router.active());
}

bool MStatusBar::noDev()
{
    const QStringList args = testArguments() ? *testArguments() : QCoreApplication::arguments();
    return args.contains(QStringLiteral("-nodev"));
}

void MStatusBar::setArgumentsForTests(std::optional<QStringList> arguments)
{
    testArguments() = std::move(arguments);
}

bool MStatusBar::devShown() const
{
    return isDevServer(app.serverUrl()) && !noDev();
}

void MStatusBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    Kit::HighQuality hq(p);
    const StatusBarStyle &st = STATUSBAR;
    p.fillRect(rect(), st.fill.now());
    p.fillRect(QRectF(0, 0, width(), st.line), st.lineColor.now());
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRectF line(st.pad, 0, width() - 2 * st.pad, height());
    qreal devWidth = 0;
    if (devShown()) {
        const QFont font = Kit::font(st.dev);
        devWidth = Kit::textWidth(QStringLiteral("dev"), font);
        p.setFont(font);
        p.setPen(st.ink.now());
        // Mirrored within the padded line, then moved by the pad. In a bar 400 wide the line is
        // 376; a mark 20 wide lands at 368 to 388, or at 12 to 32 from right to left.
        const QRectF box = Kit::mirrored(QRectF(line.width() - devWidth, 0, devWidth, height()), line.width(), rtl)
                               .translated(st.pad, 0);
        p.drawText(box, Qt::AlignCenter, QStringLiteral("dev"));
        devWidth += st.devGap;
    }
    const QString text = statusText();
    if (text.isEmpty())
        return;
    const QFont font = Kit::font(st.text);
    p.setPen(st.ink.now());
    const qreal room = line.width() - devWidth;
    const QString shown = Kit::elide(text, font, room);
    // The cap keeps the box clear of the mark even if equal-width digits measure wider than the
    // room.
    const qreal wide = std::min(room, Kit::tabularWidth(shown, font));
    const QRectF box = Kit::mirrored(QRectF(0, 0, wide, height()), line.width(), rtl).translated(st.pad, 0);
    Kit::drawTabular(p, box.x(), box, shown, font);
}
