// What an update of the securities' rates from the Internet tells at its end: a notice
// when every rate came (the application not in front), else an alert of one or several
// failures, with the last error's text when there is one.
#pragma once

void VUVReportRatesUpdate(int failures, const unsigned char* lastError);
