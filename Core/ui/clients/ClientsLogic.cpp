/*
 * Turns a client's logo state into a Hebrew sentence; only the state "auto" looks at the source as
 * well.
 */
#include "Core/ui/clients/ClientsLogic.h"

#include "Core/data/records/Client.h"

QString logoNote(const Client &client)
{
    const QString &state = client.logoState;
    if (state == u"auto") {
        const QString &source = client.logoSource;
        if (source == u"appstore")
            return QStringLiteral("נמצא אוטומטית: האפליקציה שלהם ב-App Store");
        if (source == u"wikidata")
            return QStringLiteral("נמצא אוטומטית: הלוגו בוויקינתונים");
        if (source == u"google")
            return QStringLiteral("נמצא אוטומטית: שירות הסמלים של Google");
        // Any other source under "auto" lands here, a source unknown to this code included.
        return QStringLiteral("נמצא אוטומטית: הסמל של האתר");
    }
    if (state == u"manual")
        return QStringLiteral("לוגו שהעלית");
    if (state == u"none")
        return QStringLiteral("בלי לוגו, לפי הבחירה שלך");
    if (state == u"notfound")
        return QStringLiteral("לא נמצא לוגו באינטרנט");
    // States are compared as plain text, so a value not listed here gets the sentence of a running
    // search.
    if (state == u"skip")
        return QStringLiteral("ללקוח הזה לא מחפשים לוגו");
    // A search not finished yet.
    return QStringLiteral("מחפשים לוגו באינטרנט");
}
