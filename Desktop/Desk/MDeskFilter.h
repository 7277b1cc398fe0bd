#pragma once

#include <QMenu>
#include <QPointer>
#include <QString>
#include <QAbstractButton>

#include <functional>

// The filter menu button of a desk bar: the translated caption (12 px; weight 600
// in the accent colour on a light blue fill while the filter is set, 400 in ink on
// the control fill otherwise) and a small chevron, 24 high, radius 6. A click opens
// a pull-down menu that the page fills (items), built afresh on each opening; the
// page's items make the choice and the page then sets a new caption and state.
class MDeskFilter : public QAbstractButton
{
    Q_OBJECT

public:
    MDeskFilter(const QString &text, bool on, std::function<void(QMenu *)> items, QWidget *parent = nullptr);

    void setText(const QString &text, bool on);
    bool on() const { return isOn; }
    QString caption() const { return source; }
    QColor fillColor() const;
    QColor inkColor() const;
    qreal weight() const;

    // Opens the menu under the button (what a click does) and returns it.
    QMenu *openMenu();
    QMenu *menu() const { return open; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString source;
    bool isOn;
    std::function<void(QMenu *)> items;
    QPointer<QMenu> open;
};
