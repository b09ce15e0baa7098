// Fills in what the floors below reach of the contacts module: the e-mail form
// (script/mail/VUVSendMailForm.h) and the address books of directory links
// (core/CPAddressBook.h), and the calendar maker (core/CPCalendar.h). The program calls it when it starts, the test
// programs before their tests.
#pragma once

void VUVInstallContacts();
