#pragma once

#include "Core/data/api/DocRecords.h"
#include "Core/data/records/Doc.h"

#include <QList>
#include <QString>

#include <optional>

class AppModel;

// The small rules the guide model, the guide screens and the home screen share.
// Pure, apart from the reads of the application model and the stored guide state.

// How the home screen offers the guide: the full card, or the compact row once
// the user put it off. No mode: no guide entry.
enum class GuideMode { card, row };

// The home entry: absent while the documents are not loaded, without a business,
// without a user holding "documents.draft", "documents.issue" and "clients.edit",
// or when any document is not the guide's own draft.
std::optional<GuideMode> guideMode(const AppModel &app, const std::optional<QList<Doc>> &docs);

// The number after a last issued one typed as 1 to 999999998 (one to nine ASCII
// digits, trimmed); nothing otherwise.
std::optional<qint64> guideLastNext(const QString &typed);
// One "@" with something before it and a dotted domain after it; no blanks.
bool guideLooksEmail(const QString &text);
// The ASCII digits and "+" signs of the text, in order.
QString guidePhoneDigits(const QString &text);
// 9 to 15 digits, after one leading "+" at most.
bool guideLooksPhone(const QString &text);

// The issued first document as the guide screens record it.
struct GuideDone
{
    Doc doc;
    std::optional<EmailResult> email;
    QString sentTo;
    bool later = false;
    QString phone;

    friend bool operator==(const GuideDone &, const GuideDone &) = default;
};

// The state of the e-mail code check.
enum class GuideCodeState { idle, checking, good, bad };
