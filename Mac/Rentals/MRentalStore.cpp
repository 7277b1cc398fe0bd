/*
 * Creates the one rental store at the first call and returns it thereafter.
 */
#include "Mac/Rentals/MRentalStore.h"

MRentalStore &MRentalStore::shared()
{
    static MRentalStore store;
    return store;
}
