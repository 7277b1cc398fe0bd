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
// A reader hears a pop-up choice named by what the filter chooses (its spoken
// name; the caption until one is given) whose value is the caption (or "all"
// where the caption of a filter not set is its name), told when it changes.
class MDeskFilter : public QAbstractButton
{
    Q_OBJECT

public:
    MDeskFilter(const QString &text, bool on, std::function<void(QMenu *)> items, QWidget *parent = nullptr);

    void setText(const QString &text, bool on);
    // The Hebrew source text of what the filter chooses ("תקופה"), which a
    // reader hears as its name while the caption shows the choice made.
    void setSpokenName(const QString &name);
    // What a reader hears the filter holds: the caption, or "all" while the
    // filter is not set and its caption is its spoken name.
    QString spokenValue() const;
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
    QString spoken; // the spoken name's source text, if one was given
    std::function<void(QMenu *)> items;
    QPointer<QMenu> open;
};
