// Events of invoices, quotes and payments written on a third party's card in the
// outside address book its link names.
#pragma once

#include "platform/PlatformTypes.h"
#include "records/RecordConventions.h"

struct VUVExternLink;

// Opens the link's book and adds the event to the third party's card (found by its
// person id in that book, else its company id). A book without events gets a dated
// line at the top of the card's note. False, with nothing written, when the book
// cannot be opened or has no such card.
bool VUVProAddEventToTiersInAddressBook(const VUVExternLink& link, const unsigned char* linkName,
                                        const unsigned char* tiersName, const unsigned char* personID,
                                        const unsigned char* companyID, CPDate date, const unsigned char* title,
                                        const unsigned char* text, double amount);
