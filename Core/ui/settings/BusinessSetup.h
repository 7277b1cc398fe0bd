#pragma once

#include "Core/Task.h"

#include <QString>

#include <optional>

class AppModel;

// The business details form's set-up of the business, run apart from the form:
// closing the sheet must not cut a set-up the server may already have taken.
namespace BusinessSetup {

struct Details
{
    QString legalName;
    QString entityKey;
    QString taxId;
    QString email;
    QString activity;
    std::optional<bool> acceptTerms; // sent only where the terms are asked
};

// How the set-up came out. A tax number that another business holds is marked
// on the model (AppModel::setTaxIdTaken) and shows nothing more in the form; a
// step the user declined shows nothing either, and the form stays.
struct Outcome
{
    enum class Kind { done, taken, failed, declined, cancelled };
    Kind kind = Kind::cancelled;
    std::optional<QString> failure; // the words of `failed`, through userMessage()
};

Task<Outcome> run(AppModel &app, Details details);

} // namespace BusinessSetup
