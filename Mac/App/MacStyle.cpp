/*
 * Puts off loading two toolbar overflow icons until something measures or draws them. The style
 * answers a request for either with an icon whose engine holds just the base style and which icon
 * is wanted. The engine's sizing and drawing calls go through one accessor, which fetches the real
 * icon once and keeps it.
 */
#include "Mac/App/MacStyle.h"

#include <QIconEngine>
#include <QPointer>

#include <optional>

namespace {

// A standard icon asked of the style when it is first sized or drawn.
class DeferredIcon : public QIconEngine
{
public:
    DeferredIcon(const QStyle *style, QStyle::StandardPixmap which) : style(style), which(which) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    QIconEngine *clone() const override { return new DeferredIcon(*this); }

private:
    QIcon icon()
    {
        // The optional records that the style was asked, so even an empty answer is not fetched
        // again. If the style is gone by now, the empty icon is kept.
        if (!loaded)
            loaded = style ? style->standardIcon(which) : QIcon();
        return *loaded;
    }

    QPointer<const QStyle> style;
    QStyle::StandardPixmap which;
    std::optional<QIcon> loaded;
};

} // namespace

MacStyle::MacStyle() = default;

QIcon MacStyle::standardIcon(StandardPixmap which, const QStyleOption *option, const QWidget *widget) const
{
    // The engine gets baseStyle() and not this style, which would answer with another deferred
    // icon, and so on without end.
    if (which == SP_ToolBarHorizontalExtensionButton || which == SP_ToolBarVerticalExtensionButton)
        return QIcon(new DeferredIcon(baseStyle(), which));
    return QProxyStyle::standardIcon(which, option, widget);
}
