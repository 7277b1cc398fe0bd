#pragma once

#include "Core/ui/components/ComponentsLogic.h"

#include <QList>
#include <QString>

#include <optional>

struct Business;

// The ready-made texts a business can put in the body of its documents, in five
// groups (transfer details, payment terms, legal notes, returns, customer
// service). The placeholders in braces are filled from the business and the bank
// details its documents show: {בנק}, {עסק}, {טלפון} and {דוא״ל}; a value that is
// missing leaves a bracketed word for the user to replace by hand, as do the
// bracketed words the texts hold from the start.
QList<SuggestionGroup> bodyPresetGroups(const std::optional<Business> &business, const QString &bank);
