#pragma once

#include "Desktop/Components/MHandButton.h"
#include "Desktop/Style/Color.h"

#include <QList>
#include <QPair>
#include <QString>

#include <functional>

QT_BEGIN_NAMESPACE
class QMenu;
QT_END_NAMESPACE

// The drop-down choice of the data-entry forms, in the floating-label frame
// (FloatFrame, never a focus outline): the translated current text and a chevron;
// the whole frame (a click, Space or Return) opens a menu of the options in their
// order, titles translated, under the frame: a pop-up that answers through its
// items, never a loop of its own. Choosing one calls pick with its key, the
// current option too; the menu never changes its text itself, the caller passes
// the new one. A reader hears a pop-up choice named by the label (or the name
// given), the current text as its value, and its show-menu action opens the menu.
//
//     auto *terms = new MFloatMenu(QStringLiteral("תנאי תשלום"), W::c().card, card);
//     terms->setOptions({{"0", "מיידי"}, {"30", "שוטף + 30"}});
//     terms->setText(QStringLiteral("מיידי"));
//     terms->setPick([=](const QString &key) { ... });
class MFloatMenu : public MHandButton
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
    // Opens the menu under the frame (what a click does).
    void openMenu();

    Speaks speaks() const override { return Speaks::comboBox; }
    QString spokenName() const override;
    QString spokenValue() const override;
    std::optional<bool> spokenExpanded() const override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }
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
