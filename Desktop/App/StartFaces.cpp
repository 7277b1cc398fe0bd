/*
 * Joins the font lists of four screens into one, home's first, keeping any font that two share.
 */
#include "Desktop/App/StartFaces.h"

#include "Desktop/Cases/MCases.h"
#include "Desktop/Clients/MClientsList.h"
#include "Desktop/Home/HomeFaces.h"
#include "Desktop/Rentals/MRentals.h"

#include <QFont>
#include <QList>

QList<QFont> startFaces()
{
    return homeFaces() + MCases::faces() + MClientsList::faces() + MRentals::faces();
}
