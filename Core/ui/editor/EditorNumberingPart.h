#pragma once

#include "Core/Assign.h"
#include "Core/LocalDate.h"
#include "Core/data/records/Members.h"

#include <QObject>
#include <QString>

#include <optional>

// The editor's numbering: the number the document will be issued under, the offer
// to set the first number of its type, the issue date (as picked or as it is being
// typed) and the switches that settle the allocation number and an earlier date.
//
//   m->numberingPart().setDateTyping(QStringLiteral("31/02")); // stops the issue: no such day
//   m->numberingPart().setDateTyping(std::nullopt);            // the date from before it
//
// The editor's model owns it and asks the server for the next number; a screen
// sets the date and the allocation switches here. A setter stores a value and
// signals only a real change. Main thread only.
class EditorNumberingPart : public QObject
{
    Q_OBJECT

public:
    // What stops an issue that has no date.
    static const QString &noDateText();

    using QObject::QObject;

    const std::optional<QString> &nextNumber() const { return nextNumber_; }
    const std::optional<NextNumber> &firstNumber() const { return firstNumber_; }
    const std::optional<LocalDate> &issueDate() const { return issueDate_; }
    // `given`: picked by the user or kept by the scratch copy, rather than the
    // load's today, which the scratch copy does not keep, so that a draft opened
    // another day starts on that day.
    void setIssueDate(std::optional<LocalDate> value, bool given = true);
    bool dateGiven() const { return dateGiven_; }
    // The issue date as it is typed (nullopt when the typing ends): a text that reads
    // as a date is the issue date at once; any other stops the issue with what is
    // wrong with it, and the end of the typing gives back the date from before it.
    void setDateTyping(const std::optional<QString> &typed);
    // What is wrong with the date being typed; none while it reads or nothing is typed.
    const std::optional<QString> &typingError() const { return typingError_; }
    // Turned through the model (EditorModel::setEarlierDate), which also clears a
    // date that only the switch allowed.
    bool earlierDate() const { return earlierDate_; }
    bool allocLater() const { return allocLater_; }
    void setAllocLater(bool value) { assignChanged(*this, allocLater_, value, &EditorNumberingPart::allocLaterChanged); }
    bool noAllocation() const { return noAllocation_; }
    void setNoAllocation(bool value)
    {
        assignChanged(*this, noAllocation_, value, &EditorNumberingPart::noAllocationChanged);
    }

Q_SIGNALS:
    void nextNumberChanged();
    void firstNumberChanged();
    void issueDateChanged();
    void earlierDateChanged();
    void allocLaterChanged();
    void noAllocationChanged();

private:
    // Written by the editor's model: the server's next number and the switch's
    // confirmation.
    friend class EditorModel;
    void setNextNumber(std::optional<QString> value)
    {
        assignChanged(*this, nextNumber_, std::move(value), &EditorNumberingPart::nextNumberChanged);
    }
    void setFirstNumber(std::optional<NextNumber> value)
    {
        assignChanged(*this, firstNumber_, std::move(value), &EditorNumberingPart::firstNumberChanged);
    }
    void setEarlierDate(bool value) { assignChanged(*this, earlierDate_, value, &EditorNumberingPart::earlierDateChanged); }

    std::optional<QString> nextNumber_;
    std::optional<NextNumber> firstNumber_;
    std::optional<LocalDate> issueDate_;
    bool dateGiven_ = false;
    bool typing_ = false;
    std::optional<QString> typingError_;
    std::optional<LocalDate> dateBeforeTyping_;
    bool givenBeforeTyping_ = false;
    bool earlierDate_ = false;
    bool allocLater_ = false;
    bool noAllocation_ = false;
};
