#pragma once

#include <QString>
#include <QWidget>

class QVBoxLayout;

// A plain stand-in page: a centred text in the secondary colour, with room for
// a few controls under it. Shown where a screen of the window is not part of the
// program yet.
class MAppPlaceholder : public QWidget
{
    Q_OBJECT

public:
    explicit MAppPlaceholder(const QString &text, QWidget *parent = nullptr);

    QString text() const { return label; }
    void addWidget(QWidget *widget);

private:
    QString label;
    QVBoxLayout *box;
};
