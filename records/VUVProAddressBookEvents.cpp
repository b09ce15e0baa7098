#include "records/VUVProAddressBookEvents.h"

#include "core/CPAddressBook.h"
#include "core/CPDates.h"
#include "core/CPNumbers.h"
#include "core/CPString.h"
#include "records/Identifiers.h"

#include <memory>

namespace {

// The card of the person, else of the company; null when the book has neither.
std::unique_ptr<CPAddressBookEntry> FindCard(CPAddressBook& book, const unsigned char* personID,
                                             const unsigned char* companyID) {
    for (const unsigned char* id : {personID, companyID}) {
        if (id == nullptr || id[0] == 0) continue;
        int32_t ref = 0;
        CPAddressBookEntry* entry = nullptr;
        if (!book.GetEntryRef(id, ref) || !book.GetEntry(ref, entry)) continue;
        std::unique_ptr<CPAddressBookEntry> owned(entry);
        // A card that cannot be read back under its identifier is not the third party's.
        Str255 found;
        owned->GetID(found);
        if (found[0] != 0) return owned;
    }
    return nullptr;
}

} // namespace

bool VUVProAddEventToTiersInAddressBook(const VUVExternLink& link, const unsigned char* linkName,
                                        const unsigned char*, const unsigned char* personID,
                                        const unsigned char* companyID, CPDate date, const unsigned char* title,
                                        const unsigned char* text, double amount) {
    CPAddressBook* opened = nullptr;
    if (!VUVExternLinkBooks::OpenAddressBook(link, linkName, opened)) return false;
    std::unique_ptr<CPAddressBook> book(opened);
    bool done = false;
    Str255 dateText, amountText;
    MacDateToString(date, dateText);
    MacNumToStr(amount, amountText, 2, false);
    if (std::unique_ptr<CPAddressBookEntry> card = FindCard(*book, personID, companyID)) {
        CPAddressBookEvent* made = nullptr;
        if (book->AddEvent(made)) {
            std::unique_ptr<CPAddressBookEvent> event(made);
            const unsigned char empty[1] = {0};
            done = event->SetProperty(kCPABEventDateProperty, dateText) &&
                   event->SetProperty(kCPABEventTypeProperty, title) &&
                   event->SetProperty(kCPABEventNoteProperty, text) &&
                   event->SetProperty(kCPABEventAmountProperty, amountText) &&
                   event->SetProperty(kCPABEventPersonProperty, personID ? personID : empty) &&
                   event->SetProperty(kCPABEventCompanyProperty, companyID ? companyID : empty) && event->Flush();
        } else {
            // A book without events keeps them as dated lines at the top of the card's note.
            Str255 line;
            CPStrCopy(dateText, line);
            CPStrConcat(line, CPString(" "));
            CPStrConcat(line, title);
            CPStrConcat(line, CPString(" : "));
            CPStrConcat(line, text);
            CPStrConcat(line, CPString(" ("));
            CPStrConcat(line, amountText);
            CPStrConcat(line, CPString(")"));
            done = card->AddComment(line, true) && card->Flush();
        }
    }
    book->Close();
    return done;
}
