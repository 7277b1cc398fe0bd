#pragma once

#include <QString>

class AppModel;

// The accountant's list of client files, one per process, main thread only. Here
// is what other screens ask of it: whether the list is loaded for the signed-in
// user and open business (the search offers "התיקים שלי" then).
class CpaFiles
{
public:
    static CpaFiles &shared();

    // The user id, "|" and the business id (empty parts when absent).
    static QString ownerOf(const AppModel &app);

    // The loaded list is not empty and belongs to `who`.
    bool on(const QString &who) const { return count > 0 && !owner.isEmpty() && owner == who; }

    // What the list's load leaves: how many files, for whom.
    void setLoaded(int files, const QString &who)
    {
        count = files;
        owner = who;
    }

private:
    CpaFiles() = default;

    int count = 0;
    QString owner;
};
