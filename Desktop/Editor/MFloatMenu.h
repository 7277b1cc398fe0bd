#pragma once

#include "Desktop/Style/Color.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QToolButton>

#include <functional>

QT_BEGIN_NAMESPACE
class QMenu;
QT_END_NAMESPACE

// The drop-down choice of the data-entry forms, in the floating-label frame
// (FloatFrame, never a focus outline): the translated current text and a chevron;
// the whole frame opens a menu of the options in their order, titles translated.
// Choosing one calls pick with its key, the current option too; the menu never
// changes its text itself, the caller passes the new one.
//
//     auto *terms = new MFloatMenu(QStringLiteral("תנאי תשלום"), W::c().card, card);
//     terms->setOptions({{"0", "מיידי"}, {"30", "שוטף + 30"}});
//     terms->setText(QStringLiteral("מיידי"));
//     terms->setPick([=](const QString &key) { ... });
class MFloatMenu : public QToolButton
{
    Q_OBJECT

public:
    using Option = QPair<QString, QString>; // key, Hebrew title

    MFloatMenu(QString label, Color bg, QWidget *parent = nullptr);

    QString label() const { return caption; }
    void setLabel(const QString &label);
    QString currentText() const { return current; }
    void setText(const QString &text);
    QList<Option> options() const { return list; }
    void setOptions(QList<Option> options);
    void setBg(const Color &bg);
    void setPick(std::function<void(const QString &)> pick);

    // The menu as it opens: rebuilt from the options, in the language in force.
    QMenu *optionsMenu() const { return popup; }

    QSize sizeHint() const override;
    // The width that shows every option's title whole, in the language in force.
    int fittingWidth() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    void rebuild();

    QString caption;
    QString current;
    QList<Option> list;
    Color surface;
    std::function<void(const QString &)> onPick;
    QMenu *popup;
};
