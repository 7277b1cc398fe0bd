#pragma once

#include <QWidget>

QT_BEGIN_NAMESPACE
class QVBoxLayout;
QT_END_NAMESPACE

// A box of key-value lines in a side panel: its lines 8 apart, 12 in from every
// side, on the desk colour in a rounded rectangle (radius 9), so that it stands
// out from the panel.
class MDeskKVBox : public QWidget
{
    Q_OBJECT

public:
    explicit MDeskKVBox(QWidget *parent = nullptr);
    void addWidget(QWidget *line);
    QVBoxLayout *lines() const { return box; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QVBoxLayout *box;
};
