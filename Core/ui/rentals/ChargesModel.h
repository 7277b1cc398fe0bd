#pragma once

#include "Core/ui/rentals/ChargesLogic.h"
#include "Core/ui/rentals/ChecksModel.h"

#include <QByteArray>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

// The add-charge sheet's state and server work: the form, the bill attached and
// its reading's note, and the one add request (refused while one runs).
class ChargeAddModel : public CheckWriteModel
{
    Q_OBJECT

public:
    ChargeAddModel(AppModel &app, const Rental &x, const LocalDate &today);

    const ChargeForm &form() const { return form_; }
    void setForm(ChargeForm value);
    // The billing month of "next".
    const QString &month() const { return nm; }
    const std::optional<std::pair<QByteArray, QString>> &file() const { return file_; }
    const std::optional<QString> &note() const { return note_; }

    // Attaches the bill and reads it; the answer fills the fields it names.
    void read(const QByteArray &bytes, const QString &name);
    // Drops the bill and its note; what a reading filled in stays.
    void removeFile();
    // After an add whose answer was lost, reads the lease first: a charge beyond
    // those the lease had when the sheet opened, and of the lost add's values, ends
    // the sheet as added (its draft document opened as the add's answer opens it).
    void save(std::function<void(const Rental &, const QString &documentId)> done);

Q_SIGNALS:
    void formChanged();
    void fileChanged();
    void noteChanged();

private:
    void setNote(std::optional<QString> value);

    QString rentalId;
    QString nm;
    ChargeForm form_;
    std::optional<std::pair<QByteArray, QString>> file_;
    std::optional<QString> note_;
    // The lease's charges when the sheet opened, and the values of an add whose
    // answer was lost with no read since telling it was not made.
    QSet<QString> known_;
    std::optional<ChargeForm> lost_;
};
