#pragma once

#include <QList>
#include <QMenu>
#include <QPair>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

class MText;
class MHandButton;

// A labelled pop-up choice: the caption as for MField, then a 42-high box showing
// the translated title of the chosen option and a chevron, with a thin outline
// that never turns blue. A click opens a menu of the options in their order (no
// check marks); choosing one stores its key. A value that matches no key shows an
// empty box.
class MSelect : public QWidget
{
    Q_OBJECT

public:
    using Option = QPair<QString, QString>; // key, Hebrew title

    MSelect(std::optional<QString> label, QList<Option> options, QWidget *parent = nullptr);

    QString value() const { return chosen; }
    void setValue(const QString &key);
    QList<Option> options() const { return list; }
    void setOptions(QList<Option> options);
    // The translated title shown in the box now ("" when no key matches).
    QString currentTitle() const;

    // Opens the menu under the box (also what a click does) and returns it; it
    // lives until it closes.
    QMenu *openMenu();
    QMenu *menu() const { return open; }
    MHandButton *box() const { return button; }
    MText *caption() const { return cap; }

Q_SIGNALS:
    void valueChanged(const QString &key);

private:
    QString chosen;
    QList<Option> list;
    MText *cap = nullptr;
    MHandButton *button;
    QPointer<QMenu> open;
};
