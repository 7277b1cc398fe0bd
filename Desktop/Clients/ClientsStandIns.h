#pragma once

#include "Core/data/records/Client.h"
#include "Desktop/Clients/MClientBadge.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

QT_BEGIN_NAMESPACE
class QPainter;
QT_END_NAMESPACE

class MInfoButton;
class MSheet;
class MSwitch;
class MText;

// The least of the client card's views that the clients list and the client page
// need until the card's own views land: the two switch rows,
// and a named stand-in for each sheet or tab still to come.

// The active switch row: "פעיל" or "לא פעיל", the switch (disabled while busy),
// an information button, and the error text beside it when set.
class MClientActive : public QWidget
{
    Q_OBJECT

public:
    MClientActive(bool on, bool busy, const std::optional<QString> &error, std::function<void(bool)> set,
                  QWidget *parent = nullptr);
    MSwitch *toggle() const { return sw; }
    MText *errorText() const { return err; }

private:
    MSwitch *sw;
    MText *err = nullptr;
};

// The tenant switch row: "שוכר" and the switch, disabled while locked or busy;
// while locked it says "מסיימים בלשונית שכירות".
class MClientTenant : public QWidget
{
    Q_OBJECT

public:
    MClientTenant(bool on, bool locked, bool busy, std::function<void(bool)> set, QWidget *parent = nullptr);
    MSwitch *toggle() const { return sw; }

private:
    MSwitch *sw;
};

// A line naming a view still to come, in the muted colour.
QWidget *missingView(const QString &name);
// A view still to come under its own title: the title (none when empty) and the
// line "בקרוב".
QWidget *comingView(const QString &title);
// A sheet over `layer` naming a sheet still to come; onClose when dismissed.
MSheet *missingSheet(const QString &title, const QString &name, std::function<void()> onClose, QWidget *layer);
