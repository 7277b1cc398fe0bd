#pragma once

#include <QString>

// The private link that shows a case's page to its client without signing in.
struct CaseLink
{
    QString url;
    QString until; // the end of its validity, as the server writes it

    friend bool operator==(const CaseLink &, const CaseLink &) = default;
};
