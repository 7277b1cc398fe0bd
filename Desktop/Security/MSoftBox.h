#pragma once

#include <QWidget>

QT_BEGIN_NAMESPACE
class QVBoxLayout;
QT_END_NAMESPACE

// A soft container: in the dark appearance a 0xFF2A2A2A card (radius 14) with 14
// at the sides; in the light one an open section with a rule along its top and no
// side insets. Its lines stack at the leading edge without spacing.
class MSoftBox : public QWidget
{
    Q_OBJECT

public:
    explicit MSoftBox(QWidget *parent = nullptr);

    void addLine(QWidget *line);
    QVBoxLayout *lines() const { return box; }
    // Whether it is drawn as the dark filled card now.
    bool filled() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();

    QVBoxLayout *box;
};
