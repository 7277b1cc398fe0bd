#pragma once

#include "Shared/Icons.h"

#include <QAbstractButton>
#include <QString>

#include <functional>
#include <optional>

class MSpinner;

// A small button of a desk bar, 24 high, 9 in from both ends, radius 6: the icon
// (12) or, while busy, a spinner in its place, and the translated title (12 px;
// weight 600 and white on blue, 500 on the control fill otherwise). It keeps its
// natural size and ignores clicks while busy. Plain style: no hover, no hand.
// A button squeezed below its natural width shortens its title with "…" rather
// than draw it under the spinner or the icon.
class MDeskSmallBtn : public QAbstractButton
{
    Q_OBJECT

public:
    MDeskSmallBtn(const QString &title, std::optional<IconDef> icon, bool blue, bool busy,
                  std::function<void()> action, QWidget *parent = nullptr);

    QString title() const { return source; }
    void setTitle(const QString &title);
    bool blue() const { return isBlue; }
    bool busy() const { return isBusy; }
    void setBusy(bool busy);
    MSpinner *spinner() const { return spin; }
    // The caption's weight and colour, and the fill, as drawn now.
    qreal titleWeight() const;
    QColor inkColor() const;
    QColor fillColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    // How much wider a button without an icon grows while busy: a row that must
    // not run short when one of its buttons spins keeps this much spare.
    static int busyGrowth();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QRectF leadRect() const;

    QString source;
    std::optional<IconDef> glyph;
    bool isBlue;
    bool isBusy = false;
    std::function<void()> run;
    MSpinner *spin;
};
