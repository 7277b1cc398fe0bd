#pragma once

#include "Core/LocalDate.h"
#include "Core/data/records/Rental.h"
#include "Core/TaskScope.h"
#include "Core/ui/rentals/LeasePane.h"
#include "Desktop/Components/MSheet.h"

#include <QString>
#include <QWidget>

#include <functional>
#include <optional>

class AppModel;
class LeasePaneModel;
class MBtn;
class MDateField;
class MField;
class MText;

// Until when the old rent stays, under a sheet's rent fields; nothing when the
// typed rent does not read or does not change it.
class MRentHint : public QWidget
{
    Q_OBJECT

public:
    explicit MRentHint(const Rental &x, QWidget *parent = nullptr);
    void update(const QString &rent, const std::optional<LocalDate> &from);
    QString text() const;

private:
    Rental x;
    MText *line;
};

// Renewing a lease: the new period (a year from the day after the contract's
// end), the new rent and the day it starts; the rent and its start are sent only
// when the rent changes.
class MRenewSheet : public MSheet
{
    Q_OBJECT

public:
    MRenewSheet(AppModel &app, const Rental &r, std::function<void()> onClose, std::function<void(const Rental &)> onDone,
                QWidget *layer);
    MDateField *fromField() const { return fromBox; }
    MDateField *toField() const { return toBox; }
    MDateField *rentFromField() const { return rentFromBox; }
    MField *rentField() const { return rentBox; }
    MBtn *saveButton() const { return saveBtn; }
    MText *errorText() const { return errorLine; }
    void save();

private:
    void sync();

    Rental r;
    ModelPtr<LeaseSheetModel> m;
    std::optional<LocalDate> from;
    std::optional<LocalDate> to;
    std::optional<LocalDate> rentFrom;
    bool touched = false;
    MDateField *fromBox;
    MDateField *toBox;
    MDateField *rentFromBox;
    MField *rentBox;
    MRentHint *hint;
    MText *errorLine;
    MBtn *saveBtn;
};

// Changing the rent from a day on (the first of next month to begin with).
class MRentStepSheet : public MSheet
{
    Q_OBJECT

public:
    MRentStepSheet(AppModel &app, const Rental &r, std::function<void()> onClose,
                   std::function<void(const Rental &)> onDone, QWidget *layer);
    MDateField *fromField() const { return fromBox; }
    MField *rentField() const { return rentBox; }
    MBtn *saveButton() const { return saveBtn; }
    MText *errorText() const { return errorLine; }
    void save();

private:
    void sync();

    Rental r;
    ModelPtr<LeaseSheetModel> m;
    std::optional<LocalDate> from;
    MDateField *fromBox;
    MField *rentBox;
    MRentHint *hint;
    MText *errorLine;
    MBtn *saveBtn;
};

// Stating by hand that a month is paid or not, or taking the statement back.
class MMarkSheet : public MSheet
{
    Q_OBJECT

public:
    MMarkSheet(AppModel &app, const Rental &x, const QString &p, std::function<void()> onClose,
               std::function<void(const Rental &)> onDone, QWidget *layer);
    MBtn *button(const QString &state) const; // "paid", "open", "" (remove the mark)
    MText *infoText() const { return info; }

private:
    ModelPtr<LeaseSheetModel> m;
    MText *info;
    MBtn *paid;
    MBtn *open;
    MBtn *unmark = nullptr;
};

// The confirmation before a lease ends; the end button is busy while the pane's
// end request runs.
class MEndLeaseSheet : public MSheet
{
    Q_OBJECT

public:
    MEndLeaseSheet(LeasePaneModel &pane, std::function<void()> onClose, QWidget *layer);
    MBtn *endButton() const { return endBtn; }
    void sync();

private:
    LeasePaneModel &pane;
    MBtn *endBtn;
};
