#pragma once

#include "Core/data/records/Line.h"
#include "Core/data/records/Rental.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>
#include <optional>

QT_BEGIN_NAMESPACE
class QMenu;
QT_END_NAMESPACE

class AppModel;
class EditorModel;
class MHandButton;
class MText;

// The rent month of a tenant's document in the editor: when the document's client
// has an active lease, "על חודש:" and a menu of the lease's rent months (and its
// opening debt while it is open); a choice writes the rent line and the title
// through the editor model. While the document names no rent month yet, the field
// fills it once by itself with the month it would choose. For a client without an
// active lease it is hidden and takes no room.
//
// The lease is found in the rentals list the application knows (asked for when
// none is loaded) and fetched afresh; a failed fetch only hides the field.
//
//     auto *rent = new MRentMonthField(editorModel, app, header);
//     rent->setClientId(clientId);
class MRentMonthField : public QWidget
{
    Q_OBJECT

public:
    MRentMonthField(std::shared_ptr<EditorModel> m, AppModel &app, QWidget *parent = nullptr);
    ~MRentMonthField() override;

    void setClientId(const QString &clientId);
    const QString &clientId() const { return client; }

    // The lease as last fetched; what the menu offers ("debt" first when offered,
    // then the months), the choice it shows, and the label of a value.
    const std::optional<Rental> &lease() const { return one; }
    QStringList choices() const;
    QString chosen() const;
    QString labelOf(const QString &value) const;
    QMenu *menu() const { return popup; }
    // Makes the choice of a value ("YYYY-MM" or "debt"), as the menu does with pick true.
    void pick(const QString &value, bool byUser);

    // ---- The rules, as plain functions ----
    // The tenant's active lease in a rentals list.
    static std::optional<Rental> leaseIn(const QList<Rental> &rentals, const QString &clientId);
    // The month proposed for a lease: the last month not fully paid, else the one
    // owed next (after the payment the latest month is part of), else the month of
    // countFrom; none without any.
    static std::optional<QString> firstMonth(const Rental &lease);
    // The months offered from the first, payEvery apart, without those marked by hand.
    static QStringList offeredMonths(const Rental &lease, const QString &first);
    // The rent month ("YYYY-MM" or "debt") the title or a line already names.
    static std::optional<QString> hadMonth(const QString &title, const QList<Line> &lines);
    static bool isDebtTitle(const QString &text);
    static bool titleHas(const QString &title);
    // The first month whose kind is "debt", and its open amount (never below 0).
    static std::optional<RentalMonth> debtMonth(const Rental &lease);
    static Decimal debtOpen(const Rental &lease);
    // The document title a choice writes (Hebrew month names, untranslated).
    static QString titleOf(const Rental &lease, const QString &value);

private:
    std::optional<Rental> knownLease() const;
    void reload();
    void autoFill();
    void refresh();

    std::shared_ptr<EditorModel> model;
    AppModel &app;
    QString client;
    QString loadKey;
    QString filledFor; // the lease the automatic fill ran for
    std::optional<Rental> one;
    quint64 asked = 0; // the number of the latest reload

    MText *caption = nullptr;
    MHandButton *face = nullptr;
    QMenu *popup = nullptr;
};
