#pragma once

#include "Core/Assign.h"
#include "Core/LocalDate.h"

#include <QObject>
#include <QString>

#include <optional>

class EditorModel;

// The editor's credit note: its reason (one of the listed ones or the user's own
// words) and the document it credits when that is typed by hand (its number and
// date) rather than the one it was made from.
//
//   connect(&m->creditPart(), &EditorCreditPart::creditReasonChanged, view, [view] { … });
//
// The editor's model owns it and sends its values with the draft; a screen sets
// the reason and the typed reference here. A setter stores a value and signals
// only a real change. Main thread only.
class EditorCreditPart : public QObject
{
    Q_OBJECT

public:
    explicit EditorCreditPart(EditorModel &editor) : editor_(editor) {}

    const QString &creditReason() const { return creditReason_; }
    void setCreditReason(QString value)
    {
        assignChanged(*this, creditReason_, std::move(value), &EditorCreditPart::creditReasonChanged);
    }
    // The reason is the user's own words rather than one of the listed ones.
    bool creditOther() const { return creditOther_; }
    void setCreditOther(bool value) { assignChanged(*this, creditOther_, value, &EditorCreditPart::creditOtherChanged); }
    const QString &creditRefNumber() const { return creditRefNumber_; }
    void setCreditRefNumber(QString value)
    {
        assignChanged(*this, creditRefNumber_, std::move(value), &EditorCreditPart::creditRefNumberChanged);
    }
    const std::optional<LocalDate> &creditRefDate() const { return creditRefDate_; }
    void setCreditRefDate(std::optional<LocalDate> value)
    {
        assignChanged(*this, creditRefDate_, std::move(value), &EditorCreditPart::creditRefDateChanged);
    }
    // The credited document is given by the number and date above; the model sets
    // it from the draft.
    bool creditManual() const { return creditManual_; }

    // A reason picked from the list, or none for "other": the user's own words,
    // which empties a listed reason and keeps words of their own. Saved 700 ms later.
    void pickCreditReason(std::optional<QString> reason);

Q_SIGNALS:
    void creditReasonChanged();
    void creditOtherChanged();
    void creditRefNumberChanged();
    void creditRefDateChanged();
    void creditManualChanged();

private:
    friend class EditorModel;
    void setCreditManual(bool value) { assignChanged(*this, creditManual_, value, &EditorCreditPart::creditManualChanged); }

    EditorModel &editor_;
    QString creditReason_;
    bool creditOther_ = false;
    QString creditRefNumber_;
    std::optional<LocalDate> creditRefDate_;
    bool creditManual_ = false;
};
