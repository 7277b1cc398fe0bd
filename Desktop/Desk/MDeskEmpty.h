#pragma once

#include <QString>
#include <QWidget>

// The empty-state line shown in place of a desk table: the translated text
// (13 px, muted) centred both ways in all the room offered, on the desk colour.
class MDeskEmpty : public QWidget
{
    Q_OBJECT

public:
    explicit MDeskEmpty(const QString &text, QWidget *parent = nullptr);

    QString text() const { return source; }
    void setText(const QString &text);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString source;
};
