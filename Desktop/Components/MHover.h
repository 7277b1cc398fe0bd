#pragma once

#include <QWidget>

#include <functional>

namespace Kit {
class Fade;
}

// Tracks whether the pointer is over its content and tells the content: the
// content is laid out to fill the tracker and is handed the hover flag through
// hoverChanged() and the `content` callback (called once at once with false, then
// on every change). With animate > 0 the flag's value() eases to its new value over
// that many seconds; with 0 it changes at once. It does not change the cursor.
class MHover : public QWidget
{
    Q_OBJECT

public:
    explicit MHover(qreal animate = 0, QWidget *parent = nullptr);
    ~MHover() override;

    void setContent(QWidget *content);
    QWidget *content() const { return body; }
    // Called with the current flag now and after every change.
    void onHover(std::function<void(bool)> content);

    bool on() const { return flag; }
    // 0…1, following on() over `animate` seconds.
    qreal value() const;

Q_SIGNALS:
    void hoverChanged(bool on);

protected:
    bool event(QEvent *event) override;

private:
    void setOn(bool on);

    qreal seconds;
    bool flag = false;
    QWidget *body = nullptr;
    std::function<void(bool)> watcher;
    Kit::Fade *fade;
};
