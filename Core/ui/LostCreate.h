#pragma once

#include <QString>

#include <optional>

// What a form that creates a record keeps between its saves once a create's answer
// was lost: that create may have made the record. The same values saved again are
// that create again (its key makes it once); other values send that create again
// first, whose key has the server answer with what it made, and are saved onto
// it; once what it made is known, every later save goes there. So a form corrected
// after a lost answer never makes a second record.
template <class Input>
class LostCreate
{
public:
    // What the form's create made, once known: where its later saves go.
    const std::optional<QString> &made() const { return made_; }

    // The lost create to send again before `now` is saved onto what it made: none
    // when no create was lost, when what it made is known, or when `now` is the
    // same create, sent again as it is.
    std::optional<Input> owedBefore(const Input &now) const
    {
        if (made_ || !lost_ || *lost_ == now)
            return std::nullopt;
        return lost_;
    }

    // A create's answer was lost and what it made is not known yet.
    bool owing() const { return lost_.has_value() && !made_; }

    // A create's answer named the record it made.
    void madeAs(const QString &id)
    {
        made_ = id;
        lost_.reset();
    }

    // The lost create's answer came and named no record to save onto (what it made
    // is one the next create goes on from, such as a draft it completes): nothing
    // is owed any more.
    void answered() { lost_.reset(); }

    // A create of `sent` failed; `unknown` when it may have been made all the same.
    // The first lost create is the one kept: a later save of other values sent it
    // again first, so it is still the one owed.
    void failed(const Input &sent, bool unknown)
    {
        if (unknown && !made_ && !lost_)
            lost_ = sent;
    }

private:
    std::optional<Input> lost_;
    std::optional<QString> made_;
};
