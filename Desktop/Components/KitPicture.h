#pragma once

// Small drawings a list repeats row after row (a pill, a name's circle), kept as
// pictures by their look and drawn whole after: drawing a picture costs far less
// than filling its shapes and laying out its text again. Images, not pixmaps: the
// kept ones outlive the application object. Main thread only, as all painting.

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSizeF>

#include <cmath>
#include <utility>

namespace Kit {

// A transparent picture of a logical size at a pixel ratio, drawn by `paint` on a
// painter of its own; the painter ends after `paint` returns, so what `paint`
// sets up on it (render hints put back) is undone while it still paints.
template<class Paint>
QImage picture(QSizeF logical, qreal dpr, Paint &&paint)
{
    QImage made(QSize(int(std::ceil(logical.width() * dpr)), int(std::ceil(logical.height() * dpr))),
                QImage::Format_ARGB32_Premultiplied);
    made.setDevicePixelRatio(dpr);
    made.fill(Qt::transparent);
    QPainter into(&made);
    std::forward<Paint>(paint)(into);
    return made;
}

// Pictures by their look (a value with qHash and ==), made on first use; the few
// looks a screen has make a handful, let go all at once should they pile up past
// `most`.
template<class Look, class Picture = QImage>
class KeptPictures
{
public:
    explicit KeptPictures(qsizetype most) : most(most) {}

    template<class Make>
    const Picture &of(const Look &look, Make &&make)
    {
        auto found = kept.constFind(look);
        if (found == kept.cend()) {
            if (kept.size() >= most)
                kept.clear();
            found = kept.insert(look, std::forward<Make>(make)());
        }
        return *found;
    }

private:
    QHash<Look, Picture> kept;
    qsizetype most;
};

} // namespace Kit
