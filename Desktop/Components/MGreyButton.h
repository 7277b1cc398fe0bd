#pragma once

#include "Shared/IconDef.h"

#include <QAbstractButton>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class MSpinner;
QT_BEGIN_NAMESPACE
class QPainter;
QT_END_NAMESPACE

// The grey capsule button of the report and bank sheets: an optional spinner and
// icon beside the translated title, on a raised white (dark: #2F3032) capsule.
// Tab reaches it (Space clicks it) and a reader hears its title. Disabled: drawn
// at 45 %, deaf and passed over by Tab; busy: deaf with a spinner.
class MGreyButton : public QAbstractButton
{
    Q_OBJECT

public:
    MGreyButton(const QString &title, std::function<void()> action, QWidget *parent = nullptr);
    void setIcon(std::optional<IconDef> icon);
    void setBusy(bool busy);
    bool busy() const { return isBusy; }
    void setDisabled(bool disabled);
    bool disabled() const { return isDisabled; }
    void setWide(bool wide);
    void setSmall(bool small);
    QString title() const { return source; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void refresh();
    QFont face() const;
    qreal lead() const;
    QString source;
    std::optional<IconDef> glyph;
    bool isBusy = false;
    bool isDisabled = false;
    bool isWide = false;
    bool isSmall = false;
    bool hover = false;
    MSpinner *spin;
};

// The raised look of the grey button, which other raised controls (a segmented
// choice's track) share: in the light appearance two soft shadows, the far one
// falling into the room the box leaves below it.
namespace RaisedLift {
// The box of a raised control in its rectangle: a pixel in at the sides, and the
// far shadow's drop kept free below.
QRectF box(const QRect &rect);
void paint(QPainter &p, const QRectF &box, qreal radius);
} // namespace RaisedLift
