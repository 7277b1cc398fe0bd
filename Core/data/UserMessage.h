#pragma once

#include <QString>

#include <exception>
#include <optional>

// The one way a failure becomes what the user sees; every screen and the
// application model go through it, so no exception's inner text ever reaches one.
//
//   ApiException            its message, as the server worded it (the transport's
//                           own, with no answer behind it, in the user's language)
//   CancelledError          nothing: the user went away
//   StepDeclined            nothing: the user said no; with Declined::said, why the
//                           write did not happen (the step-up prompt declined), for
//                           the line beside a write whose sheet stays open (the
//                           expense sheet's error line)
//   anything else           `fallback` (GENERIC_FAILURE unless the screen has its
//                           own words), in the user's language; the detail goes to
//                           the log
//
// An ApiException without a message (or only blanks) takes `fallback` too.
//
//   } catch (...) {
//       if (const auto text = userMessage(std::current_exception()))
//           model->toast(*text);
//   }

class ApiException;

inline const QString GENERIC_FAILURE = QStringLiteral("הפעולה נכשלה. נסו שוב.");

// Whether a declined step-up prompt is told (see above).
enum class Declined { silent, said };

std::optional<QString> userMessage(std::exception_ptr failure, const QString &fallback = GENERIC_FAILURE,
                                   Declined declined = Declined::silent);
// The same for a failure already caught as an ApiException: always a text.
QString userMessage(const ApiException &e, const QString &fallback = GENERIC_FAILURE);

// What became of a call, told apart in this one place for a model that does more
// than show the text: keeps a sheet open on a refusal, keeps a copy for another
// try after a declined prompt, stops a loop. `text` is what userMessage() gives
// for the same failure.
//
//   } catch (...) {
//       const Failure failure = failureOf(std::current_exception(), GENERIC_FAILURE, Declined::said);
//       if (failure.kind == Failure::Kind::cancelled)
//           throw;
//       if (failure.text)
//           setError(*failure.text);
//   }
struct Failure
{
    enum class Kind {
        none,      // no failure: the work was done
        cancelled, // CancelledError: the user went away
        declined,  // StepDeclined: the step-up prompt was declined, the write not made
        api,       // ApiException: the server's refusal, or the transport's failure
        other,     // anything else (logged)
    };
    Kind kind = Kind::none;
    std::optional<QString> text;
    QString code;                // the ApiException's code; empty for the other kinds
    bool outcomeUnknown = false; // an ApiException of a write that may have been made
};

Failure failureOf(std::exception_ptr failure, const QString &fallback = GENERIC_FAILURE,
                  Declined declined = Declined::silent);

// Whether the failure is a write that went out and got no answer, which may have
// been made ("outcome_unknown"; Core/data/Http.h): the screens read again, and a
// screen whose sheet that read replaces says it where it outlasts the sheet.
bool outcomeUnknown(std::exception_ptr failure);
// Whether asking again may get past the failure: ApiException::transient() (the
// line's failure, or a gateway's answer in the server's place).
bool transientFailure(std::exception_ptr failure);
// Whether the server itself answered no: a refusal, not a line that failed or a
// server that gave no answer of its own. A write refused so made nothing under its
// key.
bool refusedByServer(std::exception_ptr failure);
