#pragma once

#include "Desktop/Components/MHandButton.h"

#include <QString>

#include <functional>

// A check box with its title, bound to a Boolean of its owner: it draws what
// `read` gives at every paint and a click writes the negation through `write`
// (an owner that keeps its value keeps the box as it was). 10 above the row are
// not clickable; box, gap and title are. A reader hears a check box named by the
// title, checked as drawn, and is told when a click changes it.
//
//     auto *row = new MCheckRow(QStringLiteral("לשלוח את דוח ההכנסות אוטומטית"),
//                               [m] { return m->settings()->autoIncomeReport; },
//                               [m](bool on) { m->edit([on](ReportSettings &s) { s.autoIncomeReport = on; }); });
class MCheckRow : public QWidget
{
    Q_OBJECT

public:
    MCheckRow(const QString &title, std::function<bool()> read, std::function<void(bool)> write,
              QWidget *parent = nullptr);

    QString title() const { return source; }
    bool isOn() const { return read ? read() : false; }
    // The clickable part (tests).
    MHandButton *button() const { return hit; }

private:
    QString source;
    std::function<bool()> read;
    std::function<void(bool)> write;
    MHandButton *hit;
};
