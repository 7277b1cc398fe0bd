/*
 * Keeps the issue date in step with the text being typed: the first keystroke remembers the date
 * and its given flag, and the end of typing restores both.
 */
#include "Core/ui/editor/EditorNumberingPart.h"

#include "Core/data/DateEntry.h"

const QString &EditorNumberingPart::noDateText()
{
    static const QString text = QStringLiteral("לא נבחר תאריך למסמך. בוחרים אותו ב״פרטי מסמך״");
    return text;
}

void EditorNumberingPart::setIssueDate(std::optional<LocalDate> value, bool given)
{
    // Set before the signal, so a slot that reads dateGiven sees the flag that belongs to the new
    // date. A change of the flag alone signals nothing.
    dateGiven_ = given;
    assignChanged(*this, issueDate_, std::move(value), &EditorNumberingPart::issueDateChanged);
}

void EditorNumberingPart::setDateTyping(const std::optional<QString> &typed)
{
    if (!typed) {
        // Without typing under way there is no remembered date, and restoring would wipe the
        // current one.
        if (!typing_)
            return;
        typing_ = false;
        typingError_.reset();
        const std::optional<LocalDate> before = dateBeforeTyping_;
        dateBeforeTyping_.reset();
        setIssueDate(before, givenBeforeTyping_);
        return;
    }
    if (!typing_) {
        typing_ = true;
        dateBeforeTyping_ = issueDate_;
        givenBeforeTyping_ = dateGiven_;
    }
    const DateEntry read = readTypedDate(*typed);
    if (read.date)
        typingError_.reset();
    else
        typingError_ = read.empty ? noDateText() : read.error;
    // Unreadable text falls back to the remembered date, while typingError_ tells what is wrong.
    setIssueDate(read.date ? read.date : dateBeforeTyping_);
}
